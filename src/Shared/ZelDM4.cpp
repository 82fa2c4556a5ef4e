/*
 * Implements a morphological dictionary built from a name=value description file and the
 * grammatical description list beside it, and opens its morphology module only when first needed.
 * Analyze sends text through the module and turns the resulting tree of leaves, alternatives and
 * sequences into sentence items via Convert. Address and number readers, an optional tagger and,
 * for English, the possessive rule then adjust that result. The rank list, the tagger model and
 * the lemma cache are each filled lazily on first use and shared by every later call. A builder
 * scans the settings for installed dictionaries of its type and adds each one that can be read.
 */
#include "ZelDM4.h"

#include "ZelCodePage.h"
#include "ZelDescriptionFile.h"
#include "ZelDialogs.h"
#include "ZelDicRegistry.h"
#include "ZelErrors.h"
#include "ZelFiles.h"
#include "ZelFormat.h"
#include "ZelMorphModuleFile.h"
#include "ZelResStrings.h"
#include "ZelSentenceList.h"
#include "ZelTokenKind.h"
#include "ZelUtils.h"

#include <algorithm>

namespace {

// A line with its control characters written as "\x01".
std::string Visible(const std::string& line) {
    // Bytes are tested as unsigned, so bytes from 0x80 up stay as written; only those below 0x20
    // and 0x7F are escaped, with two uppercase hex digits, so 0x7F gives \x7F.
    std::string out;
    for (char c : line)
        out += uint8_t(c) < 0x20 || c == 0x7F ? ZelFormat("\\x%.2X", {int(uint8_t(c))})
                                              : std::string(1, c);
    return out;
}

// Lines of text, one per item: a control character means the file is something else.
std::vector<std::string> ReadTextLines(const std::string& path, uint64_t maxSize) {
    std::vector<std::string> lines = ZelSplitLines(ZelReadWholeFile(path, maxSize));
    // Tab is the one control character allowed; the first offending line raises an error naming
    // the file, its 1-based line number and the line with its control bytes made visible.
    for (size_t n = 0; n < lines.size(); ++n)
        for (char c : lines[n])
            if ((uint8_t(c) < 0x20 && c != '\t') || c == 0x7F)
                throw EZelConvertError(ZelFormat(ZelLoadStr(TZelResId::LineHoldsControl),
                                                 {path, int64_t(n + 1), Visible(lines[n])}));
    return lines;
}

// The grammatical descriptions: an empty first line (id 0 is none), then ids 1 to 255.
std::vector<std::string> ReadDescriptions(const std::string& path) {
    // With the empty line for id 0 and ids 1 to 255, more than 256 lines could not be addressed;
    // an empty file is accepted and yields no descriptions.
    std::vector<std::string> lines = ReadTextLines(path, 1 << 20);
    if (lines.size() > 256)
        throw EZelConvertError(ZelFormat(ZelLoadStr(TZelResId::TooManyDescriptions), {path}));
    if (!lines.empty() && !lines[0].empty())
        throw EZelConvertError(ZelFormat(ZelLoadStr(TZelResId::DescriptionsFirstLine), {path}));
    return lines;
}

} // namespace

// Delegates so the description file is read once and the private constructor can take all its
// values from it.
TZelDM4::TZelDM4(const std::string& id, const std::string& path)
    : TZelDM4(id, path, TZelDescriptionFile::Read(path)) {}

// SLWC is required and must lie in 0..0xFFFF; it becomes the language passed to the base class.
TZelDM4::TZelDM4(const std::string& id, const std::string& path,
                 const TZelDescriptionFile& description)
    : TZelDicMorph(id, TZelLanguage(description.Integer("SLWC", std::nullopt, 0, 0xFFFF))),
      Path(path) {
    // The code page must be set before the text lambda runs, since every text value is converted
    // with it.
    CodePage = description.CodePage();
    // Required, with no fallback, so a missing LuStyle raises; the allowed range is 0 to 2.
    LuStyle = uint8_t(description.Integer("LuStyle", std::nullopt, 0, 2));
    auto text = [&](const char* name) {
        return ZelCodePageToWide(description.Text(name), CodePage);
    };
    Consonants = text("Consonants");
    Name = text("Name");
    Vowels = text("Vowels");
    // The list is named from the description's path with its extension replaced by "_info.kv0"; a
    // failure to read it makes construction fail.
    Descriptions = ReadDescriptions(ZelChangeFileExt(path, "") + "_info.kv0");
}

void* TZelDM4::QueryInterface(const ZelGuid& iid) {
    if (iid == IZelDicMorphEx::IID)
        return static_cast<IZelDicMorphEx*>(this);
    if (iid == IZelWordChecker::IID)
        return static_cast<IZelWordChecker*>(this);
    return TZelDicMorph::QueryInterface(iid);
}

std::u16string TZelDM4::GetConsonants() {
    // An empty Consonants value in the description falls back to the base class's set; GetVowels
    // does the same for vowels.
    return Consonants.empty() ? TZelDicMorph::GetConsonants() : Consonants;
}

std::u16string TZelDM4::GetVowels() {
    return Vowels.empty() ? TZelDicMorph::GetVowels() : Vowels;
}

std::string TZelDM4::InfoDescription(int32_t id) const {
    if (id == 0)
        return {};
    // The bound is the last line held, capped at 255: with 3 lines, id 2 is the last found and id
    // 3 gets the not-found text; with no lines, every nonzero id does.
    int32_t last = std::min<int32_t>(255, int32_t(Descriptions.size()) - 1);
    if (id >= 1 && id <= last)
        return Descriptions[size_t(id)];
    return ZelFormat(ZelLoadStr(TZelResId::InfoIdNotFound), {id});
}

IZelMorphModule& TZelDM4::GetModule() {
    // Created once and kept in Module, so later analyses, spelling checks and enumerations reuse
    // the same module.
    if (!Module) {
        ZelRef<TZelMorphModuleFile> module = ZelMake<TZelMorphModuleFile>();
        // The description file found at start-up is the one the identifier names.
        module->SetFileName(ZelUtf8ToWide(Path));
        Module = module;
    }
    return *Module;
}

namespace {

bool IsNounReading(IZelSentenceItem& item) {
    // Only a reading whose category suffix is exactly " [n]" counts as a noun.
    return item.GetKind() == ZelItemReading && item.GetCatSuffix() == " [n]";
}

// Whether every reading of a word is a noun ("children", "John").
bool OnlyNouns(IZelSentenceItem& word) {
    // A single item is a noun only if it is itself a noun reading.
    if (word.GetKind() != ZelItemAlternatives)
        return IsNounReading(word);
    for (int32_t i = 0; i < word.GetCount(); ++i)
        if (!IsNounReading(*word.GetItem(i)))
            return false;
    // An alternatives item with no readings does not count as only nouns.
    return word.GetCount() > 0;
}

} // namespace

void TZelDM4::PreferPossessives(IZelSentenceItem& sentence) {
    if (sentence.GetKind() != ZelItemSequence)
        return;
    // Starts at 2 so that i-2 and i-1 exist: item i-2 is the possible noun, i-1 the apostrophe
    // (straight or U+2019), and i the word whose readings may be reordered.
    for (int32_t i = 2; i < sentence.GetCount(); ++i) {
        // The word, the apostrophe, the "s".
        ZelRef<IZelSentenceItem> word = sentence.GetItem(i);
        std::u16string apostrophe = sentence.GetItem(i - 1)->GetWordForm();
        if (word->GetKind() != ZelItemAlternatives ||
            (apostrophe != u"'" && apostrophe != u"\u2019") || !OnlyNouns(*sentence.GetItem(i - 2)))
            continue;
        // Reading 0 is skipped because a possessive there already comes first; only the first "'s"
        // lemma found from 1 up is moved.
        for (int32_t r = 1; r < word->GetCount(); ++r) {
            ZelRef<IZelSentenceItem> reading = word->GetItem(r);
            if (reading->GetLemma() != u"'s")
                continue;
            // Readings A, B, 's, C become 's, A, B, C.
            for (int32_t k = r; k > 0; --k) // moved to the front, the others kept in order
                word->SetItem(k, word->GetItem(k - 1));
            word->SetItem(0, reading);
            break;
        }
    }
}

int32_t TZelDM4::RankOf(const std::u16string& lemma) {
    // RanksRead is set before reading so a missing or broken list is tried, and reported, only
    // once.
    if (!RanksRead) {
        RanksRead = true;
        std::string path = ZelChangeFileExt(Path, "") + "_rank.kv0";
        // Ranks only order a word's lemmas: a damaged list is reported, and words are still
        // analysed, in the automaton's order.
        try {
            // Ranks are 1-based by line order among distinct lemmas: emplace keeps the first of a
            // duplicate and the size does not grow, so lines "a", "a", "b" give a=1 and b=2; empty
            // lines are skipped.
            if (ZelFileExists(path))
                for (const std::string& line : ReadTextLines(path, ZelMaxReadSize))
                    if (!line.empty())
                        Ranks.emplace(ZelCodePageToWide(line, CodePage), int32_t(Ranks.size()) + 1);
        } catch (const EZelError& e) {
            // Partial ranks are dropped, so after a failure every lemma ranks 0.
            Ranks.clear();
            ZelDialogs().ShowException(e);
        }
    }
    auto found = Ranks.find(lemma);
    return found == Ranks.end() ? 0 : found->second;
}

TZelTagger* TZelDM4::Tagger() {
    if (!TaggerRead) {
        // Set first, as with RanksRead, so a failed read is not retried.
        TaggerRead = true;
        std::string path = ZelChangeFileExt(Path, "") + "_tag.kv0";
        // Without its model the analysis still gives every reading, commonest lemma first.
        try {
            if (ZelFileExists(path))
                TaggerModel = std::make_unique<TZelTagger>(ZelReadWholeFile(path), path);
        } catch (const EZelError& e) {
            TaggerModel.reset();
            ZelDialogs().ShowException(e);
        }
    }
    return TaggerModel.get();
}

const TZelDM4::TLemmaSlot& TZelDM4::LemmaOf(IZelMorphInfo& leaf) {
    constexpr uint32_t slotBits = 12;
    // The 4096 slots are allocated on first use.
    if (LemmaCache.empty())
        LemmaCache.resize(size_t(1) << slotBits);
    int32_t offset = leaf.GetInfoOffset();
    // Multiplicative hash that takes the top 12 bits of the 32-bit product, so offset 1 lands in
    // slot 2531; two offsets sharing a slot simply replace each other.
    TLemmaSlot& slot = LemmaCache[(uint32_t(offset) * 2654435761u) >> (32 - slotBits)];
    // An offset of zero or less is never used as a key: its lemma is decoded and ranked anew every
    // time.
    if (slot.InfoOffset != offset || offset <= 0) {
        slot.InfoOffset = offset;
        slot.Lemma = leaf.GetLemma();
        slot.Rank = RankOf(slot.Lemma);
    }
    return slot;
}

ZelRef<IZelSentenceItem> TZelDM4::Analyze(const std::u16string& text) {
    // A null tree means no analysis and gives a null result.
    ZelRef<IZelMorphInfo> tree = GetModule().Analyze(text);
    if (!tree)
        return nullptr;
    ZelRef<IZelSentenceItem> sentence = Convert(text, *tree);
    // Addresses and numbers are read before the tagger sees the sentence, and the possessive rule
    // runs last, so its order of readings is the one returned.
    if (ZelMayHoldAddress(text))
        ZelReadAddresses(*sentence, GetSourceLang());
    if (ZelMayHoldNumber(text))
        ZelReadNumbers(*sentence, GetSourceLang());
    if (TZelTagger* tagger = Tagger())
        tagger->Disambiguate(*sentence);
    if (ZelPrimaryLang(GetSourceLang()) == ZelLangEnglish)
        PreferPossessives(*sentence);
    return sentence;
}

ZelRef<IZelSentenceItem> TZelDM4::Convert(const std::u16string& text, IZelMorphInfo& node) {
    TZelLanguage language = GetSourceLang();
    switch (node.GetKind()) {
    case ZelMorphLeaf: {
        ZelRef<IZelSentenceItem> reading = ZelMake<TZelSentenceItem>(ZelItemReading, language);
        const TLemmaSlot& lemma = LemmaOf(node);
        reading->SetLemma(lemma.Lemma);
        reading->SetRank(lemma.Rank);
        int32_t code = node.GetLemmaCode();
        // LuStyle decides what the lemma code means: a category code, an ordinal, or, for any
        // other style, nothing stored.
        if (LuStyle == ZelLuStyleCategory) {
            reading->SetCatCode(uint8_t(code));
            // A category says nothing of homographs: every homograph may be meant.
            reading->SetOrdinal(-1);
        } else if (LuStyle == ZelLuStyleOrdinal) {
            reading->SetOrdinal(code);
        }
        // Clamped only to cut the word form from the text: for a text of 5 units, start 7 and
        // length 3 become 5 and 0, giving an empty form.
        int32_t start = std::clamp<int32_t>(node.GetStart(), 0, int32_t(text.size()));
        int32_t length = std::clamp<int32_t>(node.GetLength(), 0, int32_t(text.size()) - start);
        reading->SetStart(node.GetStart());
        reading->SetLength(node.GetLength());
        // The form as written, composed and without invisible characters (the span still
        // covers them).
        reading->SetWordForm(
            ZelComposedText(std::u16string_view(text).substr(size_t(start), size_t(length))));
        // A reading is marked known only when the leaf decoded a non-empty lemma.
        if (!lemma.Lemma.empty())
            reading->SetKnown(1);
        reading->AddDescription(InfoDescription(node.GetInfoId()));
        return reading;
    }
    case ZelMorphAlternatives: {
        ZEL_ASSERT(node.GetCount() > 0);
        // Alternatives must have at least one child; the first child's result seeds the merge.
        ZelRef<IZelSentenceItem> result = Convert(text, *node.GetItem(0));
        for (int32_t i = 1; i < node.GetCount(); ++i) {
            ZelRef<IZelSentenceItem> r = Convert(text, *node.GetItem(i));
            // Children that are not single readings are merged without looking for duplicates.
            if (r->GetKind() != ZelItemReading) {
                result = MergeAlternatives(result, r);
                continue;
            }
            // A reading that matches one already held in lemma, ordinal and category code is not
            // added again; its description is appended to the held one, so several paths to the
            // same reading give one reading with several descriptions.
            if (ZelRef<IZelSentenceItem> same =
                    result->GetKind() == ZelItemReading
                        ? (result->GetLemma() == r->GetLemma() &&
                                   result->GetOrdinal() == r->GetOrdinal() &&
                                   result->GetCatCode() == r->GetCatCode()
                               ? result
                               : nullptr)
                        : result->Find(r->GetLemma(), r->GetOrdinal(), r->GetCatCode()))
                same->AddDescription(r->GetDescription());
            else
                result = MergeAlternatives(result, r);
        }
        return result;
    }
    default: {
        // Any other node kind is treated as a sequence, with its children converted in order.
        ZelRef<IZelSentenceItem> sequence = ZelMake<TZelSentenceItem>(ZelItemSequence, language);
        for (int32_t i = 0; i < node.GetCount(); ++i)
            sequence->Add(Convert(text, *node.GetItem(i)));
        return sequence;
    }
    }
}

bool TZelDM4::WordExists(const char16_t* text, int32_t length) {
    // A negative length is treated as 0, giving an empty word.
    return WordExists(std::u16string(text, size_t(std::max(length, 0))));
}

// A candidate of the speller counts only when one word covers all of it: the module's own
// test stops at the first word, which would accept "don't" for "don".
bool TZelDM4::WordExists(const std::u16string& text) {
    return GetModule().IsWholeWord(text);
}

void TZelDM4::EnumWordForms(uint8_t kind, const TZelVariant& argument,
                            IZelEnumWordFormsCallback& callback) {
    // The public kind 0, 1 or 2 indexes this table to get the module's selection; anything above 2
    // is rejected before indexing.
    static const uint8_t selections[] = {ZelEnumAllForms, ZelEnumFormsOfLength, ZelEnumLemmaForms};
    if (kind > 2)
        throw EZelArgumentError(ZelFormat(ZelLoadStr(TZelResId::UnknownFormsKind), {int(kind)}));
    TZelWordFormExtractor extractor(*this, callback);
    GetModule().EnumWordForms(selections[kind], argument, extractor);
}

bool TZelDM4::FindLu(IZelArrayCursor& cursor, IZelLu& key, int32_t& index) {
    ZelRef<IZelLu> element = ZelQuery<IZelLu>(&cursor);
    ZEL_ASSERT(element);
    ZelRef<IZelDic> owner = element->GetDic();
    // The cursor itself must expose IZelLu; comparison uses the dictionary that owns its element,
    // or this one when the element names none.
    IZelDic& dic = owner ? *owner : *this;
    std::string text = key.GetText();
    return SearchSorted(
        cursor, [&](IZelArrayCursor&) { return dic.CompareLuLoose(*element, text); }, index);
}

bool TZelWordFormExtractor::AcceptInfo(int32_t infoId, int32_t) {
    // Each reading's information id is turned into its description text before the caller decides
    // whether to follow it; the element index is not passed on.
    return Callback.AcceptDescription(Dic.InfoDescription(infoId));
}

bool TZelWordFormExtractor::WordForm(const std::u16string& form) {
    Callback.WordForm(form);
    // Always true, so delivering a form never stops the module's enumeration; stopping is left to
    // Progress.
    return true;
}

// ---------------------------------------------------------------------------------------

void* TZelDM4Builder::QueryInterface(const ZelGuid& iid) {
    if (iid == IZelDicBuilder::IID)
        return static_cast<IZelDicBuilder*>(this);
    return TZelInterfacedObject::QueryInterface(iid);
}

bool TZelDM4Builder::AddInstalled(IZelDicList& list) {
    // For each installed entry, the default value of its settings key is taken as the
    // description's path.
    return ScanInstalledDics({TypeId}, [&](const std::string& name, TZelSettingsKey& key) {
        std::string path;
        try {
            path = key.ReadString("").value_or("");
        } catch (const EZelSettingsError&) {
        }
        // A settings error above leaves the path empty, and it goes through the same availability
        // check as any other path.
        if (!CheckFileAvailable(path))
            return false;
        try {
            list.Add(ZelMake<TZelDM4>(name, path));
        } catch (const EZelError& e) {
            // A morphology that cannot be read is reported; the program goes on without it.
            ZelReportDicError(e);
            return false;
        }
        return true;
    });
}
