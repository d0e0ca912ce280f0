/*
 * Starts the real program as a child process, sends it SIGTERM or SIGINT in the middle of a
 * headless job and checks that it exits by itself with files that are still whole. SlotsProcess
 * owns the child from spawn to reaping, and waitFor() polls with a time limit for whatever the
 * test needs next. Each StopCase names the job, the signal, the output to wait for and what to
 * inspect afterwards. All files of a case live in one temporary folder, so cases do not see each
 * other's data.
 */
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/files/TemporaryDirectory.h"

// posix_spawn takes the environment explicitly; passing this one gives the child the same
// variables as the test.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long a run may take to catch the signal and then to end; a run still going after that
// is killed and fails the test. Generous: the runs share the machine with the whole suite.
constexpr std::chrono::seconds kPatience{60};

std::string slotsProgram() {
    return std::string(SLOTS_BINARY_DIR) + "/src/slots";
}

// A file that does not exist yet reads as an empty string, so callers can poll for output before
// the child has created it.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Tests the condition before the deadline, so it is evaluated at least once, then again about
// every 10 ms. A condition may have side effects, as the one in waitForEnd() does.
bool waitFor(const std::function<bool()>& condition) {
    const Clock::time_point deadline = Clock::now() + kPatience;
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The real program with `arguments`, its standard output (and error) in `outputPath`.
class SlotsProcess {
public:
    SlotsProcess(const std::vector<std::string>& arguments, const std::string& outputPath) {
        std::vector<std::string> words = {slotsProgram()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // The pointers lead into words, which must not change between here and the spawn.
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        // The argument array has to end in a null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // File actions run in the order they were added: standard output is opened first, and
        // standard error then becomes a copy of it. Swapped, errors would go to the test's own
        // output.
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        // posix_spawn returns an error number instead of setting errno. On failure pid_ becomes
        // -1, which started() and the destructor read as no child.
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&files);
    }
    ~SlotsProcess() {
        // A child that was already reaped is left alone, since its process ID may belong to
        // another process by now. One still running is killed and reaped, so a failed test leaves
        // neither a stray process nor a zombie.
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would kill and reap the same child a second time.
    SlotsProcess(const SlotsProcess&) = delete;
    SlotsProcess& operator=(const SlotsProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void send(int signal) const { ::kill(pid_, signal); }

    // Whether the process has a handler of its own for `signal` (SigCgt of /proc/PID/status).
    bool catches(int signal) const {
        std::istringstream status(readFile("/proc/" + std::to_string(pid_) + "/status"));
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("SigCgt:")) {
                // The mask is hexadecimal with signal n at bit n - 1: SIGINT, 2, is bit 1 (0x2)
                // and SIGTERM, 15, is bit 14 (0x4000).
                const std::uint64_t mask = std::stoull(line.substr(7), nullptr, 16);
                return (mask >> (signal - 1) & 1u) != 0;
            }
        }
        // Reached when the status file cannot be read, for instance because the child is gone.
        return false;
    }

    // The wait status once the process ended within kPatience.
    std::optional<int> waitForEnd() {
        waitFor([this] {
            int status = 0;
            // With WNOHANG, waitpid returns 0 while the child runs. The status can be fetched only
            // once, so it is stored; a second waitForEnd() finds it there.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
            }
            return status_.has_value();
        });
        // Still empty if the child outlived the time limit; the destructor then kills it.
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// What a stopped run leaves behind to check.
enum class Leaves { Record, TourReport, Nothing };

struct StopCase {
    std::string name;
    std::vector<std::string> arguments;  // "TOUR" stands for a tour directory
    int signal;
    // What the run must have printed before the signal goes (beyond catching it).
    std::string printedFirst;
    Leaves leaves;
};

// GoogleTest finds this by name and prints the case's name in place of its raw bytes.
void PrintTo(const StopCase& row, std::ostream* out) {
    *out << row.name;
}

// Takes the text between the last "saved " and the end of its line: "loaded 0\nsaved 1\nsaved
// 12\n" gives "12". Without any such line the result is empty.
std::string lastSavedGeneration(const std::string& output) {
    const std::size_t last = output.rfind("saved ");
    return last == std::string::npos ? ""
                                     : output.substr(last + 6, output.find('\n', last) - last - 6);
}

// A headless run stopped the way a script's or a CI job's time-out stops it: the run sees the
// signal after its frame (or save), ends through its normal shutdown and exits with 128 + the
// signal, leaving whole files behind.
class StopSignalsTest : public ::testing::TestWithParam<StopCase> {
protected:
    std::string argument(const std::string& word) const {
        return word == "TOUR" ? tourDirectory().string() : word;
    }
    std::filesystem::path tourDirectory() const { return folder_.path() / "tour"; }
    std::filesystem::path dataDirectory() const { return folder_.path() / "data"; }
    std::filesystem::path outputPath(const std::string& name) const {
        return folder_.path() / name;
    }

    TemporaryDirectory folder_{"slots-stop"};
};

TEST_P(StopSignalsTest, AHeadlessRunStopsThroughItsNormalEndWith128PlusTheSignal) {
    const StopCase& row = GetParam();
    std::vector<std::string> arguments;
    for (const std::string& word : row.arguments) {
        arguments.push_back(argument(word));
    }
    arguments.insert(arguments.end(), {"--data-dir", dataDirectory().string()});
    const std::filesystem::path output = outputPath("run.out");
    SlotsProcess run(arguments, output.string());
    ASSERT_TRUE(run.started());
    // The signal must wait for the handler, because before that its default action would kill the
    // process. An empty printedFirst is found in any output, so such cases wait for the handler
    // alone.
    ASSERT_TRUE(waitFor([&] {
        return run.catches(row.signal) &&
               readFile(output).find(row.printedFirst) != std::string::npos;
    })) << readFile(output);

    run.send(row.signal);
    const std::optional<int> status = run.waitForEnd();
    ASSERT_TRUE(status) << "still running " << kPatience.count() << " s after the signal";
    // A process killed by the signal has no exit status, so this has to hold before WEXITSTATUS
    // means anything.
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by the signal, not through its own end";
    // 143 for SIGTERM, 130 for SIGINT.
    EXPECT_EQ(WEXITSTATUS(*status), 128 + row.signal) << readFile(output);

    if (row.leaves == Leaves::Record) {
        const std::string saved = lastSavedGeneration(readFile(output));
        ASSERT_FALSE(saved.empty());
        const std::filesystem::path printed = outputPath("record.out");
        // A second run of the program reads the record back, so the check covers what a later
        // start would load from the disk.
        SlotsProcess show({"--headless", "--show-record", "--data-dir", dataDirectory().string()},
                          printed.string());
        const std::optional<int> shown = show.waitForEnd();
        ASSERT_TRUE(shown && WIFEXITED(*shown) && WEXITSTATUS(*shown) == 0);
        const std::string record = readFile(printed);
        EXPECT_NE(record.find("digest: holds\n"), std::string::npos) << record;
        // The record must hold exactly the last save that was reported, neither an older one nor
        // one begun after it.
        EXPECT_NE(record.find("experience: " + saved + "\n"), std::string::npos)
            << "the last save reported was " << saved << ":\n"
            << record;
    } else if (row.leaves == Leaves::TourReport) {
        std::string report = readFile(tourDirectory() / "tour.json");
        // Trailing white space is dropped so that the last character can be compared: a report cut
        // off in the middle would rarely end in its closing brace.
        while (!report.empty() && std::isspace(static_cast<unsigned char>(report.back()))) {
            report.pop_back();
        }
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report.front(), '{');
        EXPECT_EQ(report.back(), '}') << report;
    }
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, StopSignalsTest,
    ::testing::Values(
        StopCase{"SaveLoopOnSIGTERM",
                 {"--headless", "--record-save-loop"},
                 SIGTERM,
                 "saved ",
                 Leaves::Record},
        StopCase{"SaveLoopOnSIGINT",
                 {"--headless", "--record-save-loop"},
                 SIGINT,
                 "saved ",
                 Leaves::Record},
        StopCase{"MemoryRoundsOnSIGTERM",
                 {"--headless", "--memory-rounds", "100"},
                 SIGTERM,
                 "",
                 Leaves::Nothing},
        StopCase{"TourOnSIGINT", {"--headless", "--tour", "TOUR"}, SIGINT, "", Leaves::TourReport}),
    [](const ::testing::TestParamInfo<StopCase>& run) { return run.param.name; });

}  // namespace
