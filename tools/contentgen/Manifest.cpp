/*
 * Collects produced items and renders them as JSON, with a count per kind followed by the entries.
 * Sorting happens on a copy inside `toJson`, so the stored order stays that of the `add` calls.
 */
#include "tools/contentgen/Manifest.h"

#include <algorithm>
#include <map>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace contentgen {

void Manifest::add(const std::vector<ManifestEntry>& entries) {
    entries_.insert(entries_.end(), entries.begin(), entries.end());
}

std::string Manifest::toJson() const {
    std::vector<ManifestEntry> sorted = entries_;
    std::sort(sorted.begin(), sorted.end());
    // The map keeps its keys in order, so the counts come out by kind, just as the sorted entries
    // do.
    std::map<std::string, int> counts;
    for (const ManifestEntry& entry : sorted) {
        ++counts[entry.kind];
    }
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 1);
    writer.StartObject();
    writer.Key("counts");
    writer.StartObject();
    for (const auto& [kind, count] : counts) {
        writer.Key(kind.c_str());
        writer.Int(count);
    }
    writer.EndObject();
    writer.Key("entries");
    writer.StartArray();
    for (const ManifestEntry& entry : sorted) {
        // This option only drops the line breaks between array elements; the members of each
        // object still get lines of their own.
        writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
        writer.StartObject();
        writer.Key("kind");
        writer.String(entry.kind.c_str());
        writer.Key("path");
        writer.String(entry.path.c_str());
        // Optional members are left out rather than written empty. Frame 0 is a real last frame,
        // so the test below is for negative values.
        if (!entry.sheet.empty()) {
            writer.Key("sheet");
            writer.String(entry.sheet.c_str());
        }
        if (entry.lastFrame >= 0) {
            writer.Key("lastFrame");
            writer.Int(entry.lastFrame);
        }
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString()) + "\n";
}

}  // namespace contentgen
