#pragma once

#include <functional>
#include <memory>

// The record load a credit owes the local record once its coins have been shown, shared by the
// callbacks that lead up to it (animations, coin flights, message boxes). `run` loads the record
// with the wait mask and reports the outcome; when the last holder lets it go without running it
// (the screen, its animation or the flight went away first), it still loads the record, at the
// next frame and without the mask, so that a credit always reaches the local record. Main
// thread only.
class OwedRecordLoad {
public:
    using Done = std::function<void(bool loaded)>;

    static std::shared_ptr<OwedRecordLoad> create();
    OwedRecordLoad(const OwedRecordLoad&) = delete;
    OwedRecordLoad& operator=(const OwedRecordLoad&) = delete;
    ~OwedRecordLoad();

    // Loads the record and calls `done` (may be empty) with the outcome; only the first call.
    void run(Done done);

private:
    OwedRecordLoad() = default;

    bool ran_ = false;
};
