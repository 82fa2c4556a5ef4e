/*
 * Tests the DM4 morphology dictionary from start to finish. Each test compiles a small Italian or
 * English lexicon into a description file and opens it as TZelDM4. The tests check how it reads
 * its description and reports errors, analysis into sentence items with spans, word checking and
 * speller suggestions, word-form enumeration, a lookup that runs from sentence analysis through
 * the registry into a bilingual dictionary, builder error reporting, and coverage counting.
 * TCompiledItalian gives each test its own temporary directory and compiled dictionary. Tests that
 * touch the registry run inside TTempHives and write their entries with Install before building
 * dictionary lists.
 */
#include "ZelDM4.h"
#include "ZelAdvSpeller.h"
#include "ZelCodePage.h"
#include "ZelCoverage.h"
#include "ZelDM4Compiler.h"
#include "ZelDialogs.h"
#include "ZelDicRegistry.h"
#include "ZelErrors.h"
#include "ZelFiles.h"
#include "ZelLangList.h"
#include "ZelMorphModuleFile.h"
#include "ZelNVDics.h"
#include "ZelSentenceList.h"
#include "ZelTestDoubles.h"
#include "ZelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Enumeration callback that collects every form it is given, and can filter readings by a
// substring of their description.
class TForms : public IZelEnumWordFormsCallback {
public:
    bool AcceptDescription(const std::string& d) override {
        // An empty Refused accepts every description. Otherwise any description containing it
        // anywhere is refused: with "maschile" the test below keeps only "bella" and "belle" of
        // the four forms of "bello".
        return Refused.empty() || d.find(Refused) == std::string::npos;
    }
    // Always answering true means progress never cuts the enumeration short.
    bool Progress(int32_t, int32_t) override { return true; }
    // Forms arrive as UTF-16 and are stored as UTF-8 so they compare directly with narrow string
    // literals.
    void WordForm(const std::u16string& form) override { Forms.push_back(ZelWideToUtf8(form)); }
    std::vector<std::string> Forms;
    std::string Refused;
};

// Dir is declared before Dic, so it is destroyed after it, and the compiled files stay on disk for
// as long as the dictionary is alive.
struct TCompiledItalian {
    TTempDir Dir;
    std::string Description;
    ZelRef<TZelDM4> Dic;
    TCompiledItalian() {
        // Only the description path of the compiled output is kept. The coverage test reuses it
        // through Description.
        Description = ZelCompileDM4(TestData("dm4/it-mini.tsv"), Dir.File("out")).DescriptionPath;
        // The identifier passed here is what GetId reports back.
        Dic = ZelMake<TZelDM4>("DM4KNVIT1", Description);
    }
};

} // namespace

TEST(DM4, ReadsItsDescription) {
    TCompiledItalian it;
    EXPECT_EQ(it.Dic->GetId(), "DM4KNVIT1");
    EXPECT_EQ(it.Dic->GetSourceLang(), ZelLangItalian);
    EXPECT_EQ(it.Dic->GetName(), u"Morfologia di prova");
    EXPECT_EQ(it.Dic->GetLuStyle(), 0);
    EXPECT_EQ(it.Dic->GetVowels(), u"aeiouàèéìòù");
    EXPECT_EQ(it.Dic->GetConsonants(), u"bcdfghjklmnpqrstvwxyz");
    // Info id 0 has an empty description, and an unknown id produces an error text instead of an
    // exception.
    EXPECT_EQ(it.Dic->InfoDescription(0), "");
    EXPECT_EQ(it.Dic->InfoDescription(1), "sostantivo femminile singolare");
    EXPECT_EQ(it.Dic->InfoDescription(300), "Error. InfoId 300 not found in MorphInfoDescList.");
    EXPECT_TRUE(ZelQuery<IZelDicMorphEx>(it.Dic));
    EXPECT_TRUE(ZelQuery<IZelWordChecker>(it.Dic));

    // The second half rewrites one description file with broken contents and expects each load to
    // fail.
    TTempDir dir;
    std::string bad = dir.File("bad.dm4");
    // A missing or bad value is an error naming the file and the key, CodePage included
    // (it used to become 1252 silently).
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"LuStyle=0\n", "SLWC: the value is missing"},
        {"SLWC=16\nLuStyle=7\n", "LuStyle: '7' is not from 0 to 2"},
        {"SLWC=16\nLuStyle=0\nCodePage=abc\n", "CodePage: 'abc' is not a valid integer value"},
        {"SLWC=16\nLuStyle=0\nCodePage=12345\n", "CodePage: Code page 12345 is not supported"},
    };
    // Each case overwrites the same file, and the expected message is the file path, ": ", then
    // the reason.
    for (const auto& [text, reason] : cases) {
        WriteBytes(bad, text);
        EXPECT_THROW_MSG(ZelMake<TZelDM4>("X", bad), EZelConvertError, bad + ": " + reason);
    }
    // The bare module file reads the same description and fails the same way; the file still holds
    // the last case, CodePage=12345.
    ZelRef<TZelMorphModuleFile> module = ZelMake<TZelMorphModuleFile>();
    EXPECT_THROW_MSG(module->SetFileName(ZelUtf8ToWide(bad)), EZelConvertError,
                     bad + ": CodePage: Code page 12345 is not supported");
    // Both required keys are present here, so the failure moves on to the missing companion info
    // file and becomes an OS error rather than a conversion error.
    WriteBytes(bad, "SLWC=16\nLuStyle=0\n");
    EXPECT_THROW(ZelMake<TZelDM4>("X", bad), EZelOSError); // no _info.kv0
}

TEST(DM4, AnalysesIntoSentenceItems) {
    TCompiledItalian it;
    ZelRef<IZelSentenceItem> item = it.Dic->Analyze(u"Le case sono belle.");
    ASSERT_TRUE(item);
    // In ShowItem, each word shows lemma, category and ordinal, then the quoted form; alternative
    // readings appear in parentheses separated by "|".
    EXPECT_EQ(ShowItem(*item), "[il [art]/-1'Le' (casa [n]/-1'case' | casare [v]/-1'case') "
                               "essere [v]/-1'sono' bello [adj]/-1'belle' /-1'.'?]");
    // Two readings of one lemma became one item with both descriptions.
    ZelRef<IZelSentenceItem> sono = item->GetItem(2);
    EXPECT_EQ(sono->GetDescription(), "indicativo presente, 3a persona plurale\r"
                                      "indicativo presente, 1a persona singolare");
    EXPECT_EQ(sono->GetLanguage(), ZelLangItalian);
    // "sono" starts after "Le case ", which is 8 characters.
    EXPECT_EQ(sono->GetStart(), 8);
    // Analysing an empty text yields no item, yet an empty word still counts as existing.
    EXPECT_FALSE(it.Dic->Analyze(u""));
    EXPECT_TRUE(it.Dic->WordExists(u""));
    EXPECT_TRUE(it.Dic->WordExists(u"Città"));
    EXPECT_FALSE(it.Dic->WordExists(u"cittadella"));
    EXPECT_TRUE(it.Dic->WordExists(u"bellexyz", 5));
}

// A NUL counts as a blank; format characters (soft hyphen, zero-width joiner and space, a
// byte-order mark) leave a word whole; a decomposed letter reads as the composed one. The
// spans still point into the text as written.
TEST(DM4, InvisibleCharactersAndDecomposedLettersAreReadAsWritten) {
    TCompiledItalian it;
    using namespace std::string_literals;
    // Each word: its first lemma (or "?" when unknown) and its span in the text.
    auto words = [&](const std::u16string& text) {
        // Builds "lemma@start+length" for each word, separated by blanks, so one string compares a
        // whole case.
        std::string out;
        ZelRef<IZelSentenceItem> item = it.Dic->Analyze(text);
        for (int32_t i = 0; item && i < item->GetCount(); ++i) {
            ZelRef<IZelSentenceItem> word = item->GetItem(i);
            // A recognised word holds its readings as children and the first one carries the
            // lemma; an unknown word has none, so the word itself is used.
            ZelRef<IZelSentenceItem> first = word->GetCount() > 0 ? word->GetItem(0) : word;
            // No span may reach past the end of the text as written, including texts with a NUL or
            // combining marks.
            EXPECT_LE(size_t(word->GetStart() + word->GetLength()), text.size());
            std::string lemma = first->GetKnown() ? ZelWideToUtf8(first->GetLemma()) : "?";
            out += (out.empty() ? "" : " ") + lemma + "@" + std::to_string(word->GetStart()) + "+" +
                   std::to_string(word->GetLength());
        }
        return out;
    };
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"Le case\0 sono belle"s, "il@0+2 casa@3+4 essere@9+4 bello@14+5"},
        {u"ca\u00ADsa sono", "casa@0+5 essere@6+4"},
        {u"ca\u200Dsa sono", "casa@0+5 essere@6+4"},
        {u"ca\u200Csa\u200B sono", "casa@0+5 essere@7+4"},
        {u"\uFEFFcasa \u2060sono", "casa@1+4 essere@7+4"},
        {u"e\u0300 bella", "essere@0+2 bello@3+5"},
        {u"citta\u0300 e\u0300", "città@0+6 essere@7+2"},
        {u"\u00AD\u200B", ""},
        // Marks that normalisation reorders stand for their segment together.
        {u"\u0619\u103A", "?@0+2 ?@0+2"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(words(text), expected) << ZelWideToUtf8(text);
    // The form is written as the dictionaries write it, also for a word no reading knows.
    for (std::u16string text : {u"ca\u00ADsa", u"qq\u200Dcitta\u0300"}) {
        ZelRef<IZelSentenceItem> word = it.Dic->Analyze(text)->GetItem(0);
        ZelRef<IZelSentenceItem> first = word->GetCount() > 0 ? word->GetItem(0) : word;
        EXPECT_EQ(ZelWideToUtf8(first->GetWordForm()), text[0] == u'c' ? "casa" : "qqcittà");
    }
}

// As a word checker the dictionary accepts a text only when one word covers it, so the
// speller's candidates with an apostrophe or a blank are real words ("look up"), never a
// word with something after it ("run't").
TEST(DM4, AWordCheckerAcceptsOneWordCoveringTheText) {
    TTempDir dir;
    std::string description =
        ZelCompileDM4(TestData("dm4/en-mini.tsv"), dir.File("out")).DescriptionPath;
    ZelRef<TZelDM4> en = ZelMake<TZelDM4>("DM4KNVEN1", description);
    // "look up" passes as one unit, while an empty text passes and a lone blank does not.
    const std::vector<std::pair<std::u16string, bool>> cases = {
        {u"run", true},      {u"Running", true}, {u"look up", true}, {u"run't", false},
        {u"run t", false},   {u"runs.", false},  {u"look", false},   {u"look upx", false},
        {u"children", true}, {u"", true},        {u" ", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(en->WordExists(text), expected) << ZelWideToUtf8(text);
    // The module's own test still stops at the first word.
    EXPECT_EQ(en->GetModule().WordExists(u"run't", 0), 1);

    // A speller holder with a single checker, the English dictionary.
    TZelAdvSpeller holder;
    holder.SetChecker(0, ZelRef<IZelWordChecker>(en.get()));
    holder.SetCheckerCount(1);
    std::vector<std::u16string> found;
    const char16_t* s = nullptr;
    int32_t n = 0;
    // Starts with ZelSpellStart and then asks ZelSpellNext until the answer is no longer a
    // suggestion; each suggestion arrives as a pointer and a length.
    for (int32_t answer = holder.GetSpeller().Spell(ZelSpellStart, u"ru'n", 4, 0, &s, &n);
         answer == ZelSpellSuggestion;
         answer = holder.GetSpeller().Spell(ZelSpellNext, u"ru'n", 4, 0, &s, &n))
        found.emplace_back(s, size_t(n));
    // Of the candidates derived from "ru'n", only "run" passes the whole-word check.
    EXPECT_EQ(found, (std::vector<std::u16string>{u"run"}));
}

TEST(DM4, OrdinalStyleKeepsTheCodeAsOrdinal) {
    TTempDir dir;
    std::string lexicon = dir.File("en.tsv");
    WriteBytes(lexicon,
               "@file=en\n@language=en\n@lustyle=1\n"
               "banks\tbank\t2\tplural\nbank\tbank\t2\tsingular\nbank\tbank\t1\tsingular\n");
    ZelRef<TZelDM4> en =
        ZelMake<TZelDM4>("DM4KNVEN1", ZelCompileDM4(lexicon, dir.File("out")).DescriptionPath);
    EXPECT_EQ(ShowItem(*en->Analyze(u"banks")), "[bank/2'banks']");
    // Two entries for the same form and lemma with different codes stay two alternatives, ordered
    // by their ordinal.
    EXPECT_EQ(ShowItem(*en->Analyze(u"bank")), "[(bank/1'bank' | bank/2'bank')]");
}

TEST(DM4, EnumeratesFormsThroughTheDictionary) {
    TCompiledItalian it;
    TForms lemma;
    // The argument is an array of lemma and code pairs, here one pair: "bello" with code 1.
    it.Dic->EnumWordForms(ZelFormsOfLemmas, TZelVariant::TArray{u"bello", 1}, lemma);
    std::sort(lemma.Forms.begin(), lemma.Forms.end());
    EXPECT_EQ(lemma.Forms, (std::vector<std::string>{"bella", "belle", "belli", "bello"}));
    TForms feminine;
    feminine.Refused = "maschile";
    it.Dic->EnumWordForms(ZelFormsOfLemmas, TZelVariant::TArray{u"bello", 1}, feminine);
    std::sort(feminine.Forms.begin(), feminine.Forms.end());
    EXPECT_EQ(feminine.Forms, (std::vector<std::string>{"bella", "belle"}));
    TForms six;
    // Length 6 selects the forms of exactly six characters.
    it.Dic->EnumWordForms(ZelFormsOfLength, TZelVariant(6), six);
    std::sort(six.Forms.begin(), six.Forms.end());
    EXPECT_EQ(six.Forms,
              (std::vector<std::string>{"andare", "casare", "esempi", "essere", "uomini"}));
    TForms all;
    it.Dic->EnumWordForms(ZelFormsAll, TZelVariant(), all);
    // 37 forms, matching the word count the module reports for the same lexicon.
    EXPECT_EQ(all.Forms.size(), 37u);
    // Kind 3 is not a known enumeration kind and is rejected as an argument error.
    EXPECT_THROW(it.Dic->EnumWordForms(3, TZelVariant(), all), EZelArgumentError);
}

namespace {

// Registers a dictionary by writing its description path as the default value of its key under the
// local-machine hive. The true flag creates the key, and tests call this inside TTempHives.
void Install(const std::string& name, const std::string& description) {
    ZelSettings()
        .OpenKey(TZelHive::LocalMachine, std::string(ZelDicsRootKey) + name, true)
        ->WriteString("", description);
}

} // namespace

TEST(DM4, AFreeTextLookUpFromSentenceToEntry) {
    TTempHives hives;
    TTempDir morphology, main, data;
    // Points XDG_DATA_HOME at a temporary directory for the test, and unsets it at the end.
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    Install("DM4KNVIT1",
            ZelCompileDM4(TestData("dm4/it-mini.tsv"), morphology.File("out")).DescriptionPath);
    Install("DD6KNV1", CompileDD6Fixture(main, "nvmini.xml"));
    // Drops any cached dictionary list so the next one is built from the keys just installed. The
    // NV builders must be registered before GetDicList.
    ZelReleaseDicList(true);
    ZelRegisterNVBuilders();

    ZelRef<IZelDicList> list = GetDicList();
    ZelRef<TZelInterfaceList> morph = ZelMake<TZelInterfaceList>();
    // Italian to English morphology dictionaries; exactly one is installed.
    CollectDics(ZelLangItalian, ZelLangEnglish, *morph, IZelDicMorph::IID);
    ASSERT_EQ(morph->GetCount(), 1);
    ZelRef<IZelDicMorph> analyser = ZelQuery<IZelDicMorph>(morph->Get(0));

    TZelSentenceList sentences;
    sentences.SetText(u"Le case sono belle. Ciao!");
    ASSERT_EQ(sentences.GetCount(), 2);
    ZelRef<IZelSentenceItem> analysis = analyser->Analyze(sentences.GetSentenceText(0));
    sentences.SetAnalysis(0, analysis);
    // Item 1 is "case", whose readings are casa and casare; this picks the reading with lemma
    // "casa".
    ZelRef<IZelSentenceItem> casa = analysis->GetItem(1)->Find(u"casa", -1, 2);
    ASSERT_TRUE(casa);

    ZelRef<TZelInterfaceList> pair = ZelMake<TZelInterfaceList>();
    CollectDics(ZelLangItalian, ZelLangEnglish, *pair, IZelDic::IID);
    // The first dictionary collected for the pair is the Italian-English side of the installed DD6
    // dictionary.
    ZelRef<IZelDic> iten = ZelQuery<IZelDic>(pair->Get(0));
    EXPECT_EQ(iten->GetId(), "DD6KNV1_ITEN");
    // The reading's form, lemma, ordinal and category together select the lexical unit in the
    // bilingual dictionary.
    ZelRef<IZelArrayCursor> found = iten->LookupLu(casa->GetWordForm(), casa->GetLemma(),
                                                   casa->GetOrdinal(), casa->GetCatCode());
    ASSERT_TRUE(found);
    ASSERT_EQ(found->GetCount(), 1);
    found->SetIndex(0);
    // The entry must contain the bold headword and the English translation.
    std::string rtf = iten->GetEntryRtf(*ZelQuery<IZelLu>(found), 0);
    EXPECT_NE(rtf.find("{\\b casa}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("house"), std::string::npos) << rtf;
    // Releasing the list again keeps later tests from seeing these installed dictionaries.
    ZelReleaseDicList(true);
    unsetenv("XDG_DATA_HOME");
}

TEST(DM4, TheBuilderReportsABrokenMorphologyAndGoesOn) {
    TTempHives hives;
    TTempDir dir;
    std::string bad = dir.File("bad.dm4");
    // The description lacks SLWC, which is the first error reported.
    WriteBytes(bad, "LuStyle=0\n");
    Install("DM4KNVIT1", bad);
    auto dialogs = std::make_shared<TRecordingDialogs>();
    // Dialogs go to a recorder while the builder runs; the previous sink is put back right after.
    auto previous = ZelSetDialogs(dialogs);
    ZelRef<TZelDicList> list = ZelMake<TZelDicList>();
    // The builder reports failure, adds nothing and shows exactly one message, then goes on
    // instead of throwing.
    EXPECT_FALSE(ZelMake<TZelNVMorphBuilder_it>()->AddInstalled(*list));
    ZelSetDialogs(previous);
    EXPECT_EQ(list->GetCount(), 0);
    ASSERT_EQ(dialogs->Shown.size(), 1u);
    EXPECT_EQ(dialogs->Shown[0], bad + ": SLWC: the value is missing");
}

TEST(DM4, CoverageCountsTheWordsAnalysisRecognises) {
    TCompiledItalian it;
    std::string text = it.Dir.File("text.txt");
    WriteBytes(text, "Le case sono belle, per esempio.\nXyzzy a Roma: 12 xyzzy!\n");
    TZelCoverage coverage = ZelMeasureCoverage(it.Description, text);
    // "per esempio" is one unit of two words; numbers and punctuation are no words.
    EXPECT_EQ(coverage.WordTokens, 10);
    // Ten words: six in the first line and four in the second ("Xyzzy", "a", "Roma", "xyzzy").
    // Only the two "xyzzy" are unknown.
    EXPECT_EQ(coverage.Known, 8);
    // Unknown words are counted case-folded, so "Xyzzy" and "xyzzy" merge into one entry with
    // count 2.
    EXPECT_EQ(coverage.Unknown, (std::map<std::u16string, int64_t>{{u"xyzzy", 2}}));
}
