// Cold start: from the start of a new `slots` process to the first drawn frame of the first
// scene, headless (off-screen GL), the embedded server included, content on disk. Each
// iteration spawns the program on a fresh data directory (a first start: the server creates
// its database, the game its store); the program prints the monotonic time of that frame.
// Budget: 1.5 s.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

std::optional<long long> readFirstFrameNanoseconds(int fd) {
    std::string output;
    char buffer[256];
    for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(count));
    }
    const std::string key = "first-frame-ns ";
    const std::size_t at = output.find(key);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return std::stoll(output.substr(at + key.size()));
}

// Seconds from the spawn to the first drawn frame, or nothing when the run failed.
std::optional<double> coldStart(const std::string& dataDirectory) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string program = SLOTS_EXECUTABLE;
    std::string headless = "--headless";
    std::string probe = "--until-first-frame";
    std::string dataOption = "--data-dir";
    std::string data = dataDirectory;
    char* argv[] = {program.data(),    headless.data(), probe.data(),
                    dataOption.data(), data.data(),     nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    const std::optional<long long> frame =
        spawned == 0 ? readFirstFrameNanoseconds(pipeFds[0]) : std::nullopt;
    close(pipeFds[0]);
    int status = 0;
    if (spawned == 0) {
        waitpid(child, &status, 0);
    }
    if (!frame || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    const long long startNanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    return static_cast<double>(*frame - startNanoseconds) / 1e9;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "slots-cold-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    int run = 0;
    for (auto _ : state) {
        const std::optional<double> seconds = coldStart((folder / std::to_string(run++)).string());
        if (!seconds) {
            state.SkipWithError("slots did not reach its first frame");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
