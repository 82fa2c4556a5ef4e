/*
 * Tests the lemma query over a DD6 dictionary compiled from a fixture, and the word-form query
 * over a DM4 dictionary. The lemma fixture compiles the fixture and opens the dictionary, then
 * attaches a TZelLemmaQuery. Condition fills a field's first empty item or appends a new one, and
 * Found runs the query, then executes the same conditions built without indexes and checks that
 * both give the same headwords. The progress tests build a 200-entry dictionary and use a callback
 * that records each call and stops at a chosen position. The word-form fixture swaps in recording
 * dialogs for each test and restores the previous ones in TearDown, so contradictions can be
 * checked as shown messages.
 */
#include "ZelLXQuery.h"
#include "ZelCodePage.h"
#include "ZelDD6.h"
#include "ZelDD6Compiler.h"
#include "ZelDM4.h"
#include "ZelDM4Compiler.h"
#include "ZelDialogs.h"
#include "ZelErrors.h"
#include "ZelFormat.h"
#include "ZelResStrings.h"
#include "ZelTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Walks the cursor by moving its index; the IZelLu view taken from the same cursor then reads the
// current entry, so SetIndex must come before GetWideText. The texts come back as UTF-8, in cursor
// order.
std::vector<std::string> Texts(const ZelRef<IZelArrayCursor>& result) {
    ZelRef<IZelLu> lu = ZelQuery<IZelLu>(result);
    std::vector<std::string> out;
    for (int32_t i = 0; i < result->GetCount(); ++i) {
        result->SetIndex(i);
        out.push_back(ZelWideToUtf8(lu->GetWideText()));
    }
    return out;
}

// The advanced-search fixture: Headword (S), Translation (T, word index), Part of speech
// (C, value index, "Noun" "Verb" "Adjective"), Domain (X, both indexes).
class TLemmaQueryTest : public ::testing::Test {
protected:
    // Field numbers in the order of the fixture's search fields; they index both GetFieldData and
    // GetQueryFields.
    enum { Headword, Translation, PartOfSpeech, Domain };

    void SetUp() override {
        Description = CompileDD6Fixture(Dir, "query.xml");
        std::string out = Dir.File("out") + "/";
        // The same output directory, with a trailing slash, is passed as both directory arguments
        // of the master.
        Dic = ZelMake<TZelDD6>(ZelMake<TZelDD6Master>("DD6KNV1", out, out, Description), 9, 9);
        Query = ZelMake<TZelLemmaQuery>();
        Query->SetDic(Dic);
    }

    // Reuses the field's first item while it is empty and otherwise inserts a new item at the end,
    // so two calls on one field give two items joined by AndWithPrevious (false joins them with
    // or, as the "b"/"f" case shows). The item is returned so that a caller can also set Negated,
    // Arg2, NearDistance or SubValue.
    TZelLXQueryItemData& Condition(int32_t field, TZelOpKind op, const std::string& arg1,
                                   bool andWithPrevious = true) {
        TZelLXQueryItemsData& data = Query->GetFieldData(field);
        TZelLXQueryItemData& item =
            data.Item(0).IsEmpty() ? data.Item(0) : data.InsertCondition(data.GetCount());
        item.Operator = op;
        item.Arg1 = arg1;
        item.AndWithPrevious = andWithPrevious;
        return item;
    }

    // The headwords found, the same with and without the indexes.
    std::vector<std::string> Found() {
        // Run uses the indexes; its result is read before Execute replaces it.
        Query->Run();
        std::vector<std::string> indexed = Texts(Query->GetResult());
        // Starts from true and ands each field's Build(false) expression, so the same conditions
        // are tested entry by entry without the indexes.
        TZelExpRef plain = ZelExpTrue();
        for (int32_t f = 0; f < Query->GetFieldCount(); ++f)
            plain = MakeAnd(plain, Query->GetFieldData(f).Build(false));
        Query->Execute(plain);
        // A mismatch fails the test, but the indexed result is still returned so that the caller's
        // expectation is checked as well.
        EXPECT_EQ(Texts(Query->GetResult()), indexed) << "without the indexes";
        return indexed;
    }

    TTempDir Dir;
    std::string Description;
    ZelRef<TZelDD6> Dic;
    ZelRef<TZelLemmaQuery> Query;
};

using TWords = std::vector<std::string>;

} // namespace

// The Part of speech value index holds three blocks, one per listed value, and each block is
// compared byte for byte; Domain has both a value index and a word list.
TEST_F(TLemmaQueryTest, CompilerWritesValueIndexes) {
    TZelLXQueryFields* fields = Dic->GetQueryFields();
    ZelRef<IZelMemBlocks> pos = fields->Get(PartOfSpeech).GetIndexBlocks();
    ASSERT_TRUE(pos);
    ASSERT_EQ(pos->GetCount(), 3);
    // Entries: ball band fast goal house play "play off" run sing.
    EXPECT_EQ(pos->GetBlockString(0), std::string("\0\0\0\0\1\0\0\0\3\0\0\0\4\0\0\0\7\0\0\0", 20));
    EXPECT_EQ(pos->GetBlockString(2), std::string("\2\0\0\0", 4));
    ZelRef<IZelMemBlocks> domain = fields->Get(Domain).GetIndexBlocks();
    ASSERT_TRUE(domain);
    EXPECT_EQ(domain->GetBlockString(1), std::string("\1\0\0\0\5\0\0\0\x8\0\0\0", 12));
    EXPECT_TRUE(fields->Get(Domain).GetWordList());
}

TEST_F(TLemmaQueryTest, SingleConditions) {
    struct TCase {
        int32_t Field;
        TZelOpKind Operator;
        std::string Value;
        bool CaseSensitive;
        TWords Expected;
    };
    // The cases show that okEndsWith "NG" finds "sing" only without case sensitivity, that
    // okContains on Translation matches across a word boundary, and that okWholeWords needs whole
    // words in the given order ("corsa la" finds nothing). A trailing "*" in okWholeWords is a
    // prefix ("can*" finds "sing").
    const std::vector<TCase> cases = {
        {Headword, okBeginsWith, "pl", false, {"play"}}, // "play off" is a multiword
        {Headword, okEndsWith, "NG", false, {"sing"}},
        {Headword, okEndsWith, "NG", true, {}},
        {Headword, okLengthIs, "4", false, {"ball", "band", "fast", "goal", "play", "sing"}},
        {Headword, okWildcards, "?a*", false, {"ball", "band", "fast"}},
        {Headword, okRE, "^[bg]", false, {"ball", "band", "goal"}},
        {Headword, okWildcards, "[bg]all", false, {"ball"}},
        {Headword, okWildcards, "[a-c]all", false, {"ball"}},
        {Translation, okContains, "gioc", false, {"ball", "play"}},
        {Translation, okContains, "Gruppo", false, {"band"}},
        {Translation, okContains, "gruppo", true, {}},
        {Translation, okContains, "Gruppo", true, {"band"}},
        {Translation, okContains, "sa gr", false, {"house"}}, // across a word boundary
        {Translation, okWholeWords, "musica", false, {"play"}},
        {Translation, okWholeWords, "la corsa", false, {"run"}},
        {Translation, okWholeWords, "corsa la", false, {}},
        {Translation, okWholeWords, "xyz", false, {}},
        {Translation, okWholeWords, "can*", false, {"sing"}},
        {Translation, okContainsWildcards, "can?", false, {"sing"}},
        {Translation, okContainsWildcards, "gioc*", false, {"ball", "play"}},
        {PartOfSpeech, okEqInt, "1", false, {"ball", "band", "goal", "house", "run"}},
        {PartOfSpeech, okEqInt, "2", false, {"play", "run", "sing"}},
        {PartOfSpeech, okEqInt, "3", false, {"fast"}},
        {Domain, okEqInt, "2", false, {"band", "play", "sing"}},
        {Domain, okContains, "sport", false, {"ball", "goal", "play"}},
        {Domain, okWholeWords, "games", false, {"goal"}},
    };
    for (const TCase& c : cases) {
        // The trace names the field, the operator and the value, so a failure points at one case
        // in the list.
        SCOPED_TRACE(std::to_string(c.Field) + " " + std::to_string(c.Operator) + " " + c.Value +
                     (c.CaseSensitive ? " cs" : ""));
        // Conditions and case sensitivity are set again for every case so that nothing carries
        // over from the one before.
        Query->ResetConditions();
        Query->SetCaseSensitive(c.CaseSensitive);
        Condition(c.Field, c.Operator, c.Value);
        EXPECT_EQ(Found(), c.Expected);
    }
}

TEST_F(TLemmaQueryTest, CombinedAndNegatedConditions) {
    // Conditions on two fields are anded: "gioc" gives ball and play, value 2 gives play, run and
    // sing, and only play is in both.
    Condition(Translation, okContains, "gioc");
    Condition(PartOfSpeech, okEqInt, "2");
    EXPECT_EQ(Found(), (TWords{"play"}));

    Query->ResetConditions();
    // A negated value condition drops every entry with value 1, so "run", which also has value 2,
    // is dropped too.
    Condition(PartOfSpeech, okEqInt, "1").Negated = true; // "run" is a noun and a verb
    EXPECT_EQ(Found(), (TWords{"fast", "play", "sing"}));

    Query->ResetConditions();
    Condition(Headword, okBeginsWith, "b");
    // The second Headword condition is joined with or: "b" gives ball and band, "f" gives fast.
    Condition(Headword, okBeginsWith, "f", false);
    EXPECT_EQ(Found(), (TWords{"ball", "band", "fast"}));

    Query->ResetConditions();
    // Arg2 is the second word; NearDistance counts the words between the two. In "suonare la
    // musica" one word lies between them, so distance 1 finds play and distance 0 finds nothing.
    TZelLXQueryItemData& near = Condition(Translation, okNear, "suonare");
    near.Arg2 = "musica";
    near.NearDistance = 1; // the words between
    EXPECT_EQ(Found(), (TWords{"play"}));
    near.NearDistance = 0;
    EXPECT_EQ(Found(), (TWords{}));

    Query->ResetConditions();
    // Setting SubValue to 1 leaves the result the same as the plain value-1 condition.
    Condition(PartOfSpeech, okEqInt, "1").SubValue = 1;
    EXPECT_EQ(Found(), (TWords{"ball", "band", "goal", "house", "run"}));
}

TEST_F(TLemmaQueryTest, MultiwordsOnlyWhenAsked) {
    // Multiword entries such as "play off" are left out until SetQueryMultiwords(true); the
    // default is false.
    Condition(Domain, okContains, "sport");
    EXPECT_FALSE(Query->GetQueryMultiwords());
    EXPECT_EQ(Found(), (TWords{"ball", "goal", "play"}));
    Query->SetQueryMultiwords(true);
    EXPECT_EQ(Found(), (TWords{"ball", "goal", "play", "play off"}));
}

TEST_F(TLemmaQueryTest, EmptyAndInvalidConditions) {
    // A query counts as empty while no condition can test anything: an empty argument, a value the
    // field does not have, or an invalid regular expression. These behave differently on Run,
    // though: the first gives an empty result, the second throws EZelArgumentError naming the
    // value and the field, and the third throws EZelError.
    EXPECT_TRUE(Query->IsEmpty());
    Condition(Headword, okBeginsWith, "");
    EXPECT_TRUE(Query->IsEmpty());
    Query->Run(); // nothing to test: no entry is listed
    EXPECT_EQ(Query->GetResult()->GetCount(), 0);

    // The empty Headword condition from above is still set; this one goes to another field.
    Condition(PartOfSpeech, okEqInt, "9");
    EXPECT_TRUE(Query->IsEmpty()); // a value the field does not have tests nothing
    EXPECT_THROW_MSG(Query->Run(), EZelArgumentError, "No value 9 in the field Part of speech");

    Query->ResetConditions();
    Condition(Headword, okRE, "(");
    EXPECT_TRUE(Query->IsEmpty());
    EXPECT_THROW(Query->Run(), EZelError);

    Query->ResetConditions();
    Condition(Headword, okBeginsWith, "b");
    EXPECT_FALSE(Query->IsEmpty());
}

TEST_F(TLemmaQueryTest, ShowTextFoundHighlightsTheHits) {
    // SetShowTextFound changes what GetEntryRtf writes. With it set, the hit is wrapped in a
    // highlight group; after clearing it, the same entry has no highlight, without running the
    // query again.
    Query->SetShowTextFound(true);
    Condition(Translation, okWholeWords, "musica");
    Query->Run();
    ZelRef<IZelArrayCursor> result = Query->GetResult();
    ASSERT_EQ(result->GetCount(), 1);
    result->SetIndex(0);
    std::string rtf = Dic->GetEntryRtf(*ZelQuery<IZelLu>(result), 0);
    EXPECT_NE(rtf.find("suonare la {\\highlight1 musica}"), std::string::npos) << rtf;
    Query->SetShowTextFound(false);
    rtf = Dic->GetEntryRtf(*ZelQuery<IZelLu>(result), 0);
    EXPECT_EQ(rtf.find("highlight"), std::string::npos) << rtf;
}

namespace {

// A dictionary of 200 entries w000 .. w199 with a headword field.
ZelRef<TZelDD6> HeadwordsW000ToW199(const TTempDir& dir) {
    // Called only for its side effect; the description it returns is not used.
    CompileDD6Fixture(dir, "query.xml"); // copies the stylesheets next to the new source
    // The source declares one search field, Headword, of kind S over the hw element.
    std::string source =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<dd6 file=\"big\" name=\"Big\" codepage=\"1252\" lustyle=\"1\">"
        "<view stylesheet=\"nvmini_view.xsl\"/><resource file=\"nvmini_common.xsl\"/>"
        "<language code=\"en\"><search>[Fields]\nCount=1\n[Info_1]\nName=Headword\n"
        "Kind=S\nFields=hw\n</search>";
    for (int i = 0; i < 200; ++i) {
        // "%.3d" pads to three digits, so the headwords sort in numeric order from w000 to w199.
        std::string word = "w" + ZelFormat("%.3d", {i});
        source += "<entry headword=\"" + word + "\"><hw>" + word + "</hw></entry>";
    }
    WriteBytes(dir.File("src/big.xml"), source + "</language></dd6>");
    std::string out = dir.File("big") + "/";
    std::string description = ZelCompileDD6(dir.File("src/big.xml"), out).DescriptionPath;
    return ZelMake<TZelDD6>(ZelMake<TZelDD6Master>("DD6KNV1", out, out, description), 9, 9);
}

// Records each progress call as position/found/total and stops at the given position.
TZelQueryProgress RecordProgress(std::vector<std::string>& calls, int32_t stopAt) {
    // The vector is captured by reference, so it must outlive every run that uses the callback.
    // Returning true asks the query to stop.
    return [&calls, stopAt](TZelLXQuery&, int32_t position, int32_t found, int32_t total) {
        calls.push_back(std::to_string(position) + "/" + std::to_string(found) + "/" +
                        std::to_string(total));
        return position == stopAt;
    };
}

} // namespace

// Every headword begins with "w", so found equals position at each call. At position 128 the
// callback returns true and the run stops there, keeping the 128 entries found so far.
TEST(LemmaQuery, ReportsProgressEvery64EntriesAndStopsWhenAsked) {
    TTempDir dir;
    auto query = ZelMake<TZelLemmaQuery>();
    query->SetDic(HeadwordsW000ToW199(dir));
    // Field 0 is the only field, Headword; its first item is set directly.
    query->GetFieldData(0).Item(0).Operator = okBeginsWith;
    query->GetFieldData(0).Item(0).Arg1 = "w";
    std::vector<std::string> calls;
    query->OnProgress = RecordProgress(calls, 128);
    query->Run();
    EXPECT_EQ(calls, (std::vector<std::string>{"0/0/200", "64/64/200", "128/128/200"}));
    EXPECT_EQ(query->GetResult()->GetCount(), 128); // what was found before the stop stays
}

// A subset the expression requires (from an index) is walked alone: its entries are the
// only ones evaluated, numbers repeated or out of range (a damaged index) are skipped, and
// progress comes every 64 entries of the subset with the entry's position.
TEST(LemmaQuery, WalksOnlyARequiredSubset) {
    TTempDir dir;
    ZelRef<TZelDD6> dic = HeadwordsW000ToW199(dir);
    auto query = ZelMake<TZelLemmaQuery>();
    query->SetDic(dic);
    // The subset filter learns the entry under test from the dictionary's entries cursor.
    TZelCurrentEntryProc current = [dic] { return dic->GetEntries()->GetIndex(); };
    auto names = [&] {
        std::vector<std::string> out;
        ZelRef<IZelArrayCursor> result = query->GetResult();
        for (int32_t i = 0; i < result->GetCount(); ++i) {
            result->SetIndex(i);
            out.push_back(ZelQuery<IZelLu>(result)->GetText());
        }
        return out;
    };
    query->GetFieldData(0).Item(0).Operator = okBeginsWith;
    query->GetFieldData(0).Item(0).Arg1 = "w1";
    // For 200 entries, -1 and 250 are out of range and 70 is repeated. Of the valid numbers, 3, 5
    // and 70 are w003, w005 and w070, which do not begin with "w1", so only w150 and w199 remain,
    // each listed once.
    TZelExpRef damaged = ZelMake<TZelExpBoolFilterSubsetOwned>(
        current, std::vector<int32_t>{-1, 3, 5, 70, 70, 150, 199, 250});
    query->Execute(MakeAnd(query->GetFieldData(0).Build(false), damaged));
    EXPECT_EQ(names(), (std::vector<std::string>{"w150", "w199"}));

    std::vector<int32_t> even;
    for (int32_t i = 0; i < 200; i += 2)
        even.push_back(i);
    std::vector<std::string> calls;
    query->OnProgress = RecordProgress(calls, 128);
    query->Execute(ZelMake<TZelExpBoolFilterSubsetOwned>(current, even));
    // The even subset has 100 entries. Progress comes at subset position 0 (entry 0, 0 found) and
    // at subset position 64 (entry 128, 64 found), where the callback stops the run. The total
    // reported stays the dictionary's 200.
    EXPECT_EQ(calls, (std::vector<std::string>{"0/0/200", "128/64/200"}));
    EXPECT_EQ(query->GetResult()->GetCount(), 64);
}

// ---------------------------------------------------------------------------------------

namespace {

// The query is made in a member initialiser so that SetUp can attach the compiled DM4 dictionary
// to it; the recording dialogs answer Ok.
class TWordFormQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string description =
            ZelCompileDM4(TestData("dm4/it-mini.tsv"), Dir.File("out")).DescriptionPath;
        Dic = ZelMake<TZelDM4>("DM4KNVIT1", description);
        Query->SetDic(Dic);
        // The previous dialogs are kept so that TearDown can put them back.
        Previous = ZelSetDialogs(Dialogs);
    }
    void TearDown() override { ZelSetDialogs(Previous); }

    // Word-form queries use field 0 only; AndWithPrevious keeps its default here.
    TZelLXQueryItemData& Condition(TZelOpKind op, const std::string& arg1) {
        TZelLXQueryItemsData& data = Query->GetFieldData(0);
        TZelLXQueryItemData& item =
            data.Item(0).IsEmpty() ? data.Item(0) : data.InsertCondition(data.GetCount());
        item.Operator = op;
        item.Arg1 = arg1;
        return item;
    }
    TWords Found() {
        Query->Run();
        return Texts(Query->GetResult());
    }

    TTempDir Dir;
    ZelRef<TZelDM4> Dic;
    ZelRef<TZelWordFormQuery> Query = ZelMake<TZelWordFormQuery>();
    std::shared_ptr<TRecordingDialogs> Dialogs =
        std::make_shared<TRecordingDialogs>(TZelMsgResult::Ok);
    std::shared_ptr<TZelDialogs> Previous;
};

} // namespace

TEST_F(TWordFormQueryTest, Conditions) {
    struct TCase {
        TZelOpKind Operator;
        std::string Value;
        TWords Expected;
    };
    const std::vector<TCase> cases = {
        {okAnagramOf, "amor", {"amor", "mora", "orma", "ramo", "roma"}},
        {okEndsWith, "LE", {"belle", "le"}},
        {okBeginsWith, "cas", {"casa", "casare", "case", "casi", "caso"}},
        {okWildcards, "a*", {"a", "amor", "andare", "andiamo"}}, // "a priori" is not a form
        {okLengthIs, "2", {"il", "l'", "la", "le"}}, // written as in text, not as tokens
        {okDiscardOf, "amore", {"amor", "mora", "orma", "ramo", "roma"}},
        {okWildcards, "l*", {"l'", "la", "le"}},
        // A bracket class is one character of the class, also with no "*" or "?" around it.
        {okWildcards, "[cane]", {"a"}},
        {okWildcards, "[a-c]", {"a"}},
        {okWildcards, "[lc]a", {"la"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Operator) + " " + c.Value);
        Query->ResetConditions();
        // The argument is converted from UTF-8 to the system code page before it is set.
        Condition(c.Operator, ZelWideToCodePage(ZelUtf8ToWide(c.Value), ZelGetSystemCodePage()));
        EXPECT_EQ(Found(), c.Expected);
    }
    // No dialog was shown in any of the cases.
    EXPECT_TRUE(Dialogs->Shown.empty());
}

TEST_F(TWordFormQueryTest, LetterSetsCountAccentedVowelsAsTheirBase) {
    Condition(okContainsTheOnlyVowels, "ae");
    // Every form whose vowels are a, e and their accented forms, each used at least once.
    EXPECT_EQ(Found(), (TWords{"andare", "bella", "casare", "case"}));
    Query->ResetConditions();
    // Only forms whose consonants are exactly r and m are found.
    Condition(okContainsTheOnlyConsonants, "rm");
    EXPECT_EQ(Found(), (TWords{"amor", "mora", "orma", "ramo", "roma"}));
}

TEST_F(TWordFormQueryTest, ContradictoryLengthsAreReportedNotSearched) {
    Condition(okLengthIs, "4");
    // Length 4 cannot hold an anagram of the six-letter "casare". The query returns nothing and
    // shows the ContradictoryConditions message once.
    Condition(okAnagramOf, "casare");
    EXPECT_EQ(Found(), TWords{});
    EXPECT_EQ(Dialogs->Shown,
              (std::vector<std::string>{ZelLoadStr(TZelResId::ContradictoryConditions)}));
}

TEST_F(TWordFormQueryTest, EmptyConditionsAndCancellation) {
    EXPECT_TRUE(Query->IsEmpty());
    // The query was empty before this; a negated empty item still finds nothing.
    Query->GetFieldData(0).Item(0).Negated = true; // "not (nothing)" finds nothing
    EXPECT_EQ(Found(), TWords{});
    Condition(okIsPalindrome, "");
    EXPECT_FALSE(Query->IsEmpty()); // needs no value
    // A callback that always returns true stops the run at its first progress call, before
    // anything is found.
    Query->OnProgress = [](TZelLXQuery&, int32_t, int32_t, int32_t) { return true; };
    EXPECT_EQ(Found(), TWords{});
}
