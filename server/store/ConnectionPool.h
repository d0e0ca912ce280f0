#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace server {

// The connections a store shares among request threads: a thread leases one, waiting while all
// are out, and the lease gives it back however the work ends, a throw included. Both backends
// pool their connections this way (SQLite its readers, PostgreSQL its sessions).
template <typename Connection>
class ConnectionPool {
public:
    class Lease {
    public:
        Lease(ConnectionPool& pool, Connection& connection)
            : pool_(pool), connection_(connection) {}
        ~Lease() { pool_.giveBack(connection_); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        Connection& operator*() const { return connection_; }
        Connection* operator->() const { return &connection_; }

    private:
        ConnectionPool& pool_;
        Connection& connection_;
    };

    // Adds a connection before the pool is used.
    void add(std::unique_ptr<Connection> connection) {
        idle_.push_back(connection.get());
        connections_.push_back(std::move(connection));
    }

    // A free connection, once one is free.
    Lease lease() {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [this] { return !idle_.empty(); });
        Connection* connection = idle_.back();
        idle_.pop_back();
        return Lease(*this, *connection);
    }

private:
    void giveBack(Connection& connection) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(&connection);
        }
        available_.notify_one();
    }

    std::vector<std::unique_ptr<Connection>> connections_;
    std::vector<Connection*> idle_;
    std::mutex mutex_;
    std::condition_variable available_;
};

}  // namespace server
