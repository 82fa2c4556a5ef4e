/*
 * Shared helpers for the nvlook commands: language and pair parsing, conversion between UTF-8,
 * UTF-16 and the system code page, escaping for printing, lookup of installed dictionaries and
 * morphologies, and the reading and splitting of input documents. GuessPair feeds a text sample
 * through Morphology, WordsOfTheLanguage and FirstReading and picks the direction whose source
 * morphology recognises the most words; PairFor calls it only when no pair was given.
 * ReadDocument, DecodeDocument and ForEachSentence are the path a document takes from raw bytes to
 * sentences with their offsets. Bad arguments raise TUsageError, and missing resources raise
 * EZelError.
 */
#include "NVLook.h"

#include "ZelCodePage.h"
#include "ZelDicRegistry.h"
#include "ZelFiles.h"
#include "ZelHelpers.h"
#include "ZelRtfReader.h"
#include "ZelSentenceItem.h"
#include "ZelSentenceList.h"
#include "ZelTerminalSink.h"
#include "ZelTextFile.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unistd.h>

namespace nvlook {

// Builds the whole array in one string and writes it with a single fputs. Each item goes on its
// own line, indented two spaces and dumped compactly, with invalid UTF-8 replaced instead of
// throwing. Two items give "[\n  a,\n  b\n]\n", and an empty vector gives "[]\n".
void PrintJsonArray(const std::vector<TJson>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out +=
            (i ? ",\n  " : "\n  ") + items[i].dump(-1, ' ', false, TJson::error_handler_t::replace);
    out += items.empty() ? "]\n" : "\n]\n";
    std::fputs(out.c_str(), stdout);
}

// Only the exact, case-sensitive codes "it" and "en" are accepted; anything else is a usage error.
TZelLanguage LanguageOf(const std::string& code) {
    if (code == "it")
        return ZelLangItalian;
    if (code == "en")
        return ZelLangEnglish;
    throw TUsageError("Unknown language \"" + Printable(code) + "\" (it or en)");
}

std::string LanguageCode(TZelLanguage language) {
    // Returns "?" for any other language value, so unlike LanguageOf it never throws.
    return language == ZelLangItalian ? "it" : language == ZelLangEnglish ? "en" : "?";
}

// Takes exactly five characters with a hyphen at index 2, so "it-en" gives source Italian and
// target English. The check does not reject the same language on both sides, as in "it-it".
TPair PairOf(const std::string& text) {
    if (text.size() != 5 || text[2] != '-')
        throw TUsageError("A pair is written it-en or en-it");
    return {LanguageOf(text.substr(0, 2)), LanguageOf(text.substr(3))};
}

std::string Utf8(const std::u16string& text) {
    return ZelWideToUtf8(text);
}

std::u16string FromUtf8(const std::string& text) {
    return ZelUtf8ToWide(text);
}

// Walks the text by code point, so a surrogate pair is re-encoded as one UTF-8 character. Newline
// and tab become \n and \t. Other C0 controls, DEL and C1 controls become \xHH, so U+0007 gives
// "\x07".
std::string Printable(const std::u16string& text) {
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = ZelNextCodePoint(text, pos);
        if (c == U'\n') {
            out += "\\n";
        } else if (c == U'\t') {
            out += "\\t";
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(c));
            out += escape;
        } else {
            ZelAppendUtf8(out, c);
        }
    }
    return out;
}

std::string Printable(const std::string& utf8) {
    return Printable(ZelUtf8ToWide(utf8));
}

// Reads bytes in the system code page and returns UTF-8, going through UTF-16.
std::string FromSystem(const std::string& bytes) {
    return ZelWideToUtf8(ZelCodePageToWide(bytes, ZelGetSystemCodePage()));
}

// Returns the first dictionary, in registry order, that exposes the morphology interface and whose
// source language matches. It returns null when there is none, and GuessPair then skips that
// direction.
ZelRef<IZelDicMorph> Morphology(TZelLanguage language) {
    ZelRef<IZelDicList> list = GetDicList();
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        ZelRef<IZelDic> dic = list->GetDic(i);
        ZelRef<IZelDicMorph> morph = ZelQuery<IZelDicMorph>(dic);
        if (morph && dic->GetSourceLang() == language)
            return morph;
    }
    return nullptr;
}

// Throwing form of Morphology, for commands that cannot go on without one.
ZelRef<IZelDicMorph> RequireMorphology(TZelLanguage language) {
    ZelRef<IZelDicMorph> morph = Morphology(language);
    if (!morph)
        throw EZelError("No morphology installed for " + LanguageCode(language));
    return morph;
}

// Tests each UTF-16 unit on its own, so a letter outside the Basic Multilingual Plane, stored as
// two surrogate units, is not recognised here.
bool HasLetter(const std::u16string& text) {
    for (char16_t c : text)
        if (u_isalpha(c))
            return true;
    return false;
}

// For an alternatives item with at least one reading, returns its first reading; an empty
// alternatives item, or any other kind, is returned as it is.
ZelRef<IZelSentenceItem> FirstReading(const ZelRef<IZelSentenceItem>& item) {
    return item->GetKind() == ZelItemAlternatives && item->GetCount() ? item->GetItem(0) : item;
}

// For an alternatives item, returns its readings in order, which is an empty vector if it has
// none. Any other item comes back alone.
std::vector<ZelRef<IZelSentenceItem>> Readings(const ZelRef<IZelSentenceItem>& item) {
    std::vector<ZelRef<IZelSentenceItem>> readings;
    if (item->GetKind() == ZelItemAlternatives)
        for (int32_t r = 0; r < item->GetCount(); ++r)
            readings.push_back(item->GetItem(r));
    else
        readings.push_back(item);
    return readings;
}

namespace {

// How the Italian lexicon describes an English word quoted in Italian text ("the", "of").
const char* const QuotedEnglish = "parola inglese";

// The words of a text the morphology knows as words of its language: a reading with no
// part of speech (a number, an address) or of a quoted English word says nothing about the
// language the text is in.
int WordsOfTheLanguage(IZelDicMorph& morph, const std::u16string& text) {
    // Analyze may return null; the loop guard then yields 0 known words.
    ZelRef<IZelSentenceItem> sentence = morph.Analyze(text);
    int known = 0;
    for (int32_t i = 0; sentence && i < sentence->GetCount(); ++i) {
        ZelRef<IZelSentenceItem> reading = FirstReading(sentence->GetItem(i));
        if (HasLetter(reading->GetWordForm()) && reading->GetKnown() && reading->GetCatCode() &&
            reading->GetDescription() != QuotedEnglish)
            ++known;
    }
    return known;
}

} // namespace

// Lists the candidates as Italian-English first. Because only a strictly larger count replaces the
// best one, Italian-English wins a tie. Because best starts at -1, the first installed candidate
// is taken even when it knows 0 words.
TPair GuessPair(const std::u16string& whole) {
    // The beginning of a long text tells its language as well as the whole would.
    constexpr size_t Sample = 4096;
    std::u16string text = whole;
    if (text.size() > Sample) {
        // Searches for a blank at or before index 4096 so that no word is cut in half. Without a
        // blank, the cut falls at exactly 4096 units.
        size_t cut = text.find_last_of(u" \t\r\n", Sample);
        text.resize(cut == std::u16string::npos ? Sample : cut);
    }
    int best = -1;
    TPair pair;
    for (TPair candidate :
         {TPair{ZelLangItalian, ZelLangEnglish}, TPair{ZelLangEnglish, ZelLangItalian}}) {
        ZelRef<IZelDicMorph> morph = Morphology(candidate.Source);
        if (!morph)
            continue;
        int known = WordsOfTheLanguage(*morph, text);
        if (known > best) {
            best = known;
            pair = candidate;
        }
    }
    return pair;
}

TPair PairFor(const TOptions& options, const std::u16string& text) {
    // A pair given on the command line wins; otherwise the pair is guessed from the text itself.
    return options.PairGiven ? options.Pair : GuessPair(text);
}

// Keeps, in the order CollectDics returns them, the dictionaries for source to target that are not
// morphologies and that have an entry list.
std::vector<ZelRef<IZelDic>> EntryDictionaries(const TPair& pair) {
    ZelRef<TZelInterfaceList> list = ZelMake<TZelInterfaceList>();
    CollectDics(pair.Source, pair.Target, *list, IZelDic::IID);
    std::vector<ZelRef<IZelDic>> dics;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        ZelRef<IZelDic> dic = ZelQuery<IZelDic>(list->Get(i));
        if (dic && !ZelQuery<IZelDicMorph>(dic) && dic->HasLuList())
            dics.push_back(dic);
    }
    return dics;
}

// Looks for an exact match of the id; the first match in registry order is returned.
ZelRef<IZelDic> DictionaryById(const std::string& id) {
    ZelRef<IZelDicList> list = GetDicList();
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (list->GetDic(i)->GetId() == id)
            return list->GetDic(i);
    throw TUsageError("No dictionary \"" + Printable(id) + "\" (see nvlook dicts)");
}

// Renders the entry RTF, read in the system code page, through the terminal sink, either with
// styles or as plain text.
std::string Rendered(IZelDic& dic, IZelLu& lu, bool styled) {
    TZelTerminalSink sink(styled);
    ZelReadRtf(dic.GetEntryRtf(lu, 0), ZelGetSystemCodePage(), sink);
    return sink.Result();
}

// Refuses a directory given as standard input. If fstat itself fails, the check passes and reading
// goes on.
void CheckStandardInput() {
    struct stat st {};
    if (fstat(STDIN_FILENO, &st) == 0 && S_ISDIR(st.st_mode))
        throw EZelError("The standard input is a folder, not a text");
}

std::u16string Composed(const std::u16string& text) {
    return ZelComposedText(text);
}

// Keeps at most 60 code points. A text of 61 code points shows its first 60 followed by "…", while
// one of exactly 60 is shown whole with no ellipsis.
std::string Elided(const std::u16string& text) {
    constexpr size_t Shown = 60;
    size_t pos = 0;
    for (size_t n = 0; n < Shown && pos < text.size(); ++n)
        ZelNextCodePoint(text, pos);
    if (pos >= text.size())
        return Printable(text);
    return Printable(text.substr(0, pos)) + "…";
}

// A UTF-16 byte-order mark, in either byte order, hands the bytes to ZelDecodeText. Otherwise the
// text is read as UTF-8, with a leading UTF-8 byte-order mark dropped. rfind(mark, 0) == 0 is a
// test for a prefix.
std::u16string DecodeDocument(const std::string& bytes) {
    TZelTextEncoding encoding = TZelTextEncoding::Utf8;
    auto starts = [&](const char* mark) { return bytes.rfind(mark, 0) == 0; };
    if (starts("\xFF\xFE") || starts("\xFE\xFF"))
        return ZelDecodeText(bytes, encoding);
    return FromUtf8(starts("\xEF\xBB\xBF") ? bytes.substr(3) : bytes);
}

// Calls f, in text order, with each sentence and its offset in the whole text. The text is split
// in windows of 64K units so the sentence list never holds the whole text at once.
void ForEachSentence(const std::u16string& text,
                     const std::function<void(const std::u16string&, size_t)>& f) {
    constexpr size_t Window = 64 * 1024;
    TZelSentenceList sentences;
    for (size_t pos = 0; pos < text.size();) {
        bool last = text.size() - pos <= Window;
        sentences.SetText(text.substr(pos, Window));
        int32_t count = sentences.GetCount();
        // The last sentence of a window may go on in the next one: it is read again there,
        // unless it is the only one.
        int32_t done = last ? count : count - 1;
        for (int32_t s = 0; s < done; ++s)
            f(sentences.GetSentenceText(s), pos + size_t(sentences.GetSentenceStart(s)));
        if (last)
            break;
        if (done > 0) {
            // GetSentenceStart(done) is the offset, inside the window, of the sentence held back,
            // so the next window begins exactly there.
            pos += size_t(sentences.GetSentenceStart(done));
            continue;
        }
        // One sentence longer than the window: cut at its last blank (never within a word
        // when there is a blank).
        const std::u16string& window = sentences.GetText();
        size_t cut = window.find_last_of(u" \t\r\n");
        // With no blank, or only a blank at index 0, the whole window is sent. Otherwise the cut
        // falls just after the blank, so the blank stays with the first piece: a blank at 65000
        // gives a piece of 65001 units.
        cut = cut == std::u16string::npos || cut == 0 ? window.size() : cut + 1;
        // Steps back one unit when the window ends in a lead surrogate, so both halves of the pair
        // go to the next piece.
        if (cut == window.size() && cut > 1 && U16_IS_LEAD(window[cut - 1]))
            --cut; // never between the halves of a surrogate pair
        f(window.substr(0, cut), pos);
        pos += cut;
    }
}

// The name "-" reads standard input; any other name is read as a whole file.
std::string ReadDocument(const std::string& name) {
    if (name != "-")
        return ZelReadWholeFile(name);
    CheckStandardInput();
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    // Only bad() is an error here, because the end of the input also sets eof and fail.
    if (std::cin.bad())
        throw EZelError("The standard input could not be read");
    return text;
}

} // namespace nvlook
