// The captions of both search editors on the product's dictionaries, in both interface
// languages and for both language pairs: every operator of every field picked in turn,
// each text decoded as written ("è palindromo", never "Ã¨ palindromo"), the dictionaries'
// field and value names shown in the interface language, and every caption whole in its
// control in a window 1,000 pixels wide. The same test runs at 200% scaling
// (QueryEditorCaptionsAtDoubleScale).
#include "ZelComboBox.h"
#include "ZelLXQueryItemUnit.h"
#include "ZelLXQueryItemsUnit.h"
#include "ZelLemmaQueryUnit.h"
#include "ZelNVMainUnit.h"
#include "ZelStartupFixture.h"
#include "ZelWordFormQueryUnit.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>

namespace {

// What the editors of one interface language showed: every text, and what was cut.
struct TCaptions {
    QStringList Texts;
    QStringList Cut;
};

void CheckFits(QWidget* control, const QString& what, TCaptions& captions) {
    if (control->isVisible() && control->sizeHint().width() > control->width())
        captions.Cut << QString("%1 (%2 < %3)")
                            .arg(what)
                            .arg(control->width())
                            .arg(control->sizeHint().width());
}

void CollectList(TZelComboBox* list, TCaptions& captions) {
    for (int i = 0; i < list->count(); ++i)
        captions.Texts << list->itemText(i);
    CheckFits(list, list->accessibleName() + ": " + list->currentText(), captions);
}

// Every operator of every box picked in turn, the lists' items and the fit of what shows.
void WalkEditor(TZelLXQueryFrame& editor, TCaptions& captions) {
    QHeaderView* header = editor.Header();
    for (int section = 1; section < header->count(); ++section) {
        QString text = header->model()->headerData(section, Qt::Horizontal).toString();
        captions.Texts << text;
        if (header->fontMetrics().horizontalAdvance(text) + 8 > header->sectionSize(section))
            captions.Cut << "header: " + text;
    }
    for (TZelLXQueryItemsFrame* row : editor.Rows()) {
        captions.Texts << row->FieldLabel()->text();
        CheckFits(row->FieldLabel(), "field " + row->FieldLabel()->text(), captions);
        TZelLXQueryItemFrame& box = *row->Boxes().front();
        for (QToolButton* button : {box.AddButton(), box.DeleteButton()})
            if (button->width() < 16 || button->height() < 16)
                captions.Cut << QString("button %1 of %2 x %3")
                                    .arg(button->text())
                                    .arg(button->width())
                                    .arg(button->height());
        for (int op = 0; op < box.OperatorList()->count(); ++op) {
            box.OperatorList()->setCurrentIndex(op);
            QApplication::processEvents();
            for (TZelComboBox* list : {box.NegationList(), box.OperatorList(), box.ValueList(),
                                       box.DistanceList(), box.SubValueList()})
                CollectList(list, captions);
            // The value takes the room the lists leave: it ends at the buttons.
            const QWidget* last = nullptr;
            const QWidget* inputs[] = {box.Arg1Edit(), box.ValueList(), box.Arg2Edit(),
                                       box.SubValueList()};
            for (const QWidget* input : inputs)
                if (input->isVisible() && (!last || input->x() > last->x()))
                    last = input;
            if (last && box.DeleteButton()->x() - (last->x() + last->width()) > 4)
                captions.Cut << QString("gap after the value of %1: %2")
                                    .arg(box.OperatorList()->currentText())
                                    .arg(box.DeleteButton()->x() - (last->x() + last->width()));
        }
        box.AddButton()->click(); // a second condition shows and/or
        QApplication::processEvents();
        CollectList(row->Boxes().back()->ConnectorList(), captions);
    }
}

class TSearchCaptionsTest : public TStartupTest {
protected:
    // Both editors of both pairs in the interface language of the locale.
    TCaptions Walk(int32_t locale) {
        WriteLocale(locale);
        TCaptions captions;
        if (!Start())
            return captions;
        TZelNVMainForm& main = *Startup->MainForm();
        main.resize(1000, 700);
        main.show();
        for (auto [source, target] : {std::pair{ZelLangItalian, ZelLangEnglish},
                                      std::pair{ZelLangEnglish, ZelLangItalian}}) {
            main.SetLanguagePair(source, target);
            main.FindAction("ViewLemmaSearchAction")->trigger();
            QApplication::processEvents();
            TZelLemmaQueryFrame& lemma = *main.LemmaQuery();
            for (int dic = 0; dic < lemma.DictionaryComboBox()->count(); ++dic) {
                lemma.DictionaryComboBox()->setCurrentIndex(dic);
                QApplication::processEvents();
                CheckFits(lemma.DictionaryComboBox(), "dictionary", captions);
                WalkEditor(lemma, captions);
            }
            main.FindAction("ViewWordFormSearchAction")->trigger();
            QApplication::processEvents();
            WalkEditor(*main.WordFormQuery(), captions);
        }
        // An editor offered every installed dictionary, switched from one to the next.
        TZelLemmaQueryFrame every;
        every.resize(1000, 300);
        every.show();
        every.SetDictionaries(GetDicList().get());
        EXPECT_GE(every.DictionaryComboBox()->count(), 2); // both sides of the dictionary
        for (int dic = 0; dic < every.DictionaryComboBox()->count(); ++dic) {
            every.DictionaryComboBox()->setCurrentIndex(dic);
            QApplication::processEvents();
            WalkEditor(every, captions);
        }
        return captions;
    }
};

QStringList Garbled(const QStringList& texts) {
    QStringList garbled;
    for (const QString& text : texts)
        if (text.contains(QChar(0xC3)) || text.contains(QChar(0xFFFD)))
            garbled << text;
    return garbled;
}

QStringList AnyOf(const QStringList& texts, const QStringList& names) {
    QStringList found;
    for (const QString& name : names)
        if (texts.contains(name))
            found << name;
    return found;
}

// Passes when nothing was found, else names it.
::testing::AssertionResult None(const QStringList& found) {
    if (found.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << found.join(" | ").toStdString();
}

} // namespace

TEST_F(TSearchCaptionsTest, EnglishCaptionsAreWholeAndInEnglish) {
    TCaptions captions = Walk(0x09);
    ASSERT_TRUE(captions.Texts.contains("is palindrome"))
        << captions.Texts.join(", ").toStdString();
    EXPECT_TRUE(captions.Texts.contains("Part of speech"));
    EXPECT_TRUE(captions.Texts.contains("Noun"));
    EXPECT_TRUE(None(Garbled(captions.Texts)));
    // The Italian dictionary's fields and values, in the interface's language.
    EXPECT_TRUE(None(AnyOf(captions.Texts,
                           {"Lemma", "Traduzione", "Parte del discorso", "Sostantivo", "Verbo"})));
    EXPECT_TRUE(None(captions.Cut));
}

TEST_F(TSearchCaptionsTest, ItalianCaptionsAreWholeAndInItalian) {
    TCaptions captions = Walk(0x10);
    ASSERT_FALSE(captions.Texts.isEmpty());
    for (const char* text : {"è palindromo", "è bifronte", "contiene la parola (caratteri jolly)",
                             "Parte del discorso", "Sostantivo", "Condizione 1"})
        EXPECT_TRUE(captions.Texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(None(Garbled(captions.Texts)));
    EXPECT_TRUE(
        None(AnyOf(captions.Texts, {"Headword", "Translation", "Part of speech", "Noun", "Verb"})));
    EXPECT_TRUE(None(captions.Cut));
}
