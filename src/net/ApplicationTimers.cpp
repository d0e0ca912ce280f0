/*
 * Registers timers with the Director's scheduler under one permanent target object, so that
 * callers name a timer by its key alone.
 */
#include "net/ApplicationTimers.h"

#include <utility>

#include "engine/director/Director.h"

void ApplicationTimers::schedule(engine::Scheduler::Callback callback, const std::string& key,
                                 float interval) {
    engine::Director::getInstance()->getScheduler().schedule(std::move(callback), &owner(), key,
                                                             interval);
}

void ApplicationTimers::unschedule(const std::string& key) {
    // Without a Director there is no timer to drop, so none is created for it.
    if (engine::Director* director = engine::Director::getExistingInstance()) {
        director->getScheduler().unschedule(key, &owner());
    }
}

bool ApplicationTimers::isScheduled(const std::string& key) {
    engine::Director* director = engine::Director::getExistingInstance();
    return director != nullptr && director->getScheduler().isScheduled(key, &owner());
}

ApplicationTimers& ApplicationTimers::owner() {
    // Never deleted, so the target address held by the scheduler stays valid even during static
    // destruction.
    static ApplicationTimers* const instance = new ApplicationTimers();
    return *instance;
}
