/*
 * Judges what a fault run recorded and writes it out as JSON and as a table row. The verdicts are
 * computed from the recorded fields on each call rather than stored, so both outputs agree as long
 * as the fields do not change between them. Coins are compared as numbers first and as two-decimal
 * text second, because the top bars are recorded as text.
 */
#include "app/FaultReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace {

// Coins are kept in millionths.
constexpr double kCoinTolerance = 0.0000005;

// Two decimals, so 1234.5 gives "1234.50"; a missing balance gives "-".
std::string coinText(const std::optional<double>& coins) {
    if (!coins) {
        return "-";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", *coins);
    return text;
}

void writeTexts(rapidjson::PrettyWriter<rapidjson::StringBuffer>& writer, const char* key,
                const std::vector<std::string>& texts) {
    writer.Key(key);
    writer.StartArray();
    for (const std::string& text : texts) {
        writer.String(text.c_str());
    }
    writer.EndArray();
}

std::string joined(const std::vector<std::string>& texts) {
    std::string result;
    for (const std::string& text : texts) {
        result += (result.empty() ? "" : " / ") + text;
    }
    return result;
}

}  // namespace

// One expected text among those seen is enough, compared exactly. With nothing expected the answer
// is true, even if some other message was seen.
bool FaultReport::messageShown() const {
    return expectedMessages.empty() ||
           std::any_of(expectedMessages.begin(), expectedMessages.end(),
                       [this](const std::string& text) {
                           return std::find(messagesSeen.begin(), messagesSeen.end(), text) !=
                                  messagesSeen.end();
                       });
}

bool FaultReport::balanceMatches() const {
    // A missing balance on either side never matches. The tolerance is half of the smallest coin
    // step: 10.000001 against 10 differs by 0.000001 and fails, although both print as "10.00".
    if (!clientCoins || !serverCoins || std::fabs(*clientCoins - *serverCoins) > kCoinTolerance) {
        return false;
    }
    const std::string shown = coinText(serverCoins);
    // Every recorded top bar must show the server's amount in exactly this format, without
    // separators or extra decimals. An empty list passes, so a screen with no top bar does not
    // fail the balance.
    return std::all_of(topBarCoins.begin(), topBarCoins.end(),
                       [&shown](const std::string& text) { return text == shown; });
}

bool FaultReport::passed() const {
    // A fault that was never met cannot pass, whatever else holds. `stepReplayed` is reported but
    // does not count here.
    return reached() && messageShown() && gainFrames == 0 && recordReloaded && balanceMatches();
}

std::string FaultReport::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("endpoint");
    writer.String(endpoint.c_str());
    writer.Key("fault");
    writer.String(fault.c_str());
    writer.Key("rule");
    writer.String(rule.c_str());
    writer.Key("hits");
    writer.Uint64(hits);
    writer.Key("faultedStep");
    writer.String(faultedStep.c_str());
    writeTexts(writer, "expectedMessages", expectedMessages);
    writeTexts(writer, "messagesSeen", messagesSeen);
    writer.Key("messageShown");
    writer.Bool(messageShown());
    writer.Key("gainFrames");
    writer.Uint64(gainFrames);
    writer.Key("firstGain");
    writer.String(firstGain.c_str());
    writer.Key("stepReplayed");
    writer.Bool(stepReplayed);
    writer.Key("recordReloaded");
    writer.Bool(recordReloaded);
    writer.Key("clientCoins");
    writer.String(coinText(clientCoins).c_str());
    writer.Key("serverCoins");
    writer.String(coinText(serverCoins).c_str());
    writeTexts(writer, "topBarCoins", topBarCoins);
    writer.Key("balanceMatches");
    writer.Bool(balanceMatches());
    writer.Key("passed");
    writer.Bool(passed());
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

std::string FaultReport::tableRow() const {
    const std::string message =
        expectedMessages.empty()
            ? "none prescribed"
            : (messageShown() ? "shown: " : "MISSING: ") + joined(expectedMessages);
    // Both amounts are rounded for display, so a difference below a cent can read "10.00 !=
    // 10.00".
    const std::string balance =
        coinText(clientCoins) + (balanceMatches() ? " = " : " != ") + coinText(serverCoins);
    // Tested first because an unmet fault also makes passed() false and would otherwise read as
    // "FAIL".
    const std::string result = !reached() ? "NOT REACHED" : (passed() ? "pass" : "FAIL");
    return "| " + endpoint + " | " + fault + " | " + std::to_string(hits) + " | " +
           (faultedStep.empty() ? "-" : faultedStep) + " | " + message + " | " +
           std::to_string(gainFrames) + " | " + balance + " | " + result + " |\n";
}
