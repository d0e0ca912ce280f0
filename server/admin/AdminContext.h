#pragma once

#include <ostream>

namespace server {

class Clock;
class Store;

// What an operator's command works with: the database, the time and where it reports.
struct AdminContext {
    Store& store;
    const Clock& clock;
    std::ostream& out;
    std::ostream& err;
};

}  // namespace server
