/*
 * Loads an automaton and its string pool and uses them to analyse text into reading trees, to test
 * whether text is a word, to count forms and to enumerate word forms. Analysis and the word tests
 * tokenize the text, turn its first token into Source, one byte per character of the module's code
 * page, and walk the automaton from state -1. Walks memoizes (state, offset) results for one call
 * and is cleared before and after it. Enumeration writes labels into Buffer, tracks the branch in
 * Path and leaves through TAbort when the callback or a progress report asks to stop. Each of
 * these asserts that Open has succeeded.
 */
#include "ZelMorphModuleFile.h"

#include "ZelCodePage.h"
#include "ZelDescriptionFile.h"
#include "ZelErrors.h"
#include "ZelFiles.h"
#include "ZelFormat.h"
#include "ZelMorphInfo.h"
#include "ZelResStrings.h"
#include "ZelSettingsStore.h"
#include "ZelUtils.h"

#include <algorithm>
#include <cstring>

namespace {

// Windows' MulDiv: a * b / c rounded to the nearest integer.
int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
    // Assumes a * b is not negative and c is positive. For example, MulDiv(120, 1, 50) = (120 +
    // 25) / 50 = 2.
    return int32_t((a * b + c / 2) / c);
}

} // namespace

TZelMorphModuleFile::TZelMorphModuleFile() {
    Tokenizer.Separator = u' ';
    // Forms[k] holds k + 1 characters, so Emit can write a form of any length up to MaxFormLength
    // + 1 into a string of exactly that length.
    for (int length = 1; length <= MaxFormLength + 1; ++length)
        Forms.emplace_back(size_t(length), u' ');
}

void* TZelMorphModuleFile::QueryInterface(const ZelGuid& iid) {
    if (iid == IZelMorphModule::IID)
        return static_cast<IZelMorphModule*>(this);
    return TZelInterfacedObject::QueryInterface(iid);
}

std::u16string TZelMorphModuleFile::GetFileName() {
    return ZelUtf8ToWide(FileName);
}

void TZelMorphModuleFile::SetFileName(const std::u16string& fileName) {
    Open(ZelWideToUtf8(fileName));
}

void TZelMorphModuleFile::Open(const std::string& fileName) {
    if (fileName == FileName)
        return;
    if (!ZelFileExists(fileName))
        throw EZelError(ZelFormat(ZelLoadStr(TZelResId::CannotOpenFileShort), {fileName}));
    // From here on, a throw leaves Loaded false. FileName changes only once both files have
    // loaded, so the next Open with the same name tries again.
    Loaded = false;
    TZelDescriptionFile description = TZelDescriptionFile::Read(fileName);
    CodePage = description.CodePage();
    // Decoding all 256 bytes at once gives the byte-to-character table. A code page that does not
    // yield exactly one character per byte is refused.
    std::string bytes(256, '\0');
    for (int b = 0; b < 256; ++b)
        bytes[size_t(b)] = char(b);
    std::u16string chars = ZelCodePageToWide(bytes, CodePage);
    if (chars.size() != 256) // a multi-byte code page cannot be an automaton's alphabet
        description.RaiseBadValue("CodePage",
                                  ZelFormat(ZelLoadStr(TZelResId::UnknownCodePage), {CodePage}));
    std::copy(chars.begin(), chars.end(), ByteToChar);
    // Bytes that decode to neither a word character nor a blank count as punctuation; Follow,
    // WrittenLength and Emit use this to judge a form's written length.
    for (int b = 0; b < 256; ++b)
        PunctuationByte[b] = !ZelIsWordCharacter(ByteToChar[b]) && ByteToChar[b] != u' ';
    std::string base = ZelChangeFileExt(fileName, "");
    Automaton.LoadAutomaton(base + "_auto.kv2");
    Automaton.LoadStrings(base + "_data.kv2");
    FileName = fileName;
    // 0 marks the count as not yet made, so GetWordCount counts the new automaton.
    WordCount = 0;
    Loaded = true;
}

void TZelMorphModuleFile::SetDicId(const std::u16string& id) {
    if (id == DicId)
        return;
    std::string key = "Software\\Zel\\Dics\\" + ZelWideToUtf8(id);
    std::unique_ptr<TZelSettingsKey> opened;
    // The current user's settings are searched first. An error opening a key there counts as the
    // key being absent.
    for (TZelHive hive : {TZelHive::CurrentUser, TZelHive::LocalMachine}) {
        try {
            opened = ZelSettings().OpenKey(hive, key, false);
        } catch (const EZelSettingsError&) {
        }
        if (opened)
            break;
    }
    if (!opened)
        throw EZelError(
            ZelFormat(ZelLoadStr(TZelResId::DictionaryIdNotFound), {ZelWideToUtf8(id)}));
    std::string path;
    try {
        // The key's default value holds the module's path, and an error reading it leaves the path
        // empty. DicId changes only after Open returns.
        path = opened->ReadString("").value_or("");
    } catch (const EZelSettingsError&) {
    }
    Open(path);
    DicId = id;
}

std::string TZelMorphModuleFile::ToCodePage(std::u16string_view text) const {
    // Other code pages are converted one UTF-16 unit at a time, so each unit gives exactly one
    // byte ('?' when it has no single-byte form) and offsets in Source match offsets in the token.
    if (CodePage == ZelCpWindows1252 || CodePage == ZelCpIso8859_1)
        return ZelWideToCodePage(text, CodePage);
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        std::string byte = ZelWideToCodePage(std::u16string_view(&c, 1), CodePage);
        out += byte.size() == 1 ? byte[0] : '?';
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Analysis

ZelRef<IZelMorphInfo> TZelMorphModuleFile::Analyze(const std::u16string& text) {
    ZEL_ASSERT(Loaded);
    if (text.empty())
        return nullptr;
    Tokenizer.Tokenize(text);
    if (Tokenizer.BoundaryCount() == 0)
        return nullptr;
    // The root has no module; it only holds the pieces in order.
    ZelRef<IZelMorphInfo> root = ZelMake<TZelMorphInfo>(nullptr);
    root->SetKind(ZelMorphSequence);
    Source = ToCodePage(Tokenizer.Token(0));
    Walks.clear();
    int32_t offset = 0;
    int32_t size = int32_t(Source.size());
    // Each round reads one piece starting at offset and moves past the separator that ended it.
    // Because a walk's end lies just past a separator, offset never lands on one.
    while (offset < size) {
        ZEL_ASSERT(Source[size_t(offset)] != ' ');
        // Walks from earlier tokens are of no use to later ones.
        Walks.clear();
        WalkStart = offset;
        size_t firstSeparator = Source.find(' ', size_t(offset));
        // FirstWordEnd is just past the first separator from offset, or the end of Source.
        // MayEndUnit lets any reading end up to there.
        FirstWordEnd = firstSeparator == std::string::npos ? size : int32_t(firstSeparator) + 1;
        TWalkResult walk = Walk(-1, offset);
        ZelRef<IZelMorphInfo> piece = walk.Result;
        int32_t end = walk.End;
        // With no reading, the word up to the next separator becomes a placeholder leaf without a
        // module, with an empty lemma and code -1, and analysis goes on after it.
        if (!piece) {
            int32_t separator = int32_t(Source.find(' ', size_t(offset)));
            if (separator < 0)
                separator = size;
            piece = ZelMake<TZelMorphInfo>(nullptr);
            piece->SetStart(int32_t(Tokenizer.SourcePos(offset)));
            piece->SetLength(int32_t(Tokenizer.SourceSpan(offset, separator - offset)));
            end = separator + 1;
        }
        root->Add(piece);
        offset = end;
    }
    Walks.clear();
    return root;
}

TZelMorphModuleFile::TWalkResult* TZelMorphModuleFile::FindWalk(uint64_t key) {
    for (auto& [k, walk] : Walks)
        if (k == key)
            return &walk;
    return nullptr;
}

TZelMorphModuleFile::TWalkResult TZelMorphModuleFile::Walk(int32_t state, int32_t q) {
    // The state goes into the high 32 bits as unsigned and the offset into the low 32, so state -1
    // at offset 5 gives 0xFFFFFFFF00000005.
    uint64_t key = (uint64_t(uint32_t(state)) << 32) | uint32_t(q);
    // A finished walk from this state and offset is returned as recorded.
    if (TWalkResult* found = FindWalk(key)) {
        if (found->Done)
            return *found;
        // A cycle through empty labels: no reading along it.
        TWalkResult none;
        none.End = q;
        return none;
    }
    Walks.emplace_back(key, TWalkResult{});
    Walks.back().second.InProgress = true;
    ZelRef<IZelMorphInfo> result;
    // best is the furthest end reached so far. A candidate ending short of it is dropped, and
    // Prefer decides among those that reach at least as far.
    int32_t best = q;
    ZelMatchTransitions(
        Automaton, state, Source.c_str() + q, [&](const TZelMorphTransition& t, int i) {
            auto leaf = [&]() {
                ZelRef<IZelMorphInfo> l = ZelMake<TZelMorphInfo>(this);
                l->SetStart(int32_t(Tokenizer.SourcePos(q)));
                l->SetLength(int32_t(Tokenizer.SourceSpan(q, i)));
                l->SetInfoOffset(int32_t(t.InfoOffset));
                l->SetInfoId(t.InfoId);
                return l;
            };
            // A transition into another state continues the reading at q + i. A positive state
            // continues the same segment, and a negative state starts a further segment.
            if (t.NextState != 0) {
                TWalkResult sub = Walk(t.NextState, q + i);
                if (!sub.Result || sub.End < best)
                    return true;
                best = sub.End;
                ZelRef<IZelMorphInfo> l = leaf();
                ZelRef<IZelMorphInfo> candidate;
                if (t.NextState > 0 && sub.Result->GetKind() == ZelMorphLeaf) {
                    // Extending by a leaf in place: Extend's result without one more node.
                    IZelMorphInfo& b = *sub.Result;
                    if (b.GetInfoId() != 0)
                        l->SetInfoId(b.GetInfoId());
                    if (b.GetInfoOffset() != 0)
                        l->SetInfoOffset(b.GetInfoOffset());
                    l->SetLength(ZelJoinedLength(*l, b));
                    l->SetJunction(b.GetJunction());
                    candidate = l;
                } else if (t.NextState > 0) {
                    candidate = Extend(this, l, sub.Result);
                } else if (sub.Result->GetInfoOffset() != 0 || sub.Result->GetLength() != 0) {
                    l->SetJunction(-1);
                    candidate = Concatenate(this, l, sub.Result);
                    candidate->SetJunction(-1);
                } else {
                    candidate = l;
                }
                result = Prefer(this, result, candidate);
            } else if (Source[size_t(q + i)] == ' ') {
                int32_t end = q + i + 1;
                if (end >= best && MayEndUnit(end)) {
                    best = end;
                    result = Prefer(this, result, leaf());
                }
            }
            return true;
        });
    // The entry is looked up again by key rather than held from the start, because the nested
    // walks add entries to Walks in between.
    TWalkResult& slot = *FindWalk(key);
    slot.Result = result;
    slot.End = best;
    slot.Done = true;
    slot.InProgress = false;
    return slot;
}

// Whether the one-character token at the offset is a hyphen written between two words
// ("up-to-date"), not a dash set between blanks.
bool TZelMorphModuleFile::JoinedHyphen(int32_t at) const {
    int32_t size = int32_t(Source.size());
    // Needs a blank on each side of the hyphen and at least one byte after the blank that follows
    // it.
    if (at < 1 || at + 2 >= size || Source[size_t(at)] != '-' || Source[size_t(at + 1)] != ' ' ||
        Source[size_t(at - 1)] != ' ')
        return false;
    // A separator stands where the blanks after its word begin: none when they are joined.
    return Tokenizer.SourcePos(at - 1) == Tokenizer.SourcePos(at) &&
           Tokenizer.SourcePos(at + 1) == Tokenizer.SourcePos(at + 2);
}

// A unit of several words ("keep up") is not read out of a hyphenated word: in "keeps
// up-to-date" the "up" belongs to "up-to-date".
bool TZelMorphModuleFile::MayEndUnit(int32_t end) const {
    // Example with the source "keeps up - to - date ": a walk from 0 has FirstWordEnd 6, and
    // "keeps up" would end at 9, the hyphen, so it is refused if that hyphen is joined. A walk
    // from 11, just after "- ", may end at 14 but not beyond.
    if (end <= FirstWordEnd)
        return true;
    return !JoinedHyphen(end) && !(WalkStart >= 2 && JoinedHyphen(WalkStart - 2));
}

// ---------------------------------------------------------------------------------------
// Word existence and count

int32_t TZelMorphModuleFile::WordExists(const std::u16string& text, int32_t length) {
    ZEL_ASSERT(Loaded);
    // A length longer than the text gives -1; otherwise only 0 or the whole text is supported.
    // Empty text, or text without tokens, counts as a word.
    if (length > int32_t(text.size()))
        return -1;
    ZEL_ASSERT(length == 0 || length == int32_t(text.size()));
    if (text.empty())
        return 1;
    Tokenizer.Tokenize(text);
    if (Tokenizer.BoundaryCount() == 0)
        return 1;
    Source = ToCodePage(Tokenizer.Token(0));
    Walks.clear();
    // With wholeSource false, any reading that ends at a separator is enough, whatever follows it
    // in Source.
    bool accepted = Accepts(-1, 0, false);
    Walks.clear();
    return accepted ? 1 : 0;
}

bool TZelMorphModuleFile::IsWholeWord(const std::u16string& text) {
    ZEL_ASSERT(Loaded);
    Tokenizer.Tokenize(text);
    if (Tokenizer.BoundaryCount() == 0)
        return text.empty();
    Source = ToCodePage(Tokenizer.Token(0));
    Walks.clear();
    // With wholeSource set, a reading counts only if it ends at the final separator, so all of
    // Source must be one reading.
    bool accepted = Accepts(-1, 0, true);
    Walks.clear();
    return accepted;
}

bool TZelMorphModuleFile::Accepts(int32_t state, int32_t q, bool wholeSource) {
    uint64_t key = (uint64_t(uint32_t(state)) << 32) | uint32_t(q);
    // A state met again at the same offset has failed already or is being tried.
    if (FindWalk(key))
        return false;
    Walks.emplace_back(key, TWalkResult{});
    bool accepted = false;
    ZelMatchTransitions(
        Automaton, state, Source.c_str() + q, [&](const TZelMorphTransition& t, int i) {
            size_t end = size_t(q + i);
            if (t.NextState == 0)
                accepted = Source[end] == ' ' && (!wholeSource || end + 1 == Source.size());
            else
                accepted = Accepts(t.NextState, q + i, wholeSource);
            // Returning !accepted stops matching at the first path that succeeds. Accepts records
            // only the keys it has tried, not their results.
            return !accepted;
        });
    return accepted;
}

int32_t TZelMorphModuleFile::GetWordCount() {
    // A WordCount of 0 means not counted, so a module without forms is counted again on every
    // call. The result is capped to fit an int32_t.
    if (WordCount == 0 && Loaded) {
        std::unordered_map<int32_t, uint64_t> memo;
        std::vector<int32_t> path;
        uint64_t count = CountForms(-1, memo, path);
        WordCount = int32_t(std::min<uint64_t>(count, INT32_MAX));
    }
    return WordCount;
}

// Counts the paths to the final state 0, memoized per state. A null node counts none.
uint64_t TZelMorphModuleFile::CountForms(int32_t state, std::unordered_map<int32_t, uint64_t>& memo,
                                         std::vector<int32_t>& path) {
    if (state == 0)
        return 1;
    auto found = memo.find(state);
    if (found != memo.end())
        return found->second;
    // A cycle would mean endless forms: it counts nothing.
    if (std::find(path.begin(), path.end(), state) != path.end())
        return 0;
    const TZelMorphNode* node = Automaton.Node(state);
    uint64_t count = 0;
    if (node) {
        path.push_back(state);
        for (int32_t i = 0; i < node->Count; ++i)
            count = std::min<uint64_t>(
                count + CountForms(node->Transition(i).NextState, memo, path), UINT64_MAX / 2);
        path.pop_back();
    }
    memo[state] = count;
    return count;
}

// ---------------------------------------------------------------------------------------
// Word-form enumeration

void TZelMorphModuleFile::EnumWordForms(uint8_t selection, const TZelVariant& argument,
                                        IZelMorphEnumCallback& callback) {
    ZEL_ASSERT(Loaded);
    Elements.clear();
    High = -1;
    // Lemma forms take a flat array of even length, read as pairs of a lemma and its lemma code.
    // Segment checks the element types.
    if (selection == ZelEnumLemmaForms) {
        if (!argument.IsArray())
            throw EZelArgumentError(ZelLoadStr(TZelResId::LemmaArrayExpected));
        for (const TZelVariant& element : argument.AsArray())
            if (element.IsArray())
                throw EZelArgumentError(ZelLoadStr(TZelResId::LemmaArrayExpected));
        if (argument.AsArray().size() % 2 != 0)
            throw EZelArgumentError(ZelLoadStr(TZelResId::LemmaArrayOdd));
        Elements = argument.AsArray();
        High = int32_t(Elements.size()) - 1;
    } else if (selection == ZelEnumFormsOfLength) {
        // A length that is not an integer, like an unknown selection, returns without calling the
        // callback.
        if (!argument.IsInteger())
            return;
        WantedLength = argument.AsInteger();
    } else if (selection != ZelEnumAllForms) {
        return;
    }
    Selection = selection;
    Callback = &callback;
    Path.clear();
    try {
        // TAbort ends the enumeration quietly when the callback or a progress report asks to stop;
        // any other exception passes on.
        Segment(-1, 0, 0);
    } catch (const TAbort&) {
    }
    Callback = nullptr;
}

// Generation from an entry state. A further segment continues the form built so far (its
// labels are written after the previous segments', so a word of several segments comes out
// whole).
void TZelMorphModuleFile::Segment(int32_t state, int32_t length, int32_t element) {
    const TZelMorphNode* node = Automaton.Node(state);
    if (!node)
        return;
    if (Selection == ZelEnumLemmaForms) {
        // A missing pair, a pair of the wrong types or an empty lemma ends this branch.
        if (element + 1 > High || !Elements[size_t(element)].IsString() ||
            !Elements[size_t(element + 1)].IsInteger())
            return;
        const std::u16string& lemma = Elements[size_t(element)].AsString();
        if (lemma.empty())
            return;
        // The wanted string is the lemma's bytes plus '0' + code, the layout GetLemmaCode reads
        // back. For example, lemma "go" with code 10 gives "go:".
        std::string info =
            ToCodePage(lemma) + char('0' + Elements[size_t(element + 1)].AsInteger());
        auto infoOf = [&](int32_t i) { return Automaton.String(node->Transition(i).InfoOffset); };
        // At the entry state of a further segment, every transition is scanned. For the start
        // state, an index sorted by information string is built once and then searched.
        if (state != -1) {
            for (int32_t i = 0; i < node->Count; ++i) {
                TZelMorphTransition t = node->Transition(i);
                if (std::strcmp(infoOf(i), info.c_str()) == 0 &&
                    Callback->AcceptInfo(t.InfoId, element))
                    Follow(t, length, element);
            }
            return;
        }
        if (LemmaIndex.empty()) {
            LemmaIndex.resize(size_t(node->Count));
            for (int32_t i = 0; i < node->Count; ++i)
                LemmaIndex[size_t(i)] = i;
            // stable_sort keeps transitions with equal information in automaton order, so the
            // matches are followed in that order.
            std::stable_sort(LemmaIndex.begin(), LemmaIndex.end(), [&](int32_t a, int32_t b) {
                return std::strcmp(infoOf(a), infoOf(b)) < 0;
            });
        }
        // lower_bound finds the first transition with the wanted string, and the loop runs while
        // the strings match.
        auto first = std::lower_bound(LemmaIndex.begin(), LemmaIndex.end(), info,
                                      [&](int32_t i, const std::string& key) {
                                          return std::strcmp(infoOf(i), key.c_str()) < 0;
                                      });
        for (auto it = first; it != LemmaIndex.end() && info == infoOf(*it); ++it) {
            TZelMorphTransition t = node->Transition(*it);
            if (Callback->AcceptInfo(t.InfoId, element))
                Follow(t, length, element);
        }
        return;
    }
    // Only the start state reports progress, about every 2 % of its transitions.
    bool progress = state == -1;
    int32_t total = node->Count;
    int32_t step = 1;
    int32_t threshold = MulDiv(total, step, 50);
    if (progress && !Callback->Progress(0, total))
        throw TAbort{};
    for (int32_t i = 0; i < total; ++i) {
        if (progress && i > threshold) {
            if (!Callback->Progress(i, total))
                throw TAbort{};
            // Example: with total 120, step 1 gives threshold 2. At i = 3 progress is reported and
            // the step rises to 2, giving threshold (240 + 25) / 50 = 5, so the next report comes
            // at i = 6.
            while (i > threshold && step < 50)
                threshold = MulDiv(total, ++step, 50);
        }
        Follow(node->Transition(i), length, element);
    }
    if (progress && !Callback->Progress(total, total))
        throw TAbort{};
}

void TZelMorphModuleFile::Follow(const TZelMorphTransition& t, int32_t length, int32_t element) {
    const char* label = Automaton.String(t.LabelOffset);
    size_t n = std::strlen(label);
    // A form longer than the generation buffer is a fault of the data.
    if (size_t(length) + n > size_t(MaxFormLength))
        throw EZelStreamError(ZelFormat(ZelLoadStr(TZelResId::InvalidStreamFormatInFile),
                                        {ZelChangeFileExt(FileName, "") + "_auto.kv2"}));
    // Buffer holds the form built so far. Bytes past length are left over from other branches and
    // are overwritten here.
    std::memcpy(Buffer + length, label, n);
    if (Selection == ZelEnumFormsOfLength)
        for (size_t k = 0; k < n; ++k)
            PunctuationCount[size_t(length) + k + 1] =
                uint8_t(PunctuationCount[size_t(length) + k] + PunctuationByte[uint8_t(label[k])]);
    Continue(t.NextState, length + int32_t(n), element);
}

void TZelMorphModuleFile::Continue(int32_t state, int32_t length, int32_t element) {
    if (state == 0) {
        // At the final state, all-forms emits every form. The length selection emits a form whose
        // written length is the wanted one; the byte length is never below it, so the first test
        // is cheap. Lemma forms are emitted only once the last pair is used.
        bool emit = Selection == ZelEnumAllForms ||
                    (Selection == ZelEnumFormsOfLength && length >= WantedLength &&
                     WrittenLength(length) == WantedLength) ||
                    (Selection == ZelEnumLemmaForms && element + 1 == High);
        if (emit)
            Emit(length);
        return;
    }
    if (state < 0) {
        // A negative state starts a further segment. Only the lemma selection follows it, with the
        // next pair of Elements; other selections end the branch here.
        if (Selection == ZelEnumLemmaForms && element + 1 < High)
            Segment(state, length, element + 2);
        return;
    }
    // For the length selection, a branch whose byte length and written length both exceed the
    // wanted length is cut.
    if (Selection == ZelEnumFormsOfLength && length > WantedLength &&
        WrittenLength(length) > WantedLength)
        return;
    // An empty label leading back to a state of this branch at the same length would loop.
    auto here = std::make_pair(state, length);
    if (std::find(Path.begin(), Path.end(), here) != Path.end())
        return;
    const TZelMorphNode* node = Automaton.Node(state);
    if (!node)
        return;
    Path.push_back(here);
    for (int32_t i = 0; i < node->Count; ++i) {
        TZelMorphTransition t = node->Transition(i);
        // For lemma forms, the callback decides for each transition whether it belongs to the
        // current pair.
        if (Selection == ZelEnumLemmaForms && !Callback->AcceptInfo(t.InfoId, element))
            continue;
        Follow(t, length, element);
    }
    Path.pop_back();
}

int32_t TZelMorphModuleFile::WrittenLength(int32_t length) const {
    auto isSeparator = [&](int32_t i) { return Buffer[i] == ' '; };
    // Example: "ab " counts 2. A lone " " counts 0, because the leading-separator step needs
    // length > 1.
    if (PunctuationCount[length] == 0) { // only a separator at either end goes
        int32_t written = length;
        if (length > 0 && isSeparator(length - 1))
            --written;
        if (length > 1 && isSeparator(0))
            --written;
        return written;
    }
    // A punctuation byte is a token of its own unless it is inside a run (a number tag has
    // some). At the end of a form that may still grow it counts as one, and so does a
    // final separator count as removed: both can only lower the bound.
    auto punctuationToken = [&](int32_t i) {
        return i >= 0 && i < length && PunctuationByte[uint8_t(Buffer[i])] &&
               (i == 0 || isSeparator(i - 1)) && (i + 1 == length || isSeparator(i + 1));
    };
    // Example, with ',' a punctuation byte: "a , b" has 5 bytes, and both separators touch the
    // token "," and are not counted, which gives 3.
    int32_t written = length;
    for (int32_t i = 0; i < length; ++i)
        if (isSeparator(i) &&
            (i == 0 || i + 1 == length || punctuationToken(i - 1) || punctuationToken(i + 1)))
            --written;
    return written;
}

void TZelMorphModuleFile::Emit(int32_t length) {
    if (length <= 0)
        return;
    // Forms[length - 1] has exactly length characters, so the form is overwritten in place.
    std::u16string& form = Forms[size_t(length - 1)];
    bool punctuation = false;
    for (int32_t i = 0; i < length; ++i) {
        form[size_t(i)] = ByteToChar[uint8_t(Buffer[i])];
        punctuation |= PunctuationByte[uint8_t(Buffer[i])];
    }
    // A form with no punctuation and no separator at either end is passed as it is. Any other form
    // goes through ZelWrittenForm first.
    bool written = !punctuation && Buffer[0] != ' ' && Buffer[length - 1] != ' ';
    // (Two calls, as a conditional expression would copy the form every time.)
    bool more = written ? Callback->WordForm(form) : Callback->WordForm(ZelWrittenForm(form));
    // A false answer stops the enumeration by throwing TAbort, which EnumWordForms catches.
    if (!more)
        throw TAbort{};
}
