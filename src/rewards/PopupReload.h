#pragma once

#include <string>
#include <utility>

// When a popup built from a server answer reloads itself. At most one reload runs at a time; a
// failed one lets the next begin. The record event that asks for a reload fires on every record
// load (after every spin), so it counts only when the record's value differs from the one the
// popup was built with. Pure; one per popup.
class PopupReload {
public:
    // `builtWith` is the record's value when the popup was built.
    explicit PopupReload(std::string builtWith) : builtWith_(std::move(builtWith)) {}

    // Whether a reload may start now; marks it under way when it may.
    bool begin();
    // The reload failed: the popup stays and may reload again.
    void failed() { refreshing_ = false; }
    bool refreshing() const { return refreshing_; }
    // Whether the record's value `current` asks for a reload.
    bool changed(const std::string& current) const { return current != builtWith_; }

private:
    std::string builtWith_;
    bool refreshing_ = false;
};
