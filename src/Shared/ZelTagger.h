// Disambiguation in context: a second-order hidden Markov model over the readings the
// morphology gives each word of a sentence, trained from tagged text (docs/tagger.md).
#pragma once

#include "ZelSentenceItem.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The tag of one reading for the model: its category and the grammatical features one line
// of its description names (gender, number, verb form, kind of article or pronoun), e.g.
// "n.f.pl", "v.inf", "art.def.m.sg", "pre.art.f.sg". Descriptions are the lexicon's own
// (Italian or English words); only their ASCII words are read. English descriptions name
// the auxiliaries ("verb be", "modal verb"); Italian ones do not, so an Italian verb's tag
// also says whether its lemma is essere, avere or a modal ("v.be.fin", "v.mod.inf").
std::string ZelReadingTag(const std::string& category, const std::string& description,
                          const std::u16string& lemma = {});

// The model file's text (UTF-8) counted from a tagged text: lines "form<TAB>lemma<TAB>
// category<TAB>description", a blank line between sentences, "#" lines ignored; a word
// without a lemma and category is unknown, the category "pun" marks punctuation. Raises
// EZelConvertError naming the corpus and line of a line that is none of these.
std::string ZelTrainTagger(const std::string& corpus, const std::string& corpusName);

class TZelTagger {
public:
    // Reads a model file's text; raises EZelConvertError naming the file and the line of
    // anything malformed (the file is untrusted data).
    TZelTagger(const std::string& model, const std::string& path);

    // Orders the readings of each word of a sentence analysis (a sequence item) so that the
    // reading likeliest in this sentence comes first, the others after it by how well they
    // fit; only the order of alternatives changes. A sentence of one word, which has no
    // context, shows first the readings whose lemma is the word itself, then the commonest.
    void Disambiguate(IZelSentenceItem& sentence);

    int TagCount() const { return int(TagNames.size()); }

private:
    struct TLexical {
        int Tag;
        std::u16string Lemma;
        double Count;
    };
    struct TCandidate {
        int Tag;
        double Emission; // log of P(tag | word) / P(tag)
    };
    // One word of the sentence being disambiguated. Its candidates, and the tags of each of
    // its readings, are kept in the tagger's buffers, which sentences reuse.
    struct TPosition {
        IZelSentenceItem* Item = nullptr;              // held by the sentence
        std::u16string Form;                           // in small letters
        const std::vector<TLexical>* Counts = nullptr; // the training text's, if any
        size_t FirstCandidate = 0, CandidateCount = 0; // in Candidates
        size_t FirstReading = 0;                       // in ReadingTags, when reordered
        bool Reorder = false;                          // an alternatives item of readings
        bool OtherThanConjugated = false;              // a candidate not a verb form
        bool Word = false;                             // not punctuation
    };
    struct TRanked {
        ZelRef<IZelSentenceItem> Reading;
        double Score;
        double LemmaCount;
    };
    struct TCell {
        double Score;
        int Back; // the previous word's previous candidate
    };

    void ReadLine(const std::vector<std::string>& fields, const std::string& where);
    void Prepare();
    int TagId(const std::string& tag) const;
    const std::vector<int>& TagsOf(IZelSentenceItem& reading);
    const std::string& CategoryOf(IZelSentenceItem& reading);
    const std::vector<TLexical>* CountsOf(const std::u16string& form) const;
    double Emission(const std::vector<TLexical>* counts, int tag) const;
    double EmissionOf(const TPosition& position, int tag) const;
    double Transition(int a, int b, int c) const;
    double ComputeTransition(int a, int b, int c) const;
    double LemmaCount(const std::vector<TLexical>* counts, int tag,
                      const std::u16string& lemma) const;
    void Fill(TPosition& position, IZelSentenceItem& item);
    double Constraint(int previous, int tag, const TPosition& position) const;
    const TCandidate* CandidatesOf(size_t position) const;
    void BestPath(size_t count);
    void Reorder(const TPosition& position, int tag, int previous2, int previous1);
    void OrderAlone(const TPosition& position);

    std::vector<std::string> TagNames;
    std::unordered_map<std::string, int> TagIds;
    std::vector<double> Unigrams, Hapax, History1;
    // By tag: an article (or a preposition joined to one), a verb form that is neither the
    // infinitive nor the gerund; how much less likely the second is after the first.
    std::vector<bool> ArticleTag, ConjugatedTag;
    static constexpr double ArticleVerbChance = 1e-6;
    std::unordered_map<uint32_t, double> Bigrams, Trigrams, History2;
    std::unordered_map<std::u16string, std::vector<TLexical>> Lexicon;
    std::unordered_map<std::string, std::vector<int>> TagCache;
    std::array<std::string, 256> CategoryNames; // by category code, read on first use
    std::array<bool, 256> CategoryRead{};
    mutable std::vector<float> TransitionCache; // log P(c | a, b), computed on first use
    // The sentence under way; kept between sentences so that their memory is reused.
    std::vector<TPosition> Positions;
    std::vector<TCandidate> Candidates;
    std::vector<const std::vector<int>*> ReadingTags;
    std::vector<int> TagScratch;
    std::vector<size_t> CellStart;
    std::vector<TCell> Cells;
    std::vector<size_t> Best; // the chosen candidate of each word
    std::vector<TRanked> Ranked;
    double Tokens = 0, HapaxTotal = 0;
    double Lambda1 = 1.0 / 3, Lambda2 = 1.0 / 3, Lambda3 = 1.0 / 3;
    int Unknown = 0, Punctuation = 0;
};
