// The reading in context: the tags read from descriptions, the model file as untrusted
// data, and the decisions of a model trained on a few sentences.
#include "ZelTagger.h"
#include "ZelCodePage.h"
#include "ZelErrors.h"
#include "ZelSentenceItem.h"
#include "ZelTokenKind.h"

#include <gtest/gtest.h>

namespace {

// Category codes passed to SetCatCode. The tests see them only through the suffix that
// GetCatSuffix adds, which the expectations show as " [n]" for Noun and " [art]" for Article.
const uint8_t Noun = 2, Verb = 4, Pronoun = 6, Article = 13;

// A reading as the tests give it: lemma, category code, and the description text from which the
// tagger derives a tag's features.
struct TReadingSpec {
    std::u16string Lemma;
    uint8_t Category;
    std::string Description;
};

// Builds one known reading of form that starts at offset start. Its length is the form's UTF-16
// code-unit count, the same unit Sentence uses to advance the offsets.
ZelRef<IZelSentenceItem> Reading(const std::u16string& form, const TReadingSpec& spec,
                                 int32_t start) {
    ZelRef<IZelSentenceItem> r = ZelMake<TZelSentenceItem>(ZelItemReading, 0x10);
    r->SetLemma(spec.Lemma);
    r->SetWordForm(form);
    r->SetCatCode(spec.Category);
    r->SetOrdinal(-1);
    r->AddDescription(spec.Description);
    r->SetKnown(1);
    r->SetStart(start);
    r->SetLength(int32_t(form.size()));
    return r;
}

// A sentence of words, each with its readings in the order given.
ZelRef<IZelSentenceItem>
Sentence(const std::vector<std::pair<std::u16string, std::vector<TReadingSpec>>>& words) {
    // Offsets are laid out as if the words were separated by single spaces, so "il lavoro" puts
    // "il" at 0 and "lavoro" at 3. Each word needs at least one reading. A single reading is added
    // as the word itself. Several readings go into an alternatives item that keeps the given
    // order, which lets a test see whether Disambiguate reorders them.
    ZelRef<IZelSentenceItem> sentence = ZelMake<TZelSentenceItem>(ZelItemSequence, 0x10);
    int32_t start = 0;
    for (const auto& [form, readings] : words) {
        ZelRef<IZelSentenceItem> word = Reading(form, readings[0], start);
        if (readings.size() > 1) {
            ZelRef<IZelSentenceItem> alternatives =
                ZelMake<TZelSentenceItem>(ZelItemAlternatives, 0x10);
            for (const TReadingSpec& spec : readings)
                alternatives->Add(Reading(form, spec, start));
            word = alternatives;
        }
        sentence->Add(word);
        start += int32_t(form.size()) + 1;
    }
    return sentence;
}

// Renders the reading that comes first after disambiguation as its UTF-8 lemma plus category
// suffix. For an alternatives item that is child 0; any other item is used as it stands.
std::string FirstLemma(IZelSentenceItem& word) {
    IZelSentenceItem& first = word.GetKind() == ZelItemAlternatives ? *word.GetItem(0) : word;
    return ZelWideToUtf8(first.GetLemma()) + first.GetCatSuffix();
}

// Training text in the form ZelTrainTagger reads: one token per line with tab-separated form,
// lemma, category and description, and blank lines between sentences. "lavoro" appears once as a
// noun after "il" and once as a verb after "io". That contrast is what ContextChoosesTheReading
// relies on.
const char* const Corpus = "# a few sentences\n"
                           "il\til\tart\tarticolo determinativo maschile singolare\n"
                           "lavoro\tlavoro\tn\tsostantivo maschile singolare\n"
                           "finisce\tfinire\tv\tverbo indicativo presente\n"
                           ".\t\tpun\t\n"
                           "\n"
                           "io\tio\tpron\tpronome 1ª persona singolare\n"
                           "lavoro\tlavorare\tv\tverbo indicativo presente\n"
                           "molto\t\t\t\n"
                           "\n"
                           "il\til\tart\tarticolo determinativo maschile singolare\n"
                           "treno\ttreno\tn\tsostantivo maschile singolare\n"
                           "parte\tpartire\tv\tverbo indicativo presente\n"
                           "\n"
                           "lo\tlo\tpron\tpronome 3ª persona maschile singolare\n"
                           "vedo\tvedere\tv\tverbo indicativo presente\n";

const TReadingSpec LavoroNoun{u"lavoro", Noun, "sostantivo maschile singolare"};
const TReadingSpec LavoroVerb{u"lavorare", Verb, "verbo indicativo presente"};
const TReadingSpec IlArticle{u"il", Article, "articolo determinativo maschile singolare"};

} // namespace

// The tag is the category followed by the features the description names, in Italian or English.
// For example, "n" with "sostantivo femminile plurale" gives "n.f.pl". Some descriptions change
// the head itself: "nome proprio" gives "np", and a demonstrative "adj" gives "det". An empty
// category and description give "unk".
TEST(Tagger, TagsAreCategoriesWithTheFeaturesDescriptionsName) {
    for (const auto& [category, description, tag] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"n", "sostantivo femminile plurale", "n.f.pl"},
             {"n", "sostantivo maschile singolare e plurale", "n.m.sp"},
             {"n", "nome proprio femminile singolare", "np"},
             {"n", "noun plural", "n.pl"},
             {"art", "articolo determinativo maschile e femminile singolare", "art.def.mf.sg"},
             {"art", "determiner indefinite singular", "art.ind.sg"},
             {"pre", "preposizione articolata femminile singolare", "pre.art.f.sg"},
             {"pre", "preposizione", "pre"},
             {"v", "verbo infinito con pronome enclitico", "v.inf.enc"},
             {"v", "verbo participio passato femminile plurale", "v.pp.f.pl"},
             {"v", "modal verb past tense", "v.mod.past"},
             {"v", "verb be -ing form", "v.be.ger"},
             {"adj", "aggettivo dimostrativo maschile plurale", "det.m.pl"},
             {"adj", "adjective comparative", "adj.comp"},
             {"pron", "pronome relativo maschile e femminile singolare e plurale", "pron.rel"},
             {"pron", "pronoun object third person masculine singular", "pron.obj.m.sg"},
             {"conj", "congiunzione subordinativa", "conj.sub"},
             {"adv", "avverbio", "adv"},
             {"", "", "unk"}})
        EXPECT_EQ(ZelReadingTag(category, description), tag) << category << " " << description;
    // Italian descriptions do not name the auxiliaries: their lemmas do.
    for (const auto& [category, description, lemma, tag] :
         std::vector<std::tuple<std::string, std::string, std::u16string, std::string>>{
             {"v", "verbo indicativo presente 3ª persona singolare", u"essere", "v.be.fin"},
             {"v", "verbo participio passato maschile singolare", u"avere", "v.have.pp.m.sg"},
             {"v", "verbo infinito", u"dovere", "v.mod.inf"},
             {"v", "verbo participio passato maschile singolare", u"stare", "v.pp.m.sg"},
             {"n", "sostantivo maschile singolare", u"essere", "n.m.sg"}})
        EXPECT_EQ(ZelReadingTag(category, description, lemma), tag) << description;
}

// The model file is data: a line it does not expect is an error naming the file and line,
// never a crash or a tag number read beyond the tags.
TEST(Tagger, AMalformedModelIsRefusedWithItsLine) {
    const std::string tags = "norvel-tagger 1\nt\t<s>\t0\t0\nt\tunk\t1\t1\nt\tpun\t1\t0\n";
    for (const auto& [model, error] : std::vector<std::pair<std::string, std::string>>{
             {"", "m.kv0:1: a tagger model starts with \"norvel-tagger 1\""},
             {"norvel-tagger 2\n", "m.kv0:1: a tagger model starts with \"norvel-tagger 1\""},
             {tags + "b\t0\t3\t1\n", "m.kv0:5: a tag number beyond the tags listed before it"},
             {tags + "3\t0\t1\t2\t-4\n", "m.kv0:5: a count is a whole number below 1,000,000,000"},
             {tags + "w\tcasa\t1\n",
              "m.kv0:5: not a line of a tagger model (t, b, 3 or w with its fields)"},
             {tags + "t\tunk\t1\t1\n", "m.kv0:5: a tag is named once, at most 1023 of them"},
             {"norvel-tagger 1\nt\tn\t1\t1\n",
              "m.kv0: a tagger model lists the tags <s>, unk and pun first"}}) {
        try {
            TZelTagger tagger(model, "m.kv0");
            // Reaching here means the constructor accepted a model that each case expects it to
            // refuse.
            ADD_FAILURE() << "accepted: " << model;
        } catch (const EZelConvertError& e) {
            EXPECT_EQ(std::string(e.what()), error);
        }
    }
    // Training refuses a corpus line that has only form, lemma and category.
    EXPECT_THROW(ZelTrainTagger("casa\tcasa\tn\n", "c.tsv"), EZelConvertError);
}

// An article before a word makes it the noun, a pronoun before it the verb; the other
// reading stays, after the chosen one. A word alone shows first its own lemma.
TEST(Tagger, ContextChoosesTheReading) {
    // The model text returned by training is loaded directly, as a file's contents would be.
    // "model.kv0" only names it.
    TZelTagger tagger(ZelTrainTagger(Corpus, "corpus.tsv"), "model.kv0");
    const TReadingSpec pronoun{u"io", Pronoun, "pronome 1ª persona singolare"};
    ZelRef<IZelSentenceItem> afterArticle =
        Sentence({{u"il", {IlArticle}}, {u"lavoro", {LavoroVerb, LavoroNoun}}});
    tagger.Disambiguate(*afterArticle);
    // The verb reading was given first, but after the article the noun moves to the front. A count
    // of 2 shows the verb reading is kept behind it.
    EXPECT_EQ(FirstLemma(*afterArticle->GetItem(1)), "lavoro [n]");
    EXPECT_EQ(afterArticle->GetItem(1)->GetCount(), 2);

    ZelRef<IZelSentenceItem> afterPronoun =
        Sentence({{u"io", {pronoun}}, {u"lavoro", {LavoroNoun, LavoroVerb}}});
    tagger.Disambiguate(*afterPronoun);
    EXPECT_EQ(FirstLemma(*afterPronoun->GetItem(1)), "lavorare [v]");

    // With no context, the reading whose lemma equals the word form ("lavoro" the noun) comes
    // first, even though the verb was listed first.
    ZelRef<IZelSentenceItem> alone = Sentence({{u"lavoro", {LavoroVerb, LavoroNoun}}});
    tagger.Disambiguate(*alone);
    EXPECT_EQ(FirstLemma(*alone->GetItem(0)), "lavoro [n]");
}

// A machine-tagged text may read a participle after an article; the tagger does not, when
// the word can be something else. A word that can only be a verb leaves the article as one.
TEST(Tagger, NoConjugatedVerbFollowsAnArticle) {
    // Five sentences tag "fatto" after "il" as a participle. A sixth uses the form "il" as a
    // pronoun before a verb, so the model has seen both readings of "il".
    std::string corpus;
    for (int i = 0; i < 5; ++i)
        corpus += "il\til\tart\tarticolo determinativo maschile singolare\n"
                  "fatto\tfare\tv\tverbo participio passato maschile singolare\n"
                  "\n";
    corpus += "il\tlo\tpron\tpronome 3ª persona maschile singolare\n"
              "vedo\tvedere\tv\tverbo indicativo presente\n";
    TZelTagger tagger(ZelTrainTagger(corpus, "corpus.tsv"), "model.kv0");
    const TReadingSpec pronoun{u"lo", Pronoun, "pronome 3ª persona maschile singolare"};
    const TReadingSpec participle{u"fare", Verb, "verbo participio passato maschile singolare"};
    const TReadingSpec noun{u"fatto", Noun, "sostantivo maschile singolare"};
    ZelRef<IZelSentenceItem> either =
        Sentence({{u"il", {IlArticle}}, {u"fatto", {participle, noun}}});
    tagger.Disambiguate(*either);
    // Despite the participle-after-article training, a word that can be a noun is read as one
    // after an article.
    EXPECT_EQ(FirstLemma(*either->GetItem(1)), "fatto [n]");
    ZelRef<IZelSentenceItem> onlyVerb =
        Sentence({{u"il", {IlArticle, pronoun}}, {u"fatto", {participle}}});
    tagger.Disambiguate(*onlyVerb);
    // "fatto" has only a verb reading, so the choice falls on "il". The article is still kept
    // first rather than switching to the pronoun reading.
    EXPECT_EQ(FirstLemma(*onlyVerb->GetItem(0)), "il [art]");
}
