/*
 * Builds and orders the nodes of a sentence analysis. Add grows an alternatives node by inserting
 * each new child where Precedes places it, or grows a sequence by widening its span over the new
 * child. MergeAlternatives joins two analyses through Add, and ZelWordIndexAt uses ZelIsWordItem
 * to pick the word child a text offset falls on. GetItem and SetItem check the index and throw
 * EZelListError with the ListIndexOutOfBounds text.
 */
#include "ZelSentenceItem.h"

#include "ZelCodePage.h"
#include "ZelErrors.h"
#include "ZelFormat.h"
#include "ZelLocale.h"
#include "ZelResStrings.h"
#include "ZelUtils.h"

#include <unicode/uchar.h>

#include <algorithm>

void* TZelSentenceItem::QueryInterface(const ZelGuid& iid) {
    if (iid == IZelSentenceItem::IID)
        return static_cast<IZelSentenceItem*>(this);
    return TZelInterfacedObject::QueryInterface(iid);
}

void TZelSentenceItem::Add(const ZelRef<IZelSentenceItem>& item) {
    ZEL_ASSERT(item);
    // The first child of an alternatives item gives it its start, length and word form, and its
    // language if that is still 0; later children are only inserted and change none of these. A
    // new child goes before the first child that does not precede it: with children A, B, where A
    // precedes the new one and B does not, the result is A, new, B.
    if (Kind == ZelItemAlternatives) {
        if (!Children.empty()) {
            auto at = Children.begin();
            while (at != Children.end() && (*at)->Precedes(*item))
                ++at;
            Children.insert(at, item);
            return;
        }
        if (Language == 0)
            Language = item->GetLanguage();
        ZEL_ASSERT(item->GetLanguage() == 0 || Language == item->GetLanguage());
        Start = item->GetStart();
        Length = item->GetLength();
        WordForm = item->GetWordForm();
        Children.push_back(item);
        return;
    }
    ZEL_ASSERT(Kind == ZelItemSequence);
    if (Children.empty()) {
        Start = item->GetStart();
        Length = item->GetLength();
    } else {
        // The length runs from the first child's start to the end of the newest child, so children
        // must arrive in text order. For example, a child at 0 of length 2 followed by one at 3 of
        // length 4 gives Length 7, with the gap included.
        Length = item->GetStart() + item->GetLength() - Start;
    }
    Children.push_back(item);
}

namespace {

// A proper name read into a word written in lower case ("Belle" for "belle"): the reader
// most likely meant the common word, so such a reading goes after the others.
bool IsProperNameOfLowerCaseWord(const std::u16string& lemma, const std::u16string& form) {
    return !lemma.empty() && !form.empty() && u_isupper(lemma[0]) && u_islower(form[0]);
}

// A rank as an order: the commoner lemma first, lemmas of unknown frequency last.
uint32_t RankOrder(int32_t rank) {
    return rank > 0 ? uint32_t(rank) : UINT32_MAX;
}

} // namespace

bool TZelSentenceItem::Precedes(IZelSentenceItem& item) {
    bool mineLater = IsProperNameOfLowerCaseWord(Lemma, WordForm);
    bool theirsLater = IsProperNameOfLowerCaseWord(item.GetLemma(), item.GetWordForm());
    // A proper-name reading of a lower-case word goes after the other reading whatever their
    // ranks.
    if (mineLater != theirsLater)
        return theirsLater;
    // Rank decides only between different lemmas. Rank 0 maps to UINT32_MAX, so a lemma of rank 3
    // goes before one whose frequency is unknown.
    if (Lemma != item.GetLemma() && RankOrder(Rank) != RankOrder(item.GetRank()))
        return RankOrder(Rank) < RankOrder(item.GetRank());
    int cp = ZelGetSystemCodePage();
    // The lemmas as the system's case-sensitive comparison sees them.
    std::u16string mine = ZelCodePageToWide(ZelWideToCodePage(Lemma, cp), cp);
    std::u16string theirs = ZelCodePageToWide(ZelWideToCodePage(item.GetLemma(), cp), cp);
    int order = ZelCompareLocale(ZelLangSystemDefault, mine, theirs, TZelCollationStrength::Exact);
    // The same lemma under exact comparison: the lower ordinal goes first.
    if (order == 0)
        return Ordinal < item.GetOrdinal();
    // A reading whose lemma equals its own word form goes first. This item is checked before the
    // other one, so when both readings have this property, the existing child stays ahead.
    if (Lemma == WordForm)
        return true;
    if (item.GetLemma() == item.GetWordForm())
        return false;
    return order < 0;
}

void TZelSentenceItem::AddDescription(const std::string& description) {
    if (description.empty())
        return;
    if (Descriptions.empty()) {
        Descriptions = description;
        return;
    }
    size_t at = Descriptions.find(description);
    // The description counts as present only when it fills a whole CR-delimited line. A match
    // inside a longer line, such as "noun" within "proper noun", does not count, because the
    // character before it is not CR.
    bool wholeLine = at != std::string::npos && (at == 0 || Descriptions[at - 1] == '\r') &&
                     (at + description.size() == Descriptions.size() ||
                      Descriptions[at + description.size()] == '\r');
    if (!wholeLine)
        Descriptions += "\r" + description;
}

ZelRef<IZelSentenceItem> TZelSentenceItem::Find(const std::u16string& lemma, int32_t ordinal,
                                                uint8_t catCode) {
    auto matches = [&](IZelSentenceItem& r) {
        return r.GetKind() == ZelItemReading && r.GetCatCode() == catCode &&
               r.GetOrdinal() == ordinal && r.GetLemma() == lemma;
    };
    // Alternatives are searched from the last child back; a sequence only checks its first child.
    // Null children, which SetCount can leave behind, are skipped.
    if (Kind == ZelItemAlternatives) {
        for (auto it = Children.rbegin(); it != Children.rend(); ++it)
            if (*it && matches(**it))
                return *it;
    } else if (Kind == ZelItemSequence && !Children.empty() && Children[0] &&
               matches(*Children[0])) {
        return Children[0];
    }
    return nullptr;
}

ZelRef<IZelInterfaceList> TZelSentenceItem::GetAuxList() {
    if (!AuxList)
        AuxList = ZelMake<TZelInterfaceList>();
    return AuxList;
}

ZelRef<IZelSentenceItem> TZelSentenceItem::GetItem(int32_t index) {
    // An item with no children returns null for any index, even a negative one, instead of
    // throwing.
    if (Children.empty())
        return nullptr;
    if (index < 0 || index >= GetCount())
        throw EZelListError(ZelFormat(ZelLoadStr(TZelResId::ListIndexOutOfBounds), {index}));
    return Children[size_t(index)];
}

void TZelSentenceItem::SetItem(int32_t index, const ZelRef<IZelSentenceItem>& item) {
    if (index < 0 || index >= GetCount())
        throw EZelListError(ZelFormat(ZelLoadStr(TZelResId::ListIndexOutOfBounds), {index}));
    Children[size_t(index)] = item;
}

std::string TZelSentenceItem::GetCatSuffix() {
    // Cat code 0 gives no suffix, and so does a code whose name is empty; any other code gives "
    // [name]".
    std::string name = CatCode == 0 ? std::string() : ZelCatIdList().GetCatId(CatCode);
    return name.empty() ? std::string() : " [" + name + "]";
}

ZelRef<IZelSentenceItem> MergeAlternatives(const ZelRef<IZelSentenceItem>& a,
                                           const ZelRef<IZelSentenceItem>& b) {
    if (!a)
        return b;
    if (!b)
        return a;
    // Here a itself is changed and returned. An alternatives item passed as b becomes a single
    // child and is not flattened.
    if (a->GetKind() == ZelItemAlternatives) {
        a->Add(b);
        return a;
    }
    ZelRef<IZelSentenceItem> merged =
        ZelMake<TZelSentenceItem>(ZelItemAlternatives, TZelLanguage(0));
    merged->Add(a);
    merged->Add(b);
    return merged;
}

bool ZelIsWordItem(IZelSentenceItem& item) {
    std::u16string form = item.GetWordForm();
    // A sequence or alternatives item with no form of its own is judged by the form of its first
    // child.
    if (form.empty() && item.GetKind() != ZelItemReading && item.GetCount() > 0)
        form = item.GetItem(0)->GetWordForm();
    return std::any_of(form.begin(), form.end(),
                       [](char16_t c) { return ZelIsLetter(c) || ZelIsDigit(c); });
}

int32_t ZelWordIndexAt(IZelSentenceItem& sentence, int32_t offset) {
    if (sentence.GetKind() != ZelItemSequence)
        return 0;
    int32_t count = sentence.GetCount();
    int32_t at = 0;
    // The loop ends with at equal to the number of children that start at or before the offset, so
    // at - 1 is the child the offset falls on. For children starting at 0, 3 and 8 and offset 5,
    // at is 2 and child 1 is tried first.
    while (at < count && sentence.GetItem(at)->GetStart() <= offset)
        ++at;
    for (int32_t i = at - 1; i >= 0; --i)
        if (ZelIsWordItem(*sentence.GetItem(i)))
            return i;
    for (int32_t i = std::max(at, 0); i < count; ++i)
        if (ZelIsWordItem(*sentence.GetItem(i)))
            return i;
    return -1;
}
