// Decrypted answers as any server, proxy or attacker may send them: every reader of an
// endpoint's answer must take any JSON text without crashing and keep its own promises. The
// first byte of the input picks the reader, the rest is the answer's text. A new reader is one
// more row of kReaders (append it, so that the committed seeds keep their readers).
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "account/RedeemAnswerReader.h"
#include "lobby/TournamentCountdowns.h"
#include "net/AnswerDocument.h"
#include "net/AnswerObject.h"
#include "net/SessionAnswers.h"
#include "tournament/RankAnswerReader.h"
#include "tournament/TournamentAnswerReader.h"

namespace {

// The request the answer claims to answer: seeds echo these to get past the echo checks.
constexpr std::string_view kDeviceUID = "fuzz-device";
constexpr std::string_view kIdCode = "fuzz-player";
constexpr std::int64_t kSentLt = 1'700'000'000;
constexpr std::int64_t kNow = kSentLt + 5;
constexpr int kRankCategories = 4;
constexpr unsigned kPlayerLevel = 30;

using Answer = std::optional<AnswerObject>;

void readHandshake(std::string_view json) {
    const auto time = SessionAnswers::handshakeTime(json, kDeviceUID, kSentLt, kNow);
    if (time && *time <= 0) {
        std::abort();
    }
}

void readLogin(std::string_view json) {
    const auto login = SessionAnswers::login(json, kSentLt, kNow);
    if (login && login->idCode.empty()) {
        std::abort();
    }
}

void readRecordLoad(std::string_view json) {
    SessionAnswers::recordLoad(json, kIdCode);
}

void readRedeem(const Answer& answer) {
    const RedeemResult result =
        RedeemAnswerReader::read(answer, RedeemRequest{std::string(kIdCode), kSentLt}, kNow);
    const bool credited = result.outcome == RedeemResult::Outcome::Credited;
    if (credited && (!std::isfinite(result.coins) || result.coins < 0.0)) {
        std::abort();
    }
    result.messageKey();
}

void readRank(const Answer& answer) {
    for (int what = 0; what < kRankCategories; ++what) {
        const auto ranks = RankAnswerReader::read(answer, what);
        for (const Rank& rank : ranks.value_or(std::vector<Rank>())) {
            RankAnswerReader::formatValue(what, rank.value);
        }
    }
}

void readTournaments(const Answer& answer) {
    const auto tournaments = TournamentAnswerReader::readTournaments(answer, kPlayerLevel);
    for (const Tournament& tournament : tournaments.value_or(std::vector<Tournament>())) {
        TournamentAnswerReader::formatPrize(tournament.prize);
    }
}

void readHistory(const Answer& answer) {
    TournamentAnswerReader::readHistory(answer);
}

void readCountdowns(const Answer& answer) {
    auto seconds = TournamentCountdowns::read(answer);
    if (!seconds) {
        return;
    }
    TournamentCountdowns countdowns;
    countdowns.replace(std::move(*seconds));
    countdowns.tick();
    for (const auto& [theme, left] : countdowns.all()) {
        if (countdowns.secondsLeft(theme) != left) {
            std::abort();
        }
    }
}

// The members screens ask for, read with every accessor, objects and their arrays followed.
constexpr std::array kMemberNames{"result", "uid", "lt",    "time", "list", "player",
                                  "coins",  "gid", "count", "a",    "b",    "c"};

void readEveryWay(const AnswerObject& object, int depth) {
    for (const std::string_view name : kMemberNames) {
        object.text(name);
        object.number<std::int64_t>(name);
        object.number<unsigned>(name);
        object.number<double>(name);
        object.number<float>(name);
        object.integer<std::int64_t>(name);
        object.integer<unsigned char>(name);
        object.integer<std::uint64_t>(name);
        object.real(name);
        object.integers<int>(name);
        object.isArray(name);
        if (depth == 0) {
            continue;
        }
        if (const auto member = object.object(name)) {
            readEveryWay(*member, depth - 1);
        }
        for (const AnswerObject& element : object.objectsOf(name)) {
            readEveryWay(element, depth - 1);
        }
    }
}

void readAnyAnswer(const Answer& answer) {
    constexpr int kDepth = 3;
    if (answer) {
        readEveryWay(*answer, kDepth);
    }
}

// Readers of the answer's text and readers of its parsed root, by endpoint.
struct Reader {
    std::string_view endpoint;
    void (*readText)(std::string_view json);
    void (*readRoot)(const Answer& answer);
};

constexpr std::array kReaders{
    Reader{"handshake", readHandshake, nullptr},
    Reader{"login", readLogin, nullptr},
    Reader{"loadinfo", readRecordLoad, nullptr},
    Reader{"redeem", nullptr, readRedeem},
    Reader{"loadRank", nullptr, readRank},
    Reader{"loadTournament", nullptr, readTournaments},
    Reader{"loadTHistory", nullptr, readHistory},
    Reader{"loadTournament (lobby badges)", nullptr, readCountdowns},
    Reader{"any answer", nullptr, readAnyAnswer},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Reader& reader = kReaders[data[0] % kReaders.size()];
    const std::string_view json(reinterpret_cast<const char*>(data + 1), size - 1);
    if (reader.readText != nullptr) {
        reader.readText(json);
    } else {
        const AnswerDocument document(json);
        reader.readRoot(document.root());
    }
    return 0;
}
