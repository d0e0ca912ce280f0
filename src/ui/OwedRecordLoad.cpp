/*
 * Starts the record load once, from run or else from the destructor through the main-thread queue.
 */
#include "ui/OwedRecordLoad.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/director/MainThreadQueue.h"
#include "net/Server.h"

std::shared_ptr<OwedRecordLoad> OwedRecordLoad::create() {
    return std::shared_ptr<OwedRecordLoad>(new OwedRecordLoad());
}

OwedRecordLoad::~OwedRecordLoad() {
    engine::Director* director = engine::Director::getExistingInstance();
    if (ran_ || director == nullptr) {
        return;
    }
    // Dropped while nodes are torn down: the load waits for the next frame.
    director->getMainThreadQueue().post([] { Server::loadInfo(nullptr, false); });
}

void OwedRecordLoad::run(Done done) {
    if (ran_) {
        return;
    }
    // Set before the load starts, so neither a second run nor the destructor loads again, even if
    // this one fails.
    ran_ = true;
    Server::loadInfo(std::move(done), true);
}
