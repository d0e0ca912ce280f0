/*
 * Stores development accounts and the tokens that stand for them, known here only by digest. An
 * account comes from store, a token is tied to its user id by addToken, and tokenOwner turns a
 * digest back into that user id, which find resolves to the account. Old tokens leave by
 * trimTokens for one account or purgeTokens for all.
 */
#include "server/store/players/DevIdentityRepository.h"

namespace server {

std::optional<std::string> DevIdentityRepository::store(Transaction& transaction,
                                                        const DevIdentity& identity,
                                                        std::int64_t now) {
    // An existing user id keeps its first name and creation time; the new name is dropped without
    // an error.
    transaction.execute(
        "INSERT INTO dev_identities (user_id, name, created_at) VALUES (?, ?, ?) "
        "ON CONFLICT (user_id) DO NOTHING",
        {identity.userId, identity.name, now});
    // Read back because the insert may have done nothing: storing "Bob" under an id already held
    // by "Ann" returns "Ann".
    auto row = transaction.queryOne("SELECT name FROM dev_identities WHERE user_id = ?",
                                    {identity.userId});
    if (!row) {
        return std::nullopt;
    }
    return row->text(0);
}

std::optional<DevIdentity> DevIdentityRepository::find(Transaction& transaction,
                                                       std::string_view userId) {
    auto row = transaction.queryOne("SELECT user_id, name FROM dev_identities WHERE user_id = ?",
                                    {userId});
    if (!row) {
        return std::nullopt;
    }
    return DevIdentity{row->text(0), row->text(1)};
}

void DevIdentityRepository::addToken(Transaction& transaction, std::string_view tokenDigest,
                                     std::string_view userId, std::int64_t expiresAt) {
    transaction.execute(
        "INSERT INTO dev_identity_tokens (token_digest, user_id, expires_at) VALUES (?, ?, ?)",
        {tokenDigest, userId, expiresAt});
}

std::int64_t DevIdentityRepository::trimTokens(Transaction& transaction, std::string_view userId,
                                               std::string_view keptDigest, int keep,
                                               std::int64_t now) {
    // The kept digest is exempt from both tests. The subquery ranks the other tokens by latest
    // expiry, with the digest settling ties. With keep 2, now 100 and expiries 500, 400, 300 and
    // 50, the last goes as expired and 300 as third in rank. A keep of 0 leaves only the kept
    // digest.
    return transaction.execute(
        "DELETE FROM dev_identity_tokens WHERE user_id = ? AND token_digest <> ? AND "
        "(expires_at < ? OR token_digest NOT IN (SELECT token_digest FROM dev_identity_tokens "
        "WHERE user_id = ? AND token_digest <> ? ORDER BY expires_at DESC, token_digest "
        "LIMIT ?))",
        {userId, keptDigest, now, userId, keptDigest, keep});
}

std::optional<std::string> DevIdentityRepository::tokenOwner(Transaction& transaction,
                                                             std::string_view tokenDigest,
                                                             std::int64_t now) {
    // A token is valid strictly before its expiry: one that expires at 100 has no owner at 100.
    auto row = transaction.queryOne(
        "SELECT user_id FROM dev_identity_tokens WHERE token_digest = ? AND expires_at > ?",
        {tokenDigest, now});
    if (!row) {
        return std::nullopt;
    }
    return row->text(0);
}

std::vector<DevIdentity> DevIdentityRepository::others(Transaction& transaction,
                                                       std::string_view userId, int limit) {
    const auto rows = transaction.query(
        "SELECT user_id, name FROM dev_identities WHERE user_id <> ? ORDER BY name LIMIT ?",
        {userId, limit});
    std::vector<DevIdentity> identities;
    identities.reserve(rows.size());
    for (const SqlRow& row : rows) {
        identities.push_back({row.text(0), row.text(1)});
    }
    return identities;
}

std::int64_t DevIdentityRepository::purgeTokens(Transaction& transaction, std::int64_t now) {
    // The bound includes now, the exact complement of the test in tokenOwner, so no token that
    // still has an owner is deleted.
    return transaction.execute("DELETE FROM dev_identity_tokens WHERE expires_at <= ?", {now});
}

}  // namespace server
