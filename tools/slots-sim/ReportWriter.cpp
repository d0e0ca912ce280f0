/*
 * Turns finished theme reports into one string, either a text table or a JSON array, and prints
 * nothing itself. Both forms take the figures as they stand in the report. The table scales
 * returns and hit frequencies to percentages and turns trigger frequencies into odds, while the
 * JSON keeps the plain fractions.
 */
#include "tools/slots-sim/ReportWriter.h"

#include <cstdio>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace server {

namespace {

// The result is cut to 255 characters, since snprintf stops at the buffer's size and still ends
// the text with a null. The values reach it as C variadic arguments, so each must match its
// conversion in the pattern, and strings have to be passed as c_str().
std::string format(const char* pattern, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// A value of 0.9512 with a half width of 0.0012 reads "95.120% ± 0.120".
std::string percent(const Estimate& estimate) {
    return format("%.3f%% ± %.3f", estimate.value * 100, estimate.halfWidth * 100);
}

// A frequency of 0.008 reads "1 in 125"; zero is caught first because it has no reciprocal.
std::string oneIn(double frequency) {
    return frequency > 0 ? format("1 in %.0f", 1 / frequency) : std::string("never");
}

// Writes the interval as its two ends instead of a half width: 0.95 with half width 0.01 gives
// value 0.95 and ci99 [0.94, 0.96]. The key goes first, as the writer expects a name before each
// value inside an object.
void writeEstimate(rapidjson::PrettyWriter<rapidjson::StringBuffer>& writer, const char* key,
                   const Estimate& estimate) {
    writer.Key(key);
    writer.StartObject();
    writer.Key("value");
    writer.Double(estimate.value);
    writer.Key("ci99");
    writer.StartArray();
    writer.Double(estimate.value - estimate.halfWidth);
    writer.Double(estimate.value + estimate.halfWidth);
    writer.EndArray();
    writer.EndObject();
}

void writeNumber(rapidjson::PrettyWriter<rapidjson::StringBuffer>& writer, const char* key,
                 double value) {
    writer.Key(key);
    writer.Double(value);
}

}  // namespace

// Appends one block per report in the order given; no reports give an empty string.
std::string ReportWriter::table(const std::vector<ThemeReport>& reports) {
    std::string text;
    for (const ThemeReport& report : reports) {
        // The casts make the 64-bit counts match %llu on platforms where std::uint64_t is a
        // different type.
        text +=
            format("Theme %d, %s: %d lines, %llu stop combinations, %llu paid spins simulated\n",
                   report.theme, report.name.c_str(), report.lines,
                   static_cast<unsigned long long>(report.combinations),
                   static_cast<unsigned long long>(report.paidSpins));
        // The temporary string from percent() lives until the end of the whole statement, so its
        // c_str() stays valid during the call.
        text +=
            format("  RTP (exact lines + simulated features)  %s\n", percent(report.rtp).c_str());
        text +=
            format("  RTP (exact, all parts)                   %.3f%%\n", report.exact.total * 100);
        text += format("    lines %.3f%%, bonus game %.3f%%, free spins %.3f%% (exact)\n",
                       report.exact.lines * 100, report.exact.bonus * 100,
                       report.exact.freeSpins * 100);
        text += format("    features simulated                     %s\n",
                       percent(report.features).c_str());
        // Volatility is a multiple of the total bet, so unlike the returns above it is not scaled
        // by 100.
        text += format("  Volatility (SD per paid spin, total bets) %.3f ± %.3f\n",
                       report.volatility.value, report.volatility.halfWidth);
        text += format("  Hit frequency %.2f%% (lines alone %.2f%%)\n", report.hitFrequency * 100,
                       report.lineWinFrequency * 100);
        text += format(
            "  Free spins %s, %.2f spins per trigger; bonus game %s, %.2f total bets "
            "per game; big win %s\n",
            oneIn(report.freeSpinTriggerFrequency).c_str(), report.freeSpinsPerTrigger,
            oneIn(report.bonusTriggerFrequency).c_str(), report.bonusPerGame,
            oneIn(report.bigWinFrequency).c_str());
    }
    return text;
}

// The key names and their nesting are what reading scripts depend on, so renaming one changes the
// output format. An empty list still gives an array, with nothing in it.
std::string ReportWriter::json(const std::vector<ThemeReport>& reports) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const ThemeReport& report : reports) {
        writer.StartObject();
        writer.Key("theme");
        writer.Int(report.theme);
        writer.Key("name");
        writer.String(report.name.c_str());
        writer.Key("lines");
        writer.Int(report.lines);
        writer.Key("combinations");
        writer.Uint64(report.combinations);
        writer.Key("paidSpins");
        writer.Uint64(report.paidSpins);
        writeEstimate(writer, "rtp", report.rtp);
        writeNumber(writer, "rtpExact", report.exact.total);
        writeNumber(writer, "linesExact", report.exact.lines);
        writeNumber(writer, "bonusExact", report.exact.bonus);
        writeNumber(writer, "freeSpinsExact", report.exact.freeSpins);
        writeEstimate(writer, "features", report.features);
        writeEstimate(writer, "volatility", report.volatility);
        writeNumber(writer, "hitFrequency", report.hitFrequency);
        writeNumber(writer, "lineWinFrequency", report.lineWinFrequency);
        writeNumber(writer, "bigWinFrequency", report.bigWinFrequency);
        writeNumber(writer, "freeSpinTriggerFrequency", report.freeSpinTriggerFrequency);
        writeNumber(writer, "bonusTriggerFrequency", report.bonusTriggerFrequency);
        writeNumber(writer, "freeSpinsPerTrigger", report.freeSpinsPerTrigger);
        writeNumber(writer, "bonusPerGame", report.bonusPerGame);
        writer.EndObject();
    }
    writer.EndArray();
    // The newline is added by hand because the writer ends at the closing bracket.
    return std::string(buffer.GetString()) + "\n";
}

}  // namespace server
