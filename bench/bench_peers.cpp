// Our morphology against real peers on the same machine and the same data: analysis of a
// long Italian text, each sentence's readings ordered in context, against Apertium's
// lt-proc -w with the analyser our Italian lexicon was expanded from and against Apertium's
// disambiguating pipeline (lt-proc -w | cg-proc -w | apertium-tagger -g); the share of our
// analysis that the disambiguation takes; and word existence against hunspell -l with the
// Italian dictionary.
//
// Needs the sample installation of this build (share/norvel) and the Debian packages
// fortunes-it, lttoolbox, apertium, cg3, apertium-cat-ita, hunspell and hunspell-it; a
// benchmark whose input is missing is skipped with the reason.
#include "ZelCodePage.h"
#include "ZelDM4.h"
#include "ZelFiles.h"
#include "ZelSentenceItem.h"
#include "ZelSettingsStore.h"
#include "ZelTagger.h"
#include "ZelUtils.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unicode/uchar.h>

namespace {

const char* const Analyser = "/usr/share/apertium/apertium-cat-ita/ita-cat.automorf.bin";
const char* const Grammar = "/usr/share/apertium/apertium-cat-ita/ita-cat.rlx.bin";
const char* const TaggerModel = "/usr/share/apertium/apertium-cat-ita/ita-cat.prob";
const char* const FortunesFolder = "/usr/share/games/fortunes/it";

std::string Temp(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("norvel-peers-" + name)).string();
}

// The Italian fortunes as one UTF-8 text (separator lines removed), written once.
std::string ItalianText() {
    static std::string path = [] {
        std::string out = Temp("it.txt");
        if (!std::filesystem::exists(FortunesFolder))
            return std::string();
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(FortunesFolder))
            if (entry.path().extension() == ".u8") {
                std::ifstream in(entry.path());
                for (std::string line; std::getline(in, line);)
                    if (line != "%")
                        text += line + "\n";
            }
        ZelWriteFileAtomic(out, text);
        return out;
    }();
    return path;
}

std::vector<std::u16string> Lines(const std::string& path) {
    std::vector<std::u16string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(ZelUtf8ToWide(line));
    return lines;
}

// The words of the text (runs of letters), one per line in a file, written once.
std::string WordList(std::vector<std::u16string>* words = nullptr) {
    static std::vector<std::u16string> list;
    static std::string path = [] {
        std::string out = Temp("it-words.txt");
        std::string file;
        for (const std::u16string& line : Lines(ItalianText())) {
            std::u16string word;
            for (char16_t c : line + u" ") {
                if (u_isalpha(c)) {
                    word += c;
                } else if (!word.empty()) {
                    list.push_back(word);
                    file += ZelWideToUtf8(word) + "\n";
                    word.clear();
                }
            }
        }
        ZelWriteFileAtomic(out, file);
        return out;
    }();
    if (words)
        *words = list;
    return path;
}

std::string ItalianMorphology() {
    return ZelExecutableFolder() + "/../share/norvel/morph-it/dm4it.dm4";
}

ZelRef<TZelDM4> Italian() {
    std::string description = ItalianMorphology();
    return ZelFileExists(description) ? ZelMake<TZelDM4>("DM4KNVIT1", description) : nullptr;
}

// The same morphology without its tagger's model (a copy beside it): analysis as it was
// before the readings were ordered in context.
ZelRef<TZelDM4> ItalianWithoutTagger() {
    namespace fs = std::filesystem;
    fs::path from = fs::path(ItalianMorphology()).parent_path();
    if (!fs::exists(from))
        return nullptr;
    fs::path to = Temp("morph-it-untagged");
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.path().filename().string().find("_tag.") == std::string::npos)
            fs::copy_file(entry.path(), to / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    return ZelMake<TZelDM4>("DM4KNVIT1", (to / fs::path(ItalianMorphology()).filename()).string());
}

bool Have(benchmark::State& state, bool ok, const char* what) {
    if (!ok)
        state.SkipWithError(what);
    return ok;
}

// Runs a shell command once per iteration, timing it as wall time.
void TimeCommand(benchmark::State& state, const std::string& command, double words) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["words_per_second"] =
        benchmark::Counter(words * double(state.iterations()), benchmark::Counter::kIsRate);
}

double WordCount() {
    std::vector<std::u16string> words;
    WordList(&words);
    return double(words.size());
}

void AnalyseItalianText(benchmark::State& state, ZelRef<TZelDM4> dic) {
    if (!Have(state, dic && !ItalianText().empty(), "sample installation or fortunes-it missing"))
        return;
    std::vector<std::u16string> lines = Lines(ItalianText());
    // The rank list and the tagger's model are read on the first analysis: timed apart.
    dic->Analyze(u"casa");
    for (auto _ : state)
        for (const std::u16string& line : lines)
            benchmark::DoNotOptimize(dic->Analyze(line));
    state.counters["words_per_second"] =
        benchmark::Counter(WordCount() * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_AnalyseItalianText_Norvel(benchmark::State& state) {
    AnalyseItalianText(state, Italian());
}
BENCHMARK(BM_AnalyseItalianText_Norvel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AnalyseItalianTextWithoutTagger_Norvel(benchmark::State& state) {
    AnalyseItalianText(state, ItalianWithoutTagger());
}
BENCHMARK(BM_AnalyseItalianTextWithoutTagger_Norvel)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the first analysis of a session reads: the rank list and the tagger's model.
void BM_FirstAnalysis_Norvel(benchmark::State& state) {
    if (!Have(state, Italian() != nullptr, "sample installation missing"))
        return;
    for (auto _ : state) {
        ZelRef<TZelDM4> dic = Italian();
        benchmark::DoNotOptimize(dic->Analyze(u"casa"));
    }
}
BENCHMARK(BM_FirstAnalysis_Norvel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The disambiguation alone, over the analyses of the same text as the morphology gives them
// without its model (made afresh, untimed, for each iteration, since the disambiguation
// reorders them): its share of the analysis.
void BM_DisambiguateItalianText_Norvel(benchmark::State& state) {
    ZelRef<TZelDM4> dic = ItalianWithoutTagger();
    std::string model = ZelChangeFileExt(ItalianMorphology(), "") + "_tag.kv0";
    if (!Have(state, dic && ZelFileExists(model) && !ItalianText().empty(),
              "sample installation, its tagger or fortunes-it missing"))
        return;
    TZelTagger tagger(ZelReadWholeFile(model), model);
    std::vector<std::u16string> lines = Lines(ItalianText());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ZelRef<IZelSentenceItem>> analyses;
        for (const std::u16string& line : lines)
            if (ZelRef<IZelSentenceItem> analysis = dic->Analyze(line))
                analyses.push_back(analysis);
        state.ResumeTiming();
        for (const ZelRef<IZelSentenceItem>& analysis : analyses)
            tagger.Disambiguate(*analysis);
        state.PauseTiming();
        analyses.clear();
        state.ResumeTiming();
    }
    state.counters["words_per_second"] =
        benchmark::Counter(WordCount() * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DisambiguateItalianText_Norvel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same text with the characters lt-proc's stream format reserves escaped.
std::string EscapedItalianText() {
    static std::string path = [] {
        std::string out = Temp("it-escaped.txt");
        std::string text = ZelReadWholeFile(ItalianText()), escaped;
        for (char c : text) {
            if (std::strchr("\\^$/<>@[]{}*#+~", c) && c != 0)
                escaped += '\\';
            escaped += c;
        }
        ZelWriteFileAtomic(out, escaped);
        return out;
    }();
    return path;
}

void BM_AnalyseItalianText_LtProc(benchmark::State& state) {
    if (!Have(state, std::filesystem::exists(Analyser) && !ItalianText().empty(),
              "apertium-cat-ita or fortunes-it missing"))
        return;
    TimeCommand(state,
                std::string("lt-proc -w ") + Analyser + " < " + EscapedItalianText() + " > " +
                    Temp("ltproc.out"),
                WordCount());
}
BENCHMARK(BM_AnalyseItalianText_LtProc)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_AnalyseItalianText_ApertiumPipeline(benchmark::State& state) {
    if (!Have(state,
              std::filesystem::exists(Analyser) && std::filesystem::exists(Grammar) &&
                  std::filesystem::exists(TaggerModel) && !ItalianText().empty(),
              "apertium-cat-ita, cg3, apertium or fortunes-it missing"))
        return;
    TimeCommand(state,
                std::string("lt-proc -w ") + Analyser + " < " + EscapedItalianText() +
                    " | cg-proc -w " + Grammar + " | apertium-tagger -g " + TaggerModel + " > " +
                    Temp("pipeline.out"),
                WordCount());
}
BENCHMARK(BM_AnalyseItalianText_ApertiumPipeline)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_WordExists_Norvel(benchmark::State& state) {
    ZelRef<TZelDM4> dic = Italian();
    std::vector<std::u16string> words;
    WordList(&words);
    if (!Have(state, dic && !words.empty(), "sample installation or fortunes-it missing"))
        return;
    size_t unknown = 0;
    for (auto _ : state) {
        unknown = 0;
        for (const std::u16string& w : words)
            unknown += !dic->WordExists(w);
    }
    state.counters["unknown"] = double(unknown);
    state.counters["words_per_second"] = benchmark::Counter(
        double(words.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WordExists_Norvel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WordExists_Hunspell(benchmark::State& state) {
    if (!Have(state,
              std::filesystem::exists("/usr/share/hunspell/it_IT.dic") && !ItalianText().empty(),
              "hunspell-it or fortunes-it missing"))
        return;
    TimeCommand(state, "hunspell -d it_IT -l < " + WordList() + " > " + Temp("hunspell.out"),
                WordCount());
}
BENCHMARK(BM_WordExists_Hunspell)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
