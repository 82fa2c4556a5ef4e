// The settings store on large user hives: a key holding many values read and written once,
// and the settings writes of one start and exit of the workstation on a hive of 13 MB.
#include "ZelFiles.h"
#include "ZelSettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A user hive of the benchmark's own, in a folder removed with the object.
struct TBenchHive {
    std::filesystem::path Folder;
    std::string Path;

    explicit TBenchHive(const std::string& text) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelhive.XXXXXX").string();
        Folder = mkdtemp(pattern.data());
        Path = (Folder / "user.reg").string();
        ZelWriteFileAtomic(Path, text);
        setenv("ZEL_USER_HIVE", Path.c_str(), 1);
        ZelSettings().Reset();
    }
    ~TBenchHive() {
        unsetenv("ZEL_USER_HIVE");
        ZelSettings().Reset();
        std::filesystem::remove_all(Folder);
    }
};

std::string ManyValues(int64_t count) {
    std::string text = "Windows Registry Editor Version 5.00\n\n[Software\\Many]\n";
    for (int64_t i = 0; i < count; ++i)
        text += "\"Value" + std::to_string(i) + "\"=dword:00000001\n";
    return text;
}

// The hive read from its file, one value read and one written.
void BM_KeyWithManyValues(benchmark::State& state) {
    TBenchHive hive(ManyValues(state.range(0)));
    for (auto _ : state) {
        ZelSettings().Reset();
        auto key = ZelSettings().OpenKey(TZelHive::CurrentUser, "Software\\Many", false);
        benchmark::DoNotOptimize(key->ReadInteger("Value" + std::to_string(state.range(0) - 1)));
        key->WriteInteger("Value0", 2);
    }
    state.counters["values"] = double(state.range(0));
}
BENCHMARK(BM_KeyWithManyValues)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A user hive of about 13 MB: other programs' keys, each with a few values.
std::string LargeHive() {
    std::string text = "Windows Registry Editor Version 5.00\n\n";
    for (int key = 0; text.size() < 13000000; ++key) {
        text += "[Software\\Other\\Key" + std::to_string(key) + "]\n";
        for (int value = 0; value < 10; ++value)
            text += "\"Value" + std::to_string(value) + "\"=\"" + std::string(100, 'x') + "\"\n";
        text += "\n";
    }
    return text;
}

// What the workstation writes at one start and exit: the main window's and each view's
// position, the toolbars, the options and the companion's language (77 writes in all), in
// one transaction for the start and one for the exit, as the program makes them.
void StartAndExitWrites() {
    TZelSettingsStore& store = ZelSettings();
    const std::string product = "Software\\VRD\\NV\\1.0";
    {
        TZelSettingsTransaction startWrites;
        store.OpenKey(TZelHive::CurrentUser, product + "\\Companion", true)
            ->WriteInteger("Locale", 16);
    }
    TZelSettingsTransaction exitWrites;
    auto main = store.OpenKey(TZelHive::CurrentUser, product + "\\MainForm", true);
    for (const char* name : {"Maximized", "ShowCaptions", "Left", "Top", "Width", "Height",
                             "SourceEditHeight", "GUIMode", "BrowsePanelWidth"})
        main->WriteInteger(name, 1);
    store.OpenKey(TZelHive::CurrentUser, product + "\\MainForm\\Toolbars", true)
        ->WriteBinary("State", std::vector<uint8_t>(200, 1));
    for (int view = 0; view < 10; ++view) {
        auto key =
            store.OpenKey(TZelHive::CurrentUser, product + "\\View" + std::to_string(view), true);
        for (const char* name : {"Left", "Top", "Right", "Bottom", "Docked"})
            key->WriteInteger(name, view);
    }
    auto options = store.OpenKey(TZelHive::CurrentUser, product, true);
    options->WriteInteger("SaveSettingsOnExit", 1);
    options->WriteBinary("Config", std::vector<uint8_t>(400, 2));
}

void BM_StartAndExitWritesOn13MBHive(benchmark::State& state) {
    TBenchHive hive(LargeHive());
    for (auto _ : state)
        StartAndExitWrites();
    state.counters["hive_mb"] = double(ZelFileStamp(hive.Path).Size) / 1e6;
}
BENCHMARK(BM_StartAndExitWritesOn13MBHive)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
