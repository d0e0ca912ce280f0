/*
 * Wraps a libpq session and its results. A statement has its parameters turned into text, is
 * prepared once per SQL text and parameter types, and is then run by name. A begin handed over in
 * advance waits in pendingBegin_ until the next statement or script carries it to the server. The
 * cache of prepared names is valid only for the current session, so it is emptied wherever the
 * connection is reset. Failures come back as results that are not ok, including a null result when
 * the exchange itself broke down.
 */
#include "server/store/postgres/PostgresConnection.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <vector>

#include <libpq-fe.h>

namespace server {
namespace {

// Type identifiers of PostgreSQL's built-in types (pg_type.oid), stable across versions.
constexpr Oid kBoolOid = 16;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kOidOid = 26;
constexpr Oid kFloat4Oid = 700;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kNumericOid = 1700;
// Texts and nulls travel untyped, so the server infers their type from the statement.
constexpr Oid kUnknownOid = 0;

Oid parameterType(const SqlValue& value) {
    if (value.isInteger()) {
        return kInt8Oid;
    }
    return value.isReal() ? kFloat8Oid : kUnknownOid;
}

// The whole text must be one integer that fits 64 bits. "42" gives 42, while "12.5" stops at the
// point and gives nothing, as do an empty text and an overflowing number.
std::optional<std::int64_t> parseInteger(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string parameterText(const SqlValue& value) {
    if (!value.isReal()) {
        return value.text();
    }
    char buffer[32];
    // to_chars writes the shortest text that reads back as the same double, whatever the locale;
    // 32 bytes are enough for it.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value.real());
    return std::string(buffer, result.ptr);
}

}  // namespace

PostgresResult::~PostgresResult() {
    // PQclear accepts null, so a moved-from result and one that never arrived can both be
    // destroyed.
    PQclear(result_);
}

bool PostgresResult::ok() const {
    const ExecStatusType status = PQresultStatus(result_);
    return result_ && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
}

std::string PostgresResult::sqlState() const {
    const char* state = result_ ? PQresultErrorField(result_, PG_DIAG_SQLSTATE) : nullptr;
    return state ? state : "";
}

std::string PostgresResult::errorMessage() const {
    const char* message = result_ ? PQresultErrorMessage(result_) : nullptr;
    return message && *message ? message : "no result from the server";
}

int PostgresResult::rowCount() const {
    return result_ ? PQntuples(result_) : 0;
}

int PostgresResult::columnCount() const {
    return result_ ? PQnfields(result_) : 0;
}

SqlValue PostgresResult::value(int row, int column) const {
    // Must come first: PQgetvalue returns an empty string for a NULL, which would otherwise look
    // like an empty text.
    if (PQgetisnull(result_, row, column)) {
        return SqlValue();
    }
    const std::string_view text(PQgetvalue(result_, row, column),
                                static_cast<std::size_t>(PQgetlength(result_, row, column)));
    switch (PQftype(result_, column)) {
        case kBoolOid:
            return SqlValue(text == "t" ? 1 : 0);
        case kInt2Oid:
        case kInt4Oid:
        case kInt8Oid:
        case kOidOid:
        case kNumericOid:
            // SUM over BIGINT yields NUMERIC; whole numbers stay exact integers.
            if (auto integer = parseInteger(text)) {
                return SqlValue(*integer);
            }
            // A fraction, or a whole number beyond 64 bits, falls back to double and may lose
            // digits. The copy supplies the terminating zero that strtod needs and a string_view
            // does not promise.
            return SqlValue(std::strtod(std::string(text).c_str(), nullptr));
        case kFloat4Oid:
        case kFloat8Oid:
            return SqlValue(std::strtod(std::string(text).c_str(), nullptr));
        default:
            return SqlValue(text);
    }
}

std::int64_t PostgresResult::changedRows() const {
    // PQcmdTuples gives the count as text, "3" after an update of three rows, and an empty text
    // for commands that count nothing, which becomes 0.
    return parseInteger(result_ ? PQcmdTuples(result_) : "").value_or(0);
}

PostgresConnection::~PostgresConnection() {
    PQfinish(connection_);
}

std::unique_ptr<PostgresConnection> PostgresConnection::open(const std::string& location,
                                                             std::string& error) {
    // The wrapper owns the handle before its status is checked, so a failed login is still
    // released by PQfinish on the early return.
    std::unique_ptr<PostgresConnection> connection(
        new PostgresConnection(PQconnectdb(location.c_str())));
    if (!connection->connection_ || PQstatus(connection->connection_) != CONNECTION_OK) {
        // libpq's message names the host and the reason, never the password.
        error = "cannot connect to the PostgreSQL server: " + connection->errorMessage();
        return nullptr;
    }
    // Notices ("relation already exists, skipping") are expected and would only clutter
    // standard error.
    PQsetNoticeProcessor(
        connection->connection_, [](void*, const char*) {}, nullptr);
    connection->configureSession();
    return connection;
}

void PostgresConnection::configureSession() {
    // A sequential scan takes a predicate lock on the whole table, so that under SERIALIZABLE
    // every concurrent insert into it conflicts; the planner picks one for small tables. With
    // sequential scans priced out, the indexed lookups of the requests lock only their keys.
    // A server that does not know the setting (a compatible distributed database) keeps going.
    runScript("SET enable_seqscan = off");
}

PostgresResult PostgresConnection::execute(std::string_view sql,
                                           std::span<const SqlValue> parameters) {
    std::unique_ptr<PostgresResult> failure;
    // Preparing comes before the pending begin is sent, so a statement new to the session is
    // prepared outside the transaction it is about to open. If the server refuses it, the begin
    // stays pending and goes out with the next call, such as the ROLLBACK script.
    const std::string name = prepared(sql, parameters, failure);
    if (name.empty()) {
        return std::move(*failure);
    }
    std::vector<std::string> texts;
    texts.reserve(parameters.size());
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const SqlValue& parameter : parameters) {
        texts.push_back(parameterText(parameter));
    }
    // Pointers are taken only once all texts are in place, since a vector that grew afterwards
    // would move short strings and leave the pointers dangling. A null pointer is how libpq is
    // told of an SQL NULL.
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        values.push_back(parameters[index].isNull() ? nullptr : texts[index].c_str());
    }
    if (!pendingBegin_.empty()) {
        return executeAfterBegin(name, values);
    }
    return PostgresResult(PQexecPrepared(connection_, name.c_str(), static_cast<int>(values.size()),
                                         values.data(), nullptr, nullptr, 0));
}

PostgresResult PostgresConnection::executeAfterBegin(const std::string& name,
                                                     std::span<const char* const> values) {
    // Taken out before anything is sent, so that a failed exchange can't leave the same begin to
    // be sent again.
    const std::string begin = std::move(pendingBegin_);
    pendingBegin_.clear();
    if (PQenterPipelineMode(connection_) != 1) {
        return PostgresResult(nullptr);
    }
    // The sends stop at the first one that fails. The sync marks the end of the pipeline: when the
    // begin fails, the server skips everything up to it, so the statement never runs outside a
    // transaction.
    const bool sent =
        PQsendQueryParams(connection_, begin.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) ==
            1 &&
        PQsendQueryPrepared(connection_, name.c_str(), static_cast<int>(values.size()),
                            values.data(), nullptr, nullptr, 0) == 1 &&
        PQpipelineSync(connection_) == 1;
    // Each query's results end with a null; the sync's own result closes the pipeline. A lost
    // connection ends it early.
    std::vector<PGresult*> results;
    // A complete exchange reads as begin result, null, statement result, null, sync. After two
    // nulls the loop must therefore go round once more to take in the sync; a third null means it
    // isn't coming.
    for (int nulls = 0; sent && nulls <= 2;) {
        PGresult* result = PQgetResult(connection_);
        if (!result) {
            ++nulls;
            continue;
        }
        if (PQresultStatus(result) == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            break;
        }
        results.push_back(result);
    }
    if (PQexitPipelineMode(connection_) != 1) {
        // Results left unread: the session is of no further use, and its transaction goes.
        statements_.clear();
        PQreset(connection_);
    }
    // Anything but one result per query can't be matched to begin and statement, so all are freed.
    // The null result returned instead has no SQLSTATE, which callers see as a lost connection.
    if (results.size() != 2) {
        for (PGresult* result : results) {
            PQclear(result);
        }
        return PostgresResult(nullptr);
    }
    // A failed begin explains why the statement was skipped.
    const bool begun = PQresultStatus(results[0]) == PGRES_COMMAND_OK;
    // Just one of the two results is handed on, and the returned object owns it; the other is
    // freed here.
    PQclear(begun ? results[0] : results[1]);
    return PostgresResult(begun ? results[1] : results[0]);
}

std::string PostgresConnection::prepared(std::string_view sql, std::span<const SqlValue> parameters,
                                         std::unique_ptr<PostgresResult>& failure) {
    std::vector<Oid> types;
    types.reserve(parameters.size());
    // Parameter types are fixed when a statement is prepared, so they are part of the key. An
    // integer and a text give "20,0," before the SQL; the same SQL with a null in place of the
    // integer gives "0,0," and gets a statement of its own.
    std::string key;
    for (const SqlValue& parameter : parameters) {
        types.push_back(parameterType(parameter));
        key += std::to_string(types.back()) + ",";
    }
    key += sql;
    if (auto found = statements_.find(key); found != statements_.end()) {
        return found->second;
    }
    // The first name is slots_1. Counting the entries keeps names unique because entries are never
    // removed singly, only all together with the session. A refused statement adds no entry, so
    // its name is used again.
    std::string name = "slots_" + std::to_string(statements_.size() + 1);
    PostgresResult result(PQprepare(connection_, name.c_str(), numberPlaceholders(sql).c_str(),
                                    static_cast<int>(types.size()), types.data()));
    if (!result.ok()) {
        failure = std::make_unique<PostgresResult>(std::move(result));
        return {};
    }
    statements_.emplace(std::move(key), name);
    return name;
}

PostgresResult PostgresConnection::runScript(const std::string& script) {
    if (pendingBegin_.empty()) {
        return PostgresResult(PQexec(connection_, script.c_str()));
    }
    // One simple query of several statements: a failed begin skips the rest.
    const std::string combined = std::move(pendingBegin_) + ";\n" + script;
    pendingBegin_.clear();
    return PostgresResult(PQexec(connection_, combined.c_str()));
}

void PostgresConnection::beginWithNext(std::string begin) {
    pendingBegin_ = std::move(begin);
}

bool PostgresConnection::ensureConnected() {
    // PQstatus tells what libpq last knew and does not ask the server. A connection that dropped
    // while idle can pass this test and fail at its first statement; the next call then
    // reconnects.
    if (PQstatus(connection_) == CONNECTION_OK) {
        return true;
    }
    // Names and a begin left from the old session must not reach the new one, where the names are
    // unknown.
    statements_.clear();
    pendingBegin_.clear();
    PQreset(connection_);
    if (PQstatus(connection_) != CONNECTION_OK) {
        return false;
    }
    // SET lasts only as long as its session, so it is repeated after each reconnection made here.
    configureSession();
    return true;
}

std::string PostgresConnection::errorMessage() const {
    const char* message = connection_ ? PQerrorMessage(connection_) : nullptr;
    return message && *message ? message : "out of memory";
}

// One pass that tracks whether it is inside a comment or a quote. "a = ? AND b = '?' AND c = ?"
// becomes "a = $1 AND b = '?' AND c = $2": the quoted mark is copied and uses up no number.
std::string PostgresConnection::numberPlaceholders(std::string_view sql) {
    std::string numbered;
    numbered.reserve(sql.size() + 16);
    int next = 1;
    char quote = 0;
    bool comment = false;
    for (std::size_t at = 0; at < sql.size(); ++at) {
        const char character = sql[at];
        if (comment) {
            comment = character != '\n';
        } else if (quote) {
            // A doubled quote inside a literal closes it and reopens it on the next character, so
            // 'it''s ?' is still copied unchanged.
            quote = character == quote ? 0 : quote;
        } else if (character == '\'' || character == '"') {
            quote = character;
        } else if (character == '-' && at + 1 < sql.size() && sql[at + 1] == '-') {
            comment = true;
        } else if (character == '?') {
            numbered += '$' + std::to_string(next++);
            continue;
        }
        numbered += character;
    }
    return numbered;
}

}  // namespace server
