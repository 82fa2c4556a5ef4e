/*
 * Turns readings into tags, counts a tagged text into a model file, and uses that model to reorder
 * a sentence's readings. ZelReadingTag maps a reading's category, description and lemma to a
 * dotted tag; ZelTrainTagger counts tags, tag pairs and triples, and form-tag-lemma triples, and
 * writes them as tab-separated lines; the TZelTagger constructor reads those lines back, and
 * Prepare derives history totals and interpolation weights. Disambiguate then runs Fill on each
 * word, BestPath for a second-order Viterbi search, and Reorder or OrderAlone to rewrite the order
 * of alternatives. Tag ids 0, 1 and 2 are "<s>", "unk" and "pun" on both sides, and the
 * per-sentence buffers are members that each Disambiguate call overwrites.
 */
#include "ZelTagger.h"

#include "ZelCodePage.h"
#include "ZelErrors.h"
#include "ZelTokenKind.h"
#include "ZelUtils.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

namespace {

// Tag ids run from 0 to 1022, so each fits in ten bits and the shifts in Key never let one id
// spill into the next.
constexpr int MaxTags = 1023; // three tag ids fit a 32-bit key
constexpr const char* ModelHeader = "norvel-tagger 1";
// Starting value for Viterbi cells and reading scores: any finite score beats it.
constexpr double NoScore = -std::numeric_limits<double>::infinity();

// Two ids as one key, the first in bits 10 to 19: Key(3, 5) is 3 * 1024 + 5 = 3077. A trigram key
// shifted right by ten is the Key of its first two ids, which Prepare uses to find histories.
uint32_t Key(int a, int b) {
    return (uint32_t(a) << 10) | uint32_t(b);
}

uint32_t Key(int a, int b, int c) {
    return (uint32_t(a) << 20) | (uint32_t(b) << 10) | uint32_t(c);
}

// Lower-cased ASCII words of a description; any other byte, including each byte of a non-ASCII
// letter, ends a word, while the hyphen stays in it, so "Verbo, -ing" gives {"verbo", "-ing"}. The
// space appended to the text flushes the last word.
std::set<std::string> Words(const std::string& description) {
    std::set<std::string> words;
    std::string word;
    for (char c : description + " ") {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-') {
            // Setting bit 0x20 lowers a capital and leaves small letters and '-' as they are.
            word += char(c | 0x20);
        } else if (!word.empty()) {
            words.insert(word);
            word.clear();
        }
    }
    return words;
}

// "maschile e femminile", "masculine and feminine" and the like.
std::string Gender(const std::set<std::string>& w) {
    // Both genders named give ".mf"; neuter is looked at only when neither is named.
    bool m = w.count("maschile") || w.count("masculine");
    bool f = w.count("femminile") || w.count("feminine");
    if (m && f)
        return ".mf";
    if (m)
        return ".m";
    if (f)
        return ".f";
    if (w.count("neutro") || w.count("neuter"))
        return ".nt";
    return "";
}

// Both numbers named give ".sp", one gives its own mark, none an empty string.
std::string Number(const std::set<std::string>& w) {
    bool sg = w.count("singolare") || w.count("singular");
    bool pl = w.count("plurale") || w.count("plural");
    if (sg && pl)
        return ".sp";
    if (sg)
        return ".sg";
    if (pl)
        return ".pl";
    return "";
}

bool Any(const std::set<std::string>& w, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (w.count(name))
            return true;
    return false;
}

// The auxiliary kind comes first, then exactly one verb form, checked in this order so the first
// match wins: "past participle" holds "past" but takes the participle branch, giving "v.pp", and
// "participio passato femminile plurale" gives "v.pp.f.pl". A present participle takes no gender
// or number.
std::string VerbTag(const std::set<std::string>& w) {
    std::string tag = "v";
    if (w.count("modal"))
        tag += ".mod";
    else if (w.count("be"))
        tag += ".be";
    else if (w.count("have"))
        tag += ".have";
    else if (w.count("do"))
        tag += ".do";
    if (Any(w, {"infinito", "base"}))
        tag += ".inf";
    else if (Any(w, {"gerundio", "-ing"}))
        tag += ".ger";
    else if ((w.count("participio") && w.count("passato")) || w.count("participle"))
        tag += w.count("present") || w.count("presente") ? ".pprs" : ".pp" + Gender(w) + Number(w);
    else if (Any(w, {"imperativo", "imperative"}))
        tag += ".imp";
    else if (w.count("past"))
        tag += ".past";
    else
        tag += ".fin";
    // The enclitic mark comes after the form, as in "v.inf.enc".
    if (Any(w, {"enclitico"}))
        tag += ".enc";
    return tag;
}

// The Italian auxiliaries and modals, as the words English descriptions name them by.
const char* AuxiliaryKind(const std::u16string& lemma) {
    // Exact comparison with the lemma as given; the returned word is one VerbTag looks for, so an
    // Italian verb tags as an English description naming the auxiliary would.
    if (lemma == u"essere")
        return "be";
    if (lemma == u"avere")
        return "have";
    if (lemma == u"potere" || lemma == u"dovere" || lemma == u"volere")
        return "modal";
    return nullptr;
}

// In small letters, in place; a character below U+0080 without asking the character
// database.
void LowerInPlace(std::u16string& text) {
    // Each UTF-16 unit is mapped on its own, so the length never changes.
    for (char16_t& c : text)
        c = c < 0x80 ? char16_t(c >= 'A' && c <= 'Z' ? c | 0x20 : c) : char16_t(u_tolower(c));
}

std::u16string LowerWide(std::u16string text) {
    LowerInPlace(text);
    return text;
}

std::string Lower(std::u16string text) {
    return ZelWideToUtf8(LowerWide(std::move(text)));
}

// Splits at every tab and keeps empty fields: "a\t\tb" gives "a", "" and "b", and a line without a
// tab gives one field, so f[0] always exists for ReadLine.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

[[noreturn]] void Malformed(const std::string& where, const std::string& what) {
    throw EZelConvertError(where + ": " + what);
}

// Only plain digits, one to nine of them, so the value is below 1,000,000,000 and exact as a
// double; signs, spaces and points are refused.
double Count(const std::string& text, const std::string& where) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        Malformed(where, "a count is a whole number below 1,000,000,000");
    return std::stod(text);
}

// A count as the model file writes it: digits, at most nine of them.
std::string Whole(double count) {
    // Truncated and capped at nine digits, so Count can read back whatever the trainer writes.
    return std::to_string(std::min<long long>((long long)count, 999999999));
}

// A tag number must name a tag already read, so "t" lines have to come before any "b", "3" or "w"
// line that uses them.
int TagNumber(const std::string& text, int tags, const std::string& where) {
    double n = Count(text, where);
    if (n >= tags)
        Malformed(where, "a tag number beyond the tags listed before it");
    return int(n);
}

} // namespace

std::string ZelReadingTag(const std::string& category, const std::string& description,
                          const std::u16string& lemma) {
    std::set<std::string> w = Words(description);
    // The auxiliary kind is added before the category dispatch, so VerbTag sees it as if the
    // description named it.
    if (category == "v")
        if (const char* kind = AuxiliaryKind(lemma))
            w.insert(kind);
    // A proper noun is "np", without gender or number.
    if (category == "n")
        return Any(w, {"proprio", "proper"}) ? "np" : "n" + Gender(w) + Number(w);
    if (category == "v")
        return VerbTag(w);
    if (category == "adj") {
        bool determiner =
            Any(w, {"dimostrativo", "possessivo", "indefinito", "quantificatore", "interrogativo",
                    "numerale", "determiner", "demonstrative", "possessive", "quantifier",
                    "interrogative", "numeral", "predeterminer"});
        std::string degree = Any(w, {"comparativo", "comparative"})   ? ".comp"
                             : Any(w, {"superlativo", "superlative"}) ? ".sup"
                                                                      : "";
        return (determiner ? "det" : "adj") + degree + Gender(w) + Number(w);
    }
    if (category == "art")
        return std::string("art") + (Any(w, {"determinativo", "definite"}) ? ".def" : ".ind") +
               Gender(w) + Number(w);
    if (category == "pre")
        return w.count("articolata") ? "pre.art" + Gender(w) + Number(w) : "pre";
    if (category == "pron") {
        if (Any(w, {"relativo", "relative"}))
            return "pron.rel";
        std::string kind = w.count("subject")      ? ".subj"
                           : w.count("object")     ? ".obj"
                           : w.count("possessive") ? ".pos"
                                                   : "";
        return "pron" + kind + Gender(w) + Number(w);
    }
    if (category == "conj")
        return Any(w, {"coordinativa", "coordinating"})     ? "conj.coo"
               : Any(w, {"subordinativa", "subordinating"}) ? "conj.sub"
                                                            : "conj";
    // Other categories pass through unchanged as their own tag; an empty one becomes "unk".
    return category.empty() ? "unk" : category;
}

// ---------------------------------------------------------------------------------------
// Training

std::string ZelTrainTagger(const std::string& corpus, const std::string& corpusName) {
    // Ids 0 to 2 are fixed here because the model reader requires them first, and the tagger uses
    // 0 as the tag before a sentence, 1 for unknown words and 2 for punctuation.
    std::map<std::string, int> ids{{"<s>", 0}, {"unk", 1}, {"pun", 2}};
    std::vector<std::string> names{"<s>", "unk", "pun"};
    std::map<int, double> unigrams;
    std::map<std::pair<int, int>, double> bigrams;
    std::map<std::tuple<int, int, int>, double> trigrams;
    std::map<std::tuple<std::string, int, std::string>, double> lexical;
    std::map<std::string, double> formCounts;
    // The last tag a form was counted with; read only for forms met once, where it is their one
    // tag.
    std::map<std::string, int> formTag;
    // The two previous tags, 0 at a sentence start, so the first word counts bigram (0, c) and
    // trigram (0, 0, c).
    int a = 0, b = 0;
    std::vector<std::string> lines = ZelSplitLines(corpus);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        // Comment lines are skipped without ending the sentence.
        if (!line.empty() && line[0] == '#')
            continue;
        if (line.empty()) {
            // A blank line ends the sentence and resets the history.
            a = b = 0;
            continue;
        }
        std::vector<std::string> f = Fields(line);
        std::string where = corpusName + ":" + std::to_string(n + 1);
        if (f.size() != 4 || f[0].empty())
            Malformed(where, "a word is its form, lemma, category and description, tab-separated");
        // "pun" wins over the description; a word with neither lemma nor category is "unk";
        // otherwise the tag is derived as the tagger derives it at run time, so both sides name
        // tags alike.
        std::string tag = f[2] == "pun" ? "pun"
                          : f[1].empty() && f[2].empty()
                              ? "unk"
                              : ZelReadingTag(f[2], f[3], ZelUtf8ToWide(f[1]));
        auto [at, added] = ids.emplace(tag, int(names.size()));
        if (added) {
            // Checked before the new tag is stored, so ids stay at 1022 or below.
            if (names.size() >= size_t(MaxTags))
                Malformed(where, "more than 1023 different tags");
            names.push_back(tag);
        }
        int c = at->second;
        unigrams[c] += 1;
        bigrams[{b, c}] += 1;
        trigrams[{a, b, c}] += 1;
        std::string form = Lower(ZelUtf8ToWide(f[0]));
        // Punctuation counts in the transitions but not in the lexicon or the hapax counts.
        if (c != 2) {
            lexical[{form, c, f[1]}] += 1;
            formCounts[form] += 1;
            formTag[form] = c;
        }
        a = b;
        b = c;
    }
    // How open each tag is: the tags of words met once.
    std::map<int, double> hapax;
    // If three forms met once were feminine plural nouns, the hapax count of "n.f.pl" is 3.
    for (const auto& [form, count] : formCounts)
        if (count == 1)
            hapax[formTag[form]] += 1;
    std::ostringstream out;
    out << ModelHeader << "\n";
    // Tag lines come first and in id order, so the reader, which numbers tags as it meets them,
    // gives each the same id.
    for (size_t t = 0; t < names.size(); ++t)
        out << "t\t" << names[t] << "\t" << Whole(unigrams[int(t)]) << "\t" << Whole(hapax[int(t)])
            << "\n";
    for (const auto& [k, count] : bigrams)
        out << "b\t" << k.first << "\t" << k.second << "\t" << Whole(count) << "\n";
    for (const auto& [k, count] : trigrams)
        out << "3\t" << std::get<0>(k) << "\t" << std::get<1>(k) << "\t" << std::get<2>(k) << "\t"
            << Whole(count) << "\n";
    // Words met once say little of themselves: they count in the tags' openness above.
    for (const auto& [k, count] : lexical)
        if (formCounts[std::get<0>(k)] > 1)
            out << "w\t" << std::get<0>(k) << "\t" << std::get<1>(k) << "\t" << std::get<2>(k)
                << "\t" << Whole(count) << "\n";
    return out.str();
}

// ---------------------------------------------------------------------------------------
// The model

TZelTagger::TZelTagger(const std::string& model, const std::string& path) {
    std::vector<std::string> lines = ZelSplitLines(model);
    // The header must be the exact first line; blank lines after it are skipped.
    if (lines.empty() || lines[0] != ModelHeader)
        Malformed(path + ":1", std::string("a tagger model starts with \"") + ModelHeader + "\"");
    for (size_t n = 1; n < lines.size(); ++n)
        if (!lines[n].empty())
            ReadLine(Fields(lines[n]), path + ":" + std::to_string(n + 1));
    // Checked after all lines, since tag ids come only from the order of the "t" lines.
    if (TagNames.size() < 3 || TagNames[0] != "<s>" || TagNames[1] != "unk" || TagNames[2] != "pun")
        Malformed(path, "a tagger model lists the tags <s>, unk and pun first");
    // Prepare adds into running totals, so it runs once, after every line is read.
    Prepare();
}

void TZelTagger::ReadLine(const std::vector<std::string>& f, const std::string& where) {
    int tags = int(TagNames.size());
    // A new tag gets the next id, the number of tags read so far; a repeated or empty name, or a
    // 1024th tag, is refused.
    if (f[0] == "t" && f.size() == 4) {
        if (f[1].empty() || TagIds.count(f[1]) || tags >= MaxTags)
            Malformed(where, "a tag is named once, at most 1023 of them");
        TagIds[f[1]] = tags;
        TagNames.push_back(f[1]);
        Unigrams.push_back(Count(f[2], where));
        Hapax.push_back(Count(f[3], where));
    } else if (f[0] == "b" && f.size() == 4) {
        // A repeated "b" or "3" line replaces the earlier count.
        Bigrams[Key(TagNumber(f[1], tags, where), TagNumber(f[2], tags, where))] =
            Count(f[3], where);
    } else if (f[0] == "3" && f.size() == 5) {
        Trigrams[Key(TagNumber(f[1], tags, where), TagNumber(f[2], tags, where),
                     TagNumber(f[3], tags, where))] = Count(f[4], where);
    } else if (f[0] == "w" && f.size() == 5 && !f[1].empty()) {
        // "w" lines for the same form accumulate, one entry per tag and lemma.
        Lexicon[ZelUtf8ToWide(f[1])].push_back(
            {TagNumber(f[2], tags, where), ZelUtf8ToWide(f[3]), Count(f[4], where)});
    } else {
        Malformed(where, "not a line of a tagger model (t, b, 3 or w with its fields)");
    }
}

// The counts of histories and the weights of the three estimates (deleted interpolation).
void TZelTagger::Prepare() {
    // These ids are fixed by the constructor's check on the first three names.
    Unknown = 1;
    Punctuation = 2;
    size_t tags = TagNames.size();
    // One float per ordered triple of tags, NaN meaning not yet computed: 200 tags take 8,000,000
    // entries.
    TransitionCache.assign(tags * tags * tags, std::numeric_limits<float>::quiet_NaN());
    History1.assign(TagNames.size(), 0);
    ArticleTag.assign(TagNames.size(), false);
    ConjugatedTag.assign(TagNames.size(), false);
    for (size_t t = 0; t < TagNames.size(); ++t) {
        const std::string& name = TagNames[t];
        auto startsWith = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
        ArticleTag[t] = name == "art" || startsWith("art.") || startsWith("pre.art");
        // Verb forms but the infinitive ("il fare") and the gerund.
        ConjugatedTag[t] = (name == "v" || startsWith("v.")) &&
                           name.find(".inf") == std::string::npos &&
                           name.find(".ger") == std::string::npos;
    }
    // History1[b] sums the bigrams that start with b, the denominator of P(c | b).
    for (const auto& [key, count] : Bigrams)
        History1[key >> 10] += count;
    // History2[Key(a, b)] sums the trigrams that start with a, b.
    for (const auto& [key, count] : Trigrams)
        History2[key >> 10] += count;
    for (size_t t = 0; t < TagNames.size(); ++t) {
        Tokens += Unigrams[t];
        HapaxTotal += Hapax[t];
    }
    // Each trigram, with its own occurrence taken out (the minus ones), asks which estimate
    // predicts it best, and its count goes to that estimate's weight. E.g. a count of 5 in a
    // history of 10 gives 4/9 = 0.44, the bigram 20 of 100 gives 19/99 = 0.19, the unigram 1000 of
    // 50000 about 0.02, so l3 gains 5. Ties go to the longer history.
    double l1 = 0, l2 = 0, l3 = 0;
    for (const auto& [key, count] : Trigrams) {
        int b = int((key >> 10) & 1023), c = int(key & 1023);
        auto ratio = [](double top, double bottom) {
            // A history seen at most once gives 0.
            return bottom > 1 ? (top - 1) / (bottom - 1) : 0.0;
        };
        auto bc = Bigrams.find(Key(b, c));
        double three = ratio(count, History2[key >> 10]);
        double two = ratio(bc == Bigrams.end() ? 0 : bc->second, History1[size_t(b)]);
        double one = ratio(Unigrams[size_t(c)], Tokens);
        if (three >= two && three >= one)
            l3 += count;
        else if (two >= one)
            l2 += count;
        else
            l1 += count;
    }
    double sum = l1 + l2 + l3;
    // Without trigrams the weights stay a third each; the floor can make them sum a little above
    // one.
    if (sum > 0) {
        // Every estimate keeps a little weight, so that nothing seen is impossible.
        Lambda1 = std::max(l1 / sum, 0.01);
        Lambda2 = std::max(l2 / sum, 0.01);
        Lambda3 = std::max(l3 / sum, 0.01);
    }
}

int TZelTagger::TagId(const std::string& tag) const {
    // A tag the training text never had backs off to a shorter one ("n.f.pl" to "n.f", "n").
    for (std::string t = tag;;) {
        auto found = TagIds.find(t);
        if (found != TagIds.end())
            return found->second;
        size_t dot = t.rfind('.');
        // A name left without a dot and still unmatched is the unknown tag: "xyz.a" tries "xyz.a",
        // then "xyz", then gives Unknown.
        if (dot == std::string::npos)
            return Unknown;
        t.resize(dot);
    }
}

const std::vector<int>& TZelTagger::TagsOf(IZelSentenceItem& reading) {
    // Keyed by the description and the category code, and for a verb whether it is an
    // auxiliary: the category's name is only needed to work the tags out the first time.
    std::string key = reading.GetDescription();
    // Tags come from the description alone; the category code and auxiliary kind after the tab
    // only keep cache entries apart.
    size_t descriptionLength = key.size();
    key += '\t';
    key += char(reading.GetCatCode());
    const std::string& category = CategoryOf(reading);
    std::u16string lemma;
    // The lemma is read only for verbs, the one category where ZelReadingTag uses it.
    if (category == "v") {
        lemma = reading.GetLemma();
        if (const char* kind = AuxiliaryKind(lemma))
            key += kind;
    }
    // Cached vectors live in an unordered_map, whose elements keep their addresses when it grows,
    // so Fill can hold pointers to them until Disambiguate clears the cache.
    auto cached = TagCache.find(key);
    if (cached != TagCache.end())
        return cached->second;
    std::vector<int> tags;
    // The description is the key's beginning.
    std::string_view description(key.data(), descriptionLength);
    size_t start = 0;
    // Each '\r'-separated line of the description gives one tag, duplicates kept once in
    // first-seen order; an empty description still gives one tag.
    for (;;) {
        // find returns npos past the last line; min turns that into the end.
        size_t end = std::min(description.find('\r', start), description.size());
        int tag = TagId(
            ZelReadingTag(category, std::string(description.substr(start, end - start)), lemma));
        if (std::find(tags.begin(), tags.end(), tag) == tags.end())
            tags.push_back(tag);
        if (end == description.size())
            break;
        start = end + 1;
    }
    return TagCache[key] = std::move(tags);
}

const std::string& TZelTagger::CategoryOf(IZelSentenceItem& reading) {
    uint8_t code = reading.GetCatCode();
    // Worked out once per category code; the arrays hold an entry for each of the 256 codes.
    if (!CategoryRead[code]) {
        std::string suffix = reading.GetCatSuffix(); // " [n]"
        // " [adj]" has six characters and substr(2, 3) gives "adj"; a suffix of three characters
        // or fewer gives an empty name, which tags as "unk".
        CategoryNames[code] = suffix.size() > 3 ? suffix.substr(2, suffix.size() - 3) : "";
        CategoryRead[code] = true;
    }
    return CategoryNames[code];
}

double TZelTagger::Emission(const std::vector<TLexical>* counts, int tag) const {
    // P(tag | word) / P(tag): the word's own counts, smoothed towards how open the tag is.
    double open = (Hapax[size_t(tag)] + 0.5) / (HapaxTotal + 0.5 * double(TagNames.size()));
    double withTag = 0, all = 0;
    if (counts)
        for (const TLexical& l : *counts) {
            all += l.Count;
            if (l.Tag == tag)
                withTag += l.Count;
        }
    // The openness acts as a pseudo-count added to the word's counts, and a word never counted
    // gets exactly it. E.g. 6 of 9 counts with the tag and openness 0.1 give 6.1 / 10 = 0.61; with
    // a prior of 0.05 the emission is log 12.2, about 2.5.
    double given = (withTag + open) / (all + 1);
    double prior = (Unigrams[size_t(tag)] + 0.5) / (Tokens + 0.5 * double(TagNames.size()));
    // Positive when the word favours the tag more than text at large does, negative when less.
    return std::log(given / prior);
}

const std::vector<TZelTagger::TLexical>* TZelTagger::CountsOf(const std::u16string& form) const {
    auto found = Lexicon.find(form);
    return found == Lexicon.end() ? nullptr : &found->second;
}

double TZelTagger::Transition(int a, int b, int c) const {
    // Sentences ask the same few transitions again and again: each is computed once.
    size_t tags = TagNames.size();
    // Index (a * T + b) * T + c, T being the number of tags.
    float& cached = TransitionCache[(size_t(a) * tags + size_t(b)) * tags + size_t(c)];
    // A computed value is never NaN, since Lambda1 and p1 are above zero and the log is finite.
    if (std::isnan(cached))
        cached = float(ComputeTransition(a, b, c));
    return double(cached);
}

double TZelTagger::ComputeTransition(int a, int b, int c) const {
    // Add-half smoothing keeps p1 above zero even for a tag never counted.
    double p1 = (Unigrams[size_t(c)] + 0.5) / (Tokens + 0.5 * double(TagNames.size()));
    double p2 = 0, p3 = 0;
    // An unseen history leaves p2 or p3 at zero instead of dividing by zero.
    if (History1[size_t(b)] > 0) {
        auto found = Bigrams.find(Key(b, c));
        p2 = found == Bigrams.end() ? 0 : found->second / History1[size_t(b)];
    }
    auto history = History2.find(Key(a, b));
    if (history != History2.end() && history->second > 0) {
        auto found = Trigrams.find(Key(a, b, c));
        p3 = found == Trigrams.end() ? 0 : found->second / history->second;
    }
    return std::log(Lambda1 * p1 + Lambda2 * p2 + Lambda3 * p3);
}

// No finite verb or participle follows an article ("il contenuto" is the noun, "la vedo"
// the pronoun) when the word can be something else: the training text, tagged by a
// machine, has such pairs by mistake. A word that can only be a verb is left to the model.
double TZelTagger::Constraint(int previous, int tag, const TPosition& p) const {
    // log(1e-6) is about -13.8, added to the path score; every other pair adds nothing.
    return p.OtherThanConjugated && ArticleTag[size_t(previous)] && ConjugatedTag[size_t(tag)]
               ? std::log(ArticleVerbChance)
               : 0.0;
}

double TZelTagger::LemmaCount(const std::vector<TLexical>* counts, int tag,
                              const std::u16string& lemma) const {
    double count = 0;
    if (counts)
        for (const TLexical& l : *counts)
            if ((tag < 0 || l.Tag == tag) && l.Lemma == lemma)
                count += l.Count;
    return count;
}

double TZelTagger::EmissionOf(const TPosition& p, int tag) const {
    // The stored emission is used when the tag is a candidate; a lone candidate stores 0, as Fill
    // sets it.
    for (size_t c = p.FirstCandidate; c < p.FirstCandidate + p.CandidateCount; ++c)
        if (Candidates[c].Tag == tag)
            return Candidates[c].Emission;
    return Emission(p.Counts, tag);
}

const TZelTagger::TCandidate* TZelTagger::CandidatesOf(size_t position) const {
    // The pointer holds while Candidates does not grow; Disambiguate calls this only after every
    // Fill.
    return Candidates.data() + Positions[position].FirstCandidate;
}

// The word's candidate tags, with their emissions, appended to Candidates; for a word whose
// readings are reordered, the tags of each reading appended to ReadingTags.
void TZelTagger::Fill(TPosition& p, IZelSentenceItem& item) {
    p.Item = &item;
    p.Form = item.GetWordForm();
    // A form with any letter is a word; one without counts as punctuation for the one-word test
    // and the unknown-tag choice.
    p.Word = std::any_of(p.Form.begin(), p.Form.end(), [](char16_t c) { return ZelIsLetter(c); });
    p.Counts = nullptr;
    p.Reorder = false;
    // This word's reading tags start here in ReadingTags.
    p.FirstReading = ReadingTags.size();
    std::vector<int>& tags = TagScratch;
    tags.clear();
    auto add = [&](const std::vector<int>& more) {
        for (int tag : more)
            if (std::find(tags.begin(), tags.end(), tag) == tags.end())
                tags.push_back(tag);
    };
    if (item.GetKind() == ZelItemReading) {
        if (item.GetKnown())
            add(TagsOf(item));
        else
            tags.push_back(p.Word ? Unknown : Punctuation);
    } else if (item.GetKind() == ZelItemAlternatives) {
        int count = item.GetCount();
        // Competing segmentations are left as the analysis ordered them.
        bool readings = count > 0;
        // Stops at the first item that is not a reading.
        for (int i = 0; i < count && readings; ++i) {
            ZelRef<IZelSentenceItem> reading = item.GetItem(i);
            readings = reading->GetKind() == ZelItemReading;
            if (readings) {
                const std::vector<int>& own = TagsOf(*reading);
                // One pointer into TagCache per reading, in reading order, as Reorder indexes
                // them.
                ReadingTags.push_back(&own);
                add(own);
            }
        }
        p.Reorder = readings && count > 1;
        if (!readings) {
            // An item mixing readings with other kinds drops the tags pushed for it and falls back
            // to the unknown tag below.
            ReadingTags.resize(p.FirstReading);
            tags.clear();
        }
    }
    if (tags.empty())
        tags.push_back(Unknown);
    // A word with one tag adds the same to every path: its counts matter only to order
    // its lemmas, or to the order of a word alone.
    if (tags.size() > 1 || p.Reorder) {
        // Lowered only here; OrderAlone, reached only when Reorder is set, compares lemmas against
        // this lowered form.
        LowerInPlace(p.Form);
        p.Counts = CountsOf(p.Form);
    }
    p.FirstCandidate = Candidates.size();
    p.CandidateCount = tags.size();
    p.OtherThanConjugated = false;
    for (int tag : tags) {
        // Emission is computed only when there is a choice; one candidate stores 0, since it adds
        // the same to every path.
        Candidates.push_back({tag, tags.size() > 1 ? Emission(p.Counts, tag) : 0.0});
        p.OtherThanConjugated = p.OtherThanConjugated || !ConjugatedTag[size_t(tag)];
    }
}

void TZelTagger::BestPath(size_t n) {
    // Viterbi over pairs of tags: the state at a word is (its candidate, the previous one's).
    static const TCandidate start{0, 0.0}; // the tag before the first word
    auto size = [&](size_t i) { return Positions[i].CandidateCount; };
    auto previousSize = [&](size_t i) { return i == 0 ? size_t(1) : size(i - 1); };
    // The cells of word i from CellStart[i]: cell j * k + m has candidate m of word i, j of
    // word i - 1.
    CellStart.assign(n + 1, 0);
    // E.g. words with 2, 3 and 1 candidates give CellStart 0, 2, 8, 11; word 1's cell for previous
    // candidate 1 and own candidate 2 is 2 + 1 * 3 + 2 = 7.
    for (size_t i = 0; i < n; ++i)
        CellStart[i + 1] = CellStart[i] + previousSize(i) * size(i);
    Cells.assign(CellStart[n], {NoScore, 0});
    for (size_t i = 0; i < n; ++i) {
        const TCandidate* here = CandidatesOf(i);
        const TCandidate* before = i == 0 ? &start : CandidatesOf(i - 1);
        const TCandidate* before2 = i < 2 ? &start : CandidatesOf(i - 2);
        size_t hereCount = size(i), beforeCount = previousSize(i);
        size_t before2Count = i < 2 ? 1 : size(i - 2);
        for (size_t j = 0; j < beforeCount; ++j)
            for (size_t m = 0; m < hereCount; ++m) {
                TCell& cell = Cells[CellStart[i] + j * hereCount + m];
                for (size_t z = 0; z < before2Count; ++z) {
                    // The first word has no earlier cell; its score starts from zero.
                    double past =
                        i == 0 ? 0.0 : Cells[CellStart[i - 1] + z * beforeCount + j].Score;
                    double score = past + Transition(before2[z].Tag, before[j].Tag, here[m].Tag) +
                                   Constraint(before[j].Tag, here[m].Tag, Positions[i]) +
                                   here[m].Emission;
                    // Strict comparison: on a tie the earliest z stays.
                    if (score > cell.Score)
                        cell = {score, int(z)};
                }
            }
    }
    Best.assign(n, 0);
    if (n == 0)
        return;
    // The best cell of the last word; its offset gives both its candidate and the previous word's.
    size_t bestCell = CellStart[n - 1];
    for (size_t c = CellStart[n - 1]; c < CellStart[n]; ++c)
        if (Cells[c].Score > Cells[bestCell].Score)
            bestCell = c;
    bestCell -= CellStart[n - 1];
    size_t j = bestCell / size(n - 1);
    Best[n - 1] = bestCell % size(n - 1);
    // The Back of word i's cell names word i - 2's candidate, which is the j of word i - 1's cell;
    // at i = 1 it names the start and goes unused.
    for (size_t i = n - 1; i > 0; --i) {
        int z = Cells[CellStart[i] + j * size(i) + Best[i]].Back;
        Best[i - 1] = j;
        j = size_t(z);
    }
}

// The readings of a word in the order of how well each fits its place in the best path:
// the chosen tag's readings first, commonest lemma first among them.
void TZelTagger::Reorder(const TPosition& p, int tag, int previous2, int previous1) {
    IZelSentenceItem& item = *p.Item;
    Ranked.clear();
    bool ordered = true;
    for (int i = 0; i < item.GetCount(); ++i) {
        ZelRef<IZelSentenceItem> reading = item.GetItem(i);
        double score = NoScore;
        for (int t : *ReadingTags[p.FirstReading + size_t(i)]) {
            // Readings carrying the chosen tag score highest, so they come first; the others score
            // as if their best tag stood here after the two chosen tags before.
            double s = t == tag ? std::numeric_limits<double>::max()
                                : Transition(previous2, previous1, t) +
                                      Constraint(previous1, t, p) + EmissionOf(p, t);
            score = std::max(score, s);
        }
        // The lemma count is taken under the chosen tag, for readings of other tags too.
        double lemmaCount = p.Counts ? LemmaCount(p.Counts, tag, reading->GetLemma()) : 0;
        if (i > 0) {
            const TRanked& last = Ranked.back();
            // Tracks whether the analysis order already matches, so items are rewritten only when
            // it does not.
            ordered = ordered && (last.Score > score ||
                                  (last.Score == score && last.LemmaCount >= lemmaCount));
        }
        Ranked.push_back({std::move(reading), score, lemmaCount});
    }
    if (!ordered) {
        // Stable, so ties keep the analysis order.
        std::stable_sort(Ranked.begin(), Ranked.end(), [](const TRanked& x, const TRanked& y) {
            if (x.Score != y.Score)
                return x.Score > y.Score;
            return x.LemmaCount > y.LemmaCount;
        });
        for (size_t i = 0; i < Ranked.size(); ++i)
            item.SetItem(int(i), Ranked[i].Reading);
    }
    Ranked.clear();
}

// A word alone: the readings whose lemma is the word itself, then the commonest.
void TZelTagger::OrderAlone(const TPosition& p) {
    IZelSentenceItem& item = *p.Item;
    struct TAlone {
        ZelRef<IZelSentenceItem> Reading;
        bool Itself;
        double Count;
    };
    std::vector<TAlone> ranked;
    for (int i = 0; i < item.GetCount(); ++i) {
        ZelRef<IZelSentenceItem> reading = item.GetItem(i);
        // Lemmas are lowered before comparing with the lowered form; the count spans all tags, and
        // null counts give 0.
        ranked.push_back({reading, LowerWide(reading->GetLemma()) == p.Form,
                          LemmaCount(p.Counts, -1, reading->GetLemma())});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const TAlone& x, const TAlone& y) {
        if (x.Itself != y.Itself)
            return x.Itself;
        return x.Count > y.Count;
    });
    for (size_t i = 0; i < ranked.size(); ++i)
        item.SetItem(int(i), ranked[i].Reading);
}

void TZelTagger::Disambiguate(IZelSentenceItem& sentence) {
    // The cache is emptied only here, before any Fill, since ReadingTags points into it for the
    // rest of the sentence.
    if (TagCache.size() > 4096)
        TagCache.clear();
    bool sequence = sentence.GetKind() == ZelItemSequence;
    // Any other item is one word; a negative count is taken as zero.
    size_t n = sequence ? size_t(std::max(sentence.GetCount(), 0)) : 1;
    // Positions only grows; entries past n are left from earlier sentences and not read.
    if (Positions.size() < n)
        Positions.resize(n);
    Candidates.clear();
    ReadingTags.clear();
    // The sentence holds its words: the positions point at them while it is disambiguated.
    for (size_t i = 0; i < n; ++i)
        Fill(Positions[i], sequence ? *sentence.GetItem(int(i)) : sentence);
    size_t wordCount = size_t(std::count_if(Positions.begin(), Positions.begin() + ptrdiff_t(n),
                                            [](const TPosition& p) { return p.Word; }));
    // Exactly one word, punctuation aside, has no context, so the path search is skipped.
    if (wordCount == 1) {
        for (size_t i = 0; i < n; ++i)
            if (Positions[i].Word && Positions[i].Reorder)
                OrderAlone(Positions[i]);
        return;
    }
    BestPath(n);
    auto chosen = [&](size_t i) { return CandidatesOf(i)[Best[i]].Tag; };
    for (size_t i = 0; i < n; ++i)
        if (Positions[i].Reorder)
            Reorder(Positions[i], chosen(i), i >= 2 ? chosen(i - 2) : 0,
                    i >= 1 ? chosen(i - 1) : 0);
}
