/*
 * Prints a player record in clear text, headed by a verdict on its digest. The run goes from the
 * pass to the record file, then to the settings file in the same directory, which supplies the
 * stored tokens and, unless an option overrides it, the device identifier. The digest is taken
 * over the raw bytes of the file, not over the parsed entries. A digest that does not hold is
 * reported, but neither stops the dump nor changes the exit code.
 */
#include "tools/slots-cli/StoreDumpCommand.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>

#include "device/DesktopLumoUtils.h"
#include "engine/base/Value.h"
#include "engine/platform/Plist.h"
#include "engine/platform/Settings.h"
#include "net/InfoUtils.h"
#include "net/PlayerRecordKeys.h"
#include "protocol/MessageCodec.h"

namespace tools {
namespace {

// Gives nothing when the file cannot be opened. Binary mode keeps the bytes as stored, which the
// digest depends on.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The root dictionary of a property-list file; empty when it is missing or unreadable.
engine::ValueMap dictionaryOf(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = readFile(path);
    std::optional<engine::Value> root = bytes ? engine::Plist::parse(*bytes) : std::nullopt;
    return root ? root->asValueMap() : engine::ValueMap();
}

// A missing key and an entry of another type both give an empty string.
std::string stringAt(const engine::ValueMap& map, const std::string& key) {
    const auto entry = map.find(key);
    return entry != map.end() && entry->second.getType() == engine::Value::Type::String
               ? entry->second.asString()
               : std::string();
}

// The digest is compared with two tokens from the settings, the current and the previous one, and
// a match with either counts as holding.
std::string digestVerdict(const std::string& digest, const engine::ValueMap& settings) {
    const std::string group(InfoUtils::kPlayerGroup);
    switch (InfoUtils::matchDigest(digest, stringAt(settings, InfoUtils::tokenKeyFor(group)),
                                   stringAt(settings, InfoUtils::previousTokenKeyFor(group)))) {
        case InfoUtils::FileState::MatchesDigest:
            return "holds";
        case InfoUtils::FileState::MatchesPreviousDigest:
            return "holds through " + InfoUtils::previousTokenKeyFor(group) +
                   " (the last save was cut short; the game loads this file)";
        default:
            return "does not hold: the game reads this record as empty (edited, copied from "
                   "another device, or checked with the wrong --device-id)";
    }
}

}  // namespace

// Two parser levels are made, and the base class receives the inner one, so the options below
// belong to "dump" and not to "store".
StoreDumpCommand::StoreDumpCommand(CLI::App& app, const PassSource& pass)
    : Command(app.add_subcommand("store", "The local player store")
                  ->require_subcommand(1)
                  ->add_subcommand("dump", "Print the local player record decrypted")),
      pass_(pass) {
    subcommand_->add_option("--data-dir", dataDirectory_, "The game's data directory")->required();
    subcommand_->add_option("--device-id", deviceUID_,
                            "Device identifier of that installation (default: its desktop one)");
}

int StoreDumpCommand::run(std::ostream& out, std::ostream& err) const {
    const std::optional<std::string> pass = pass_.resolve(err);
    if (!pass) {
        return 1;
    }
    const std::filesystem::path directory(dataDirectory_);
    const std::string group(InfoUtils::kPlayerGroup);
    const std::filesystem::path recordPath = directory / InfoUtils::fileNameFor(group);
    const std::optional<std::string> bytes = readFile(recordPath);
    if (!bytes) {
        // A record that cannot be opened is reported on out with exit code 0, unlike one that is
        // not a dictionary, which is an error.
        out << "no record file " << recordPath.string()
            << ": the game starts with an empty record\n";
        return 0;
    }
    const std::optional<engine::Value> root = engine::Plist::parse(*bytes);
    if (!root || root->getType() != engine::Value::Type::Map) {
        err << recordPath.string() << " is not a property list of a dictionary\n";
        return 1;
    }
    // Without a readable settings file this map is empty, and so are both tokens and the default
    // device identifier.
    const engine::ValueMap settings = dictionaryOf(directory / engine::Settings::kFileName);
    const std::string deviceUID =
        deviceUID_.empty() ? stringAt(settings, std::string(DesktopLumoUtils::kMobileIdKey))
                           : deviceUID_;
    out << "record: " << recordPath.string() << '\n'
        << "digest: " << digestVerdict(InfoUtils::digestOf(*bytes, deviceUID), settings) << '\n';
    const protocol::MessageCodec codec(*pass);
    for (const auto& [key, value] : root->asValueMap()) {
        const std::string cipherText =
            value.getType() == engine::Value::Type::String ? value.asString() : std::string();
        // Empty and non-string values skip the codec and print as empty. A value that does not
        // open prints a marker, so the remaining entries are still shown.
        const std::optional<std::string> text =
            cipherText.empty() ? std::optional<std::string>("") : codec.open(cipherText);
        // The width applies to the next insertion only, so it is set again for each row.
        out << key << "  " << std::left << std::setw(20) << PlayerRecordKeys::fieldName(key) << ' '
            << (text ? *text : "<not a cipher text>") << '\n';
    }
    return 0;
}

}  // namespace tools
