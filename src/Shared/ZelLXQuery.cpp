/*
 * Builds search expressions from per-field condition lists and runs them over a dictionary. Each
 * TZelLXQueryItemsData combines its conditions left to right into one expression, and TZelLXQuery
 * joins the fields with AND and passes the result to Execute. TZelLemmaQuery tests each entry of
 * the dictionary. Where possible it uses word and value index blocks to limit the work to a subset
 * of entries, and it hooks the dictionary's field-text callback so matches can report hit ranges.
 * TZelWordFormQuery instead tests each word form that the morphology interface lists and collects
 * the matches in a sorted string cursor. The expression subjects point at shared text buffers
 * (CurrentFieldText, Form), which the evaluators overwrite before each AsBoolean call.
 */
#include "ZelLXQuery.h"

#include "ZelHelpers.h"

#include "ZelCodePage.h"
#include "ZelDM4.h"
#include "ZelDialogs.h"
#include "ZelErrors.h"
#include "ZelFormat.h"
#include "ZelLocale.h"
#include "ZelResStrings.h"
#include "ZelURESearch.h"
#include "ZelUtils.h"
#include "ZelWideStrings.h"

#include <algorithm>

#include <unicode/uchar.h>

namespace {

// Text that does not parse gives 0. For okEqInt, 0 makes a C or X condition empty, and the 1-based
// value then becomes -1.
int32_t IntegerOf(const std::string& text) {
    return ZelParseInt32(text).value_or(0);
}

// Condition arguments are narrow strings; this widens them through the system code page.
std::u16string Wide(const std::string& bytes) {
    return ZelCodePageToWide(bytes, ZelGetSystemCodePage());
}

// Callers use this to treat an expression that reduced to plain true or false as nothing to test
// per entry.
bool IsConstant(const TZelExpRef& e) {
    return e->GetKind() == okTrue || e->GetKind() == okFalse;
}

// A character written so that it stands for itself inside a bracket class.
std::u16string InClass(char16_t c) {
    // These are the characters that have a meaning inside a bracket class; for example, '-'
    // becomes "\-".
    if (c == u']' || c == u'\\' || c == u'^' || c == u'-')
        return std::u16string(u"\\") + c;
    return std::u16string(1, c);
}

// The subset the expression requires: the expression itself when it is a subset condition,
// or one found through the operands of a conjunction.
TZelExpBoolFilter* RequiredSubset(IZelExp& expression) {
    // Only AND nodes are followed, left operand first, and the first subset found is returned; an
    // OR or NOT node stops the search, because under those an entry outside the subset could still
    // match.
    if (auto* filter = dynamic_cast<TZelExpBoolFilter*>(expression.GetObject()))
        return filter;
    auto* conjunction = dynamic_cast<TZelExpBoolAnd*>(expression.GetObject());
    if (!conjunction)
        return nullptr;
    if (TZelExpBoolFilter* left = RequiredSubset(*conjunction->Left))
        return left;
    return RequiredSubset(*conjunction->Right);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Conditions and fields

bool TZelLXQueryItemData::IsEmpty() const {
    // These operators take no argument, so they can never be empty.
    if (Operator == okIsPalindrome || Operator == okIsDoubleFaced)
        return false;
    // For C and X fields, a value of 0 (or an argument that does not parse) makes okEqInt empty.
    if (Operator == okEqInt && Owner &&
        (Owner->GetField().Kind == qkC || Owner->GetField().Kind == qkX))
        return IntegerOf(Arg1) == 0;
    // Near needs both of its words.
    if (Operator == okNear)
        return Arg1.empty() || Arg2.empty();
    return Arg1.empty();
}

TZelLXQueryItemData& TZelLXQueryItemsData::InsertCondition(int32_t position) {
    auto item = std::make_unique<TZelLXQueryItemData>();
    item->Owner = this;
    item->Operator = ZelQueryFieldOperators(Field.Kind).front();
    // The position is clamped, so 99 with three items inserts at 3 and a negative position inserts
    // at 0.
    position = std::clamp<int32_t>(position, 0, GetCount());
    Items.insert(Items.begin() + position, std::move(item));
    return *Items[size_t(position)];
}

void TZelLXQueryItemsData::DeleteCondition(int32_t position) {
    // No clamping here: position must be within 0 to GetCount() - 1.
    Items.erase(Items.begin() + position);
}

// Items are combined left to right with no precedence. For a, b, c where b's AndWithPrevious is
// false and c's is true, the result is (a OR b) AND c. Negation applies to one item before it is
// combined, and the first item's AndWithPrevious has no effect. An empty item becomes true, so
// inside an OR it makes that part true.
TZelExpRef TZelLXQueryItemsData::Build(bool useIndex) {
    TZelExpRef e;
    for (const auto& item : Items) {
        TZelExpRef x = item->IsEmpty() ? ZelExpTrue() : Query.ConditionExpression(*item, useIndex);
        if (item->Negated)
            x = MakeNot(x);
        if (!e)
            e = x;
        else
            e = item->AndWithPrevious ? MakeAnd(e, x) : MakeOr(e, x);
    }
    // A field with no items builds to true.
    return e ? e : ZelExpTrue();
}

// ---------------------------------------------------------------------------------------
// The query

TZelLXQuery::~TZelLXQuery() = default;

void TZelLXQuery::SetDic(const ZelRef<IZelDic>& dic) {
    if (dic == Dic)
        return;
    if (!dic) {
        Dic = dic; // the conditions stay, for the dictionary that comes next
        return;
    }
    // A non-null dictionary that differs from the current one gets a fresh field list, with one
    // item list for each of its query fields.
    Dic = dic;
    Data.clear();
    if (TZelLXQueryFields* fields = dic->GetQueryFields())
        for (int32_t i = 0; i < fields->GetCount(); ++i)
            Data.push_back(std::make_unique<TZelLXQueryItemsData>(*this, fields->Get(i)));
    ResetConditions();
}

// Leaves exactly one empty condition in each field.
void TZelLXQuery::ResetConditions() {
    for (auto& data : Data) {
        while (data->GetCount() > 0)
            data->DeleteCondition(0);
        data->InsertCondition(0);
    }
}

// Each field is built twice: WithIndex goes into the query, and WithoutIndex is kept for
// OnFieldText, which collects hit ranges from it. Errors thrown by Build (bad values, a damaged
// index) leave this method and Run.
TZelExpRef TZelLXQuery::BuildExpression() {
    TZelExpRef query = ZelExpTrue();
    for (auto& data : Data) {
        data->WithIndex = data->Build(true);
        data->WithoutIndex = data->Build(false);
        query = MakeAnd(query, data->WithIndex);
    }
    return query;
}

// An EZelError counts as empty here, so an invalid condition does not make the query look filled
// in; GetConditionError gives its message. Building without the index avoids reading index files
// and their damage checks.
bool TZelLXQuery::IsEmpty() {
    try {
        for (auto& data : Data)
            if (!IsConstant(data->Build(false)))
                return false;
    } catch (const EZelError&) {
    }
    return true;
}

// Returns the first field's error message, or an empty string when every field builds.
std::string TZelLXQuery::GetConditionError() {
    try {
        for (auto& data : Data)
            data->Build(false);
    } catch (const EZelError& e) {
        return e.what();
    }
    return {};
}

void TZelLXQuery::Run() {
    Execute(BuildExpression());
}

// A true answer asks the caller to stop. Note the order: OnProgress receives found before total.
// With no handler, the run always goes to the end.
bool TZelLXQuery::DoProgress(int32_t position, int32_t total, int32_t found) {
    return OnProgress ? OnProgress(*this, position, found, total) : false;
}

// Only an exact name match counts, and the first match wins; with no match the assert fires and
// the dictionary stays as it was.
void TZelLXQuery::SelectDicByName(const std::u16string& name) {
    ZelRef<IZelDicList> list = GetDicList();
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (ZelRef<IZelDic> dic = list->GetDic(i); dic && dic->GetName() == name) {
            SetDic(dic);
            return;
        }
    ZEL_ASSERT(false);
}

// ---------------------------------------------------------------------------------------
// Field conditions

TZelExpBoolOrQueryField::TZelExpBoolOrQueryField(ZelRef<IZelDic> dic, int32_t fieldIndex,
                                                 TZelExpRef inner, TZelExpRef subject,
                                                 std::u16string* currentFieldText)
    : Dic(std::move(dic)), FieldIndex(fieldIndex), Inner(std::move(inner)),
      Subject(std::move(subject)), CurrentFieldText(currentFieldText) {}

// Headword fields have a constant string subject, which is filled with the entry's text and tested
// once. Other fields point the subject at each value of FieldIndex in turn. The callback passes
// each value's answer back to EnumFieldValues, and Result keeps the latest, which is what Evaluate
// returns.
bool TZelExpBoolOrQueryField::Evaluate() {
    ZelRef<IZelArrayCursor> entries = Dic->GetEntries();
    ZelRef<IZelLu> lu = ZelQuery<IZelLu>(entries);
    if (auto* headword = dynamic_cast<TZelExpAnsiStringConst*>(Subject->GetObject())) {
        headword->Text = lu->GetText();
        return Inner->AsBoolean();
    }
    auto* subject = dynamic_cast<TZelExpWideStringPtr*>(Subject->GetObject());
    ZEL_ASSERT(subject);
    Result = false;
    Dic->EnumFieldValues(*lu, {FieldIndex},
                         [&](int32_t, const std::u16string& text, const TZelAddRangeProc&) {
                             subject->SetText(&text);
                             Result = Inner->AsBoolean();
                             return Result;
                         });
    // During enumeration the subject points at a local string. Pointing it back at
    // CurrentFieldText stops it from being left pointing at that string and lets CollectHits read
    // the buffer that OnFieldText fills.
    subject->SetText(CurrentFieldText);
    return Result;
}

// Only field subjects collect hits; headword subjects collect none.
void TZelExpBoolOrQueryField::CollectHits() {
    if (auto* subject = dynamic_cast<TZelExpWideStringPtr*>(Subject->GetObject())) {
        subject->SetText(CurrentFieldText);
        Inner->CollectHits();
    }
}

// ---------------------------------------------------------------------------------------
// The lemma query

TZelLemmaQuery::TZelLemmaQuery() {
    // A filter cursor whose base is set anew by each Execute.
    Result = ZelMake<TZelArrayCursorFilter>();
}

// The installed callback captures this, so it is removed before the query goes away.
TZelLemmaQuery::~TZelLemmaQuery() {
    if (Dic && ShowTextFound)
        Dic->SetOnFieldText(nullptr);
}

// Order matters: unhook from the old dictionary, switch, hook the new one, then clear the old
// results and take the new dictionary's multiword default.
void TZelLemmaQuery::SetDic(const ZelRef<IZelDic>& dic) {
    if (dic == Dic)
        return;
    if (Dic && ShowTextFound)
        Dic->SetOnFieldText(nullptr);
    TZelLXQuery::SetDic(dic);
    if (Dic && ShowTextFound)
        SetShowTextFound(true);
    ZelQuery<IZelArrayCursorFilter>(Result)->Clear();
    if (Dic)
        QueryMultiwords = Dic->MultiwordsShownByDefault();
}

// Requires a dictionary; SetDic calls this only once Dic is set.
void TZelLemmaQuery::SetShowTextFound(bool value) {
    ZEL_ASSERT(Dic);
    ShowTextFound = value;
    if (value)
        Dic->SetOnFieldText(
            [this](int32_t field, const std::u16string& text, const TZelAddRangeProc& hit) {
                return OnFieldText(field, text, hit);
            });
    else
        Dic->SetOnFieldText(nullptr);
}

// Hit is set only during this call, so the hit sinks installed by FieldCondition pass ranges to
// the dictionary's hit procedure; at other times Hit is null and hits are dropped. Only marker
// fields whose WithoutIndex was built by BuildExpression collect hits.
bool TZelLemmaQuery::OnFieldText(int32_t fieldIndex, const std::u16string& text,
                                 const TZelAddRangeProc& hit) {
    Hit = hit;
    if (fieldIndex >= 0 && fieldIndex < GetFieldCount()) {
        TZelLXQueryItemsData& data = GetFieldData(fieldIndex);
        if (data.GetField().IsMarker && data.WithoutIndex) {
            data.CurrentFieldText = text;
            data.WithoutIndex->CollectHits();
        }
    }
    Hit = nullptr;
    return false;
}

// Captures the dictionary, not this; the subset filter asks it for the current entry index each
// time it is tested.
TZelCurrentEntryProc TZelLemmaQuery::CurrentEntry() {
    ZelRef<IZelDic> dic = Dic;
    return [dic] { return dic->GetEntries()->GetIndex(); };
}

// A field with no Fields list is tested on the headword, through a constant that Evaluate fills.
// Otherwise the subject points at the owner's CurrentFieldText and reports hits through Hit. The
// inner builder wraps its test around that subject.
TZelExpRef
TZelLemmaQuery::FieldCondition(TZelLXQueryItemData& item,
                               const std::function<TZelExpRef(const TZelExpRef&)>& inner) {
    TZelLXQueryField& field = item.Owner->GetField();
    TZelExpRef subject;
    if (field.Fields.empty()) {
        subject = ZelMake<TZelExpAnsiStringConst>("", ZelGetSystemCodePage());
    } else {
        ZelRef<TZelExpWideStringPtr> text =
            ZelMake<TZelExpWideStringPtr>(&item.Owner->CurrentFieldText);
        text->SetHitSink([this](int32_t start, int32_t length) {
            if (Hit)
                Hit(start, length);
        });
        subject = text;
    }
    return ZelMake<TZelExpBoolOrQueryField>(Dic, field.Index, inner(subject), subject,
                                            &item.Owner->CurrentFieldText);
}

// Only C and X fields have value index blocks. value is 0-based, and an index that is missing or
// out of range gives null, so the caller falls back to the pattern check. Each entry number takes
// 4 bytes of the block.
TZelExpRef TZelLemmaQuery::ValueIndexFilter(TZelLXQueryField& field, int32_t value) {
    if (field.Kind != qkC && field.Kind != qkX)
        return nullptr;
    ZelRef<IZelMemBlocks> blocks = field.GetIndexBlocks();
    if (!blocks || value < 0 || value >= blocks->GetCount())
        return nullptr;
    TZelMemBlock block = blocks->GetBlock(value);
    return ZelMake<TZelExpBoolFilterSubsetRef>(CurrentEntry(), block.Ptr, block.Size / 4);
}

// Returns null when the field kind or its index does not allow a lookup, so the caller falls back
// to testing each value. Otherwise it joins with AND, for each query word, the entries of the
// matching indexed words, and may then add a full pattern check.
TZelExpRef TZelLemmaQuery::WordIndexCondition(TZelLXQueryItemData& item, const std::string& value,
                                              int mode, bool keepWildcards) {
    TZelLXQueryField& field = item.Owner->GetField();
    if (field.Kind != qkX && field.Kind != qkT)
        return nullptr;
    TZelWideStrings* wordList = field.GetWordList();
    ZelRef<IZelMemBlocks> wordIndex = field.GetWordIndexBlocks();
    if (!wordList || !wordIndex)
        return nullptr;
    std::u16string text = Wide(value);
    auto words = ZelNewCodeOrderList();
    SplitQueryWords(&field, text, *words, keepWildcards ? u"*?" : u"");
    int32_t entryCount = Dic->GetEntries()->GetCount();
    // A word index that does not match its word list, or names entries the dictionary does
    // not have, is damaged: the error names its file.
    auto damaged = [&]() -> EZelStreamError {
        return EZelStreamError(ZelFormat(ZelLoadStr(TZelResId::InvalidStreamFormatInFile),
                                         {field.GetWordIndexFileName()}));
    };
    // Block i lists the entries of word i, so both lists must have the same length.
    if (wordIndex->GetCount() != wordList->GetCount())
        throw damaged();
    // Entry numbers must lie within 0 to entryCount - 1 and rise strictly; for example, [3, 7, 7]
    // fails at the third number, because 7 is not greater than 7.
    auto subset = [&](int32_t word) -> TZelExpRef {
        TZelMemBlock block = wordIndex->GetBlock(word);
        for (int32_t i = 0; i < block.Size / 4; ++i) {
            int32_t entry = ZelReadEntryNumber(block.Ptr + size_t(i) * 4);
            if (entry < 0 || entry >= entryCount ||
                (i > 0 && entry <= ZelReadEntryNumber(block.Ptr + size_t(i - 1) * 4)))
                throw damaged();
        }
        return ZelMake<TZelExpBoolFilterSubsetRef>(CurrentEntry(), block.Ptr, block.Size / 4);
    };
    TZelExpRef e = ZelExpTrue();
    for (int32_t i = 0; i < words->GetCount(); ++i) {
        const std::u16string& q = words->At(i);
        TZelExpRef c = ZelExpFalse();
        bool wildcards = keepWildcards && q.find_first_of(u"*?") != std::u16string::npos;
        bool handled = false;
        // A whole word without wildcards is looked up directly. If it is not found, c stays false,
        // so the whole condition fails.
        if (mode == ZelWildcardWord && !wildcards) {
            int32_t found = 0;
            if (wordList->Find(q, found))
                c = subset(found);
            handled = true;
        }
        if (!handled) {
            TZelURESearch pattern;
            pattern.Compile(WildcardToRegex(q, mode, u""), ZelRegexCaseSensitive);
            // The builder joins with OR the entry blocks of every matching word into one subset of
            // entryCount entries; a block it rejects is reported as a damaged index.
            TZelOrBuilder builder(entryCount);
            for (int32_t w = 0; w < wordList->GetCount(); ++w) {
                std::u16string x = wordList->Get(w);
                bool matches;
                // Without wildcards (okContains), a word from the list matches when it contains q;
                // in word mode a pattern match must span the whole word.
                if (!keepWildcards) {
                    matches = x.find(q) != std::u16string::npos;
                } else {
                    int32_t start = 0, end = 0;
                    matches = pattern.FindText(x, start, end) &&
                              (mode != ZelWildcardWord || (start == 0 && end == int32_t(x.size())));
                }
                if (matches) {
                    TZelMemBlock block = wordIndex->GetBlock(w);
                    try {
                        builder.AddEntryBlock(block.Ptr, block.Size / 4);
                    } catch (const EZelStreamError&) {
                        throw damaged();
                    }
                }
            }
            c = builder.Build(CurrentEntry());
        }
        e = MakeAnd(e, c);
    }
    // The index finds the entries holding every word; the pattern checks phrase, order,
    // case and exact text, unless the value is one plain word asked for in any case.
    bool plainWord = words->GetCount() == 1 && words->At(0) == text;
    if (CaseSensitive || !plainWord) {
        std::u16string pattern = WildcardToRegex(text, mode, u"");
        bool cs = CaseSensitive;
        e = MakeAnd(e, FieldCondition(item, [&](const TZelExpRef& s) {
                        return ZelMake<TZelExpBoolRE>(s, mode == ZelWildcardWord, cs, pattern);
                    }));
    }
    return e;
}

// The index is tried first; when it gives null, the regular expression is tested against each
// value instead.
TZelExpRef TZelLemmaQuery::WildcardCondition(TZelLXQueryItemData& item, int mode, bool useIndex) {
    std::u16string pattern =
        WildcardToRegex(Wide(item.Arg1), mode, item.Operator == okWildcards ? u"-[]" : u"");
    if (useIndex)
        if (TZelExpRef indexed = WordIndexCondition(item, item.Arg1, mode, true))
            return indexed;
    bool cs = CaseSensitive;
    return FieldCondition(item, [&](const TZelExpRef& s) {
        return ZelMake<TZelExpBoolRE>(s, mode == ZelWildcardWord, cs, pattern);
    });
}

// cs is read when the expression is built, so a change to CaseSensitive takes effect only after
// the next build.
TZelExpRef TZelLemmaQuery::ConditionExpression(TZelLXQueryItemData& item, bool useIndex) {
    TZelLXQueryField& field = item.Owner->GetField();
    bool cs = CaseSensitive;
    switch (item.Operator) {
    case okBeginsWith:
        return FieldCondition(item, [&](const TZelExpRef& s) {
            return ZelMake<TZelExpBoolBeginsWith>(s, cs, item.Arg1);
        });
    case okEndsWith:
        return FieldCondition(item, [&](const TZelExpRef& s) {
            return ZelMake<TZelExpBoolEndsWith>(s, cs, item.Arg1);
        });
    case okContains:
        if (useIndex)
            if (TZelExpRef indexed =
                    WordIndexCondition(item, item.Arg1, ZelWildcardSubstring, false))
                return indexed;
        return FieldCondition(item, [&](const TZelExpRef& s) {
            return ZelMake<TZelExpBoolContains>(s, cs, item.Arg1);
        });
    case okContainsWildcards:
        return WildcardCondition(item, ZelWildcardSubstring, useIndex);
    case okWildcards:
        // Anchored wildcards never use the index.
        return WildcardCondition(item, ZelWildcardAnchored, false);
    case okWholeWords:
        return WildcardCondition(item, ZelWildcardWord, useIndex);
    case okLengthIs:
        return FieldCondition(item, [&](const TZelExpRef& s) {
            return ZelMake<TZelExpBoolLengthIs>(s, IntegerOf(item.Arg1));
        });
    case okRE: {
        std::u16string pattern = Wide(item.Arg1);
        return FieldCondition(item, [&](const TZelExpRef& s) {
            return ZelMake<TZelExpBoolRE>(s, false, cs, pattern);
        });
    }
    case okNear: {
        std::u16string first = WildcardToRegex(Wide(item.Arg1), ZelWildcardWord, u"");
        std::u16string second = WildcardToRegex(Wide(item.Arg2), ZelWildcardWord, u"");
        return FieldCondition(item, [&](const TZelExpRef& s) {
            return ZelMake<TZelExpBoolNear>(s, item.NearDistance,
                                            ZelMake<TZelExpBoolRE>(s, true, cs, first),
                                            ZelMake<TZelExpBoolRE>(s, true, cs, second));
        });
    }
    // Arg1 is 1-based. For a field other than C or X, the integer subject is compared with Arg1 -
    // 1. For C and X fields, the index filter alone is enough when there is no sub-value.
    // Otherwise the value's pattern is checked, case-sensitive, and joined with AND to the filter
    // when there is one. For example, Arg1 "3" with SubValue 2 uses SubValues[2]->Patterns[1]. An
    // out-of-range value or sub-value throws, and GetConditionError shows the message.
    case okEqInt: {
        if (field.Kind != qkC && field.Kind != qkX)
            return FieldCondition(item, [&](const TZelExpRef& s) {
                return ZelMake<TZelExpBoolEqInt>(
                    s, ZelMake<TZelExpIntConst>(IntegerOf(item.Arg1) - 1));
            });
        int32_t value = IntegerOf(item.Arg1) - 1;
        TZelExpRef filter = useIndex ? ValueIndexFilter(field, value) : nullptr;
        if (filter && item.SubValue <= 0)
            return filter;
        const TZelQueryValues* values = field.GetValues();
        if (!values || value < 0 || value >= int32_t(values->Patterns.size()))
            throw EZelArgumentError(
                ZelFormat(ZelLoadStr(TZelResId::NoValueInField), {item.Arg1, field.Name}));
        std::string pattern = values->Patterns[size_t(value)];
        if (item.SubValue > 0) {
            const TZelQueryValues* sub = size_t(value) < values->SubValues.size()
                                             ? values->SubValues[size_t(value)].get()
                                             : nullptr;
            if (!sub || item.SubValue > int32_t(sub->Patterns.size()))
                throw EZelArgumentError(ZelFormat(ZelLoadStr(TZelResId::NoSubValueInField),
                                                  {item.SubValue, field.Name}));
            pattern = sub->Patterns[size_t(item.SubValue - 1)];
        }
        std::u16string wide = Wide(pattern);
        TZelExpRef check = FieldCondition(item, [&](const TZelExpRef& s) {
            return ZelMake<TZelExpBoolRE>(s, false, true, wide);
        });
        return filter ? MakeAnd(filter, check) : check;
    }
    default:
        // An unexpected operator fires the assert and then yields a false expression.
        ZEL_ASSERT(false);
    }
    return ZelExpFalse();
}

// The results are cleared first, so with no dictionary, or a constant expression (even true), the
// result is empty. Multiword entries are left out through the lu filter when the dictionary has
// one and QueryMultiwords is off.
void TZelLemmaQuery::Execute(const TZelExpRef& expression) {
    auto result = ZelQuery<IZelArrayCursorFilter>(Result);
    result->Clear();
    if (!Dic)
        return;
    ZelRef<IZelArrayCursor> base = Dic->HasMultiwordFilter() && !QueryMultiwords
                                       ? ZelRef<IZelArrayCursor>(Dic->GetLuFilter())
                                       : Dic->GetEntries();
    result->SetBase(base);
    if (IsConstant(expression))
        return;
    int32_t count = base->GetCount();
    // The subset is used only when the base is the full entry list, because its numbers are
    // positions in that list.
    TZelExpBoolFilter* subset = RequiredSubset(*expression);
    if (subset && base == Dic->GetEntries()) {
        ExecuteOverSubset(*expression, *subset, *base);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        // Progress is reported every 64 entries; a stop request keeps the matches found so far.
        if (i % 64 == 0 && DoProgress(i, count, result->GetCount()))
            return;
        base->SetIndex(i);
        if (expression->AsBoolean())
            result->Add(i);
    }
}

// An entry outside a subset that the expression requires cannot match, so with such a
// subset (from an index) only its entries are evaluated: the same result, found in time
// that grows with the subset instead of the dictionary. Progress is reported every 64
// entries of the subset, with the entry's position in the dictionary.
void TZelLemmaQuery::ExecuteOverSubset(IZelExp& expression, TZelExpBoolFilter& subset,
                                       IZelArrayCursor& entries) {
    auto result = ZelQuery<IZelArrayCursorFilter>(Result);
    int32_t count = entries.GetCount();
    int32_t previous = -1;
    for (int32_t k = 0; k < subset.Count(); ++k) {
        int32_t i = subset.ItemAt(k);
        // Clamping keeps the position given to progress within 0 to count, even for bad numbers.
        if (k % 64 == 0 && DoProgress(std::clamp(i, 0, count), count, result->GetCount()))
            return;
        // Index data is untrusted: numbers out of order or out of range are skipped.
        if (i <= previous || i >= count)
            continue;
        // previous moves only for accepted numbers, so a skipped number does not raise the bar for
        // the next one.
        previous = i;
        entries.SetIndex(i);
        if (expression.AsBoolean())
            result->Add(i);
    }
}

// ---------------------------------------------------------------------------------------
// Word-form results

TZelArrayCursorData::TZelArrayCursorData(const ZelRef<IZelDic>& dic, uint8_t style)
    : TZelArrayCursorOnStrings(new TZelStrings, true), Dic(dic), Style(style) {
    // Strings are kept sorted with a locale comparison at Secondary strength; strings that compare
    // equal count as duplicates, and only the first one added is kept. Each comparison widens both
    // strings through the current system code page.
    TZelStrings& strings = GetStrings();
    strings.Sorted = true;
    strings.Duplicates = TZelDuplicates::Ignore;
    strings.OnCompare = [](const std::string& a, const std::string& b) {
        int cp = ZelGetSystemCodePage();
        return ZelCompareLocale(ZelLangSystemDefault, ZelCodePageToWide(a, cp),
                                ZelCodePageToWide(b, cp), TZelCollationStrength::Secondary);
    };
}

void* TZelArrayCursorData::QueryInterface(const ZelGuid& iid) {
    if (iid == IZelLu::IID)
        return static_cast<IZelLu*>(this);
    return TZelArrayCursorOnStrings::QueryInterface(iid);
}

const std::string& TZelArrayCursorData::Current() {
    return GetStrings().Get(GetIndex());
}

// In Category and Ordinal styles, the last byte of each string is a tag, not text. For example, in
// Ordinal style "cat" followed by byte 2 gives ordinal 2 and text "cat". Without the matching
// style, or for an empty string, the result is 0 here and -1 from GetOrdinal.
uint8_t TZelArrayCursorData::GetCatCode() {
    const std::string& s = Current();
    return Style == ZelLuStyleCategory && !s.empty() ? uint8_t(s.back()) : 0;
}

int32_t TZelArrayCursorData::GetOrdinal() {
    const std::string& s = Current();
    return Style == ZelLuStyleOrdinal && !s.empty() ? uint8_t(s.back()) : -1;
}

std::string TZelArrayCursorData::GetText() {
    const std::string& s = Current();
    return Style == ZelLuStylePlain || s.empty() ? s : s.substr(0, s.size() - 1);
}

std::u16string TZelArrayCursorData::GetWideText() {
    return Wide(GetText());
}

// ---------------------------------------------------------------------------------------
// The word-form query

namespace {

// Connects the morphology enumeration to the query: it stores each form in the shared Form buffer,
// tests the expression, and collects the matches.
class TZelEnumWordFormsCallback : public IZelEnumWordFormsCallback {
public:
    TZelEnumWordFormsCallback(TZelLXQuery& query, const TZelExpRef& expression,
                              std::u16string& form, TZelStrings& results)
        : Query(query), Expression(expression), Form(form), Results(results) {}
    bool AcceptDescription(const std::string&) override { return true; }
    bool Progress(int32_t done, int32_t total) override {
        // DoProgress answers true to stop, so the answer passed back here is the inverse.
        return !Query.DoProgress(done, total, Results.GetCount());
    }
    void WordForm(const std::u16string& form) override {
        // Forms containing a space are skipped.
        if (form.find(u' ') != std::u16string::npos)
            return;
        // Form is the buffer that Subject points at, so it must be set before the expression is
        // tested.
        Form = form;
        if (Expression->AsBoolean())
            Results.Add(ZelWideToCodePage(form, ZelGetSystemCodePage()));
    }

private:
    TZelLXQuery& Query;
    // Held by reference: the caller's expression must outlive the callback, which it does within
    // Execute.
    const TZelExpRef& Expression;
    std::u16string& Form;
    TZelStrings& Results;
};

} // namespace

// Every condition built by ConditionExpression reads Subject, and so reads whatever form the
// callback stored last.
TZelWordFormQuery::TZelWordFormQuery() : Subject(ZelMake<TZelExpWideStringPtr>(&Form)) {
    Result = ZelMake<TZelArrayCursorData>(nullptr, ZelLuStylePlain);
}

// For each distinct letter of value that has variants in the chosen set, the form must contain one
// of those variants. Then the form may contain only letters of the other set plus the gathered
// variants. For example, with vowels and value "ae", a form needs some a-variant and some
// e-variant, and may hold no other vowels. Letters with no variant add no requirement. All tests
// ignore case.
TZelExpRef TZelWordFormQuery::LetterSet(const std::u16string& value, bool vowels) {
    ZelRef<IZelDicMorph> morph = ZelQuery<IZelDicMorph>(Dic);
    ZEL_ASSERT(morph);
    std::u16string letters = vowels ? morph->GetVowels() : morph->GetConsonants();
    std::u16string others = vowels ? morph->GetConsonants() : morph->GetVowels();
    TZelExpRef e = ZelExpTrue();
    std::u16string collected;
    for (char16_t c : value) {
        char16_t base = FoldAccentedVowel(c);
        // A letter whose folded form was already gathered as a variant is not processed again.
        if (collected.find(base) != std::u16string::npos)
            continue;
        std::u16string variants;
        for (char16_t l : letters)
            if (FoldAccentedVowel(l) == base)
                variants += l;
        collected += variants;
        if (variants.empty())
            continue;
        std::u16string pattern;
        if (variants.size() == 1) {
            pattern = InClass(variants[0]);
        } else {
            pattern = u"[";
            for (char16_t v : variants)
                pattern += InClass(v);
            pattern += u"]";
        }
        e = MakeAnd(e, ZelMake<TZelExpBoolRE>(Subject, false, false, pattern));
    }
    // The pattern is ^[…]*$ over the allowed letters, so any other character rejects the form.
    std::u16string allowed = u"^[";
    for (char16_t c : others + collected)
        allowed += InClass(c);
    allowed += u"]*$";
    return MakeAnd(e, ZelMake<TZelExpBoolRE>(Subject, false, false, allowed));
}

TZelExpRef TZelWordFormQuery::ConditionExpression(TZelLXQueryItemData& item, bool) {
    std::u16string value = Wide(item.Arg1);
    auto anagram = [&](int32_t extra, int32_t delta) -> TZelExpRef {
        return ZelMake<TZelExpBoolAnagramOf>(Subject, extra, delta,
                                             ZelMake<TZelExpWideStringConst>(value));
    };
    switch (item.Operator) {
    case okAnagramOf:
        return anagram(0, 0);
    case okDiscardOf:
        return anagram(0, -1);
    case okExchangeOf:
        return anagram(1, 0);
    case okWedgeOf:
        return anagram(1, 1);
    case okBeginsWith:
        // The argument is used as a regular expression without escaping, so its special characters
        // act as pattern syntax.
        return ZelMake<TZelExpBoolRE>(Subject, false, false, u"^" + value);
    case okContains:
        return ZelMake<TZelExpBoolRE>(Subject, false, false, value);
    case okEndsWith: {
        std::u16string lower = value;
        // The value is lowercased and then matched case-sensitively against the end of the form.
        for (char16_t& c : lower)
            c = char16_t(u_tolower(c));
        return ZelMake<TZelExpBoolRE>(Subject, false, true, lower + u"$");
    }
    case okContainsTheOnlyConsonants:
        return LetterSet(value, false);
    case okContainsTheOnlyVowels:
        return LetterSet(value, true);
    case okIsDoubleFaced:
        return ZelMake<TZelExpBoolIsDoubleFaced>(Subject, ZelQuery<IZelWordChecker>(Dic));
    case okIsPalindrome:
        return ZelMake<TZelExpBoolIsPalindrome>(Subject);
    case okLengthIs:
        return ZelMake<TZelExpBoolLengthIs>(Subject, IntegerOf(item.Arg1));
    case okWildcards:
        return ZelMake<TZelExpBoolRE>(Subject, false, false,
                                      WildcardToRegex(value, ZelWildcardAnchored, u"-[]"));
    default:
        ZEL_ASSERT(false);
    }
    return ZelExpFalse();
}

// Each run replaces Result with a new cursor rather than clearing the old one.
void TZelWordFormQuery::Execute(const TZelExpRef& expression) {
    auto results = ZelMake<TZelArrayCursorData>(Dic, ZelLuStylePlain);
    Result = results;
    // A negated empty condition folds to false: no form can satisfy it.
    if (IsConstant(expression) || !Dic)
        return;
    // 0 means the conditions cannot all hold, so the user is told and nothing is listed.
    // ZelAnyLength lists every form; any other number lists only forms of that length.
    int32_t length = expression->GetRequiredLength();
    if (length == 0) {
        ZelDialogs().MessageBox(ZelLoadStr(TZelResId::InformationCaption),
                                ZelLoadStr(TZelResId::ContradictoryConditions), TZelMsgButtons::Ok,
                                TZelMsgIcon::Information);
        return;
    }
    ZelRef<IZelDicMorphEx> morph = ZelQuery<IZelDicMorphEx>(Dic);
    ZEL_ASSERT(morph);
    TZelEnumWordFormsCallback callback(*this, expression, Form, results->GetStrings());
    if (length == ZelAnyLength)
        morph->EnumWordForms(ZelFormsAll, TZelVariant(0), callback);
    else
        morph->EnumWordForms(ZelFormsOfLength, TZelVariant(length), callback);
}
