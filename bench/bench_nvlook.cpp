// nvlook on long documents: "analyze -" and "lookup --file" of an Italian text of 2 and 8
// MB (its sentences repeated), the language guessed, on the sample installation of this
// build (ZEL_MACHINE_HIVE names another). Each run is a fresh process; the counter is its
// peak resident memory. NVLOOK names another build's program to compare with.

#include "ZelFiles.h"
#include "ZelSettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

std::string NVLookPath() {
    const char* chosen = std::getenv("NVLOOK");
    return chosen ? chosen : ZelExecutableFolder() + "/nvlook";
}

// An Italian text of about the given size, in a temporary file kept between runs.
std::string ItalianText(int megabytes) {
    std::string path = "/tmp/norvel-bench-italian-" + std::to_string(megabytes) + ".txt";
    if (ZelFileExists(path))
        return path;
    const std::string sentences =
        "Le case sono belle e il gatto dorme sul divano. Domani andiamo al mare con gli "
        "amici, se non piove. Il libro che mi hai prestato era molto interessante!\n";
    std::string text;
    while (text.size() < size_t(megabytes) << 20)
        text += sentences;
    ZelWriteFileAtomic(path, text);
    return path;
}

// Runs nvlook with its standard input from a file and its output thrown away; its peak
// resident memory in megabytes, or -1 when it failed.
double RunOnce(const std::vector<std::string>& args, const std::string& input) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    int failed = posix_spawn(&child, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return -1;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    return double(usage.ru_maxrss) / 1024.0;
}

// Argument 0: analyze -; 1: lookup --file. Argument 1: megabytes of text.
void BM_NVLookLongDocument(benchmark::State& state) {
    std::string program = NVLookPath();
    if (!ZelFileExists(program)) {
        state.SkipWithError("nvlook is not built");
        return;
    }
    // A user of its own, never the real one.
    setenv("ZEL_USER_HIVE", "/tmp/norvel-bench-user.reg", 0);
    std::string text = ItalianText(int(state.range(1)));
    std::vector<std::string> args =
        state.range(0) == 0 ? std::vector<std::string>{program, "analyze", "-"}
                            : std::vector<std::string>{program, "lookup", "--file", text};
    double resident = 0;
    for (auto _ : state) {
        resident = RunOnce(args, text);
        if (resident < 0) {
            state.SkipWithError("nvlook failed");
            break;
        }
    }
    state.counters["peak_resident_MB"] = resident;
}
BENCHMARK(BM_NVLookLongDocument)
    ->ArgsProduct({{0, 1}, {2, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
