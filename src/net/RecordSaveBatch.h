#pragma once

// Applies many record changes with one durable save, as a whole answer does: while a batch
// lives, the setters change the cached record only and their events wait; `commit` (or the end
// of the scope) saves each changed group once, then broadcasts the waiting events in order, or
// drops them when a save failed. Batches nest; the outermost one saves.
class RecordSaveBatch {
public:
    // What the waiting events do when the save fails. The cache keeps the new values either
    // way; values that are the server's truth announce them, so no screen shows stale ones.
    enum class OnFailedSave { DropEvents, BroadcastEvents };

    explicit RecordSaveBatch(OnFailedSave onFailedSave = OnFailedSave::DropEvents);
    RecordSaveBatch(const RecordSaveBatch&) = delete;
    RecordSaveBatch& operator=(const RecordSaveBatch&) = delete;
    ~RecordSaveBatch();

    // Ends the batch now; true when its saves succeeded. Later calls return the same result.
    bool commit();

private:
    OnFailedSave onFailedSave_;
    bool open_ = true;
    bool saved_ = true;
};
