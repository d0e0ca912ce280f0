#pragma once

#include <set>
#include <string>
#include <vector>

namespace engine {
class EventCustom;
class EventDispatcher;
}  // namespace engine

namespace engine::testing {

// Records the custom events a dispatcher delivers, in order, with their payloads.
class EventRecorder {
public:
    struct Record {
        std::string name;
        std::string payload;
        bool operator==(const Record& other) const = default;
    };

    // `dispatcher` must outlive the recorder.
    explicit EventRecorder(EventDispatcher& dispatcher);
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    // Records every event from now on, or only those whose name is in `names`; what was recorded
    // before is kept.
    void start();
    void start(std::set<std::string> names);
    void stop();
    bool isRecording() const { return observerId_ != 0; }
    void clear() { records_.clear(); }

    const std::vector<Record>& records() const { return records_; }
    // The names of the records, in order.
    std::vector<std::string> names() const;

private:
    void record(const EventCustom& event);

    EventDispatcher& dispatcher_;
    std::set<std::string> names_;  // empty: every name
    std::vector<Record> records_;
    int observerId_ = 0;
};

}  // namespace engine::testing
