// Hostile input: kit (see docs/testing.md, "Hostile input"). Dictionary sources that name
// files outside their folder or hold entries the program could not show, a compile whose
// commit fails, damaged descriptions and installations of files that are no dictionary.
#include "ZelDD6.h"
#include "ZelDD6Compiler.h"
#include "ZelDM4.h"
#include "ZelDM4Compiler.h"
#include "ZelDialogs.h"
#include "ZelDicRegistry.h"
#include "ZelErrors.h"
#include "ZelFiles.h"
#include "ZelInstaller.h"
#include "ZelMemBlocks.h"
#include "ZelMemBlocksWriter.h"
#include "ZelNVDics.h"
#include "ZelSettingsStore.h"
#include "ZelTestSupport.h"
#include "ZelUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

using TRun = TCommandRun;

// Runs a program of the build with the environment of the test (its private hives).
TRun RunProgram(const std::string& program, const std::string& arguments, const TTempDir& dir) {
    return RunCommand("'" + program + "' " + arguments, dir);
}

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// A source folder (src) beside a folder the source must never reach (outside), each holding
// a stylesheet, a query description, a resource and a sound, so that a path that escapes
// finds a file that would compile.
struct TSourceFolders {
    TTempDir Dir;
    std::string Src = Dir.File("src"), Outside = Dir.File("outside");
    TSourceFolders() {
        for (const std::string& folder : {Src, Outside}) {
            fs::create_directories(folder + "/snd");
            WriteBytes(folder + "/v.xsl", ReadBytes(TestData("dd6/nvmini_view.xsl")));
            WriteBytes(folder + "/nvmini_common.xsl", ReadBytes(TestData("dd6/nvmini_common.xsl")));
            WriteBytes(folder + "/search.ini", "[Fields]\nCount=0\n");
            WriteBytes(folder + "/a.wav", MakeWave(10));
            WriteBytes(folder + "/snd/a.wav", MakeWave(10));
        }
    }
    // Lines: 3 <view>, 4 <resource>, 5 <language>, 6 <search>, 7 the entry.
    std::string Source(std::map<std::string, std::string> values) {
        auto value = [&](const std::string& name, const std::string& fallback) {
            return values.count(name) ? values[name] : fallback;
        };
        std::string path = Src + "/src.xml";
        WriteBytes(path, "<?xml version=\"1.0\"?>\n<dd6 file=\"t\">\n<view stylesheet=\"" +
                             value("stylesheet", "v.xsl") + "\"/>\n<resource file=\"" +
                             value("resource", "nvmini_common.xsl") +
                             "\"/>\n<language code=\"en\" sounds=\"" + value("sounds", "snd") +
                             "\">\n<search file=\"" + value("search", "search.ini") +
                             "\"/>\n<entry headword=\"a\"><hw sound=\"" + value("sound", "a.wav") +
                             "\">a</hw></entry>\n</language>\n</dd6>\n");
        return path;
    }
    std::string Out() const { return Dir.File("out"); }
};

// The message of the error a call raises; empty when it raises none.
template <class F> std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

} // namespace

// Every path a source names to read (the stylesheet of a view, a resource, the query
// description, the sounds folder and each sound) stays inside the source's folder: an
// absolute path, a way up or a link pointing out is refused with the source line, and
// nothing is written.
TEST(HostileKit, SourcePathsStayInTheSourceFolder) {
    TSourceFolders f;
    fs::create_symlink(f.Outside + "/v.xsl", f.Src + "/link.xsl");
    fs::create_symlink(f.Outside + "/nvmini_common.xsl", f.Src + "/link_common.xsl");
    fs::create_symlink(f.Outside + "/search.ini", f.Src + "/link.ini");
    fs::create_symlink(f.Outside + "/snd", f.Src + "/linksnd");
    fs::create_symlink(f.Outside + "/a.wav", f.Src + "/snd/link.wav");
    struct {
        const char* Attribute;
        std::string Value;
        std::string Where; // line and element
    } cases[] = {
        {"stylesheet", f.Outside + "/v.xsl", "3: <view> stylesheet"},
        {"stylesheet", "../outside/v.xsl", "3: <view> stylesheet"},
        {"stylesheet", "link.xsl", "3: <view> stylesheet"},
        {"resource", f.Outside + "/nvmini_common.xsl", "4: <resource> file"},
        {"resource", "link_common.xsl", "4: <resource> file"},
        {"sounds", f.Outside + "/snd", "5: <language> sounds"},
        {"sounds", "../outside/snd", "5: <language> sounds"},
        {"sounds", "snd/../../outside/snd", "5: <language> sounds"},
        {"sounds", "linksnd", "5: <language> sounds"},
        {"search", "/etc/passwd", "6: <search> file"},
        {"search", "../outside/search.ini", "6: <search> file"},
        {"search", "link.ini", "6: <search> file"},
        {"sound", f.Outside + "/a.wav", "7: entry 1 (\"a\"): sound"},
        {"sound", "../../outside/a.wav", "7: entry 1 (\"a\"): sound"},
        {"sound", "link.wav", "7: entry 1 (\"a\"): sound"},
    };
    ZelCompileDD6(f.Source({}), f.Out()); // the same source, with its own files, compiles
    ZelRemoveTree(f.Out());
    for (const auto& c : cases) {
        std::string src = f.Source({{c.Attribute, c.Value}});
        std::string error = ErrorOf([&] { ZelCompileDD6(src, f.Out()); });
        EXPECT_EQ(error.rfind(src + ":" + c.Where + ": \"", 0), 0u) << c.Value << ": " << error;
        EXPECT_NE(error.find("the source's folder"), std::string::npos) << c.Value << ": " << error;
        EXPECT_FALSE(ZelFileExists(f.Out() + "/t.dd6")) << c.Value;
        ZelRemoveTree(f.Out());
    }
}

// A compile whose commit fails part way (a folder stands where one of its files goes)
// leaves the previous build whole: every file it had, byte for byte, and none of the new.
TEST(HostileKit, AFailedCommitLeavesThePreviousBuildWhole) {
    TSourceFolders f;
    ZelCompileDD6(f.Source({}), f.Out());
    std::map<std::string, std::string> before;
    for (const std::string& name : ZelListFolder(f.Out()))
        before[name] = ReadBytes(f.Out() + "/" + name);
    // The second build adds a resource; its name sorts after every other output file.
    WriteBytes(f.Src + "/zz.xsl", ReadBytes(f.Src + "/nvmini_common.xsl"));
    fs::create_directory(f.Out() + "/zz.xsl");
    std::string src = f.Src + "/src.xml";
    std::string text = ReadBytes(src);
    text.replace(text.find("<language"), 0, "<resource file=\"zz.xsl\"/>");
    text.replace(text.find("<hw "), 0, "<new/>");
    WriteBytes(src, text);
    std::string error = ErrorOf([&] { ZelCompileDD6(src, f.Out()); });
    EXPECT_NE(error.find(f.Out() + "/zz.xsl"), std::string::npos) << error;
    std::vector<std::string> names = ZelListFolder(f.Out());
    names.erase(std::remove(names.begin(), names.end(), "zz.xsl"), names.end());
    std::vector<std::string> expected;
    for (const auto& [name, bytes] : before) {
        expected.push_back(name);
        EXPECT_EQ(ReadBytes(f.Out() + "/" + name), bytes) << name;
    }
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(ZelDirectoryExists(f.Out() + "/zz.xsl"));
}

// Entries the program could not show, or only very slowly, are refused when compiling, with
// the entry and its line: too many attributes on an element (the parser checks each against
// all the others), too deep a nesting, or an entry larger than the program reads (here grown
// by entities).
TEST(HostileKit, EntriesTheProgramCannotShowAreRefused) {
    TSourceFolders f;
    std::string attributes;
    for (int i = 0; i < 500; ++i)
        attributes += " a" + std::to_string(i) + "=\"x\"";
    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += "<d>";
    for (int i = 0; i < 200; ++i)
        deep += "</d>";
    std::string entities = "<!DOCTYPE dd6 [<!ENTITY a \"" + std::string(10000, 'x') + "\">]>\n";
    std::string references;
    for (int i = 0; i < 150; ++i)
        references += "&a;";
    struct {
        std::string Doctype, Entry, Error;
    } cases[] = {
        {"", "<hw" + attributes + ">a</hw>", "an element with more than 256 attributes"},
        {"", "<hw>a</hw>" + deep, "elements nested deeper than 64"},
        {entities, "<hw>" + references + "</hw>", "an entry larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        std::string src = f.Src + "/big.xml";
        WriteBytes(src, "<?xml version=\"1.0\"?>\n" + c.Doctype +
                            "<dd6 file=\"t\"><view stylesheet=\"v.xsl\"/><resource "
                            "file=\"nvmini_common.xsl\"/>\n<language "
                            "code=\"en\">\n<entry headword=\"a\">ok</entry>\n<entry "
                            "headword=\"b\">" +
                            c.Entry + "</entry>\n</language></dd6>\n");
        int line = c.Doctype.empty() ? 5 : 6;
        EXPECT_EQ(ErrorOf([&] { ZelCompileDD6(src, f.Out()); }),
                  src + ":" + std::to_string(line) + ": entry 2 (\"b\"): " + c.Error);
        EXPECT_FALSE(ZelFileExists(f.Out() + "/t.dd6"));
        ZelRemoveTree(f.Out());
    }
    // So many that the parser would take seconds over them: refused before it runs.
    std::string many;
    for (int i = 0; i < 40000; ++i)
        many += " a" + std::to_string(i) + "=\"x\"";
    std::string src = f.Src + "/many.xml";
    WriteBytes(src, "<dd6 file=\"t\"><view stylesheet=\"v.xsl\"/>\n<language code=\"en\">"
                    "<entry headword=\"b\"><hw" +
                        many + ">a</hw></entry></language></dd6>\n");
    EXPECT_THAT(ErrorOf([&] { ZelCompileDD6(src, f.Out()); }),
                ::testing::HasSubstr("more than 1000 attributes (line 2)"));
}

// A character outside the Basic Multilingual Plane is named by its code point.
TEST(HostileKit, CompilersNameWholeCodePoints) {
    TSourceFolders f;
    std::string src = f.Src + "/emoji.xml";
    WriteBytes(src, "<dd6 file=\"t\"><view stylesheet=\"v.xsl\"/><language code=\"en\">"
                    "<entry headword=\"\xF0\x9F\x98\x80\">x</entry></language></dd6>");
    EXPECT_EQ(ErrorOf([&] { ZelCompileDD6(src, f.Out()); }),
              src + ": language EN: entry 1 (\"\xF0\x9F\x98\x80\"): the character U+1F600 "
                    "\"\xF0\x9F\x98\x80\" cannot be written in code page 1252");
    std::string lexicon = f.Src + "/emoji.tsv";
    WriteBytes(lexicon, "@language=it\ncasa\t\xF0\x9F\x98\x80\tn\tx\n");
    EXPECT_EQ(ErrorOf([&] { ZelCompileDM4(lexicon, f.Out()); }),
              lexicon + ":2: the character U+1F600 cannot be written in code page 1252");
}

// Values of a description the program cannot work with are errors naming the file and the
// value, never a dictionary that silently shows or finds nothing.
TEST(HostileKit, BadDescriptionValuesAreNamed) {
    TSourceFolders f;
    std::string description = ZelCompileDD6(f.Source({}), f.Out()).DescriptionPath;
    std::string good = ReadBytes(description);
    struct {
        std::string From, To, Error;
    } cases[] = {
        {"CodePage=1252", "CodePage=1200", "CodePage: Code page 1200 is not supported"},
        {"CodePage=1252", "CodePage=37", "CodePage: Code page 37 is not supported"},
        {"SLWCL=00009", "SLWCL=", "SLWCL: the value is missing"},
        {"SLWCL=00009", "SLWCL=0009", "SLWCL: the value is missing"},
        {"SLWCL=00009", "SLWCL=00000", "SLWCL: '00000' is not from 1 to 65535"},
        {"SLWCL=00009\r\n", "", "SLWCL: the value is missing"},
    };
    for (const auto& c : cases) {
        std::string text = good;
        ASSERT_NE(text.find(c.From), std::string::npos) << text;
        text.replace(text.find(c.From), c.From.size(), c.To);
        WriteBytes(description, text);
        EXPECT_EQ(ErrorOf([&] {
                      ZelMake<TZelDD6Master>("DD6KNV1", f.Out() + "/", f.Out() + "/", description);
                  }),
                  description + ": " + c.Error)
            << c.To;
    }
}

// A morphology's descriptions and ranks files that are damaged are errors naming the file
// and the line; a morphology with a damaged ranks file still analyses.
TEST(HostileKit, DamagedMorphologyFilesAreNamed) {
    TTempDir dir;
    std::string description =
        ZelCompileDM4(TestData("dm4/it-mini.tsv"), dir.File("out")).DescriptionPath;
    std::string base = dir.File("out/itmini");
    std::string info = ReadBytes(base + "_info.kv0");
    struct {
        std::string Info, Error;
    } infos[] = {
        {"x\r\n" + info, base + "_info.kv0:1: the first line of a descriptions file must be empty"},
        {"\r\nsingolare\r\nplu\x01rale\r\n",
         base + "_info.kv0:3: 'plu\\x01rale' holds a control character"},
        {std::string(300, '\n'), base + "_info.kv0: more than 255 descriptions"},
    };
    for (const auto& c : infos) {
        WriteBytes(base + "_info.kv0", c.Info);
        EXPECT_EQ(ErrorOf([&] { ZelMake<TZelDM4>("DM4KNVIT1", description); }), c.Error);
    }
    WriteBytes(base + "_info.kv0", info);
    WriteBytes(base + "_rank.kv0", "casa\r\n\x7F\x45LF\x02\x01\x01\r\n");
    auto dialogs = std::make_shared<TRecordingDialogs>();
    std::shared_ptr<TZelDialogs> previous = ZelSetDialogs(dialogs);
    ZelRef<TZelDM4> morphology = ZelMake<TZelDM4>("DM4KNVIT1", description);
    EXPECT_TRUE(morphology->Analyze(u"casa"));
    EXPECT_TRUE(morphology->Analyze(u"case"));
    EXPECT_EQ(dialogs->Shown, (std::vector<std::string>{base + "_rank.kv0:2: '\\x7F"
                                                               "ELF\\x02\\x01\\x01' holds a "
                                                               "control character"}));
    // A damaged model of the reading in context is reported once; words are still analysed.
    WriteBytes(base + "_rank.kv0", "casa\r\n");
    WriteBytes(base + "_tag.kv0", "norvel-tagger 1\nt\t<s>\t0\t0\nb\t7\t0\t1\n");
    dialogs->Shown.clear();
    ZelRef<TZelDM4> untagged = ZelMake<TZelDM4>("DM4KNVIT1", description);
    EXPECT_TRUE(untagged->Analyze(u"la casa"));
    EXPECT_TRUE(untagged->Analyze(u"le case"));
    EXPECT_EQ(dialogs->Shown,
              (std::vector<std::string>{base + "_tag.kv0:3: a tag number beyond the tags "
                                               "listed before it"}));
    ZelSetDialogs(previous);
}

// zeldict install opens what it registers with the reader of the installation's type, and
// registers nothing it cannot read: a file that is no description, a named pipe, a DD6
// description under a morphology's name.
TEST(HostileKit, InstallRegistersOnlyWhatItsTypeReads) {
    TTempHives hives;
    TTempDir dir;
    std::string notes = CompileDD6Fixture(dir, "notes.xml");
    std::string morphology =
        ZelCompileDM4(TestData("dm4/it-mini.tsv"), dir.File("morph")).DescriptionPath;
    mkfifo(dir.File("fifo").c_str(), 0600);
    WriteBytes(dir.File("empty.dd6"), "");
    struct {
        const char* Name;
        std::string Path;
        std::string Error;
    } cases[] = {
        {"DD6KNVLL1", "/etc/passwd", "/etc/passwd: LuStyle: the value is missing"},
        {"DD6KNVLL1", dir.File("fifo"), dir.File("fifo") + " is not a regular file"},
        {"DD6KNVLL1", dir.File("empty.dd6"),
         dir.File("empty.dd6") + ": LuStyle: the value is missing"},
        {"DD6KNVLL1", morphology, morphology + ": SLWCL: the value is missing"},
        {"DM4KNVIT1", notes, notes + ": SLWC: the value is missing"},
        {"AnnKNV1", dir.File("src"), "No dictionary description at " + dir.File("src")},
    };
    for (const auto& c : cases) {
        TRun run = RunProgram(ZELDICT_PATH,
                              std::string("install --user ") + c.Name + " " + Quote(c.Path), dir);
        EXPECT_EQ(run.Status, 1) << c.Path;
        EXPECT_EQ(run.Err,
                  "zeldict: " + std::string(c.Name) + " is not installed: " + c.Error + "\n");
        EXPECT_FALSE(ZelFileExists(hives.UserHive()) &&
                     ReadBytes(hives.UserHive()).find(c.Name) != std::string::npos)
            << c.Path;
    }
    EXPECT_EQ(RunProgram(ZELDICT_PATH, "install --user DD6KNVGN1 " + Quote(notes), dir).Status, 0);
    EXPECT_EQ(RunProgram(ZELDICT_PATH, "install --user DM4KNVIT1 " + Quote(morphology), dir).Status,
              0);
}

// A damaged dictionary registered by other means never stops the program: the others are
// opened, and the damaged one is reported once.
TEST(HostileKit, ADamagedDictionaryDoesNotStopTheProgram) {
    TTempHives hives;
    TTempDir dir;
    std::string notes = CompileDD6Fixture(dir, "notes.xml");
    mkfifo(dir.File("fifo").c_str(), 0600);
    ZelInstallDictionary(TZelHive::CurrentUser, {"DD6KNVGN1", notes, "", ""});
    ZelSettings().Change(TZelHive::CurrentUser, [&](TZelSettingsBatch& batch) {
        batch.WriteString(std::string(ZelDicsRootKey) + "AnnKNV1", "", "/etc/passwd");
        batch.WriteString(std::string(ZelDicsRootKey) + "DD6KNVLL1", "", dir.File("fifo"));
        batch.WriteString(std::string(ZelDicsRootKey) + "DM4KNVIT1", "", notes);
    });
    TRun run = RunProgram(NVLOOK_PATH, "dicts", dir);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("DD6KNVGN1_EN"), std::string::npos) << run.Out;
    std::vector<std::string> reported = ZelSplitLines(run.Err);
    std::sort(reported.begin(), reported.end());
    std::vector<std::string> expected = {"nvlook: " + dir.File("fifo") + " is not a regular file",
                                         "nvlook: " + notes + ": SLWC: the value is missing",
                                         "nvlook: /etc/passwd: LuStyle: the value is missing"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reported, expected) << run.Err;
}

// The compiler shows every entry it wrote as the program will: an entry its view's
// stylesheet cannot render is refused by name, and nothing is committed.
TEST(HostileKit, EveryCompiledEntryIsShownBeforeCommitting) {
    TSourceFolders f;
    WriteBytes(f.Src + "/stop.xsl",
               "<xsl:stylesheet version=\"1.0\" "
               "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"text\"/>"
               "<xsl:template match=\"boom\"><xsl:message terminate=\"yes\">no</xsl:message>"
               "</xsl:template></xsl:stylesheet>");
    std::string src = f.Src + "/stop.xml";
    WriteBytes(src, "<dd6 file=\"t\"><view stylesheet=\"stop.xsl\"/><language code=\"en\">"
                    "<entry headword=\"a\">fine</entry><entry headword=\"b\"><boom/></entry>"
                    "</language></dd6>");
    std::string error = ErrorOf([&] { ZelCompileDD6(src, f.Out()); });
    EXPECT_EQ(error.rfind(src + ": language EN: the compiled entry \"b\" cannot be shown: ", 0), 0u)
        << error;
    EXPECT_FALSE(ZelFileExists(f.Out() + "/t.dd6"));
}

// A damaged word index (fewer blocks than words, or entry numbers the dictionary does not
// have) is an error naming its file.
TEST(HostileKit, ADamagedWordIndexIsNamed) {
    TTempHives hives;
    TTempDir dir;
    std::string description = CompileDD6Fixture(dir, "nvmini.xml");
    ZelInstallDictionary(TZelHive::CurrentUser, {"DD6KNV1", description, "", ""});
    std::string index = dir.File("out/nvmini0009_wi01.ddata");
    int32_t words = ZelOpenMemBlocksFile(dir.File("out/nvmini0009_wl01.ddata"))->GetCount();
    TZelMemBlocksWriter fewer, outside;
    fewer.AddIntegers({0});
    for (int32_t w = 0; w < words; ++w)
        outside.AddIntegers({999});
    for (const TZelMemBlocksWriter* damaged : {&fewer, &outside}) {
        damaged->WriteFile(index);
        TRun run = RunProgram(NVLOOK_PATH, "search DD6KNV1_ENIT Translation words banca", dir);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err, "nvlook: Invalid stream format (" + index + ")\n");
    }
}
