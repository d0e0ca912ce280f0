/*
 * Stores what a social login reports in plain vectors, so that a test can step frames first and
 * check the count, order and content afterwards.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/social/SocialLoginListener.h"

namespace engine::testing {

// Keeps every answer of the social-login service, in order.
class RecordingSocialListener final : public SocialLoginListener {
public:
    struct Login {
        bool success = false;
        std::string message;
    };
    // Answers and failures share one vector, which keeps their relative order; text holds the JSON
    // when failed is false and the error message when it is true.
    struct Graph {
        std::string tag;
        std::string text;
        bool failed = false;
    };

    void onLogin(bool success, const std::string& message) override {
        logins.push_back({success, message});
    }
    void onGraphResponse(const std::string& tag, const std::string& json) override {
        graphs.push_back({tag, json, false});
    }
    void onGraphFailed(const std::string& tag, const std::string& message) override {
        graphs.push_back({tag, message, true});
    }
    void onFriendList(const std::string& json) override { friendLists.push_back(json); }

    std::vector<Login> logins;
    std::vector<Graph> graphs;
    std::vector<std::string> friendLists;
};

}  // namespace engine::testing
