#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "../../StoreQueries.h"
#include "../TestServer.h"
#include "server/store/Store.h"
#include "server/store/economy/Ledger.h"
#include "server/store/players/PlayerRepository.h"

namespace server::testing {

// A test server with the helpers the economy endpoints' tests share: sending requests,
// reading balances and preparing players directly in the store.
class EconomyFixture : public ::testing::Test {
protected:
    // The parsed answer; null for {"status":"fail"} or no answer. "lt" is the server clock
    // unless the parameters bring their own.
    rapidjson::Document send(const std::string& endpoint, protocol::ParameterMap parameters) {
        parameters.try_emplace("lt", server_.lt());
        rapidjson::Document document;
        const auto text = server_.call(endpoint, parameters);
        if (!text || document.Parse(text->c_str()).HasParseError() || !document.IsObject() ||
            document["status"] != "ok") {
            document.SetNull();
        }
        return document;
    }
    bool refused(const std::string& endpoint, protocol::ParameterMap parameters) {
        return send(endpoint, std::move(parameters)).IsNull();
    }
    std::int64_t playerId(const std::string& idCode) {
        return StoreQueries::playerId(server_.store(), idCode);
    }
    std::int64_t coins(const std::string& idCode) {
        return scalar("SELECT coins FROM players WHERE id_code = ?", idCode);
    }
    std::int64_t scalar(const std::string& sql, const std::string& idCode) {
        return StoreQueries::integer(server_.store(), sql, {idCode});
    }
    // Runs `change` for the player in one committed write transaction.
    void change(const std::string& idCode,
                const std::function<void(Transaction&, std::int64_t playerId)>& change) {
        const std::int64_t id = playerId(idCode);
        ASSERT_TRUE(server_.store().write([&](Transaction& transaction) {
            change(transaction, id);
            return true;
        }));
    }
    bool ledgerAgrees() { return StoreQueries::ledgerMismatches(server_.store()).empty(); }

    TestServer server_;
};

}  // namespace server::testing
