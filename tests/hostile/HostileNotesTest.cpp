// Hostile input: notes (see docs/testing.md, "Hostile input").
#include "ZelCodePage.h"
#include "ZelDD6Ex.h"
#include "ZelDialogs.h"
#include "ZelFiles.h"
#include "ZelSettingsStore.h"
#include "ZelTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// An installed annotations dictionary and a user data folder, both temporary.
class THostileNotes : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", Data.Path().c_str(), 1);
        Description = CompileDD6Fixture(Installed, "ann.xml");
        Previous = ZelSetDialogs(Dialogs);
        ZelCreateFolders(ZelExtractFileDir(NotesFile()));
    }
    void TearDown() override {
        ZelSetDialogs(Previous);
        unsetenv("XDG_DATA_HOME");
    }
    ZelRef<TZelDD6Ex> Open() {
        std::string out = Installed.File("out") + "/";
        return ZelMake<TZelDD6Ex>(ZelMake<TZelDD6Master>("AnnKNV1", out, out, Description), 9, 16);
    }
    std::string NotesFile() const { return Data.File("VRD/NV/1.0/ann0009_des.xml"); }

    // Opens the notes, expects them refused with a message naming the file, tries every
    // kind of edit and expects the file untouched afterwards.
    void ExpectRefused(const std::string& why) {
        SCOPED_TRACE(why);
        std::string before = ReadBytes(NotesFile());
        {
            ZelRef<TZelDD6Ex> ann = Open();
            EXPECT_EQ(ann->GetEntries()->GetCount(), 0);
            ASSERT_EQ(Dialogs->Shown.size(), 1u);
            EXPECT_NE(Dialogs->Shown[0].find(NotesFile() + ": "), std::string::npos)
                << Dialogs->Shown[0];
            EXPECT_THROW(ann->FindOrAddLu(u"gatto", 1, 0), EZelError);
            ann->SaveChanges();
        }
        EXPECT_EQ(ReadBytes(NotesFile()), before);
        Dialogs->Shown.clear();
    }

    TTempDir Installed, Data;
    std::string Description;
    std::shared_ptr<TRecordingDialogs> Dialogs = std::make_shared<TRecordingDialogs>();
    std::shared_ptr<TZelDialogs> Previous;
};

void SetNote(IZelDicEditable& dic, const std::u16string& lemma, int32_t ordinal,
             const std::u16string& note) {
    ZelRef<IZelArrayCursor> at = dic.FindOrAddLu(lemma, ordinal, 0);
    ASSERT_TRUE(at);
    at->SetIndex(0);
    ZelQuery<IZelDD6ExEntryText>(at)->SetEntryText(note);
}

std::vector<std::string> Lemmas(IZelDic& dic) {
    ZelRef<IZelArrayCursor> entries = dic.GetEntries();
    ZelRef<IZelLu> lu = ZelQuery<IZelLu>(entries);
    ZelRef<IZelDD6ExEntryText> text = ZelQuery<IZelDD6ExEntryText>(entries);
    std::vector<std::string> out;
    for (int32_t i = 0; i < entries->GetCount(); ++i) {
        entries->SetIndex(i);
        out.push_back(ZelWideToUtf8(lu->GetWideText()) + "/" + std::to_string(lu->GetOrdinal()) +
                      "=" + ZelWideToUtf8(text->GetEntryText()));
    }
    return out;
}

const std::string Head = "<?xml version=\"1.0\"?>\n";

} // namespace

// One entity of 10 KB used 3,000 times holds 30 MB of text: the file is refused at once
// (not read for minutes into gigabytes), and is never written back with what was read.
TEST_F(THostileNotes, AnEntityExpandingWithoutBoundMakesTheFileUnreadable) {
    std::string file = Head + "<!DOCTYPE dicEntries [<!ENTITY big \"" + std::string(10000, 'x') +
                       "\">]>\n<dicEntries>\n<dicEntry lemma=\"casa\" lemmaOrd=\"1\">";
    for (int i = 0; i < 3000; ++i)
        file += "&big;";
    file += "</dicEntry>\n</dicEntries>\n";
    WriteBytes(NotesFile(), file);
    auto start = std::chrono::steady_clock::now();
    ExpectRefused("entity bomb");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

// Well-formed XML that is not a notes file is left alone, as a malformed file is.
TEST_F(THostileNotes, XmlThatIsNotANotesFileIsNeverOverwritten) {
    TTempDir other;
    WriteBytes(other.File("page.xml"), Head + "<html><body><p>mine</p></body></html>\n");
    struct TCase {
        const char* Name;
        std::string Text; // the notes file's content, or empty for a link to page.xml
    };
    const TCase cases[] = {
        {"another root", Head + "<notes><dicEntry lemma=\"casa\">house</dicEntry></notes>\n"},
        {"a root with no notes", Head + "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n"},
        {"a notes root in a namespace",
         Head + "<n:dicEntries xmlns:n=\"urn:x\"><n:dicEntry lemma=\"a\">b</n:dicEntry>"
                "</n:dicEntries>\n"},
        {"a link to another XML file", ""},
    };
    for (const TCase& c : cases) {
        ZelRemoveFile(NotesFile());
        if (c.Text.empty())
            std::filesystem::create_symlink(other.File("page.xml"), NotesFile());
        else
            WriteBytes(NotesFile(), c.Text);
        ExpectRefused(c.Name);
    }
    EXPECT_EQ(ReadBytes(other.File("page.xml")), Head + "<html><body><p>mine</p></body></html>\n");
}

// What the program does not understand in a notes file (elements and attributes of its
// own, markup and comments inside a note, comments and instructions around the notes)
// is kept when another note is added, and by a second save in another program.
TEST_F(THostileNotes, WhatTheProgramDoesNotUnderstandIsKept) {
    WriteBytes(NotesFile(),
               Head + "<!-- my notes -->\n<?app mode=\"x\"?>\n"
                      "<dicEntries version=\"2\" xmlns:my=\"urn:my\">\n"
                      "  <my:settings colour=\"red\"><my:font size=\"3\"/>serif</my:settings>\n"
                      "  <!-- keep me -->\n"
                      "  <dicEntry lemma=\"casa\" lemmaOrd=\"1\" my:when=\"2024\">a <b>big</b> "
                      "house<!-- hm --> &amp; more</dicEntry>\n"
                      "  <dicEntry lemma=\"cane\" lemmaOrd=\"1\" tag=\"pet\">dog</dicEntry>\n"
                      "</dicEntries>\n<!-- the end -->\n");
    const std::vector<std::string> kept = {
        "<!-- my notes -->",
        "<?app mode=\"x\"?>",
        "<dicEntries version=\"2\" xmlns:my=\"urn:my\">",
        "<my:settings colour=\"red\"><my:font size=\"3\"></my:font>serif</my:settings>",
        "<!-- keep me -->",
        "<dicEntry lemma=\"casa\" lemmaOrd=\"1\" my:when=\"2024\">a <b>big</b> house<!-- hm --> "
        "&amp; more</dicEntry>",
        "<!-- the end -->",
    };
    {
        ZelRef<TZelDD6Ex> ann = Open();
        EXPECT_TRUE(Dialogs->Shown.empty());
        EXPECT_EQ(Lemmas(*ann),
                  (std::vector<std::string>{"cane/1=dog", "casa/1=a big house & more"}));
        SetNote(*ann, u"gatto", 1, u"cat");
        ann->SaveChanges();
        std::string text = ReadBytes(NotesFile());
        for (const std::string& part : kept)
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        // A note whose text is changed takes the new text; its attributes stay.
        SetNote(*ann, u"cane", 1, u"a <dog>");
    }
    std::string text = ReadBytes(NotesFile());
    EXPECT_NE(text.find("<dicEntry lemma=\"cane\" lemmaOrd=\"1\" tag=\"pet\">a &lt;dog&gt;"
                        "</dicEntry>"),
              std::string::npos)
        << text;
    for (const std::string& part : kept)
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    EXPECT_EQ(Lemmas(*Open()), (std::vector<std::string>{
                                   "cane/1=a <dog>", "casa/1=a big house & more", "gatto/1=cat"}));
}

// A hand-edited file may hold one headword and number twice: a change goes to the first,
// a deletion takes the first, and the other stays.
TEST_F(THostileNotes, ANoteRepeatedByHandIsChangedOnce) {
    WriteBytes(NotesFile(), Head + "<dicEntries>\n"
                                   "<dicEntry lemma=\"casa\" lemmaOrd=\"1\">first</dicEntry>\n"
                                   "<dicEntry lemma=\"casa\" lemmaOrd=\"1\">copy</dicEntry>\n"
                                   "</dicEntries>\n");
    {
        ZelRef<TZelDD6Ex> ann = Open();
        SetNote(*ann, u"casa", 1, u"changed");
        ann->SaveChanges();
        EXPECT_EQ(Lemmas(*ann), (std::vector<std::string>{"casa/1=changed", "casa/1=copy"}));
        ann->DeleteLu(u"casa", 1, 0);
    }
    EXPECT_EQ(Lemmas(*Open()), (std::vector<std::string>{"casa/1=copy"}));
}

// A notes file the user made read-only is not written: every edit is refused with a
// message naming the file, also when the file became read-only after the edit was made.
TEST_F(THostileNotes, AReadOnlyNotesFileIsNotWritten) {
    const std::string original =
        Head + "<dicEntries>\n<dicEntry lemma=\"casa\" lemmaOrd=\"1\">house</dicEntry>\n"
               "</dicEntries>\n";
    WriteBytes(NotesFile(), original);
    chmod(NotesFile().c_str(), 0444);
    std::string message =
        "The notes file " + NotesFile() + " is read-only: make it writable before changing notes";
    {
        ZelRef<TZelDD6Ex> ann = Open();
        EXPECT_EQ(Lemmas(*ann), (std::vector<std::string>{"casa/1=house"}));
        EXPECT_THROW_MSG(ann->FindOrAddLu(u"gatto", 1, 0), EZelError, message);
        ZelRef<IZelArrayCursor> casa = ann->LookupLu(u"casa", u"casa", 1, 0);
        ASSERT_TRUE(casa);
        casa->SetIndex(0);
        EXPECT_THROW_MSG(ZelQuery<IZelDD6ExEntryText>(casa)->SetEntryText(u"home"), EZelError,
                         message);
        EXPECT_THROW_MSG(ann->DeleteLu(u"casa", 1, 0), EZelError, message);
    }
    EXPECT_EQ(ReadBytes(NotesFile()), original);

    chmod(NotesFile().c_str(), 0644);
    {
        ZelRef<TZelDD6Ex> ann = Open();
        SetNote(*ann, u"gatto", 1, u"cat");
        chmod(NotesFile().c_str(), 0444);
        EXPECT_THROW_MSG(ann->SaveChanges(), EZelError, message);
        chmod(NotesFile().c_str(), 0644);
        ann->SaveChanges(); // made writable again: the edit waited and goes in now
    }
    EXPECT_NE(ReadBytes(NotesFile()).find("cat"), std::string::npos);
    struct stat st {};
    stat(NotesFile().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// ---------------------------------------------------------------------------------------
// nvlook's note commands, on the build tree's sample installation.

namespace {

using TRun = TCommandRun;

TRun NVLook(const std::string& arguments, const std::string& dataHome) {
    TTempDir dir;
    return RunCommand("ZEL_USER_HIVE='" + dir.File("user.reg") + "' XDG_DATA_HOME='" + dataHome +
                          "' '" NVLOOK_PATH "' " + arguments,
                      dir);
}

class THostileNVLookNotes : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("ZEL_MACHINE_HIVE");
        ZelSettings().Reset();
        if (!ZelFileExists(ZelSettings().GetHivePath(TZelHive::LocalMachine)))
            GTEST_SKIP() << "the sample installation is not built";
        ZelCreateFolders(Home + "/VRD/NV/1.0");
    }
    std::string Notes() const { return Home + "/VRD/NV/1.0/ann0010_des.xml"; }
    TTempDir Data;
    std::string Home = Data.File("share");
};

} // namespace

// "note delete" deletes the one note asked for (homograph 1, or the number given), and
// says which; duplicates and other homographs stay.
TEST_F(THostileNVLookNotes, DeleteRemovesTheNoteAskedForAndSaysWhich) {
    WriteBytes(Notes(), Head + "<dicEntries>\n"
                               "<dicEntry lemma=\"casa\" lemmaOrd=\"1\">first</dicEntry>\n"
                               "<dicEntry lemma=\"casa\" lemmaOrd=\"1\">copy</dicEntry>\n"
                               "<dicEntry lemma=\"casa\" lemmaOrd=\"2\">other</dicEntry>\n"
                               "<dicEntry lemma=\"cane\" lemmaOrd=\"3\">dog</dicEntry>\n"
                               "<dicEntry lemma=\"gatto\" lemmaOrd=\"2\">cat 2</dicEntry>\n"
                               "<dicEntry lemma=\"gatto\" lemmaOrd=\"3\">cat 3</dicEntry>\n"
                               "</dicEntries>\n");
    struct TCase {
        const char* Command;
        int Status;
        const char* Out;
        const char* Err;
    };
    const TCase cases[] = {
        {"note delete casa", 0, "Deleted the note on \"casa\" (homograph 1): first\n", ""},
        {"note delete casa", 0, "Deleted the note on \"casa\" (homograph 1): copy\n", ""},
        {"note delete casa 2", 0, "Deleted the note on \"casa\" (homograph 2): other\n", ""},
        {"note delete casa", 1, "", "nvlook: no note on \"casa\" to delete\n"},
        // The only note on a headword, whatever its number.
        {"note delete cane", 0, "Deleted the note on \"cane\" (homograph 3): dog\n", ""},
        // Several with none numbered 1: the user says which.
        {"note delete gatto", 1, "",
         "nvlook: \"gatto\" has notes on homographs 2, 3: say which to delete "
         "(note delete gatto NUMBER)\n"},
        {"note delete gatto 3", 0, "Deleted the note on \"gatto\" (homograph 3): cat 3\n", ""},
        {"note delete gatto 5", 1, "", "nvlook: no note on \"gatto\" (homograph 5) to delete\n"},
    };
    for (const TCase& c : cases) {
        TRun run = NVLook("--pair it-en " + std::string(c.Command), Home);
        EXPECT_EQ(run.Status, c.Status) << c.Command << "\n" << run.Err;
        EXPECT_EQ(run.Out, c.Out) << c.Command;
        EXPECT_EQ(run.Err, c.Err) << c.Command;
    }
    std::string left = ReadBytes(Notes());
    EXPECT_NE(left.find("cat 2"), std::string::npos) << left;
    EXPECT_EQ(left.find("casa"), std::string::npos) << left;
}

// Notes nvlook may not write or cannot read are refused with a message and status 2, and
// an empty note is refused rather than stored.
TEST_F(THostileNVLookNotes, RefusedEditsSayWhyAndChangeNothing) {
    const std::string original =
        Head + "<dicEntries>\n<dicEntry lemma=\"casa\" lemmaOrd=\"1\">house</dicEntry>\n"
               "</dicEntries>\n";
    WriteBytes(Notes(), original);
    for (const char* empty : {"''", "' \n '"}) {
        TRun run = NVLook("--pair it-en note add casa " + std::string(empty), Home);
        EXPECT_EQ(run.Status, 2) << empty;
        EXPECT_EQ(run.Err, "nvlook: A note needs text; to remove the note on \"casa\", use "
                           "note delete (see nvlook --help)\n");
    }
    chmod(Notes().c_str(), 0444);
    for (const char* edit : {"note add casa home", "note add gatto cat", "note delete casa"}) {
        TRun run = NVLook("--pair it-en " + std::string(edit), Home);
        EXPECT_EQ(run.Status, 2) << edit;
        EXPECT_EQ(run.Err, "nvlook: The notes file " + Notes() +
                               " is read-only: make it writable before changing notes\n")
            << edit;
    }
    EXPECT_EQ(NVLook("--pair it-en note show casa", Home).Out, "house\n");
    chmod(Notes().c_str(), 0644);
    WriteBytes(Notes(), Head + "<html><p>not notes</p></html>\n");
    TRun run = NVLook("--pair it-en note add gatto cat", Home);
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("mend it or move it away"), std::string::npos) << run.Err;
    EXPECT_EQ(ReadBytes(Notes()), Head + "<html><p>not notes</p></html>\n");
}
