/*
 * Tests the notes dictionary TZelDD6Ex, which keeps per-headword notes in a user file beside an
 * installed, compiled description. The fixture compiles an annotations fixture into one temporary
 * folder and points XDG_DATA_HOME at another. It also installs recording dialogs so that any
 * report can be checked. Tests edit notes through SetNote and read them back through Lemmas, which
 * flattens each entry to "headword/ordinal=text". Several tests write the notes file by hand
 * first. Others fork child processes to kill a save midway or to write at once, then reopen the
 * file and check it.
 */
#include "ZelDD6Ex.h"
#include "ZelCodePage.h"
#include "ZelDialogs.h"
#include "ZelErrors.h"
#include "ZelFiles.h"
#include "ZelTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// An installed annotations dictionary and a user data folder, both temporary.
class TNotes : public ::testing::Test {
protected:
    // The data folder is set before anything opens a dictionary, because NotesFile expects the
    // notes under Data.
    void SetUp() override {
        setenv("XDG_DATA_HOME", Data.Path().c_str(), 1);
        Description = CompileDD6Fixture(Installed, "ann.xml");
        // The previous dialogs are kept so TearDown can put them back; otherwise later tests would
        // keep reporting into this fixture's recorder.
        Previous = ZelSetDialogs(Dialogs);
    }
    void TearDown() override {
        ZelSetDialogs(Previous);
        unsetenv("XDG_DATA_HOME");
    }
    // Each call builds a new master over the same "out/" folder, so two calls give two independent
    // holders of one notes file. The defaults give the id suffix "_ENIT", as the first test
    // checks.
    ZelRef<TZelDD6Ex> Open(TZelLanguage source = 9, TZelLanguage target = 16) {
        std::string out = Installed.File("out") + "/";
        return ZelMake<TZelDD6Ex>(ZelMake<TZelDD6Master>("AnnKNV1", out, out, Description), source,
                                  target);
    }
    // The notes file the default dictionary is expected to use; tests read it and write it
    // directly to check or provoke the dictionary.
    std::string NotesFile() const { return Data.File("VRD/NV/1.0/ann0009_des.xml"); }

    TTempDir Installed, Data;
    std::string Description;
    // Shown collects each message a dialog would have displayed, so tests can assert that no
    // error, or exactly one error, was reported.
    std::shared_ptr<TRecordingDialogs> Dialogs = std::make_shared<TRecordingDialogs>();
    std::shared_ptr<TZelDialogs> Previous;
};

// Both interfaces are queried from one cursor, so each SetIndex moves the headword view and the
// text view together.
std::vector<std::string> Lemmas(IZelDic& dic) {
    ZelRef<IZelArrayCursor> entries = dic.GetEntries();
    ZelRef<IZelLu> lu = ZelQuery<IZelLu>(entries);
    ZelRef<IZelDD6ExEntryText> text = ZelQuery<IZelDD6ExEntryText>(entries);
    std::vector<std::string> out;
    for (int32_t i = 0; i < entries->GetCount(); ++i) {
        entries->SetIndex(i);
        // The ordinal is printed as stored; a note added with ordinal -1 shows as 0 here, for
        // example "apple/0=fruit".
        out.push_back(ZelWideToUtf8(lu->GetWideText()) + "/" + std::to_string(lu->GetOrdinal()) +
                      "=" + ZelWideToUtf8(text->GetEntryText()));
    }
    return out;
}

void SetNote(IZelDicEditable& dic, const std::u16string& lemma, int32_t ordinal,
             const std::u16string& note) {
    // FindOrAddLu returns a cursor whose index 0 is the found or newly added entry, so an existing
    // headword is edited rather than duplicated.
    ZelRef<IZelArrayCursor> at = dic.FindOrAddLu(lemma, ordinal, 0);
    // ASSERT_TRUE returns only from this helper on a null cursor; the calling test goes on without
    // the note set.
    ASSERT_TRUE(at);
    at->SetIndex(0);
    ZelQuery<IZelDD6ExEntryText>(at)->SetEntryText(note);
}

} // namespace

// With no notes file, the dictionary is empty and an empty headword gives a null cursor rather
// than an entry. A save with nothing changed creates no file.
TEST_F(TNotes, NothingIsWrittenUntilANoteIsAdded) {
    ZelRef<TZelDD6Ex> ann = Open();
    EXPECT_EQ(ann->GetEntries()->GetCount(), 0);
    EXPECT_EQ(ann->GetNotesFileName(), NotesFile());
    EXPECT_FALSE(ann->FindOrAddLu(u"", -1, 0));
    ann->SaveChanges();
    EXPECT_FALSE(ZelFileExists(NotesFile()));
    EXPECT_EQ(ann->GetId(), "AnnKNV1_ENIT");
    EXPECT_TRUE(ZelSupports<IZelDicEditable>(ann.get()));
}

TEST_F(TNotes, NotesKeepHeadwordOrderAndSurviveReopening) {
    {
        ZelRef<TZelDD6Ex> ann = Open();
        SetNote(*ann, u"bank", 2, u"riverside");
        SetNote(*ann, u"bank", 1, u"money");
        SetNote(*ann, u"apple", -1, u"fruit");
        SetNote(*ann, u"bank", 2, u"river\nside"); // the same headword again: changed in place
        // The list comes back sorted by headword and then ordinal, whatever the insertion order,
        // and still holds three entries after the repeated "bank"/2.
        EXPECT_EQ(Lemmas(*ann), (std::vector<std::string>{"apple/0=fruit", "bank/1=money",
                                                          "bank/2=river\nside"}));
        ann->SaveChanges();
    }
    // Read after the scope closes; the newline in the note is written into the file as-is.
    std::string text = ReadBytes(NotesFile());
    EXPECT_NE(text.find("<dicEntry lemma=\"bank\" lemmaOrd=\"2\">river\nside</dicEntry>"),
              std::string::npos)
        << text;
    // An entry stored with ordinal 0 is written without a lemmaOrd attribute.
    EXPECT_NE(text.find("<dicEntry lemma=\"apple\">fruit</dicEntry>"), std::string::npos) << text;
    ZelRef<TZelDD6Ex> again = Open();
    EXPECT_EQ(Lemmas(*again),
              (std::vector<std::string>{"apple/0=fruit", "bank/1=money", "bank/2=river\nside"}));
}

// Checks escaping in both renderings of one note holding a newline, braces, a backslash, XML
// specials and non-ASCII letters.
TEST_F(TNotes, NotesBecomeFragmentsAndRenderExactly) {
    ZelRef<TZelDD6Ex> ann = Open();
    SetNote(*ann, u"casa", 1, u"a\n{b} \\ <&> \u0141\u00f3d\u017a \u20ac");
    ZelRef<IZelArrayCursor> at = ann->LookupLu(u"casa", u"casa", 1, 0);
    at->SetIndex(0);
    ZelRef<IZelLu> lu = ZelQuery<IZelLu>(at);
    // In the entry XML, a newline becomes <br />, braces become <bkb />/<bke />, and a backslash
    // becomes <bs />. Characters the code page holds come out as single bytes (ó as \xf3, € as
    // \x80), and the others come out as numeric references such as &#321;.
    EXPECT_EQ(ann->GetEntryXml(*lu), "a<br /><bkb />b<bke /> <bs /> &lt;&amp;&gt; &#321;\xf3"
                                     "d&#378; \x80");
    EXPECT_EQ(ann->GetEntryRtf(*lu, 0), "{\\rtf1\\ansi a\\line \\{b\\} \\\\ <&> \\u321 ?\\u243 ?"
                                        "d\\u378 ? \\u8364 ?}");
}

// Deleting the entry under the cursor at the last index (2) moves the cursor to the new last (1)
// and raises the change count.
TEST_F(TNotes, DeletingMovesTheCursorToTheNewLast) {
    ZelRef<TZelDD6Ex> ann = Open();
    SetNote(*ann, u"a", 1, u"1");
    SetNote(*ann, u"b", 1, u"2");
    SetNote(*ann, u"c", 1, u"3");
    ZelRef<IZelArrayCursor> entries = ann->GetEntries();
    ZelRef<IZelDD6ExEntries> edit = ZelQuery<IZelDD6ExEntries>(entries);
    uint32_t changes = edit->GetChangeCount();
    entries->SetIndex(2);
    edit->Delete(2);
    EXPECT_EQ(entries->GetIndex(), 1);
    EXPECT_GT(edit->GetChangeCount(), changes);
    ann->DeleteLu(u"a", 1, 0);
    EXPECT_EQ(Lemmas(*ann), (std::vector<std::string>{"b/1=2"}));
    // DeleteLu on an absent headword throws an assertion, and so does a deletion with ordinal -1,
    // which names no single entry.
    EXPECT_THROW(ann->DeleteLu(u"zzz", 1, 0), EZelAssertion);
    EXPECT_THROW(ann->DeleteLu(u"b", -1, 0), EZelAssertion);
}

TEST_F(TNotes, SavingKeepsTheOldVersionAsABackup) {
    ZelRef<TZelDD6Ex> ann = Open();
    SetNote(*ann, u"one", 1, u"first");
    ann->SaveChanges();
    SetNote(*ann, u"one", 1, u"second");
    ann->SaveChanges();
    EXPECT_NE(ReadBytes(NotesFile()).find("second"), std::string::npos);
    // The second save keeps the first saved content in the same path with "~" appended.
    EXPECT_NE(ReadBytes(NotesFile() + "~").find("first"), std::string::npos);
}

// A file cut off mid-entry loads as empty and is reported once, with the path, ": " and a line
// position. Adding a note is then refused, and the broken bytes stay unchanged even after a save
// and release.
TEST_F(TNotes, AnUnreadableNotesFileIsReportedAndNeverOverwritten) {
    ZelCreateFolders(ZelExtractFileDir(NotesFile()));
    std::string broken = "<?xml version=\"1.0\"?>\n<dicEntries>\n<dicEntry lemma=\"x\">note\n";
    WriteBytes(NotesFile(), broken);
    ZelRef<TZelDD6Ex> ann = Open();
    EXPECT_EQ(ann->GetEntries()->GetCount(), 0);
    ASSERT_EQ(Dialogs->Shown.size(), 1u);
    EXPECT_NE(Dialogs->Shown[0].find(NotesFile() + ": "), std::string::npos) << Dialogs->Shown[0];
    EXPECT_NE(Dialogs->Shown[0].find("line"), std::string::npos) << Dialogs->Shown[0];
    EXPECT_THROW(ann->FindOrAddLu(u"new", 1, 0), EZelError);
    ann->SaveChanges();
    ann.reset();
    EXPECT_EQ(ReadBytes(NotesFile()), broken);
}

// A comment node and stray text are ignored without a report, and a lemmaOrd that is not a number
// reads as 0.
TEST_F(TNotes, CommentsAndStrayNodesInAHandEditedFileAreSkipped) {
    ZelCreateFolders(ZelExtractFileDir(NotesFile()));
    WriteBytes(NotesFile(),
               "<?xml version=\"1.0\"?>\n<dicEntries>\n  <!-- mine -->\n"
               "  <dicEntry lemma=\"a\" lemmaOrd=\"x\">one</dicEntry>\n  stray\n"
               "  <dicEntry lemma=\"b\" lemmaOrd=\"3\">two</dicEntry>\n</dicEntries>\n");
    ZelRef<TZelDD6Ex> ann = Open();
    EXPECT_EQ(Lemmas(*ann), (std::vector<std::string>{"a/0=one", "b/3=two"}));
    EXPECT_TRUE(Dialogs->Shown.empty());
}

// Checks that a save is atomic. The child rewrites 41 notes and saves in an endless loop, and the
// parent kills it after a random delay. The reopened file must parse without a report and still
// hold a "start" note.
TEST_F(TNotes, AKilledSaveLeavesTheOldOrTheNewNotes) {
    {
        ZelRef<TZelDD6Ex> ann = Open();
        SetNote(*ann, u"start", 1, u"version 0");
        ann->SaveChanges();
    }
    // A fixed seed repeats the same kill timings on every run.
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves its loop; SIGKILL is its only end, so it never returns into the
        // test runner.
        if (child == 0) {
            ZelRef<TZelDD6Ex> ann = Open();
            for (int v = 1;; ++v) {
                // Many notes, so that a save takes long enough to be interrupted.
                for (int n = 0; n < 40; ++n)
                    SetNote(*ann, u"note" + ZelUtf8ToWide(std::to_string(n)), 1,
                            ZelUtf8ToWide("version " + std::to_string(v) + std::string(200, '.')));
                SetNote(*ann, u"start", 1, ZelUtf8ToWide("version " + std::to_string(v)));
                ann->SaveChanges();
            }
        }
        // Delays fall from 0 to 19999 microseconds, so kills land at different points of a save.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Whatever moment the kill came at, the file is complete and well-formed.
        ZelRef<TZelDD6Ex> ann = Open();
        // The streamed message is evaluated only when the assertion fails, so Shown[0] is read
        // only when it exists.
        ASSERT_TRUE(Dialogs->Shown.empty()) << "round " << round << ": " << Dialogs->Shown[0];
        std::vector<std::string> notes = Lemmas(*ann);
        ASSERT_FALSE(notes.empty());
        bool hasStart = false;
        for (const auto& n : notes)
            hasStart = hasStart || n.rfind("start/1=version ", 0) == 0;
        ASSERT_TRUE(hasStart) << "round " << round;
    }
}

// A character outside the Basic Multilingual Plane is one reference in the entry, so the
// note renders; a file written with the broken form (one reference per UTF-16 unit) is read
// back and mended at the next save.
TEST_F(TNotes, CharactersBeyondTheBasicPlaneRenderAndBrokenFilesAreMended) {
    {
        ZelRef<TZelDD6Ex> ann = Open();
        // A character beyond the Basic Multilingual Plane, stored as two UTF-16 units in the note.
        SetNote(*ann, u"bank", 1, u"smile \U0001F600!");
        ZelRef<IZelArrayCursor> at = ann->LookupLu(u"bank", u"bank", 1, 0);
        at->SetIndex(0);
        ZelRef<IZelLu> lu = ZelQuery<IZelLu>(at);
        EXPECT_EQ(ann->GetEntryXml(*lu), "smile &#128512;!");
        EXPECT_EQ(ann->GetEntryRtf(*lu, 0), "{\\rtf1\\ansi smile \\u55357 ?\\u56832 ?!}");
    }
    // The hand-written file splits characters into UTF-16 halves, in hex and in decimal; the "y"
    // is followed by a high half with no partner.
    WriteBytes(NotesFile(), "<?xml version=\"1.0\"?>\n<dicEntries>\n"
                            "  <dicEntry lemma=\"a&#xD83D;&#xDE00;\">x&#55357;&#56832;y&#55357;z"
                            "</dicEntry>\n</dicEntries>\n");
    {
        ZelRef<TZelDD6Ex> ann = Open();
        // Paired halves are joined into one character and the unpaired half becomes U+FFFD,
        // without a report.
        EXPECT_EQ(Lemmas(*ann), (std::vector<std::string>{"a\U0001F600/0=x\U0001F600y\uFFFDz"}));
        EXPECT_TRUE(Dialogs->Shown.empty());
    }
    // The file is rewritten with real characters even though that scope changed no note.
    EXPECT_NE(ReadBytes(NotesFile()).find("x\U0001F600y\uFFFDz"), std::string::npos)
        << ReadBytes(NotesFile());
}

// A hand-edited file out of order: every note is found, a note added to an existing
// headword changes it instead of making a second one, and the file goes back sorted.
TEST_F(TNotes, AFileOutOfOrderIsSortedWhenRead) {
    ZelCreateFolders(ZelExtractFileDir(NotesFile()));
    // Holds duplicate "apple"/1 entries and headwords in reverse order.
    WriteBytes(NotesFile(), "<?xml version=\"1.0\"?>\n<dicEntries>\n"
                            "<dicEntry lemma=\"zebra\" lemmaOrd=\"1\">z</dicEntry>\n"
                            "<dicEntry lemma=\"bank\" lemmaOrd=\"2\">second</dicEntry>\n"
                            "<dicEntry lemma=\"apple\" lemmaOrd=\"1\">a1</dicEntry>\n"
                            "<dicEntry lemma=\"bank\" lemmaOrd=\"1\">first</dicEntry>\n"
                            "<dicEntry lemma=\"apple\" lemmaOrd=\"1\">a2</dicEntry>\n"
                            "</dicEntries>\n");
    {
        ZelRef<TZelDD6Ex> ann = Open();
        // Sorting on read keeps the two "apple"/1 entries in their file order.
        EXPECT_EQ(Lemmas(*ann),
                  (std::vector<std::string>{"apple/1=a1", "apple/1=a2", "bank/1=first",
                                            "bank/2=second", "zebra/1=z"}));
        ASSERT_TRUE(ann->LookupLu(u"zebra", u"zebra", 1, 0));
        SetNote(*ann, u"zebra", 1, u"changed");
        // The note on "zebra" replaced the existing one, so the count stays 5.
        EXPECT_EQ(ann->GetEntries()->GetCount(), 5);
    }
    std::string text = ReadBytes(NotesFile());
    // The file is written back sorted when the holder is released, without an explicit
    // SaveChanges.
    EXPECT_LT(text.find("a2"), text.find("first")) << text;
    EXPECT_LT(text.find("second"), text.find("changed")) << text;
}

// Eight programs adding notes to one file at once keep every note.
TEST_F(TNotes, ConcurrentWritersLoseNoNote) {
    // With 8 writers of 50 notes each, the reopened file must hold exactly 400 entries.
    constexpr int Writers = 8, NotesEach = 50;
    std::vector<pid_t> children;
    for (int w = 0; w < Writers; ++w) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int status = 0;
            // Any exception becomes exit status 1, so the parent sees a failed child rather than a
            // lost note.
            try {
                // Each writer saves after every note, as the window does.
                ZelRef<TZelDD6Ex> ann = Open();
                for (int n = 0; n < NotesEach; ++n) {
                    std::string lemma = "w" + std::to_string(w) + "n" + std::to_string(n);
                    SetNote(*ann, ZelUtf8ToWide(lemma), 1, u"note");
                    ann->SaveChanges();
                }
            } catch (...) {
                status = 1;
            }
            // _exit keeps the child from returning into the test runner and running the remaining
            // tests a second time.
            _exit(status);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ZelRef<TZelDD6Ex> ann = Open();
    EXPECT_EQ(ann->GetEntries()->GetCount(), Writers * NotesEach);
}

// Two open dictionaries on one file (two windows, or a window and nvlook): each sees what
// the other saved, and their edits merge.
TEST_F(TNotes, TwoHoldersOfOneFileSeeAndKeepEachOthersNotes) {
    ZelRef<TZelDD6Ex> first = Open();
    ZelRef<TZelDD6Ex> second = Open();
    // Ordinal -1 matches any ordinal of "casa".
    EXPECT_FALSE(second->LookupLu(u"casa", u"casa", -1, 0));
    SetNote(*first, u"casa", 1, u"from the first");
    first->SaveChanges();
    // The second holder sees the first holder's save without being reopened.
    EXPECT_TRUE(second->LookupLu(u"casa", u"casa", -1, 0));
    SetNote(*second, u"cane", 1, u"from the second");
    SetNote(*first, u"gatto", 1, u"first again");
    second->SaveChanges();
    // Each holder saves only its own addition, yet the final list holds all three notes.
    first->SaveChanges();
    EXPECT_EQ(Lemmas(*first),
              (std::vector<std::string>{"cane/1=from the second", "casa/1=from the first",
                                        "gatto/1=first again"}));
}

// Headwords the system code page cannot hold would compare equal to each other ("λόγος"
// and "ψυχής" are both "?????"): they are refused instead of overwriting each other.
// A headword with a line break would break every list it shows in: refused too.
TEST_F(TNotes, HeadwordsTheCodePageCannotHoldAreRefused) {
    ZelRef<TZelDD6Ex> ann = Open();
    for (const std::u16string& word : {std::u16string(u"λόγος"), std::u16string(u"Łódź")}) {
        // A headword with characters outside the code page is refused, naming the word, and
        // DeleteLu refuses it as well.
        EXPECT_THROW_MSG(ann->FindOrAddLu(word, 1, 0), EZelError,
                         "A note cannot be kept on \"" + ZelWideToUtf8(word) +
                             "\": the headword holds characters the dictionary cannot tell apart");
        EXPECT_THROW(ann->DeleteLu(word, 1, 0), EZelError);
    }
    // Nor can a headword hold a line break or another control character.
    for (const std::u16string& word : {std::u16string(u"ca\nsa"), std::u16string(u"ca\tsa")}) {
        EXPECT_THROW_MSG(ann->FindOrAddLu(word, 1, 0), EZelError,
                         "A note cannot be kept on \"" + ZelWideToUtf8(word) +
                             "\": a headword holds no line break or other control character");
    }
    SetNote(*ann, u"?????", 1, u"question marks");
    EXPECT_FALSE(ann->LookupLu(u"ψυχής", u"ψυχής", -1, 0));
    EXPECT_EQ(Lemmas(*ann), (std::vector<std::string>{"?????"
                                                      "/1=question marks"}));
}

// A notes file that declares entities of its own is read whole and written back whole.
TEST_F(TNotes, EntitiesDeclaredInTheFileAreReadWhole) {
    ZelCreateFolders(ZelExtractFileDir(NotesFile()));
    // The internal DTD declares an entity that the first note uses.
    WriteBytes(NotesFile(),
               "<?xml version=\"1.0\"?>\n<!DOCTYPE dicEntries [<!ENTITY me \"Ann\">]>\n"
               "<dicEntries>\n<dicEntry lemma=\"a\" lemmaOrd=\"1\">by &me; here</dicEntry>\n"
               "<dicEntry lemma=\"b\" lemmaOrd=\"1\">later</dicEntry>\n</dicEntries>\n");
    {
        ZelRef<TZelDD6Ex> ann = Open();
        // The entity is expanded on read.
        EXPECT_EQ(Lemmas(*ann), (std::vector<std::string>{"a/1=by Ann here", "b/1=later"}));
        // The new note is saved when the holder is released at the end of the scope.
        SetNote(*ann, u"c", 1, u"new");
    }
    ZelRef<TZelDD6Ex> again = Open();
    EXPECT_EQ(Lemmas(*again),
              (std::vector<std::string>{"a/1=by Ann here", "b/1=later", "c/1=new"}));
}
