/*
 * Keeps a dictionary's user notes in an XML file and serves them as a sorted cursor of headwords
 * with their note text. TZelDD6ExDicEntries first checks the file with a DOM load, then walks it
 * with an event parser that splits it into notes and kept XML, and sorts the notes. Every
 * insertion, deletion and text change is recorded both in memory and as a pending edit. Save takes
 * the file lock, reads the file again, replays the pending edits onto it and writes the result, so
 * changes saved by other programs in between survive. TZelDD6Ex supplies that cursor, checks
 * headwords against the system code page, places new notes at their sorted position and renders a
 * note as an XML fragment.
 */
#include "ZelDD6Ex.h"

#include "ZelCodePage.h"
#include "ZelDialogs.h"
#include "ZelErrors.h"
#include "ZelFiles.h"
#include "ZelFormat.h"
#include "ZelHelpers.h"
#include "ZelResStrings.h"
#include "ZelUtils.h"
#include "ZelXML.h"

#include <algorithm>
#include <unicode/utf16.h>

std::string ZelUserNotesFolder() {
    // The path has no trailing slash; GetNotesFileName adds the separator.
    return ZelUserDataFolder() + "/VRD/NV/1.0";
}

namespace {

// When attribute is true, the text is escaped for use inside a quoted attribute value; otherwise
// it is escaped as element content. The result is returned as UTF-8.
std::string Escaped(const std::u16string& text, bool attribute) {
    std::u16string out;
    ZelAppendXmlEscaped(out, text, attribute);
    return ZelWideToUtf8(out);
}

// The number of a character reference at text[pos] ("&#55357;" or "&#xD83D;"), with the
// position after it; -1 when there is none.
int64_t ReadCharReference(const std::string& text, size_t pos, size_t& end) {
    // A reference with more than eight digits stops the loop before its ';', so it counts as no
    // reference and is copied unchanged.
    if (text.compare(pos, 2, "&#") != 0)
        return -1;
    size_t i = pos + 2;
    // An "&#x" with no hex digit after it yields -1, because digits stays zero.
    bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    i += hex ? 1 : 0;
    int64_t value = 0;
    size_t digits = 0;
    for (; i < text.size() && digits < 8; ++i, ++digits) {
        int d = ZelHexDigitValue(text[i]);
        // Decimal references take only 0-9, even though ZelHexDigitValue also accepts letters.
        if (d < 0 || (!hex && d > 9))
            break;
        value = value * (hex ? 16 : 10) + d;
    }
    if (digits == 0 || i >= text.size() || text[i] != ';')
        return -1;
    end = i + 1;
    return value;
}

// Older writers stored a character outside the Basic Multilingual Plane as two references,
// one per UTF-16 unit, which XML does not allow. Joins such pairs into one reference and
// replaces a lone half by U+FFFD; true when anything changed.
bool RepairSurrogateReferences(std::string& text) {
    // Fast path: with no reference anywhere, the text is untouched and nothing needs rewriting.
    if (text.find("&#") == std::string::npos)
        return false;
    std::string out;
    out.reserve(text.size());
    bool changed = false;
    // Copies byte by byte. UTF-8 sequences pass through intact, because only "&#" can start a
    // reference.
    for (size_t pos = 0; pos < text.size();) {
        size_t end = 0;
        int64_t high = ReadCharReference(text, pos, end);
        // References to ordinary characters, such as &#233;, are copied one byte at a time like
        // any other text.
        if (high < 0 || !U_IS_SURROGATE(high)) {
            out += text[pos++];
            continue;
        }
        changed = true;
        size_t after = 0;
        // Only a lead half looks for a partner, and only directly after itself. A trail half met
        // first becomes U+FFFD on its own.
        int64_t low = U16_IS_LEAD(high) ? ReadCharReference(text, end, after) : -1;
        if (low >= 0 && U16_IS_TRAIL(low)) {
            // Example: &#xD83D;&#xDE00; joins to 0x1F600, written as &#128512;.
            out += "&#" + std::to_string(U16_GET_SUPPLEMENTARY(high, low)) + ";";
            pos = after;
        } else {
            out += "&#65533;";
            // The reference after a lone lead half is not consumed; the loop examines it next.
            pos = end;
        }
    }
    text = std::move(out);
    return changed;
}

bool SameKey(const std::u16string& lemma, const std::optional<std::u16string>& ordinal,
             const std::u16string& otherLemma, const std::optional<std::u16string>& otherOrdinal) {
    // Text is not part of the key: two notes on one headword and number match whatever they say.
    return lemma == otherLemma && ordinal == otherOrdinal;
}

void CheckHeadword(const std::u16string& text) {
    // Every character below U+0020, tab and line feed included, and U+007F are refused.
    if (std::any_of(text.begin(), text.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; }))
        throw EZelError(
            ZelFormat(ZelLoadStr(TZelResId::NoteHeadwordControl), {ZelWideToUtf8(text)}));
    std::string bytes;
    // The converted bytes are discarded; only whether the code page can hold the text matters.
    if (!ZelTryWideToCodePage(text, ZelGetSystemCodePage(), bytes))
        throw EZelError(
            ZelFormat(ZelLoadStr(TZelResId::NoteHeadwordNotHeld), {ZelWideToUtf8(text)}));
}

bool IsBlank(const std::u16string& text) {
    // Empty text counts as blank.
    return text.find_first_not_of(u" \t\r\n") == std::u16string::npos;
}

std::string Attribute(const std::u16string& name, const std::u16string& value) {
    // The leading space lets these pieces be appended straight after an element name.
    return " " + ZelWideToUtf8(name) + "=\"" + Escaped(value, true) + "\"";
}

bool IsHeld(const std::u16string& text) {
    std::string bytes;
    return ZelTryWideToCodePage(text, ZelGetSystemCodePage(), bytes);
}

} // namespace

// ---------------------------------------------------------------------------------------

TZelDD6ExDicEntries::TZelDD6ExDicEntries(TZelDD6Ex& dic, std::string fileName)
    : Dic(&dic), Style(dic.GetLuStyle()), Language(dic.GetSourceLang()),
      FileName(std::move(fileName)) {
    // A missing file leaves the cursor empty but writable; the first save creates the file.
    Reload();
}

TZelDD6ExDicEntries::~TZelDD6ExDicEntries() {
    // Errors are shown rather than thrown, because a destructor must not throw. Edits that fail to
    // save here are lost with the object.
    try {
        Save();
    } catch (const std::exception& e) {
        ZelDialogs().ShowException(e);
    }
}

void* TZelDD6ExDicEntries::QueryInterface(const ZelGuid& iid) {
    if (iid == IZelLu::IID)
        return static_cast<IZelLu*>(this);
    if (iid == IZelDD6ExEntries::IID)
        return static_cast<IZelDD6ExEntries*>(this);
    if (iid == IZelDD6ExEntryText::IID)
        return static_cast<IZelDD6ExEntryText*>(this);
    return TZelArrayCursor::QueryInterface(iid);
}

void TZelDD6ExDicEntries::Reload() {
    // Pending is left as it is. The constructor and RefreshIfChanged, which reloads only when
    // nothing is pending, are the callers shown.
    Notes.clear();
    Kept = {};
    LoadError.clear();
    NeedsRewrite = false;
    // -1 means there is no current note until a caller sets one.
    Index = -1;
    // The stamp is taken before reading, so a change made during the read shows up later as a
    // differing stamp.
    LoadedStamp = ZelFileStamp(FileName);
    if (!LoadedStamp.Exists)
        return;
    try {
        NeedsRewrite = ReadFile(Notes, Kept);
    } catch (const EZelError& e) {
        Notes.clear();
        Kept = {};
        // A non-empty LoadError makes CheckWritable refuse every change and makes Save skip the
        // order repair, so the unreadable file is never overwritten.
        LoadError = e.what();
        ZelDialogs().ShowException(e);
    }
}

void TZelDD6ExDicEntries::RefreshIfChanged() {
    // With edits pending, a reload would show the notes without them. The file is therefore read
    // again only after they are saved; Save itself merges another program's changes.
    if (!Pending.empty() || ZelFileStamp(FileName) == LoadedStamp)
        return;
    Reload();
    // A reload renumbers the notes, so holders of entry numbers must be told.
    ++ChangeCount;
}

bool TZelDD6ExDicEntries::ReadFile(std::vector<TNote>& notes, TKept& kept) {
    std::string bytes = ZelReadWholeFile(FileName);
    // The repair runs on the raw bytes before either parser sees them, because XML forbids
    // surrogate references.
    bool repaired = RepairSurrogateReferences(bytes);
    {
        // Well-formedness first: the event walk below stops quietly at an error.
        ZelRef<IZelXmlDOM> dom = CoXml().CreateDOM();
        TZelBufferStream stream(bytes.data(), int64_t(bytes.size()));
        try {
            dom->LoadFromStream(stream, false);
        } catch (const EZelXmlError& e) {
            throw EZelXmlError(FileName + ": " + e.what());
        }
    }
    // The outputs are filled only after the DOM check passes. After a throw they may be half
    // filled; Reload clears them and Save discards them.
    notes.clear();
    kept = {};
    // Names of open elements. An empty stack is outside the root, size 1 is directly in
    // dicEntries, and size 2 is inside a note or another root child.
    std::vector<std::u16string> stack;
    // Filled by the attribute callback, then consumed and cleared by the next start element.
    std::vector<std::pair<std::u16string, std::u16string>> attributes;
    bool rootSeen = false, inNote = false;
    // Where the XML of something the program does not use goes, at the current depth.
    auto keep = [&]() -> std::string& {
        // Outside the root, each node becomes its own item: in Before until the root is seen, in
        // After once it has been.
        if (stack.empty())
            return (rootSeen ? kept.After : kept.Before).emplace_back();
        if (inNote) {
            TNote& note = notes.back();
            // The first markup or comment inside a note switches the note to Content, seeded with
            // the escaped text read so far. Later text then goes to both Text and Content.
            if (!note.Content)
                note.Content = Escaped(note.Text, false);
            return *note.Content;
        }
        // Directly in the root, a node starts a new Others item; deeper down, it joins the root
        // child opened last.
        return stack.size() > 1 ? kept.Others.back() : kept.Others.emplace_back();
    };
    ZelRef<IZelXmlParser> parser = CoXml().CreateParser();
    parser->SetOnAttribute(
        [&](const std::u16string& n, const std::u16string& v) { attributes.emplace_back(n, v); });
    parser->SetOnStartElement([&](const std::u16string& name) {
        if (stack.empty()) {
            // Any other root fails the whole read, so a foreign XML file is never rewritten as
            // notes.
            if (name != u"dicEntries")
                throw EZelXmlError(
                    FileName + ": " +
                    ZelFormat(ZelLoadStr(TZelResId::NotesWrongRoot), {ZelWideToUtf8(name)}));
            rootSeen = true;
            for (const auto& [n, v] : attributes)
                kept.RootAttributes += Attribute(n, v);
        } else if (stack.size() == 1 && name == u"dicEntry") {
            TNote note;
            for (const auto& [n, v] : attributes) {
                if (n == u"lemma")
                    note.Lemma = v;
                else if (n == u"lemmaOrd")
                    note.LemmaOrd = v;
                else
                    note.OtherAttributes += Attribute(n, v);
            }
            // The note is pushed at once, so the character data and keep() that follow can reach
            // it as notes.back().
            notes.push_back(note);
            inNote = true;
        } else {
            std::string& out = keep();
            out += "<" + ZelWideToUtf8(name);
            for (const auto& [n, v] : attributes)
                out += Attribute(n, v);
            out += ">";
        }
        stack.push_back(name);
        attributes.clear();
    });
    parser->SetOnEndElement([&](const std::u16string& name) {
        stack.pop_back();
        if (stack.empty())
            return;
        // Closing a note ends it. Closing any other root child appends its end tag to
        // Others.back(), because keep() would start a new item at this depth.
        if (stack.size() == 1 && inNote)
            inNote = false;
        else
            (stack.size() == 1 ? kept.Others.back() : keep()) += "</" + ZelWideToUtf8(name) + ">";
    });
    parser->SetOnCharData([&](const std::u16string& text) {
        if (inNote) {
            TNote& note = notes.back();
            note.Text += text;
            if (note.Content)
                *note.Content += Escaped(text, false);
        } else if (stack.size() > 1 || !IsBlank(text)) {
            // White space between the notes is the writer's; stray text is kept.
            keep() += Escaped(text, false);
        }
    });
    // Comment and instruction text is copied without escaping. Inside a note, a comment also
    // switches the note to Content.
    parser->SetOnComment(
        [&](const std::u16string& text) { keep() += "<!--" + ZelWideToUtf8(text) + "-->"; });
    parser->SetOnProcessingInstruction([&](const std::u16string& target,
                                           const std::u16string& data) {
        keep() +=
            "<?" + ZelWideToUtf8(target) + (data.empty() ? "" : " ") + ZelWideToUtf8(data) + "?>";
    });
    parser->Parse(bytes);
    // Read whole or not at all: a file read in part must never be written back.
    if (std::string error = parser->GetError(); !error.empty())
        throw EZelXmlError(FileName + ": " + error);
    // White-space-only note text is emptied. Content, if present, still holds the original.
    for (TNote& note : notes)
        if (IsBlank(note.Text))
            note.Text.clear();
    bool unsorted = false;
    SortNotes(notes, unsorted);
    // Reload stores this as NeedsRewrite, so a repaired or re-sorted file is written back at the
    // next save.
    return unsorted || repaired;
}

int32_t TZelDD6ExDicEntries::OrdinalOf(const TNote& note) const {
    // Example: in the ordinal style, a note without lemmaOrd, or with lemmaOrd="x", has ordinal 0
    // and sorts before lemmaOrd="1". In other styles the same note reports -1.
    int32_t invalid = Style == ZelLuStyleOrdinal ? 0 : -1;
    if (!note.LemmaOrd)
        return invalid;
    return ZelParseInt32(ZelWideToUtf8(*note.LemmaOrd)).value_or(invalid);
}

// The dictionary's order of headwords: loosely, then exactly, then by ordinal.
int TZelDD6ExDicEntries::CompareNotes(const TNote& a, const TNote& b) const {
    // Both headwords are converted to the system code page because the comparison works on its
    // bytes; CheckHeadword keeps out headwords that the code page cannot hold.
    int cp = ZelGetSystemCodePage();
    std::string textA = ZelWideToCodePage(a.Lemma, cp);
    std::string textB = ZelWideToCodePage(b.Lemma, cp);
    if (int r = ZelCompareSystemTexts(Language, textA, textB, true))
        return r;
    if (int r = ZelCompareSystemTexts(Language, textA, textB, false))
        return r;
    // Outside the ordinal style, equal headwords compare equal, and stable sorting keeps them in
    // file order.
    if (Style != ZelLuStyleOrdinal)
        return 0;
    int32_t ordinalA = OrdinalOf(a), ordinalB = OrdinalOf(b);
    return ordinalA < ordinalB ? -1 : (ordinalA > ordinalB ? 1 : 0);
}

void TZelDD6ExDicEntries::SortNotes(std::vector<TNote>& notes, bool& wasUnsorted) const {
    auto less = [this](const TNote& a, const TNote& b) { return CompareNotes(a, b) < 0; };
    // Checking first lets ReadFile report whether the file was already in order, and avoids
    // sorting when it was.
    wasUnsorted = !std::is_sorted(notes.begin(), notes.end(), less);
    if (wasUnsorted)
        std::stable_sort(notes.begin(), notes.end(), less);
}

void TZelDD6ExDicEntries::Apply(std::vector<TNote>& notes, const TEdit& edit) const {
    const TNote& key = edit.Note;
    // The first note with the edit's headword and number string. The text is not compared here.
    auto found = std::find_if(notes.begin(), notes.end(), [&](const TNote& n) {
        return SameKey(n.Lemma, n.LemmaOrd, key.Lemma, key.LemmaOrd);
    });
    if (edit.Kind == TEditKind::Delete) {
        // Of notes on one headword and number (a hand-edited file may repeat one), the one
        // with the deleted text.
        auto same = std::find_if(found, notes.end(), [&](const TNote& n) {
            return SameKey(n.Lemma, n.LemmaOrd, key.Lemma, key.LemmaOrd) && n.Text == key.Text;
        });
        // When no note has the deleted text, for example because another program changed it, the
        // first note with the key goes. When no note has the key, the edit does nothing.
        if (same != notes.end())
            notes.erase(same);
        else if (found != notes.end())
            notes.erase(found);
        return;
    }
    // Add and SetText both recreate the note when the file no longer has it. An Add for a note
    // that exists changes nothing.
    if (found == notes.end()) {
        // After every equal headword, as the look-up expects a new note.
        auto at = std::upper_bound(
            notes.begin(), notes.end(), key,
            [this](const TNote& a, const TNote& b) { return CompareNotes(a, b) < 0; });
        // upper_bound relies on the notes being sorted, which ReadFile ensures.
        found = notes.insert(at, TNote{key.Lemma, key.LemmaOrd, u"", "", std::nullopt});
    }
    if (edit.Kind == TEditKind::SetText) {
        found->Text = key.Text;
        // Dropping Content discards any markup the note held, so the new plain text is what gets
        // written.
        found->Content.reset();
    }
}

std::string TZelDD6ExDicEntries::Serialize() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    for (const std::string& node : Kept.Before)
        out += node + "\n";
    out += "<dicEntries" + Kept.RootAttributes + ">\n";
    // Every kept root child is written before the notes, whatever its place in the file was.
    for (const std::string& node : Kept.Others)
        out += "  " + node + "\n";
    for (const TNote& note : Notes) {
        out += "  <dicEntry lemma=\"" + Escaped(note.Lemma, true) + "\"";
        if (note.LemmaOrd)
            out += " lemmaOrd=\"" + Escaped(*note.LemmaOrd, true) + "\"";
        out += note.OtherAttributes + ">" +
               (note.Content ? *note.Content : Escaped(note.Text, false)) + "</dicEntry>\n";
    }
    out += "</dicEntries>\n";
    for (const std::string& node : Kept.After)
        out += node + "\n";
    return out;
}

const TZelDD6ExDicEntries::TNote& TZelDD6ExDicEntries::Current() const {
    if (Index < 0 || Index >= int32_t(Notes.size()))
        throw EZelListError(ZelFormat(ZelLoadStr(TZelResId::ListIndexOutOfBounds), {Index}));
    return Notes[size_t(Index)];
}

// Called before any change is recorded, so a refused change leaves Notes and Pending as they were.
void TZelDD6ExDicEntries::CheckWritable() const {
    if (!LoadError.empty())
        throw EZelError(ZelFormat(ZelLoadStr(TZelResId::NotesUnreadable), {FileName}));
    if (ZelIsReadOnlyFile(FileName))
        throw EZelError(ZelFormat(ZelLoadStr(TZelResId::NotesReadOnly), {FileName}));
}

ZelRef<IZelDic> TZelDD6ExDicEntries::GetDic() {
    // Null once Detach has run.
    return Dic ? ZelRef<IZelDic>(static_cast<IZelDic*>(Dic)) : nullptr;
}

std::string TZelDD6ExDicEntries::GetText() {
    return ZelWideToCodePage(Current().Lemma, ZelGetSystemCodePage());
}

int32_t TZelDD6ExDicEntries::GetOrdinal() {
    return OrdinalOf(Current());
}

uint8_t TZelDD6ExDicEntries::GetLuStyle() {
    return Style;
}

void TZelDD6ExDicEntries::Delete(int32_t index) {
    CheckWritable();
    if (index < 0 || index >= GetCount())
        throw EZelListError(ZelFormat(ZelLoadStr(TZelResId::ListIndexOutOfBounds), {index}));
    // The edit carries a copy of the whole note, text included, so Apply can pick the matching
    // note among repeated ones.
    Pending.push_back({TEditKind::Delete, Notes[size_t(index)]});
    Notes.erase(Notes.begin() + index);
    // Keeps the current note in range; when the list is emptied, Index becomes -1.
    if (Index >= GetCount())
        Index = GetCount() - 1;
    ++ChangeCount;
}

void TZelDD6ExDicEntries::Insert(int32_t index, IZelLu& lu) {
    CheckWritable();
    TNote note;
    note.Lemma = lu.GetWideText();
    // An ordinal below 1 leaves lemmaOrd absent.
    if (lu.GetOrdinal() >= 1)
        note.LemmaOrd = ZelUtf8ToWide(std::to_string(lu.GetOrdinal()));
    // Out-of-range positions are clamped: -5 inserts at 0, and 9 on three notes appends at 3. The
    // position is the caller's; nothing here re-sorts.
    size_t at = index < 0 ? 0 : std::min(size_t(index), Notes.size());
    Notes.insert(Notes.begin() + long(at), note);
    Pending.push_back({TEditKind::Add, note});
    ++ChangeCount;
}

void TZelDD6ExDicEntries::SetEntryText(const std::u16string& text) {
    CheckWritable();
    // Called only for its range check; Index is valid after it.
    Current();
    TNote& note = Notes[size_t(Index)];
    note.Text = text;
    note.Content.reset();
    // ChangeCount is not raised, because a text change does not renumber notes.
    Pending.push_back({TEditKind::SetText, note});
}

void TZelDD6ExDicEntries::Save() {
    // Mending the order of a file nobody changed is left for a file that may be written.
    if (Pending.empty() && (!NeedsRewrite || !LoadError.empty() || ZelIsReadOnlyFile(FileName)))
        return;
    // With edits pending, an unreadable or read-only file makes the save throw, and Pending is
    // kept for a later try.
    CheckWritable();
    // Under the lock, the edits go onto the file as it is now: whatever another program
    // saved in between stays.
    TZelFileLock lock(FileName);
    std::vector<TNote> current;
    TKept kept;
    // A file deleted since loading starts from no notes. A file that is now unreadable makes
    // ReadFile throw before anything is written, again keeping Pending.
    if (ZelFileStamp(FileName).Exists)
        ReadFile(current, kept);
    // Edits apply in the order they were made, so an Add followed by a SetText on one headword
    // first creates the note, then fills it.
    for (const TEdit& edit : Pending)
        Apply(current, edit);
    // The merged result replaces the in-memory notes, which may now include notes saved by other
    // programs.
    Notes = std::move(current);
    Kept = std::move(kept);
    ZelWriteFileAtomic(FileName, Serialize(), true);
    Pending.clear();
    NeedsRewrite = false;
    // Taking the stamp of this process's own write keeps RefreshIfChanged from reading it back.
    LoadedStamp = ZelFileStamp(FileName);
    if (Index >= GetCount())
        Index = GetCount() - 1;
    // Entry numbers held elsewhere may now point at other notes.
    ++ChangeCount;
}

// ---------------------------------------------------------------------------------------

TZelDD6Ex::TZelDD6Ex(const ZelRef<TZelDD6Master>& master, TZelLanguage source, TZelLanguage target)
    : TZelDD6(master, source, target) {}

TZelDD6Ex::~TZelDD6Ex() {
    // Detaching clears the cursor's pointer to this dictionary before the dictionary goes, so
    // GetDic on the cursor then returns null.
    if (auto* cursor = dynamic_cast<TZelDD6ExDicEntries*>(CachedEntries().get())) {
        cursor->Detach();
        try {
            cursor->Save();
        } catch (const std::exception& e) {
            ZelDialogs().ShowException(e);
        }
    }
}

void* TZelDD6Ex::QueryInterface(const ZelGuid& iid) {
    if (iid == IZelDicEditable::IID)
        return static_cast<IZelDicEditable*>(this);
    return TZelDD6::QueryInterface(iid);
}

std::string TZelDD6Ex::GetNotesFileName() {
    // There is one notes file per base file name and source language.
    return ZelUserNotesFolder() + "/" + ZelExtractFileName(GetBasePath()) +
           ZelLangFilePart(GetSourceLang()) + "_des.xml";
}

ZelRef<IZelArrayCursor> TZelDD6Ex::CreateEntries() {
    return ZelMake<TZelDD6ExDicEntries>(*this, GetNotesFileName());
}

TZelDD6ExDicEntries& TZelDD6Ex::Cursor() {
    return dynamic_cast<TZelDD6ExDicEntries&>(*GetEntries());
}

std::string TZelDD6Ex::GetEntryXml(IZelLu& lu) {
    ZelRef<IZelDD6ExEntryText> entry = ZelQuery<IZelDD6ExEntryText>(&lu);
    ZEL_ASSERT(entry);
    // The dictionary's own code page, not the system one, decides which characters are written as
    // bytes.
    int cp = GetMaster()->GetDescription().CodePage;
    std::u16string text = entry->GetEntryText();
    std::string out;
    // The loop walks code points, so a surrogate pair yields one character and one reference.
    for (size_t pos = 0; pos < text.size();) {
        size_t start = pos;
        char32_t c = ZelNextCodePoint(text, pos);
        switch (c) {
        case U'\n':
            out += "<br />";
            break;
        case U'&':
            out += "&amp;";
            break;
        case U'<':
            out += "&lt;";
            break;
        case U'>':
            out += "&gt;";
            break;
        case U'\\':
            out += "<bs />";
            break;
        case U'{':
            out += "<bkb />";
            break;
        case U'}':
            out += "<bke />";
            break;
        default: {
            // One reference per character (never per UTF-16 unit); what XML cannot hold (other
            // control characters, lone surrogates, U+FFFE, U+FFFF) is left out.
            bool xmlChar = c == U'\t' || (c >= 0x20 && c <= 0xD7FF) ||
                           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
            if (!xmlChar)
                break;
            std::string byte;
            // Tab fails the c >= 0x20 test and is always written as &#9;. U+1F600, when the code
            // page cannot hold it, becomes &#128512;. A carriage return fails the XML test and is
            // left out.
            if (c >= 0x20 && ZelTryWideToCodePage(
                                 std::u16string_view(text).substr(start, pos - start), cp, byte))
                out += byte;
            else
                out += "&#" + std::to_string(uint32_t(c)) + ";";
        }
        }
    }
    return out;
}

ZelRef<IZelArrayCursor> TZelDD6Ex::LookupLu(const std::u16string& text,
                                            const std::u16string& alternative, int32_t ordinal,
                                            uint8_t catCode) {
    // The alternative spelling, when one is given, is the one checked.
    if (!IsHeld(alternative.empty() ? text : alternative))
        return nullptr;
    // Another program's save is picked up before the lookup, unless edits are pending here.
    Cursor().RefreshIfChanged();
    return TZelDD6::LookupLu(text, alternative, ordinal, catCode);
}

void TZelDD6Ex::DeleteLu(const std::u16string& text, int32_t ordinal, uint8_t catCode) {
    CheckHeadword(text);
    // Other styles cannot delete, so the call does nothing, though the headword check above still
    // throws.
    if (GetLuStyle() != ZelLuStyleOrdinal)
        return;
    ZEL_ASSERT(ordinal >= 0);
    ZelRef<TZelLu> key = ZelMake<TZelLu>(ZelRef<IZelDic>(this), text, ordinal, catCode);
    TZelDD6ExDicEntries& cursor = Cursor();
    int32_t index = 0;
    ZEL_ASSERT(FindLu(cursor, *key, index));
    std::string keyText = key->GetText();
    // Scans forward through loosely equal headwords and deletes only the first exact match;
    // repeated notes stay.
    for (int32_t i = index; i < cursor.GetCount(); ++i) {
        cursor.SetIndex(i);
        if (CompareLuLoose(cursor, keyText) != 0)
            break;
        if (CompareLus(cursor, *key) == 0) {
            cursor.Delete(i);
            break;
        }
    }
}

void TZelDD6Ex::SaveChanges() {
    // Without a cursor nothing can have changed, so the notes file is not read just to save.
    if (CachedEntries())
        Cursor().Save();
}

ZelRef<IZelArrayCursor> TZelDD6Ex::FindOrAddLu(const std::u16string& text, int32_t ordinal,
                                               uint8_t catCode) {
    if (text.empty())
        return nullptr;
    CheckHeadword(text);
    ZelRef<IZelArrayCursor> found = LookupLu(text, text, ordinal, catCode);
    // A hand-edited file may hold the headword and number more than once: the first is
    // the one changed.
    if (found)
        return found;
    // Only the ordinal style can add notes.
    if (GetLuStyle() != ZelLuStyleOrdinal)
        return nullptr;
    TZelDD6ExDicEntries& cursor = Cursor();
    ZelRef<TZelLu> key = ZelMake<TZelLu>(ZelRef<IZelDic>(this), text, ordinal, catCode);
    int32_t index = 0;
    if (FindLu(cursor, *key, index)) {
        std::string keyText = key->GetText();
        // Moves past loosely equal notes that sort before the key, so the new note goes just
        // before the first one that is not smaller.
        while (index < cursor.GetCount()) {
            cursor.SetIndex(index);
            if (CompareLuLoose(cursor, keyText) != 0 || CompareLus(cursor, *key) >= 0)
                break;
            ++index;
        }
    }
    cursor.Insert(index, *key);
    // Looks up again to return a cursor over the new note; the assert expects exactly one match.
    found = LookupLu(text, text, ordinal, catCode);
    ZEL_ASSERT(found && found->GetCount() == 1);
    return found;
}
