#pragma once

#include "server/store/Store.h"

namespace server {

// A view of a store in which every write transaction is rolled back: the work runs as it would
// and reports what it would have committed, yet nothing is kept. Faults that must leave no trace
// run their handler on it.
class RollbackStore : public Store {
public:
    explicit RollbackStore(Store& store) : store_(store) {}

    bool read(const Work& work) override { return store_.read(work); }
    // True when the work asked to commit; the transaction is rolled back all the same.
    bool write(const Work& work) override;
    int schemaVersion() override { return store_.schemaVersion(); }
    std::string_view backendName() const override { return store_.backendName(); }

private:
    Store& store_;
};

}  // namespace server
