#pragma once

#include <functional>
#include <string_view>

#include "server/store/Transaction.h"

namespace server {

// The player database behind one interface, so that SQLite and PostgreSQL share the schema,
// the migrations and every service above them.
class Store {
public:
    // The work of one transaction; it returns true to commit. A backend may run it again after a
    // serialization conflict, so it must touch nothing but the transaction and its own results
    // (and reset those on entry).
    using Work = std::function<bool(Transaction&)>;

    virtual ~Store() = default;

    // Runs work on a consistent read-only snapshot. False when the store failed or work did.
    virtual bool read(const Work& work) = 0;
    // Runs work in one write transaction and commits it when work returns true and no statement
    // failed. False when nothing was committed.
    virtual bool write(const Work& work) = 0;
    // The schema version the database is at after the migrations ran.
    virtual int schemaVersion() = 0;
    virtual std::string_view backendName() const = 0;
};

}  // namespace server
