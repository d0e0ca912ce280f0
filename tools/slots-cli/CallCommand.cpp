/*
 * Sends one enveloped request and reports the answer. run() resolves the pass, collects the
 * parameters, wraps them with the codec and blocks in exchange() until a response arrives. The
 * body is then opened with the same codec, printed, and checked for its status, which decides the
 * exit code.
 */
#include "tools/slots-cli/CallCommand.h"

#include <chrono>
#include <thread>

#include "config/BuildConfig.h"
#include "engine/base/UnixClock.h"
#include "engine/director/MainThreadQueue.h"
#include "engine/network/CurlHttpClient.h"
#include "net/RequestEnvelope.h"
#include "protocol/AnswerStatus.h"
#include "protocol/MessageCodec.h"

namespace tools {
namespace {

constexpr int kFailed = 1;
constexpr int kRefused = 2;

// Sends the request and waits for its answer as the game's main thread would.
engine::HttpResponse exchange(engine::HttpRequest request, std::chrono::milliseconds timeout) {
    // The queue and the answer are declared before the client, so they outlive it: the client
    // refers to the queue and its callback writes to the answer.
    engine::MainThreadQueue mainThread;
    std::optional<engine::HttpResponse> answer;
    engine::CurlHttpClient client(mainThread);
    client.setReadTimeout(timeout);
    client.send(std::move(request),
                [&answer](const engine::HttpResponse& response) { answer = response; });
    // Only the callback ends this wait, so the client has to deliver failures and timeouts as
    // responses too. Draining the queue here stands in for the main loop of the game.
    while (!answer) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mainThread.drain();
    }
    return *answer;
}

}  // namespace

// Keeps a reference to the pass source, which must outlive the command.
CallCommand::CallCommand(CLI::App& app, const PassSource& pass)
    : Command(app.add_subcommand("call",
                                 "Send one request to the game server and print the "
                                 "decrypted answer")),
      pass_(pass),
      server_(config::kServerUrl) {
    subcommand_->add_option("--server", server_, "Game server base URL")->capture_default_str();
    subcommand_->add_option("--timeout", timeoutSeconds_, "Seconds the whole exchange may take")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    subcommand_->add_option("ENDPOINT", endpoint_, "Endpoint name, e.g. handshake")->required();
    subcommand_->add_option("PARAMETERS", assignments_, "Request parameters as key=value");
}

int CallCommand::run(std::ostream& out, std::ostream& err) const {
    // Both are read before the test, so a single run reports a bad pass and a malformed parameter
    // together.
    const std::optional<std::string> pass = pass_.resolve(err);
    std::optional<protocol::ParameterMap> params = parameters(err);
    if (!pass || !params) {
        return kFailed;
    }
    const std::int64_t now = engine::UnixClock::current().nowSeconds();
    // try_emplace leaves an "lt" from the command line untouched; the envelope still receives the
    // current time separately.
    params->try_emplace("lt", std::to_string(now));
    const protocol::MessageCodec codec(*pass);
    const RequestEnvelope envelope(codec, server_);
    // Scaled before the cast so that fractions survive: 0.25 seconds becomes 250 ms.
    const auto timeout = std::chrono::milliseconds(static_cast<long long>(timeoutSeconds_ * 1000));
    const engine::HttpResponse response =
        exchange(envelope.request(endpoint_, *params, now, true), timeout);
    if (!response.succeeded) {
        err << "request to " << envelope.urlFor(endpoint_) << " failed: " << response.errorMessage
            << '\n';
        return kFailed;
    }
    const std::optional<std::string> text = codec.open(response.body);
    if (!text) {
        err << "the answer is not a cipher text of this pass\n";
        return kFailed;
    }
    // Printed before the status check, so a refused answer can still be read.
    out << *text << '\n';
    if (!protocol::AnswerStatus::isOk(*text)) {
        err << "the answer's status is not \"ok\"\n";
        return kRefused;
    }
    return 0;
}

std::optional<protocol::ParameterMap> CallCommand::parameters(std::ostream& err) const {
    protocol::ParameterMap params;
    for (const std::string& assignment : assignments_) {
        const std::size_t equals = assignment.find('=');
        // "a=b=c" gives key "a" with value "b=c", and "a=" gives an empty value, but "=b" is
        // refused. When a key is repeated, the last value wins.
        if (equals == 0 || equals == std::string::npos) {
            err << "parameter '" << assignment << "' is not key=value\n";
            return std::nullopt;
        }
        params[assignment.substr(0, equals)] = assignment.substr(equals + 1);
    }
    return params;
}

}  // namespace tools
