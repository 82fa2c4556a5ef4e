// The base, document and language windows: settings kept per window, documents opened,
// saved and guarded, the command line's file, read-only files, plain text encodings.
#include "ZelActns.h"
#include "ZelCommandLine.h"
#include "ZelDoc.h"
#include "ZelDocAppUnit.h"
#include "ZelErrors.h"
#include "ZelFiles.h"
#include "ZelLangUnit.h"
#include "ZelRichEdit.h"
#include "ZelSettingsStore.h"
#include "ZelTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A plain-text editor window.
class TMemoForm : public TZelDocAppForm {
public:
    // Settings for this window are kept under the name TestMemoForm. setCentralWidget hands the
    // editor's ownership to the window, so Edit needs no delete of its own.
    TMemoForm() : TZelDocAppForm("TestMemoForm"), Edit(new QPlainTextEdit) {
        setCentralWidget(Edit);
    }
    // The document wraps the same Edit. Text opened by OpenFile lands in Edit, and text typed into
    // Edit is what Save writes.
    ZelRef<IZelDoc> CreateDoc() override { return ZelMake<TZelMemoDoc>(Edit); }
    QPlainTextEdit* Edit;
};

// Each test gets a fresh temporary folder, and the user settings hive lives in a file inside it.
class TAppForms : public ::testing::Test {
protected:
    void SetUp() override {
        // Point the user hive at a file in the temporary folder and reset the store, so nothing
        // from the real settings or an earlier test leaks in. The command line is emptied because
        // Initialize opens any file it names.
        setenv("ZEL_USER_HIVE", Dir.File("user.reg").c_str(), 1);
        ZelSettings().Reset();
        ZelSetCommandLine(std::vector<std::string>{});
    }
    // Undo SetUp in the same order, so the next test again starts with no settings and no
    // command-line file.
    void TearDown() override {
        ZelRestoreUserHive();
        ZelSettings().Reset();
        ZelSetCommandLine(std::vector<std::string>{});
    }
    // Writes the exact bytes into the temporary folder and returns the full path for OpenFile and
    // the checks.
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = Dir.File(name);
        ZelWriteFileAtomic(path, bytes);
        return path;
    }
    // The key is opened with create set to false. A window that never saved its settings gives
    // nullopt instead of an empty new key.
    std::optional<int32_t> Value(const std::string& window, const std::string& name) {
        auto key = ZelSettings().OpenKey(TZelHive::CurrentUser,
                                         "Software\\Zel\\test_windows\\1.0\\" + window, false);
        return key ? key->ReadInteger(name) : std::nullopt;
    }

    TTempDir Dir;
};

} // namespace

// The bounds are saved while the window is normal, then saved again once it is maximised. The
// second save must keep Left 40 and Width 500 from the normal bounds and add Maximized 1.
TEST_F(TAppForms, AMaximisedWindowKeepsItsBoundsAndComesBackMaximised) {
    {
        TZelLangForm form("TestLangForm");
        form.Initialize();
        form.move(40, 30);
        form.resize(500, 400);
        form.SaveAllSettings();
        form.setWindowState(Qt::WindowMaximized);
        form.SaveAllSettings();
    }
    EXPECT_EQ(Value("TestLangForm", "Maximized"), 1);
    EXPECT_EQ(Value("TestLangForm", "Width"), 500); // the bounds before maximising
    EXPECT_EQ(Value("TestLangForm", "Left"), 40);
    TZelLangForm again("TestLangForm");
    again.Initialize();
    EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(again.size(), QSize(500, 400));
}

// The saved bounds lie off any screen: Left 9000, Top -7000, Width 20000. Initialize must move the
// window inside the primary screen's available area and cut its width to fit. Height 300 already
// fits, so it stays.
TEST_F(TAppForms, BoundsOnAScreenThatIsGoneComeBackOnOne) {
    auto key = ZelSettings().OpenKey(TZelHive::CurrentUser,
                                     "Software\\Zel\\test_windows\\1.0\\TestLangForm", true);
    key->WriteInteger("Left", 9000);
    key->WriteInteger("Top", -7000);
    key->WriteInteger("Width", 20000);
    key->WriteInteger("Height", 300);
    key->WriteString("ShowCaptions", "not a number"); // an unreadable value keeps the default
    TZelLangForm form("TestLangForm");
    form.Initialize();
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(form.pos())) << form.pos().x() << "," << form.pos().y();
    EXPECT_LE(form.width(), screen.width());
    EXPECT_EQ(form.height(), 300);
    // The unparsable string leaves ShowCaptions at its default of false.
    EXPECT_FALSE(form.ShowCaptions());
}

TEST_F(TAppForms, AReadOnlyFileIsNeverWrittenOver) {
    std::string file = Write("letter.txt", "Dear friend\n");
    TMemoForm form;
    form.Initialize();
    // The second argument opens the file read-only. The status panel then says so, and Save starts
    // disabled.
    form.OpenFile(QString::fromStdString(file), true);
    EXPECT_TRUE(form.Doc()->IsReadOnly());
    EXPECT_EQ(form.StatusPanel(1)->text(), "Read Only");
    EXPECT_FALSE(form.FindAction("FileSaveAction")->isEnabled());
    EXPECT_EQ(form.windowTitle().left(10), "letter.txt");
    // Changed, Save goes to Save As: the original stays as it was.
    form.Edit->moveCursor(QTextCursor::End);
    form.Edit->insertPlainText("more");
    // One edit is enough to enable Save, even on a read-only document.
    EXPECT_TRUE(form.FindAction("FileSaveAction")->isEnabled());
    std::string copy = Dir.File("copy.txt");
    // OnChooseFile answers the form's request for a file name: copy.txt for a save, and an empty
    // name otherwise.
    form.OnChooseFile = [&](bool save) { return save ? QString::fromStdString(copy) : QString(); };
    // On a read-only document, Save takes the Save As path. The copy gets the new text, and the
    // document becomes copy.txt, no longer read-only.
    form.FindAction("FileSaveAction")->trigger();
    EXPECT_EQ(ZelReadWholeFile(file), "Dear friend\n");
    EXPECT_EQ(ZelReadWholeFile(copy), "Dear friend\nmore");
    EXPECT_FALSE(form.Doc()->IsReadOnly());
    EXPECT_EQ(form.StatusPanel(1)->text(), "");
    EXPECT_EQ(form.Doc()->GetFileName(), QString::fromStdString(copy));
    // Root ignores file permissions, so this check runs only for other users. Mode 0444 leaves the
    // file writable by no one.
    if (geteuid() != 0) { // the file's own permission makes it read-only too
        chmod(copy.c_str(), 0444);
        form.OpenFile(QString::fromStdString(copy));
        EXPECT_TRUE(form.Doc()->IsReadOnly());
    }
}

TEST_F(TAppForms, TheGuardAsksOnlyForAFileWithChanges) {
    TZelLangForm form("TestLangForm");
    form.show();
    int asked = 0;
    // Every question is counted and answered with Cancel, so a count above zero shows the guard
    // asked.
    form.OnAskSave = [&](const QString&) { return ++asked, int(QMessageBox::Cancel); };
    // The untitled source text never asks, whatever was typed.
    form.SourceEdit()->insertPlainText("Le case sono belle.");
    EXPECT_TRUE(form.CheckSave());
    EXPECT_TRUE(form.close());
    EXPECT_EQ(asked, 0);
    // A text with a file: Cancel keeps the window open; No lets it close.
    std::string file = Write("notes.rtf", "{\\rtf1 Ciao}");
    TZelLangForm named("TestLangForm");
    named.show();
    named.OnAskSave = form.OnAskSave;
    named.OpenFile(QString::fromStdString(file));
    named.SourceEdit()->insertPlainText("x");
    // Cancel refuses the close, and the window stays visible. Only this file's change asked, so
    // the count is 1.
    EXPECT_FALSE(named.close());
    EXPECT_TRUE(named.isVisible());
    EXPECT_EQ(asked, 1);
    named.OnAskSave = [](const QString& question) {
        EXPECT_TRUE(question.startsWith("Save changes to '"));
        return int(QMessageBox::No);
    };
    // No lets the window close without saving, so the file keeps its old bytes. It is still listed
    // in the recent files.
    EXPECT_TRUE(named.close());
    EXPECT_EQ(ZelReadWholeFile(file), "{\\rtf1 Ciao}");
    EXPECT_TRUE(named.RecentFiles().contains(QString::fromStdString(file)));
}

TEST_F(TAppForms, OpensTheFileTheCommandLineNames) {
    std::string file = Write("testo.txt", "una frase\n");
    // Neither switch is taken as the file name; the remaining argument is.
    ZelSetCommandLine(std::vector<std::string>{"-ns", "/ns", file});
    EXPECT_EQ(TZelDocAppForm::CommandLineFile().toStdString(), file);
    TZelLangForm form("TestLangForm");
    form.Initialize();
    EXPECT_TRUE(form.Doc()->HasFileName());
    EXPECT_EQ(form.SourceEdit()->toPlainText(), "una frase\n");
    ZelSetCommandLine(std::vector<std::string>{"-ns", "/ns"});
    EXPECT_TRUE(TZelDocAppForm::CommandLineFile().isEmpty());
    TZelLangForm empty("TestLangForm");
    empty.Initialize();
    EXPECT_FALSE(empty.Doc()->HasFileName());
    // With no file named, the document is untitled, has no file name, and opens empty.
    EXPECT_EQ(empty.Doc()->GetFileName(), "Untitled");
    EXPECT_TRUE(empty.SourceEdit()->toPlainText().isEmpty());
}

TEST_F(TAppForms, PlainTextIsWrittenBackInTheEncodingItWasReadIn) {
    // The first entry's explicit length of 16 is needed because its embedded zero bytes would end
    // a plain string literal.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"utf16.txt", std::string("\xFF\xFE"
                                  "c\0i\0t\0t\0\xE0\0\r\0\n\0",
                                  16)},
        {"utf8bom.txt", "\xEF\xBB\xBF"
                        "citt\xC3\xA0\n"},
        {"latin.txt", "citt\xE0\r\nperch\xE9\r\n"},
        {"utf8.txt", "citt\xC3\xA0 \xF0\x9F\x98\x80\n"},
    };
    for (const auto& [name, bytes] : files) {
        std::string path = Write(name, bytes);
        TMemoForm form;
        form.Initialize();
        form.OpenFile(QString::fromStdString(path));
        EXPECT_TRUE(form.Edit->toPlainText().startsWith(QString::fromUtf8("città"))) << name;
        // An empty name with false saves back to the file it came from. The bytes must match
        // exactly, including the byte-order mark, line endings and encoding.
        form.Doc()->Save({}, false, 0);
        EXPECT_EQ(ZelReadWholeFile(path), bytes) << name;
    }
    // In the rich-text document, RTF stays RTF and a text file stays plain text.
    std::string text = Write("plain.txt", "a {b} \\c\n");
    TZelLangForm form("TestLangForm");
    form.Initialize();
    form.OpenFile(QString::fromStdString(text));
    EXPECT_EQ(form.SourceEdit()->toPlainText(), "a {b} \\c\n");
    // The cursor is still at the start after opening, so the saved text begins with "!".
    form.SourceEdit()->insertPlainText("!");
    form.Doc()->Save({}, false, 0);
    EXPECT_EQ(ZelReadWholeFile(text), "!a {b} \\c\n");
}

TEST_F(TAppForms, AFailedSaveKeepsTheDocumentModified) {
    TMemoForm form;
    form.Initialize();
    form.Edit->insertPlainText("testo");
    EXPECT_TRUE(form.Doc()->IsModified());
    // The path goes through a regular file, so the folder can't exist and the save must fail.
    std::string notAFolder = Write("file", "x");
    EXPECT_THROW(form.Doc()->Save(QString::fromStdString(notAFolder + "/x.txt"), true, 0),
                 EZelError);
    // A failed save must not clear the modified flag or take on the failed name.
    EXPECT_TRUE(form.Doc()->IsModified());
    EXPECT_FALSE(form.Doc()->HasFileName());
    EXPECT_THROW(form.Doc()->Save({}, false, 0), EZelError); // no file name at all
}

// Saving never leaves a mixed or empty file: a writer killed at random moments, over many
// rounds, always leaves either the old content or the new.
TEST_F(TAppForms, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
    std::string file = Dir.File("document.rtf");
    // The two contents differ in length as well as in letter, so a torn or partial file can't
    // equal either one.
    std::string older(200000, 'a'), newer(300000, 'b');
    ZelWriteDocumentFile(QString::fromStdString(file), older);
    for (int round = 0; round < 60; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child only writes, alternating old and new, until it is killed. It never returns
        // into the test.
        if (child == 0) {
            for (int i = 0;; ++i)
                ZelWriteDocumentFile(QString::fromStdString(file), i % 2 ? older : newer);
        }
        // The delay differs each round. For example, round 3 waits 500 + (23757 % 20000) = 4257
        // microseconds, so the kills land at many points of a write.
        usleep(useconds_t(500 + (round * 7919) % 20000));
        kill(child, SIGKILL);
        int status = 0;
        // The child is reaped before the file is read, so no write can still be under way.
        waitpid(child, &status, 0);
        std::string content = ZelReadWholeFile(file);
        ASSERT_TRUE(content == older || content == newer)
            << "round " << round << ": " << content.size() << " bytes";
    }
    // The temporary files of the killed writers do not pile up.
    ZelWriteDocumentFile(QString::fromStdString(file), older);
    EXPECT_EQ(ZelListFolder(Dir.File("")).size(), 1u);
}

TEST_F(TAppForms, TheEditCommandsFollowTheirTarget) {
    TZelLangForm form("TestLangForm");
    form.show();
    // The edit commands follow the focused editor, so the window is made active and the source
    // text focused. processEvents lets the action states update.
    QApplication::setActiveWindow(&form);
    form.SourceEdit()->setFocus();
    form.SourceEdit()->insertPlainText("casa");
    form.SourceEdit()->selectAll();
    QApplication::processEvents();
    EXPECT_TRUE(form.FindAction("EditCutAction")->isEnabled());
    EXPECT_TRUE(form.FindAction("EditCopyAction")->isEnabled());
    EXPECT_TRUE(form.FindAction("EditUndoAction")->isEnabled());
    form.FindAction("EditCutAction")->trigger();
    EXPECT_TRUE(form.SourceEdit()->toPlainText().isEmpty());
    // After the cut nothing is selected, so Copy is disabled. Paste is enabled because the
    // clipboard now holds "casa".
    EXPECT_FALSE(form.FindAction("EditCopyAction")->isEnabled());
    EXPECT_TRUE(form.FindAction("EditPasteAction")->isEnabled());
    form.FindAction("EditPasteAction")->trigger();
    EXPECT_EQ(form.SourceEdit()->toPlainText(), "casa");
    // The Analyze commands wait for an analysis state.
    EXPECT_FALSE(form.FindAction("ActionsPasteAndAnalyzeAction")->isEnabled());
    // Any analysis state enables the paste-and-analyze command; here state 1 is used.
    form.SetAnalysisState(1);
    EXPECT_TRUE(form.FindAction("ActionsPasteAndAnalyzeAction")->isEnabled());
}
