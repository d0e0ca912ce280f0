/*
 * Holds the process-wide HTTP client as a plain pointer without owning it; callers can test
 * hasCurrent before current, which requires one.
 */
#include "engine/network/HttpClient.h"

#include "engine/base/Assert.h"

namespace engine {
namespace {

HttpClient* installedClient = nullptr;

}  // namespace

HttpClient& HttpClient::current() {
    ENGINE_ASSERT(installedClient != nullptr);
    return *installedClient;
}

bool HttpClient::hasCurrent() {
    return installedClient != nullptr;
}

void HttpClient::setCurrent(HttpClient* client) {
    installedClient = client;
}

}  // namespace engine
