// The workstation's Tagger mode on the sample installation: the whole text tagged word by
// word, a reading chosen by the user, the tagged text saved, the mode kept between
// sessions, and no tags left over from a text that has changed.
#include "ZelLangList.h"
#include "ZelNVMainUnit.h"
#include "ZelRichEdit.h"
#include "ZelStartupFixture.h"
#include "ZelTaggerViewUnit.h"
#include "ZelViewManagerUnit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QToolBar>

namespace {

const QString Text = "I file sono nella cartella. Il programma lo stacca.";

class TTaggerTest : public TStartupTest {
protected:
    TZelNVMainForm& Main() { return *Startup->MainForm(); }
    TZelTaggerView& Tagger() { return *Main().TaggerView(); }
    QAction* SaveTagged() { return Main().FindAction("FileSaveTaggedTextAction"); }
    bool StartInTagger() {
        WriteLocale(9);
        if (!Start())
            return false;
        Main().SetLanguagePair(ZelLangItalian, ZelLangEnglish);
        Main().resize(1000, 660);
        Main().show();
        QApplication::processEvents();
        Main().FindAction("ViewTaggerAction")->trigger();
        return Main().GUIMode() == ZelModeTagger;
    }
    void Analyze(const QString& text) {
        Main().SourceEdit()->setPlainText(text);
        Main().SourceEdit()->setFocus();
        QTest::keyClick(Main().SourceEdit(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // The words shown: form and the lemmas of its readings, the chosen one first.
    std::vector<std::pair<QString, QStringList>> WordsShown() {
        std::vector<std::pair<QString, QStringList>> words;
        for (const TZelTaggedToken& token : Tagger().Tokens()) {
            if (!token.IsWord)
                continue;
            QStringList lemmas;
            for (const TZelTaggedReading& reading : token.Readings)
                lemmas << reading.Lemma;
            words.emplace_back(token.Form, lemmas);
        }
        return words;
    }
    int TokenOf(const QString& form) {
        const std::vector<TZelTaggedToken>& tokens = Tagger().Tokens();
        for (size_t i = 0; i < tokens.size(); ++i)
            if (tokens[i].Form == form)
                return int(i);
        return -1;
    }
    std::vector<QString> Forms() {
        std::vector<QString> forms;
        for (const auto& [form, lemmas] : WordsShown())
            forms.push_back(form);
        return forms;
    }
};

// The words of a sentence as the morphology analyses it, each with its lemmas in order.
std::vector<std::pair<QString, QStringList>> Analysed(IZelDicMorph& morph,
                                                      const std::u16string& sentence) {
    std::vector<std::pair<QString, QStringList>> words;
    ZelRef<IZelSentenceItem> analysis = morph.Analyze(sentence);
    for (int32_t i = 0; analysis && i < analysis->GetCount(); ++i) {
        ZelRef<IZelSentenceItem> item = analysis->GetItem(i);
        if (!ZelIsWordItem(*item))
            continue;
        std::vector<ZelRef<IZelSentenceItem>> readings;
        if (item->GetKind() == ZelItemAlternatives)
            for (int32_t r = 0; r < item->GetCount(); ++r)
                readings.push_back(item->GetItem(r));
        else
            readings.push_back(item);
        QStringList lemmas;
        for (const auto& reading : readings)
            lemmas << QString::fromStdU16String(reading->GetLemma());
        words.emplace_back(QString::fromStdU16String(readings[0]->GetWordForm()), lemmas);
    }
    return words;
}

} // namespace

// The product has a tagger: its mode is in the View menu and toolbar and, with a
// morphology, enabled. Analyze there tags every sentence of the text, each word with the
// readings the analysis gives in its order, the first chosen; the tagged text takes the
// place of the dictionary views.
TEST_F(TTaggerTest, AnalyzeTagsEveryWordOfTheTextInTheAnalysisOrder) {
    ASSERT_TRUE(StartInTagger());
    QAction* tagger = Main().FindAction("ViewTaggerAction");
    EXPECT_TRUE(tagger->isVisible());
    EXPECT_TRUE(Main().ViewMenu()->actions().contains(tagger));
    auto* bar = Main().findChild<QToolBar*>("ViewToolBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->widgetForAction(tagger)->isVisibleTo(bar));
    EXPECT_TRUE(Tagger().isVisible());
    EXPECT_FALSE(Main().Views()->isVisible());
    EXPECT_FALSE(SaveTagged()->isEnabled());
    QList<QAction*> file = Main().FileMenu()->actions();
    EXPECT_EQ(file.value(file.indexOf(Main().FindAction("FileSaveAsAction")) + 1), SaveTagged());

    Analyze(Text);
    EXPECT_EQ(Forms(), (std::vector<QString>{"I", "file", "sono", "nella", "cartella", "Il",
                                             "programma", "lo", "stacca"}));
    TZelSentenceList& sentences = Main().Sentences();
    ASSERT_EQ(sentences.GetCount(), 2);
    std::vector<std::pair<QString, QStringList>> expected;
    for (int32_t i = 0; i < sentences.GetCount(); ++i)
        for (auto& word : Analysed(*Main().MorphDic(), sentences.GetSentenceText(i)))
            expected.push_back(word);
    EXPECT_EQ(WordsShown(), expected);
    EXPECT_EQ(Tagger().Tokens()[size_t(TokenOf("stacca"))].Sentence, 1);
    EXPECT_TRUE(SaveTagged()->isEnabled());
    EXPECT_EQ(Main().AnalysisState(), ZelStateReady); // Tagger never browses

    // Paste and Analyze stays in Tagger and tags what it pasted.
    QApplication::clipboard()->setText("Il gatto dorme.");
    Main().FindAction("ActionsPasteAndAnalyzeAction")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Main().GUIMode(), ZelModeTagger);
    EXPECT_EQ(Forms(), (std::vector<QString>{"Il", "gatto", "dorme"}));
}

// A word's other reading, chosen from its menu, is what the view shows and what the
// tagged text saves; Save As still saves the source text. A file that cannot be written is
// named in the message, and nothing is left behind.
TEST_F(TTaggerTest, AChosenReadingIsShownAndSaved) {
    ASSERT_TRUE(StartInTagger());
    Analyze(Text);
    int file = TokenOf("file");
    ASSERT_GE(file, 0);
    const TZelTaggedToken& token = Tagger().Tokens()[size_t(file)];
    ASSERT_TRUE(token.IsAmbiguous());
    QString other = token.Readings[1].Lemma + " " + token.Readings[1].Category + ".";
    ASSERT_NE(ZelTaggedReadingLine(token), other);
    Tagger().OnMenuShown = [](QMenu& menu) { menu.actions().value(1)->trigger(); };
    QTest::mouseClick(Tagger().viewport(), Qt::LeftButton, {}, Tagger().TokenRect(file).center());
    EXPECT_EQ(ZelTaggedReadingLine(Tagger().Tokens()[size_t(file)]), other);

    TTempDir folder;
    QString tsv = QString::fromStdString(folder.File("tagged.tsv"));
    QString source = QString::fromStdString(folder.File("source.txt"));
    Main().OnChooseFile = [&](bool) { return tsv; };
    SaveTagged()->trigger();
    QFile saved(tsv);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(saved.readAll()).split('\n');
    ASSERT_EQ(lines.size(), 11); // header, nine words, the empty end
    EXPECT_EQ(lines[0], "sentence\tform\tlemma\tcategory\tdescription\tambiguous");
    QStringList fields = lines[2].split('\t');
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields.mid(0, 4),
              (QStringList{"1", "file", token.Readings[1].Lemma, token.Readings[1].Category}));
    EXPECT_EQ(fields[5], "yes");
    EXPECT_TRUE(lines[9].startsWith("2\tstacca\tstaccare\tv\t")) << lines[9].toStdString();

    Main().OnChooseFile = [&](bool) { return source; };
    Main().FindAction("FileSaveAsAction")->trigger();
    QFile text(source);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(text.readAll()), Text);

    // A folder where the file would go.
    QString nowhere = QString::fromStdString(folder.File("taken.tsv"));
    ASSERT_TRUE(QDir().mkpath(nowhere));
    Dialogs->Shown.clear();
    EXPECT_FALSE(Main().SaveTaggedText(nowhere));
    ASSERT_EQ(Dialogs->Shown.size(), 1u);
    EXPECT_NE(Dialogs->Shown[0].find(nowhere.toStdString()), std::string::npos)
        << Dialogs->Shown[0];
    EXPECT_TRUE(QFileInfo(nowhere).isDir());
}

// A session that ends in Tagger starts the next one in Tagger, the tagged text in front.
TEST_F(TTaggerTest, TheModeIsRestoredAtTheNextStart) {
    ASSERT_TRUE(StartInTagger());
    Main().SaveAllSettings();
    Startup.reset();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Main().GUIMode(), ZelModeTagger);
    EXPECT_TRUE(Main().TaggerView()->isVisibleTo(&Main()));
    EXPECT_TRUE(Main().SourceEdit()->isVisibleTo(&Main()));
    EXPECT_FALSE(Main().Views()->isVisibleTo(&Main()));
}

// Tags belong to the text they were made of: edited in another mode or in Tagger, or read
// in another language, the text shows no old tags; a mode visited meanwhile keeps them.
TEST_F(TTaggerTest, TagsOfAnEditedTextAreNotShown) {
    ASSERT_TRUE(StartInTagger());
    Analyze(Text);
    ASSERT_FALSE(Tagger().IsEmpty());
    Main().FindAction("ViewFreeTextAction")->trigger();
    EXPECT_FALSE(Tagger().isVisible());
    EXPECT_TRUE(Main().Views()->isVisible());
    Main().SourceEdit()->setPlainText("Le case sono belle.");
    Main().FindAction("ViewTaggerAction")->trigger();
    EXPECT_TRUE(Tagger().IsEmpty());
    EXPECT_FALSE(SaveTagged()->isEnabled());
    QTest::keyClick(Main().SourceEdit(), Qt::Key_Return);
    EXPECT_EQ(Forms(), (std::vector<QString>{"Le", "case", "sono", "belle"}));

    for (const char* mode : {"ViewLemmaListAction", "ViewWordFormSearchAction",
                             "ViewLemmaSearchAction", "ViewTaggerAction"})
        Main().FindAction(mode)->trigger();
    EXPECT_EQ(Forms().size(), 4u);
    EXPECT_TRUE(SaveTagged()->isEnabled());
    Main().FindAction("ViewFreeTextAction")->trigger();
    EXPECT_FALSE(SaveTagged()->isEnabled());
    Main().FindAction("ViewTaggerAction")->trigger();

    QTest::keyClicks(Main().SourceEdit(), "x");
    EXPECT_TRUE(Tagger().IsEmpty());
    QTest::keyClick(Main().SourceEdit(), Qt::Key_Return);
    ASSERT_FALSE(Tagger().IsEmpty());
    Main().SetLanguagePair(ZelLangEnglish, ZelLangItalian);
    EXPECT_TRUE(Tagger().IsEmpty());
}

// Every mode can follow Tagger and Tagger every mode, each checked alone when entered.
TEST_F(TTaggerTest, EveryModeFollowsTaggerAndTaggerEveryMode) {
    ASSERT_TRUE(StartInTagger());
    Analyze(Text);
    for (const char* mode : {"ViewFreeTextAction", "ViewLemmaListAction", "ViewLemmaSearchAction",
                             "ViewWordFormSearchAction"}) {
        Main().FindAction(mode)->trigger();
        EXPECT_TRUE(Main().FindAction(mode)->isChecked()) << mode;
        EXPECT_FALSE(Main().FindAction("ViewTaggerAction")->isChecked()) << mode;
        EXPECT_FALSE(Main().IsTaggerMode()) << mode;
        Main().FindAction("ViewTaggerAction")->trigger();
        EXPECT_EQ(Main().GUIMode(), ZelModeTagger) << mode;
        EXPECT_TRUE(Main().FindAction("ViewTaggerAction")->isChecked()) << mode;
        EXPECT_EQ(Forms().size(), 9u) << mode;
    }
}
