/*
 * Starts chromium with a pipe in each direction and turns its stream of DevTools messages into
 * blocking calls. `call` writes one numbered command, then takes messages from `readMessage` until
 * one carries the same id, throwing away the events in between. The page helpers are built on
 * `call` and pass along the session id that `openPage` returned. `nextId_` and `pending_` are
 * shared by all calls without a lock, so one thread at a time may use an object.
 */
#include "HeadlessChromium.h"

#include <array>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace browser {
namespace {

// Bounds a single `readMessage` and, separately, the loop in `waitFor`.
constexpr auto kAnswerTime = std::chrono::seconds(20);

// Makes a JSON string literal, quotes included: `say "hi"` becomes `"say \"hi\""`. Without the
// escaping, a quote in a script would end the string early and break the command.
std::string quoted(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetString();
}

// Keeps the type visible in the text: the boolean gives `true`, the string gives `"true"`.
std::string jsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

}  // namespace

HeadlessChromium::HeadlessChromium() {
    std::random_device entropy;
    profile_ =
        std::filesystem::temp_directory_path() / ("chromium-profile-" + std::to_string(entropy()));
    std::filesystem::create_directories(profile_);
    std::array<int, 2> commands{-1, -1};
    std::array<int, 2> answers{-1, -1};
    // Close-on-exec keeps the original descriptors out of the browser, which gets only the two
    // copies made below. If it inherited the write end of its own command pipe, it would never see
    // that pipe close.
    if (pipe2(commands.data(), O_CLOEXEC) != 0 || pipe2(answers.data(), O_CLOEXEC) != 0) {
        return;
    }
    std::vector<std::string> argv{"chromium",
                                  "--headless",
                                  "--disable-gpu",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--window-size=800,600",
                                  "--user-data-dir=" + profile_.string(),
                                  "--remote-debugging-pipe"};
    // Chromium refuses to start as root while its sandbox is on.
    if (geteuid() == 0) {
        argv.emplace_back("--no-sandbox");
    }
    argv.emplace_back("about:blank");
    // These pointers lead into the strings of `argv`, so `argv` must not change between here and
    // the spawn. The list ends with a null pointer, as exec requires.
    std::vector<char*> arguments;
    for (std::string& argument : argv) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The browser reads commands on 3 and writes answers on 4; dup2 clears close-on-exec.
    posix_spawn_file_actions_adddup2(&actions, commands[0], 3);
    posix_spawn_file_actions_adddup2(&actions, answers[1], 4);
    // Its console chatter (no D-Bus, no GPU) is not the test's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawnp(&pid_, "chromium", &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the browser's ends. If it kept the write end of the answers, a read after
    // the browser's death would wait instead of reporting end of file.
    close(commands[0]);
    close(answers[1]);
    toBrowser_ = commands[1];
    fromBrowser_ = answers[0];
    // The pid is unspecified after a failed spawn, so it is set back to -1, which makes
    // `started()` false and the destructor skip the shutdown.
    if (spawned != 0) {
        pid_ = -1;
    }
}

HeadlessChromium::~HeadlessChromium() {
    // Asks the browser to close, then polls for up to 10 seconds before killing it. `waitpid` also
    // collects the exit status, so no zombie process stays behind, and the profile is deleted only
    // after the process has ended.
    if (pid_ > 0) {
        call("Browser.close", "{}");
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > giveUp) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    close(toBrowser_);
    close(fromBrowser_);
    // The overload with an error code does not throw, as an exception leaving a destructor would
    // end the program.
    std::error_code ignored;
    std::filesystem::remove_all(profile_, ignored);
}

std::optional<rapidjson::Document> HeadlessChromium::call(const std::string& method,
                                                          const std::string& paramsJson,
                                                          const std::string& sessionId) {
    const int id = nextId_++;
    std::string message = "{\"id\":" + std::to_string(id) + ",\"method\":" + quoted(method) +
                          ",\"params\":" + paramsJson;
    if (!sessionId.empty()) {
        message += ",\"sessionId\":" + quoted(sessionId);
    }
    message += "}";
    // The NUL ends the message: a first command is sent as
    // `{"id":1,"method":"Browser.close","params":{}}` and one zero byte. `paramsJson` goes in
    // unquoted, so it must already be valid JSON.
    message.push_back('\0');
    // A partial write counts as a failure too.
    if (write(toBrowser_, message.data(), message.size()) != static_cast<ssize_t>(message.size())) {
        return std::nullopt;
    }
    while (const auto text = readMessage()) {
        rapidjson::Document answer;
        answer.Parse(text->c_str());
        if (answer.HasParseError() || !answer.IsObject()) {
            continue;
        }
        const auto answerId = answer.FindMember("id");
        if (answerId == answer.MemberEnd() || !answerId->value.IsInt() ||
            answerId->value.GetInt() != id) {
            continue;  // an event
        }
        const auto result = answer.FindMember("result");
        // An error answer carries "error" in place of "result".
        if (result == answer.MemberEnd()) {
            return std::nullopt;
        }
        // The result lives in the memory of `answer`, which ends with this loop pass, so it is
        // copied into a document with its own allocator.
        rapidjson::Document copy;
        copy.CopyFrom(result->value, copy.GetAllocator());
        return copy;
    }
    return std::nullopt;
}

std::string HeadlessChromium::openPage(const std::string& url) {
    const auto target = call("Target.createTarget", "{\"url\":" + quoted(url) + "}");
    if (!target || !target->HasMember("targetId")) {
        return "";
    }
    // With "flatten", the page's messages travel over the same pipe, marked by their session id,
    // so `call` can handle them like the browser's own.
    const auto attached =
        call("Target.attachToTarget",
             "{\"targetId\":" + quoted((*target)["targetId"].GetString()) + ",\"flatten\":true}");
    return attached && attached->HasMember("sessionId") ? (*attached)["sessionId"].GetString() : "";
}

std::string HeadlessChromium::evaluate(const std::string& sessionId,
                                       const std::string& expression) {
    const auto result =
        call("Runtime.evaluate",
             "{\"expression\":" + quoted(expression) + ",\"returnByValue\":true}", sessionId);
    // An expression that yields undefined has no "value" member and therefore gives "", just as a
    // failed call does.
    if (!result || !result->HasMember("result") || !(*result)["result"].HasMember("value")) {
        return "";
    }
    return jsonText((*result)["result"]["value"]);
}

bool HeadlessChromium::waitFor(const std::string& sessionId, const std::string& expression) {
    const auto giveUp = std::chrono::steady_clock::now() + kAnswerTime;
    // `Boolean(...)` turns any truthy result into `true`: `a && element` would otherwise yield the
    // element and never match. A failed evaluation gives "" and counts as not yet true.
    while (evaluate(sessionId, "Boolean(" + expression + ")") != "true") {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::optional<std::string> HeadlessChromium::readMessage() {
    const auto giveUp = std::chrono::steady_clock::now() + kAnswerTime;
    while (true) {
        // One read may bring several messages or part of one, so the buffer is searched before
        // more is read. With `{A}`, NUL, `{B` pending, this returns `{A}` and keeps `{B` for the
        // next bytes.
        if (const std::size_t end = pending_.find('\0'); end != std::string::npos) {
            std::string message = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return message;
        }
        // Worked out again on each pass, so bytes that trickle in cannot stretch the limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            giveUp - std::chrono::steady_clock::now());
        pollfd readable{fromBrowser_, POLLIN, 0};
        // The check for zero or less comes first because a negative timeout would make `poll` wait
        // forever.
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            return std::nullopt;
        }
        std::array<char, 65536> buffer{};
        const ssize_t received = read(fromBrowser_, buffer.data(), buffer.size());
        // Zero bytes mean that the browser has closed its end.
        if (received <= 0) {
            return std::nullopt;
        }
        pending_.append(buffer.data(), static_cast<std::size_t>(received));
    }
}

}  // namespace browser
