// The tagged text: its words taken from sentence analyses, their table, and the view that
// lays them out, lets the user choose among a word's readings and reads them out.
#include "ZelCodePage.h"
#include "ZelTaggerViewUnit.h"
#include "ZelUtils.h"
#include "ZelWindowTestItems.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

// An item with its children in the order given (Add would rank readings).
ZelRef<IZelSentenceItem> InOrder(uint8_t kind,
                                 const std::vector<ZelRef<IZelSentenceItem>>& children) {
    ZelRef<IZelSentenceItem> item = ZelMake<TZelSentenceItem>(kind, ZelLangItalian);
    item->SetCount(int32_t(children.size()));
    for (size_t i = 0; i < children.size(); ++i)
        item->SetItem(int32_t(i), children[i]);
    return item;
}

ZelRef<IZelSentenceItem> At(ZelRef<IZelSentenceItem> item, int32_t start, int32_t length) {
    item->SetStart(start);
    item->SetLength(length);
    return item;
}

std::string System(const std::u16string& text) {
    return WideToCodePage(text, ZelGetSystemCodePage());
}

// "I file. " then "Xyz stacca!": two ambiguous words, an unknown one, one with two
// descriptions, and the signs that end the sentences.
std::vector<TZelTaggedToken> TwoSentences() {
    const std::u16string text = u"I file. Xyz stacca!";
    ZelRef<IZelSentenceItem> first =
        InOrder(ZelItemSequence,
                {InOrder(ZelItemAlternatives, {At(Reading(u"il", u"I", 0, 13, "articolo"), 0, 1),
                                               At(Reading(u"I", u"I", 0, 1, "numerale"), 0, 1)}),
                 InOrder(ZelItemAlternatives,
                         {At(Reading(u"fila", u"file", 0, 2, "sostantivo femminile plurale"), 2, 4),
                          At(Reading(u"file", u"file", 0, 2, "sostantivo maschile"), 2, 4)}),
                 At(Reading(u"", u"."), 6, 1)});
    ZelRef<IZelSentenceItem> stacca =
        At(Reading(u"staccare", u"stacca", 0, 4, System(u"verbo imperativo 2ª persona")), 4, 6);
    stacca->AddDescription("verbo indicativo");
    ZelRef<IZelSentenceItem> second = InOrder(
        ZelItemSequence, {At(Reading(u"", u"Xyz"), 0, 3), stacca, At(Reading(u"", u"!"), 10, 1)});
    std::vector<TZelTaggedToken> tokens;
    ZelAppendTaggedTokens(*first, text.substr(0, 8), 0, 0, tokens);
    ZelAppendTaggedTokens(*second, text.substr(8), 1, 8, tokens);
    ZelMarkTokenGaps(tokens, text);
    return tokens;
}

std::vector<QString> ReadingLines(const std::vector<TZelTaggedToken>& tokens) {
    std::vector<QString> lines;
    for (const TZelTaggedToken& token : tokens)
        lines.push_back(token.Form + "|" + ZelTaggedReadingLine(token));
    return lines;
}

} // namespace

TEST(TaggedText, WordsTakeTheirReadingsInTheAnalysisOrderAndSignsNone) {
    std::vector<TZelTaggedToken> tokens = TwoSentences();
    EXPECT_EQ(ReadingLines(tokens), (std::vector<QString>{"I|il art.", "file|fila n.", ".|",
                                                          "Xyz|?", "stacca|staccare v.", "!|"}));
    ASSERT_EQ(tokens.size(), 6u);
    EXPECT_EQ(tokens[1].Readings[1].Lemma, "file");
    EXPECT_EQ(tokens[3].Sentence, 1);
    EXPECT_EQ(tokens[4].Start, 12);
    // A sign against its word, a blank between words and sentences.
    std::vector<bool> blanks;
    for (const TZelTaggedToken& token : tokens)
        blanks.push_back(token.BlankBefore);
    EXPECT_EQ(blanks, (std::vector<bool>{true, true, false, true, true, false}));
    EXPECT_EQ(ZelTaggedReadingCaption(tokens[4].Readings[0]),
              QString::fromUtf8("staccare [v] — verbo imperativo 2ª persona; verbo indicativo"));
}

TEST(TaggedText, TheTableHasOneLinePerWordWithTheChosenReading) {
    std::vector<TZelTaggedToken> tokens = TwoSentences();
    const std::string header = "sentence\tform\tlemma\tcategory\tdescription\tambiguous\n";
    const std::string rest = "2\tXyz\t\t\t\tno\n"
                             "2\tstacca\tstaccare\tv\tverbo imperativo 2ª persona; verbo "
                             "indicativo\tno\n";
    EXPECT_EQ(ZelTaggedTextTsv(tokens),
              header +
                  "1\tI\til\tart\tarticolo\tyes\n"
                  "1\tfile\tfila\tn\tsostantivo femminile plurale\tyes\n" +
                  rest);
    tokens[1].Chosen = 1;
    EXPECT_EQ(ZelTaggedTextTsv(tokens), header +
                                            "1\tI\til\tart\tarticolo\tyes\n"
                                            "1\tfile\tfile\tn\tsostantivo maschile\tyes\n" +
                                            rest);
    EXPECT_EQ(ZelTaggedTextTsv({}), header);
}

// Lines wrap between words at the view's width; a word's reading never runs into the next
// word; a sign has no reading line; a line break of the text starts a line.
TEST(TaggerView, LaysWordsOutInLinesThatWrapWithTheWidth) {
    std::vector<TZelTaggedToken> tokens;
    for (int i = 0; i < 12; ++i)
        for (TZelTaggedToken token : TwoSentences()) {
            token.Start += i * 20;
            tokens.push_back(token);
        }
    tokens[6].LineBreaksBefore = 1;
    // A word wider than the view (an address) is cut short in its middle, not clipped.
    tokens[9].Form = "http://www.debian.org/doc/manuals/maint-guide/index.it.html#first-steps";
    TZelTaggerView view;
    view.resize(300, 400);
    view.show();
    view.SetTokens(tokens);
    view.grab();
    auto lineCount = [&] {
        std::set<int> tops;
        for (size_t i = 0; i < tokens.size(); ++i)
            tops.insert(view.TokenRect(int(i)).top());
        return tops.size();
    };
    size_t narrow = lineCount();
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        EXPECT_LE(view.TokenRect(int(i)).right(), view.viewport()->width()) << i;
        int next = int(i + 1);
        if (view.FormRect(next).top() != view.FormRect(int(i)).top())
            continue;
        EXPECT_LE(view.FormRect(int(i)).right(), view.FormRect(next).left()) << i;
        if (!view.ReadingRect(next).isEmpty()) {
            int readingEnd = 0; // of every word before on the line
            for (int k = int(i); k >= 0 && view.FormRect(k).top() == view.FormRect(next).top(); --k)
                readingEnd = std::max(readingEnd, view.ReadingRect(k).right());
            EXPECT_LT(readingEnd, view.ReadingRect(next).left()) << i;
        }
    }
    EXPECT_TRUE(view.ReadingRect(2).isEmpty()); // "."
    EXPECT_GT(view.TokenRect(6).top(), view.TokenRect(5).top());
    view.resize(900, 400);
    QApplication::processEvents();
    EXPECT_LT(lineCount(), narrow);
}

// A click on a word with several readings offers them, the current one checked; the one
// chosen becomes the word's reading. Keys move among the words (never onto a sign) and
// Enter opens the menu too. Each word reads out its form, lemma and category.
TEST(TaggerView, AClickOrEnterChoosesAmongAWordsReadings) {
    TZelTaggerView view;
    view.resize(600, 200);
    view.show();
    view.SetTokens(TwoSentences());
    QStringList offered;
    int choose = 1;
    view.OnMenuShown = [&](QMenu& menu) {
        offered.clear();
        for (QAction* action : menu.actions())
            offered << action->text() + (action->isChecked() ? " *" : "");
        if (choose >= 0)
            menu.actions()[choose]->trigger();
    };
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.TokenRect(1).center());
    EXPECT_EQ(offered, (QStringList{QString::fromUtf8("fila [n] — sostantivo femminile plurale *"),
                                    QString::fromUtf8("file [n] — sostantivo maschile")}));
    EXPECT_EQ(view.Tokens()[1].Chosen, 1);
    EXPECT_EQ(ZelTaggedReadingLine(view.Tokens()[1]), "file n.");
    EXPECT_EQ(view.AccessibleText(1), "file: file, n (2 readings)");
    EXPECT_EQ(view.CurrentToken(), 1);

    QTest::keyClick(&view, Qt::Key_Right); // over "." to "Xyz"
    EXPECT_EQ(view.CurrentToken(), 3);
    EXPECT_EQ(view.AccessibleText(3), "Xyz: unknown word");
    offered.clear();
    QTest::keyClick(&view, Qt::Key_Return); // an unknown word has no readings to offer
    EXPECT_TRUE(offered.isEmpty());
    QTest::keyClick(&view, Qt::Key_Left);
    choose = 0;
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(offered.size(), 2);
    EXPECT_TRUE(offered[1].endsWith(" *"));
    EXPECT_EQ(view.Tokens()[1].Chosen, 0);
    // A click on a sign or beside the words changes nothing.
    choose = -1;
    offered.clear();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.TokenRect(2).center());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(590, 190));
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(view.CurrentToken(), 1);

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 4); // the words
    EXPECT_EQ(list->child(3)->text(QAccessible::Name), "stacca: staccare, v");
    EXPECT_EQ(list->indexOfChild(list->child(2)), 2);
    view.Clear(); // the words' interfaces go with them
    EXPECT_EQ(list->childCount(), 0);
}
