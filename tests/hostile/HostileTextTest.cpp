// Hostile input: text (see docs/testing.md, "Hostile input").
#include "ZelCodePage.h"
#include "ZelDM4Compiler.h"
#include "ZelTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// nvlook with a private hive in which the small Italian morphology the test compiles is
// installed.
class THostileTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string description =
            ZelCompileDM4(TestData("dm4/it-mini.tsv"), Dir.File("it")).DescriptionPath;
        WriteBytes(Dir.File("user.reg"), "Windows Registry Editor Version 5.00\n\n"
                                         "[Software\\Zel\\Dics\\DM4KNVIT1]\n@=\"" +
                                             description + "\"\n");
        WriteBytes(Dir.File("machine.reg"), "Windows Registry Editor Version 5.00\n");
    }

    struct TRun {
        int Status = -1;
        std::string Out, Err;
        long PeakKb = 0;
    };

    // Runs nvlook with the arguments (a shell's words), the input from a file when given.
    TRun NVLook(const std::string& arguments, const std::string& input = "") {
        // Under the address sanitizer, freed memory is held back unless told otherwise: the
        // peak would count every block ever freed.
        std::string command =
            "ASAN_OPTIONS=\"$ASAN_OPTIONS:quarantine_size_mb=0\" ZEL_USER_HIVE='" +
            Dir.File("user.reg") + "' ZEL_MACHINE_HIVE='" + Dir.File("machine.reg") +
            "' XDG_DATA_HOME='" + Dir.File("data") + "' exec '" NVLOOK_PATH "' " + arguments +
            " >'" + Dir.File("out") + "' 2>'" + Dir.File("err") + "'" +
            (input.empty() ? " </dev/null" : " <'" + input + "'");
        TRun run;
        pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.PeakKb = usage.ru_maxrss;
        run.Out = ReadBytes(Dir.File("out"));
        run.Err = ReadBytes(Dir.File("err"));
        return run;
    }

    TTempDir Dir;
};

std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes;
    for (char16_t c : u"\uFEFF" + text) {
        char high = char(c >> 8), low = char(c & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

} // namespace

// Invisible characters, a NUL and decomposed letters in a text analysed: each word whole,
// with its lemma, the rest of the sentence kept.
TEST_F(THostileTextTest, InvisibleCharactersLeaveWordsWhole) {
    using namespace std::string_literals;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Le case\0 sono belle"s, "il casa essere bello"},
        {"Le ca\u00ADse sono belle", "il casa essere bello"},            // soft hyphen
        {"Le ca\u200Dse sono\u200B belle", "il casa essere bello"},      // joiner, zero-width space
        {"\uFEFFLa citta\u0300 e\u0300 bella", "il città essere bello"}, // mark, decomposed
        {Utf16(u"Le case sono belle", false), "il casa essere bello"},
        {Utf16(u"Le case sono belle", true), "il casa essere bello"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        WriteBytes(Dir.File("in.txt"), text);
        TRun run = NVLook("--pair it-en --json analyze -", Dir.File("in.txt"));
        ASSERT_EQ(run.Status, 0) << run.Err;
        std::string lemmas;
        for (const auto& sentence : nlohmann::json::parse(run.Out))
            for (const auto& word : sentence["words"])
                if (!word["readings"].empty())
                    lemmas += (lemmas.empty() ? "" : " ") +
                              word["readings"][0]["lemma"].get<std::string>();
        EXPECT_EQ(lemmas, expected);
    }
    // A document for look-up is read the same way.
    WriteBytes(Dir.File("in.txt"), Utf16(u"qqcasa", false));
    EXPECT_EQ(NVLook("--pair it-en lookup --file '" + Dir.File("in.txt") + "'").Err,
              "nvlook: no entry for \"qqcasa\"\n");
}

// A wildcard value that is one bracket class is a class, not the word inside it.
TEST_F(THostileTextTest, BracketClassesAreWildcards) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"'[cane]'", "a\n"},
        {"'[a-c]'", "a\n"},
        {"'[lc]a'", "la\n"},
        {"'[,]'", ""},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(NVLook("forms it wildcards " + value).Out, expected) << value;
}

// A long text is analysed a sentence at a time: the memory it takes does not grow with it.
TEST_F(THostileTextTest, LongTextsAreAnalysedInBoundedMemory) {
    std::string text;
    while (text.size() < 100000)
        text += "Le case sono belle e la città è bella. ";
    WriteBytes(Dir.File("small.txt"), "Le case sono belle.");
    WriteBytes(Dir.File("large.txt"), text);
    for (const char* command : {"--pair it-en analyze -", "analyze -", "lookup --file -"}) {
        SCOPED_TRACE(command);
        TRun small = NVLook(command, Dir.File("small.txt"));
        TRun large = NVLook(command, Dir.File("large.txt"));
        EXPECT_LT(large.PeakKb - small.PeakKb, 8 * 1024);
    }
}

// Messages stay short and are not repeated.
TEST_F(THostileTextTest, MessagesAreOneShortLineEach) {
    TRun run = NVLook("--pair it-en lookup " + std::string(100000, 'q'));
    EXPECT_EQ(run.Err, "nvlook: no entry for \"" + std::string(60, 'q') + "…\"\n");
    WriteBytes(Dir.File("user.reg"), ReadBytes(Dir.File("user.reg")) +
                                         "\n[Software\\Zel\\Dics\\DD6KNV1_ITEN]\n@=\"" +
                                         Dir.File("missing.dd6") + "\"\n");
    run = NVLook("--pair it-en lookup casa");
    EXPECT_EQ(run.Status, 2);
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = run.Err.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(run.Err.substr(start, end - start));
    std::vector<std::string> unique = lines;
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(unique.size(), lines.size()) << run.Err;
}
