/*
 * Signs in development accounts by name, issues tokens and checks them. A login derives the user
 * identifier from the name, then stores the account and the new token's digest in one write
 * transaction. Authorization hashes the presented token the same way, finds its owner and compares
 * that with the claimed account. The overload taking a store only wraps the check in a read
 * transaction, so both forms give the same answers.
 */
#include "server/services/session/DevIdentityService.h"

#include <array>
#include <random>

#include "server/base/Sha256.h"

namespace server {
namespace {

// 32 random bytes give a token of 64 hex digits.
constexpr std::size_t kTokenBytes = 32;
// User identifiers are 10^15 plus 52 bits of the digest: always 16 digits, like the social
// network's own.
constexpr std::uint64_t kUserIdBase = 1'000'000'000'000'000;
// 13 hex digits of 4 bits are the 52 bits. The largest value, 4,503,599,627,370,495, added to the
// base still has 16 digits.
constexpr std::size_t kUserIdHexDigits = 13;

}  // namespace

Outcome<DevSession> DevIdentityService::login(Store& store, std::string_view name,
                                              std::int64_t now) {
    if (!isValidName(name)) {
        return Outcome<DevSession>::failure("invalid_name");
    }
    DevSession session{{userIdFor(name), std::string(name)}, freshToken(), kTokenSeconds};
    bool collision = false;
    const bool written = store.write([&](Transaction& transaction) {
        // Two names can share the 52 bits that make an identifier. The name stored under it tells:
        // if it is not the one signing in, the account belongs to another name and no token is
        // issued.
        const auto storedName = DevIdentityRepository::store(transaction, session.identity, now);
        collision = storedName && *storedName != session.identity.name;
        if (!storedName || collision) {
            return false;
        }
        // Only the digest is stored; the token itself leaves in the session and cannot be read
        // back from the table.
        const std::string digest = Sha256::hexDigest(session.accessToken);
        DevIdentityRepository::addToken(transaction, digest, session.identity.userId,
                                        now + kTokenSeconds);
        // One less than the limit, to leave room for the token just added: 9 others and the new
        // one make 10.
        DevIdentityRepository::trimTokens(transaction, session.identity.userId, digest,
                                          kMaxTokensPerIdentity - 1, now);
        return true;
    });
    // Checked before the write result, because a collision also makes the write return false and
    // would otherwise be reported as a store failure.
    if (collision) {
        return Outcome<DevSession>::failure("identity_collision");
    }
    if (!written) {
        return Outcome<DevSession>::failure("store_failed");
    }
    return Outcome<DevSession>::success(std::move(session));
}

Outcome<DevIdentity> DevIdentityService::authorize(Store& store, std::string_view userId,
                                                   std::string_view accessToken, std::int64_t now) {
    std::optional<Outcome<DevIdentity>> outcome;
    const bool read = store.read([&](Transaction& transaction) {
        outcome = authorize(transaction, userId, accessToken, now);
        return true;
    });
    // A refused token is still a completed read, and its reason is passed on; only a read that
    // failed becomes "store_failed".
    if (!read || !outcome) {
        return Outcome<DevIdentity>::failure("store_failed");
    }
    return std::move(*outcome);
}

Outcome<DevIdentity> DevIdentityService::authorize(Transaction& transaction,
                                                   std::string_view userId,
                                                   std::string_view accessToken, std::int64_t now) {
    if (accessToken.empty()) {
        return Outcome<DevIdentity>::failure("invalid_token");
    }
    // The token is looked up by its digest, the form in which login stored it.
    const auto owner =
        DevIdentityRepository::tokenOwner(transaction, Sha256::hexDigest(accessToken), now);
    if (!owner) {
        return Outcome<DevIdentity>::failure("invalid_token");
    }
    // The account is read only when the token's owner is the claimed user. A matching owner whose
    // account is not found ends as "foreign_token" too.
    auto identity =
        *owner == userId ? DevIdentityRepository::find(transaction, userId) : std::nullopt;
    if (!identity) {
        return Outcome<DevIdentity>::failure("foreign_token");
    }
    return Outcome<DevIdentity>::success(std::move(*identity));
}

// Returns at most kMaxFriends accounts, however many there are.
Outcome<std::vector<DevIdentity>> DevIdentityService::friends(Store& store,
                                                              const DevIdentity& identity) {
    std::vector<DevIdentity> others;
    const bool read = store.read([&](Transaction& transaction) {
        others = DevIdentityRepository::others(transaction, identity.userId, kMaxFriends);
        return true;
    });
    if (!read) {
        return Outcome<std::vector<DevIdentity>>::failure("store_failed");
    }
    return Outcome<std::vector<DevIdentity>>::success(std::move(others));
}

std::string DevIdentityService::userIdFor(std::string_view name) {
    const std::string digest = Sha256::hexDigest(name);
    // Reads the first 13 digits as a hex number: "0000000000010" is 16 and gives 1000000000000016.
    // The digits fit 64 bits, so the conversion cannot overflow.
    const std::uint64_t bits = std::stoull(digest.substr(0, kUserIdHexDigits), nullptr, 16);
    return std::to_string(kUserIdBase + bits);
}

bool DevIdentityService::isValidName(std::string_view name) {
    const auto isBlank = [](char character) { return character == ' ' || character == '\t'; };
    // The empty check comes first because front() and back() need at least one character. Length
    // is in bytes, so accented letters in UTF-8 count more than once. "Ann Lee" passes, " Ann"
    // does not.
    return !name.empty() && name.size() <= kMaxNameBytes && !isBlank(name.front()) &&
           !isBlank(name.back());
}

std::string DevIdentityService::freshToken() {
    // random_device reads the operating system's entropy source on Linux.
    std::random_device entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    token.reserve(kTokenBytes * 2);
    for (std::size_t index = 0; index < kTokenBytes; ++index) {
        // Keeps the low 8 bits of each draw. The byte 0xAF then becomes "a" from its high half and
        // "f" from its low half.
        const auto byte = static_cast<unsigned>(entropy() & 0xFFu);
        token += kHex[byte >> 4];
        token += kHex[byte & 0x0Fu];
    }
    return token;
}

}  // namespace server
