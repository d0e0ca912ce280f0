/*
 * Condenses the frame times and step results of a tour into a few figures and writes them out as
 * JSON. missingCount() and allOk() are worked out from the steps at each call, so they follow
 * later changes to the list. toJson() only reads the report, so the other fields have to be filled
 * in before it is called.
 */
#include "app/TourReport.h"

#include <algorithm>
#include <cmath>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

TourReport::FrameTimes TourReport::summarize(std::vector<double> milliseconds) {
    // Without values there is no last element to read and no valid range for the clamp below, so
    // all three figures stay 0.
    if (milliseconds.empty()) {
        return {};
    }
    // Sorts the function's own copy; the caller's values keep their order.
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto rank = [&milliseconds](double fraction) {
        // With 10 values, 0.5 gives rank 5 and so index 4, and 0.99 gives 9.9, rounded up to rank
        // 10 and index 9. The clamp keeps the rank at 1 or more, so the subtraction cannot wrap
        // round.
        const auto index = static_cast<std::size_t>(
            std::ceil(fraction * static_cast<double>(milliseconds.size())));
        return milliseconds[std::clamp<std::size_t>(index, 1, milliseconds.size()) - 1];
    };
    return {rank(0.5), rank(0.99), milliseconds.back()};
}

std::size_t TourReport::missingCount() const {
    std::size_t count = 0;
    for (const Step& step : steps) {
        count += step.missing.size();
    }
    return count;
}

bool TourReport::allOk() const {
    // A report without steps counts as ok.
    return std::all_of(steps.begin(), steps.end(), [](const Step& step) { return step.ok; });
}

std::string TourReport::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("language");
    writer.String(language.c_str());
    writer.Key("steps");
    writer.StartArray();
    for (const Step& step : steps) {
        writer.StartObject();
        writer.Key("name");
        writer.String(step.name.c_str());
        writer.Key("png");
        writer.String(step.png.c_str());
        writer.Key("missing");
        writer.StartArray();
        for (const std::string& line : step.missing) {
            writer.String(line.c_str());
        }
        writer.EndArray();
        writer.Key("ok");
        writer.Bool(step.ok);
        writer.EndObject();
    }
    writer.EndArray();
    // A number here, the total over all steps; the key of the same name inside a step holds the
    // list itself.
    writer.Key("missing");
    writer.Uint64(missingCount());
    writer.Key("requests");
    writer.Uint64(requests);
    writer.Key("failedRequests");
    writer.Uint64(failedRequests);
    writer.Key("coins");
    writer.String(coins.c_str());
    writer.Key("frameMs");
    writer.StartObject();
    writer.Key("median");
    writer.Double(frameMs.median);
    writer.Key("p99");
    writer.Double(frameMs.p99);
    writer.Key("max");
    writer.Double(frameMs.max);
    writer.EndObject();
    writer.Key("drawCallsMax");
    writer.Uint64(drawCallsMax);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}
