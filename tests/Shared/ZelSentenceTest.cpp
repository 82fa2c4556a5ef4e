/*
 * Tests how TZelSentenceList splits text into sentences and caches analyses, how sentence items
 * order and combine their readings, and several free helpers: plain tokenisation, text ranges,
 * number and address kinds, the joining of number tokens, and the choice of a word at an offset.
 * Reading builds a reading item with language 0x10 and optional ordinal and category code. Starts
 * and Lemmas flatten a list or an item into vectors for comparison. SentenceOf cuts text at spaces
 * into a sequence of readings, each placed where it stands in the text.
 */
#include "ZelCodePage.h"
#include "ZelErrors.h"
#include "ZelSentenceItem.h"
#include "ZelSentenceList.h"
#include "ZelTestSupport.h"
#include "ZelTextRange.h"
#include "ZelTokenKind.h"

#include <gtest/gtest.h>

namespace {

// Sets the text on a fresh list and collects each sentence's start offset in UTF-16 units.
std::vector<int32_t> Starts(const std::u16string& text) {
    TZelSentenceList list;
    list.SetText(text);
    std::vector<int32_t> starts;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        starts.push_back(list.GetSentenceStart(i));
    return starts;
}

ZelRef<IZelSentenceItem> Reading(const std::u16string& lemma, const std::u16string& form,
                                 int32_t ordinal = -1, uint8_t cat = 0) {
    // A reading with language 0x10; the ordinal defaults to -1 and the category code to 0.
    ZelRef<IZelSentenceItem> r = ZelMake<TZelSentenceItem>(ZelItemReading, 0x10);
    r->SetLemma(lemma);
    r->SetWordForm(form);
    r->SetOrdinal(ordinal);
    r->SetCatCode(cat);
    return r;
}

std::vector<std::u16string> Lemmas(IZelSentenceItem& item) {
    std::vector<std::u16string> out;
    for (int32_t i = 0; i < item.GetCount(); ++i)
        out.push_back(item.GetItem(i)->GetLemma());
    return out;
}

} // namespace

// In "Hi! How are you? Fine." the second sentence starts at 3, the blank after "!", so the blank
// goes with the next sentence. A lower-case word after a period ("end. next") and a decimal point
// do not start a sentence, but "Wait... what" does.
TEST(Sentences, SplittingRules) {
    struct {
        const char16_t* Text;
        std::vector<int32_t> Starts;
    } cases[] = {
        {u"Hi! How are you? Fine.", {0, 3, 16}},
        {u"Pi is 3.14 today.", {0}},
        {u"Wait... what", {0, 7}},
        {u"end. next", {0}},
        {u"end. Next", {0, 5}},
        {u"end.\rNext", {0, 5}},
        {u"Line one\r\rLine two", {0, 10}},
        {u"Line one\r \r  Line two", {0, 13}},
        {u"Why?", {0}},
        {u"", {}},
        // Line feeds and CR LF pairs are line breaks as CR is: a heading and blank lines end
        // a sentence, a single break inside a sentence does not.
        {u"Line one\n\nLine two", {0, 10}},
        {u"Line one\r\n\r\nLine two", {0, 12}},
        {u"Title\n\nThe text goes\non. Next one", {0, 7, 25}},
        {u"end.\nNext", {0, 5}},
        {u"end.\r\nNext", {0, 6}},
        {u"one line\ngoes on", {0}},
        // A sentence holds a word: empty lines and marks alone go with the next one.
        {u"\n\n Line two", {0}},
        {u"Wait!\n\nNext", {0, 5}},
        {u"?!? Next. Last", {0, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Starts(c.Text), c.Starts) << ZelWideToUtf8(c.Text);
}

TEST(Sentences, PositionsTextsAndTheAnalysisCache) {
    TZelSentenceList list;
    list.SetText(u"Hi! How are you? Fine.");
    // IndexAt clamps: a negative offset gives sentence 0 and an offset past the end gives the last
    // one. Offset 3, the blank after "Hi!", is already in sentence 1.
    EXPECT_EQ(list.IndexAt(0), 0);
    EXPECT_EQ(list.IndexAt(2), 0);
    EXPECT_EQ(list.IndexAt(3), 1);
    EXPECT_EQ(list.IndexAt(100), 2);
    EXPECT_EQ(list.IndexAt(-5), 0);
    EXPECT_EQ(list.GetSentenceText(1), u" How are you?");
    EXPECT_EQ(list.GetSentenceText(2), u" Fine.");
    // Analyses are cached per sentence index. SetText clears them, and asking for an index past
    // the last sentence throws EZelListError.
    EXPECT_FALSE(list.GetAnalysis(1));
    list.SetAnalysis(1, Reading(u"x", u"x"));
    EXPECT_TRUE(list.GetAnalysis(1));
    list.SetText(u"Hi! Again.");
    EXPECT_FALSE(list.GetAnalysis(1));
    EXPECT_THROW(list.GetAnalysis(5), EZelListError);
}

TEST(Sentences, AlternativesOrderTheWordItselfFirst) {
    // The reading whose lemma equals the word form moves to the front ("case"); the others keep
    // their order of addition. The word form and the language 0x10 come from the children, though
    // the container was made with language 0.
    ZelRef<IZelSentenceItem> alternatives = ZelMake<TZelSentenceItem>(ZelItemAlternatives, 0);
    for (const char16_t* lemma : {u"casa", u"caso", u"case"})
        alternatives->Add(Reading(lemma, u"case"));
    EXPECT_EQ(Lemmas(*alternatives), (std::vector<std::u16string>{u"case", u"casa", u"caso"}));
    EXPECT_EQ(alternatives->GetWordForm(), u"case");
    EXPECT_EQ(alternatives->GetLanguage(), 0x10);
    // Homographs by ordinal.
    ZelRef<IZelSentenceItem> homographs = ZelMake<TZelSentenceItem>(ZelItemAlternatives, 0);
    // Homographs are ordered by ordinal, so ordinal 1 comes first though it was added second. Find
    // matches lemma and ordinal and returns null when nothing matches; adding a child to a plain
    // reading throws EZelAssertion.
    homographs->Add(Reading(u"bank", u"banks", 2));
    homographs->Add(Reading(u"bank", u"banks", 1));
    EXPECT_EQ(homographs->GetItem(0)->GetOrdinal(), 1);
    EXPECT_EQ(homographs->Find(u"bank", 2, 0), homographs->GetItem(1));
    EXPECT_FALSE(homographs->Find(u"bank", 3, 0));
    EXPECT_THROW(Reading(u"a", u"a")->Add(Reading(u"b", u"b")), EZelAssertion);
    // A proper name goes after the common words of a word written in lower case, and keeps
    // its place for a capitalised one.
    ZelRef<IZelSentenceItem> belle = ZelMake<TZelSentenceItem>(ZelItemAlternatives, 0);
    for (const char16_t* lemma : {u"Belle", u"bello"})
        belle->Add(Reading(lemma, u"belle"));
    EXPECT_EQ(Lemmas(*belle), (std::vector<std::u16string>{u"bello", u"Belle"}));
    ZelRef<IZelSentenceItem> capital = ZelMake<TZelSentenceItem>(ZelItemAlternatives, 0);
    for (const char16_t* lemma : {u"bello", u"Belle"})
        capital->Add(Reading(lemma, u"Belle"));
    EXPECT_EQ(Lemmas(*capital), (std::vector<std::u16string>{u"Belle", u"bello"}));
}

TEST(Sentences, SequencesDescriptionsAndSuffixes) {
    // A sequence spans from its first child's start to its last child's end: from 4 to 7 + 4 = 11,
    // a length of 7.
    ZelRef<IZelSentenceItem> sequence = ZelMake<TZelSentenceItem>(ZelItemSequence, 0);
    ZelRef<IZelSentenceItem> first = Reading(u"il", u"Le");
    first->SetStart(4);
    first->SetLength(2);
    ZelRef<IZelSentenceItem> second = Reading(u"casa", u"case");
    second->SetStart(7);
    second->SetLength(4);
    sequence->Add(first);
    sequence->Add(second);
    EXPECT_EQ(sequence->GetStart(), 4);
    EXPECT_EQ(sequence->GetLength(), 7);
    EXPECT_EQ(sequence->Find(u"il", -1, 0), first);
    EXPECT_FALSE(sequence->Find(u"casa", -1, 0)); // only the first child is searched

    ZelRef<IZelSentenceItem> r = Reading(u"casa", u"case", -1, 2);
    // AddDescription ignores an empty text and repeated texts, and joins the rest with CR in order
    // of addition.
    r->AddDescription("");
    EXPECT_EQ(r->GetDescription(), "");
    r->AddDescription("plurale");
    r->AddDescription("femminile plurale");
    r->AddDescription("plurale");
    r->AddDescription("femminile plurale");
    EXPECT_EQ(r->GetDescription(), "plurale\rfemminile plurale");
    // Category code 2 gives " [n]", while 0 and 255 give no suffix. GetAuxList returns the same
    // non-null list on each call.
    EXPECT_EQ(r->GetCatSuffix(), " [n]");
    r->SetCatCode(0);
    EXPECT_EQ(r->GetCatSuffix(), "");
    r->SetCatCode(255);
    EXPECT_EQ(r->GetCatSuffix(), "");
    EXPECT_EQ(r->GetDisplayText(), u"case");
    EXPECT_TRUE(r->GetAuxList());
    EXPECT_EQ(r->GetAuxList(), r->GetAuxList());

    // Two readings merge into a new alternatives item. Merging into an existing alternatives item
    // adds to it and returns that same item, and a null first argument returns the second one.
    ZelRef<IZelSentenceItem> merged = MergeAlternatives(Reading(u"a", u"x"), Reading(u"b", u"x"));
    EXPECT_EQ(merged->GetKind(), ZelItemAlternatives);
    EXPECT_EQ(MergeAlternatives(merged, Reading(u"c", u"x")), merged);
    EXPECT_EQ(merged->GetCount(), 3);
    EXPECT_EQ(MergeAlternatives(nullptr, merged), merged);
}

TEST(Sentences, PlainTokens) {
    // Empty text gives no item. Blanks are dropped, but a tab is kept as a token of its own.
    // "2003" starts at 8 after "  Ciao, ", with ordinal -1 and known 0.
    EXPECT_FALSE(PlainTokenize(u""));
    ZelRef<IZelSentenceItem> tokens = PlainTokenize(u"  Ciao, 2003\tamici!");
    std::vector<std::u16string> forms;
    for (int32_t i = 0; i < tokens->GetCount(); ++i)
        forms.push_back(tokens->GetItem(i)->GetWordForm());
    EXPECT_EQ(forms, (std::vector<std::u16string>{u"Ciao", u",", u"2003", u"\t", u"amici", u"!"}));
    EXPECT_EQ(tokens->GetItem(2)->GetStart(), 8);
    EXPECT_EQ(tokens->GetItem(2)->GetOrdinal(), -1);
    EXPECT_EQ(tokens->GetItem(2)->GetKnown(), 0);
    // Invisible characters and combining marks stay inside the word; its form is written as
    // the dictionaries write it, its span is the one in the text.
    tokens = PlainTokenize(u"\uFEFFca\u00ADsa e\u0300 ca\u200Dsa");
    forms.clear();
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (int32_t i = 0; i < tokens->GetCount(); ++i) {
        forms.push_back(tokens->GetItem(i)->GetWordForm());
        spans.emplace_back(tokens->GetItem(i)->GetStart(), tokens->GetItem(i)->GetLength());
    }
    EXPECT_EQ(forms, (std::vector<std::u16string>{u"casa", u"\u00E8", u"casa"}));
    EXPECT_EQ(spans, (std::vector<std::pair<int32_t, int32_t>>{{1, 5}, {7, 2}, {10, 5}}));
}

TEST(Sentences, TextRanges) {
    // A range runs from Start to Start + Length. a is 2..5 and b is 4..9, so they overlap; c
    // (5..6) only touches a's end, and the empty range overlaps nothing. SetRangeEnd keeps the
    // start (10 - 2 = 8) and throws for an end before the start.
    TZelTextRange a{2, 3}, b{4, 5}, c{5, 1}, empty{3, 0};
    EXPECT_EQ(RangeEnd(a), 5);
    EXPECT_TRUE(RangesOverlap(a, b));
    EXPECT_TRUE(RangesOverlap(b, a));
    EXPECT_FALSE(RangesOverlap(a, c));
    EXPECT_FALSE(RangesOverlap(a, empty));
    EXPECT_TRUE(RangesOverlap(TZelTextRange{7, 1}, TZelTextRange{7, 9}));
    SetRangeEnd(a, 10);
    EXPECT_EQ(a.Length, 8);
    EXPECT_THROW(SetRangeEnd(a, 1), EZelAssertion);
}

TEST(Sentences, WhatANumberIs) {
    // Four digits read as a year, but "0999" does not; an hour with two minutes after "." or ":"
    // reads as a time, but "24.00" does not. "8.300" and "1.500" read as numbers. A leading or
    // trailing point, a letter, or no digits gives "".
    for (const auto& [token, kind] :
         std::vector<std::pair<std::u16string, std::string>>{{u"2003", "year"},
                                                             {u"1984", "year"},
                                                             {u"0999", "number"},
                                                             {u"3", "number"},
                                                             {u"8.30", "time"},
                                                             {u"17:05", "time"},
                                                             {u"24.00", "number"}, // no hour 24
                                                             {u"8.300", "number"},
                                                             {u"1.500", "number"},
                                                             {u"2,5", "number"},
                                                             {u"1.", ""},
                                                             {u".5", ""},
                                                             {u"3D", ""},
                                                             {u"-", ""},
                                                             {u"", ""}})
        EXPECT_EQ(ZelNumberKind(token), kind) << ZelWideToUtf8(token);
}

TEST(AddressKind, EMailAndWebAddressesAreTold) {
    for (const auto& [run, kind] : std::vector<std::pair<std::u16string, std::string>>{
             {u"anna@example.org", "e-mail"},
             {u"Anna.Rossi@Mail.Example.IT", "e-mail"},
             {u"http://example.org/a.html", "web"},
             {u"https://x.y/?q=1&r=2", "web"},
             {u"www.repubblica.it", "web"},
             {u"slashdot.org", "web"},
             {u"slashdot.org/comments.pl", "web"},
             {u"www.example.zz", "web"},
             {u"example.zz", ""}, // not a common top-level domain
             {u"e.g", ""},
             {u"anna@", ""},
             {u"@example.org", ""},
             {u"anna@localhost", ""},
             {u"a..org", ""},
             {u"http://", ""},
             {u"8.30", ""}})
        EXPECT_EQ(ZelAddressKind(run), kind) << ZelWideToUtf8(run);
    // Only a dot or an at sign before a letter or digit lets a text hold one.
    EXPECT_TRUE(ZelMayHoldAddress(u"Write to anna@example.org."));
    EXPECT_TRUE(ZelMayHoldAddress(u"see slashdot.org"));
    EXPECT_FALSE(ZelMayHoldAddress(u"The end. Next time, at 8 @ home."));
    EXPECT_FALSE(ZelMayHoldAddress(u"."));
}

// The tokens an analyser cuts a number into are read as the whole number, described as
// what it is in the sentence's language; touching tokens only ("8 . 30" stays apart).
TEST(ReadNumbers, TokensOfANumberBecomeOneReading) {
    // Builds an Italian sequence from (form, start) pairs, with each length the form's size, so
    // tokens touch when a start equals the previous token's end.
    auto sentence = [](const std::vector<std::pair<std::u16string, int32_t>>& tokens) {
        ZelRef<IZelSentenceItem> s = ZelMake<TZelSentenceItem>(ZelItemSequence, ZelLangItalian);
        for (const auto& [form, start] : tokens) {
            ZelRef<IZelSentenceItem> r = ZelMake<TZelSentenceItem>(ZelItemReading, ZelLangItalian);
            r->SetWordForm(form);
            r->SetStart(start);
            r->SetLength(int32_t(form.size()));
            s->Add(r);
        }
        return s;
    };
    auto read = [](IZelSentenceItem& s) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < s.GetCount(); ++i)
            out.push_back(ZelWideToUtf8(s.GetItem(i)->GetWordForm()) + "|" +
                          s.GetItem(i)->GetDescription());
        return out;
    };
    // "alle 8.30 del 2003, 12.000 e 8 . 30"
    ZelRef<IZelSentenceItem> s = sentence({{u"alle", 0},
                                           {u"8", 5},
                                           {u".", 6},
                                           {u"30", 7},
                                           {u"del", 10},
                                           {u"2003", 14},
                                           {u",", 18},
                                           {u"12", 20},
                                           {u".", 22},
                                           {u"000", 23},
                                           {u"e", 27},
                                           {u"8", 29},
                                           {u".", 31},
                                           {u"30", 33}});
    ZelReadNumbers(*s, ZelLangItalian);
    // "8", "." and "30" at 5, 6 and 7 touch and become "8.30|ora", and "12.000" becomes one
    // number. The spaced "8 . 30" at 29, 31 and 33 stays three tokens, with no description for the
    // point.
    EXPECT_EQ(read(*s),
              (std::vector<std::string>{"alle|", "8.30|ora", "del|", "2003|anno", ",|",
                                        "12.000|numero", "e|", "8|numero", ".|", "30|numero"}));
    // The joined reading spans from the first token's start, 5, to the last token's end, 9, and
    // takes the joined text as its lemma.
    EXPECT_EQ(s->GetItem(1)->GetStart(), 5);
    EXPECT_EQ(s->GetItem(1)->GetLength(), 4);
    EXPECT_EQ(s->GetItem(1)->GetLemma(), u"8.30");
    ZelRef<IZelSentenceItem> english = sentence({{u"at", 0}, {u"8", 3}, {u":", 4}, {u"30", 5}});
    ZelReadNumbers(*english, ZelLangEnglish);
    EXPECT_EQ(read(*english), (std::vector<std::string>{"at|", "8:30|time"}));
    // Neither a year nor a time: a number in every language.
    ZelRef<IZelSentenceItem> clock =
        sentence({{u"8", 0}, {u":", 1}, {u"30", 2}, {u":", 4}, {u"45", 5}});
    ZelReadNumbers(*clock, ZelLangEnglish);
    EXPECT_EQ(read(*clock), (std::vector<std::string>{"8:30:45|number"}));
}

namespace {

// A sentence of readings cut at blanks, each token where it stands in the text.
ZelRef<IZelSentenceItem> SentenceOf(const std::u16string& text) {
    // Splits at single spaces only. A run of spaces yields no empty token, and each token has an
    // empty lemma with its own start and length.
    ZelRef<IZelSentenceItem> sentence = ZelMake<TZelSentenceItem>(ZelItemSequence, 0x10);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(u' ', at);
        end = end == std::u16string::npos ? text.size() : end;
        if (end > at) {
            ZelRef<IZelSentenceItem> token = Reading(u"", text.substr(at, end - at));
            token->SetStart(int32_t(at));
            token->SetLength(int32_t(end - at));
            sentence->Add(token);
        }
        at = end + 1;
    }
    return sentence;
}

} // namespace

// The caret and the pointer land on words: a blank belongs to the word before it, and
// punctuation is never the word shown (the word before it, else the one after it).
TEST(Sentences, WordAtAPositionIsNeverPunctuation) {
    struct TCase {
        std::u16string Text;
        int32_t Offset;
        int32_t Index;
    } cases[] = {
        {u"Le case sono belle .", 0, 0},
        {u"Le case sono belle .", 3, 1},
        {u"Le case sono belle .", 7, 1},
        {u"Le case sono belle .", 19, 3},
        {u"Le case sono belle .", 40, 3},
        {u"« Casa » , dolce", 0, 1},
        {u"« Casa » , dolce", 7, 1},
        {u"« Casa » , dolce", 11, 4},
        {u"« ... »", 3, -1},
        {u"8.30 !", 5, 0},
        {u"", 0, -1},
    };
    for (const TCase& c : cases) {
        ZelRef<IZelSentenceItem> sentence = SentenceOf(c.Text);
        EXPECT_EQ(ZelWordIndexAt(*sentence, c.Offset), c.Index)
            << ZelWideToUtf8(c.Text) << " at " << c.Offset;
    }
    // A reading passed alone counts as a single word, at index 0.
    EXPECT_EQ(ZelWordIndexAt(*Reading(u"casa", u"casa"), 3), 0); // a single word
}
