#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>

namespace engine {

// The completions of the exchanges a client runs on worker threads, kept on the main thread:
// a worker carries only the ticket and hands it back through the main-thread queue. Whatever a
// completion captures (retained nodes among them) is thus copied, called and destroyed on the
// main thread only, since reference counts are not atomic. Main thread only.
template <typename Completion>
class CompletionTickets {
public:
    using Ticket = std::uint64_t;

    Ticket add(Completion completion) {
        const Ticket ticket = ++lastTicket_;
        pending_.emplace(ticket, std::move(completion));
        return ticket;
    }

    // The completion of `ticket`, handed out once; empty when it was taken already.
    Completion take(Ticket ticket) {
        auto node = pending_.extract(ticket);
        return node.empty() ? Completion() : std::move(node.mapped());
    }

private:
    std::unordered_map<Ticket, Completion> pending_;
    Ticket lastTicket_ = 0;
};

}  // namespace engine
