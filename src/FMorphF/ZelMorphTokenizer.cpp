/*
 * Turns user text into the automaton's token stream in two passes. Prepare rewrites the text into
 * Unicode normal form C segment by segment and drops format characters, recording in CleanMap the
 * stretch of the user's text behind each kept code unit. Tokenize then walks that prepared text:
 * it lower-cases letter runs, replaces digit runs by a tag chosen from their last digit, makes any
 * other non-blank character a token of its own, and puts the separator after every token. Append
 * maps each output character back through CleanMap to the user's positions, and Starts records
 * where each token begins. ZelWrittenForm goes the other way, from a separated form to its written
 * spelling.
 */
#include "ZelMorphTokenizer.h"

#include "ZelErrors.h"
#include "ZelUtils.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

namespace {

// Code units up to U+0020 (every C0 control, NUL included, and the space) and any Unicode space
// separator are blanks: they end a token and produce no output.
bool IsBlank(char16_t c) {
    return c <= 0x20 || u_charType(c) == U_SPACE_SEPARATOR;
}

// Only the last digit picks the tag: "2023" gives "@number_3", "17" gives "@number_4-9".
const char16_t* NumberTag(char16_t lastDigit) {
    switch (lastDigit) {
    case u'0':
        return u"@number_0";
    case u'1':
        return u"@number_1";
    case u'2':
        return u"@number_2";
    case u'3':
        return u"@number_3";
    default:
        return u"@number_4-9";
    }
}

} // namespace

// Clean and CleanMap are left alone here because Prepare resets them itself.
void TZelMorphTokenizer::Clear() {
    Starts.clear();
    Map.clear();
    Out.clear();
}

void TZelMorphTokenizer::Prepare(std::u16string_view source) {
    Clean.clear();
    CleanMap.clear();
    Clean.reserve(source.size());
    CleanMap.reserve(source.size());
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    // Most texts are in normal form already: then only the format characters go.
    if (U_SUCCESS(status) &&
        unorm2_isNormalized(nfc, reinterpret_cast<const UChar*>(source.data()),
                            int32_t(source.size()), &status) &&
        U_SUCCESS(status))
        nfc = nullptr;
    else if (U_FAILURE(status))
        nfc = nullptr;
    // The text in segments that normalise on their own: each starts at a character with a
    // boundary before it. A segment already in NFC is kept character by character; another
    // is replaced by its normal form, every character of which stands for the whole segment.
    size_t n = source.size();
    // When the whole text is already normalised, or no NFC instance was obtained, nfc is null:
    // every segment is then one code point and is kept as it is. Otherwise, for "e" followed by
    // U+0300, the combining mark has no boundary before it, so both units form one segment that
    // becomes "è" with CleanMap entry {start, 2}.
    for (size_t start = 0; start < n;) {
        size_t end = start;
        UChar32 c;
        U16_NEXT(source.data(), end, n, c);
        // end moves past the next code point only when that code point does not start a new
        // segment, so a break leaves end at the segment's last unit.
        for (size_t next = end; next < n; end = next) {
            U16_NEXT(source.data(), next, n, c);
            if (!nfc || unorm2_hasBoundaryBefore(nfc, c))
                break;
        }
        auto segment = reinterpret_cast<const UChar*>(source.data() + start);
        auto length = int32_t(end - start);
        status = U_ZERO_ERROR;
        bool normal =
            !nfc || unorm2_isNormalized(nfc, segment, length, &status) || U_FAILURE(status);
        std::u16string composed;
        if (!normal) {
            composed.resize(size_t(length) * 3 + 4);
            status = U_ZERO_ERROR;
            int32_t made =
                unorm2_normalize(nfc, segment, length, reinterpret_cast<UChar*>(composed.data()),
                                 int32_t(composed.size()), &status);
            // If normalising fails, for instance when the output does not fit the buffer, the
            // segment is kept unnormalised.
            if (U_FAILURE(status))
                normal = true;
            else
                composed.resize(size_t(made));
        }
        // Format characters (a soft hyphen, a zero-width joiner, a byte-order mark) are
        // invisible: they neither split a word nor make one.
        std::u16string_view kept = normal ? source.substr(start, end - start) : composed;
        for (size_t k = 0; k < kept.size();) {
            size_t from = k;
            UChar32 d;
            U16_NEXT(kept.data(), k, kept.size(), d);
            // k has already moved past the format character, so continuing drops it from both
            // Clean and CleanMap.
            if (u_charType(d) == U_FORMAT_CHAR)
                continue;
            // Both halves of a surrogate pair are copied, each with its own map entry.
            for (size_t m = from; m < k; ++m) {
                Clean += kept[m];
                CleanMap.push_back(normal ? TSource{uint32_t(start + m), 1}
                                          : TSource{uint32_t(start), uint32_t(end - start)});
            }
        }
        start = end;
    }
}

// A separator (len 0) gets an empty span at the end of the preceding character's source span, or
// at 0 at the very start. Otherwise the span runs from the first character's source start to the
// last one's end: digits at source 5 and 6 give {5, 2} to every character of their tag.
void TZelMorphTokenizer::Append(char16_t c, uint32_t pos, uint32_t len) {
    // From the prepared text back to the user's.
    uint32_t first, last;
    if (len > 0) {
        first = CleanMap[pos].Pos;
        last = CleanMap[pos + len - 1].Pos + CleanMap[pos + len - 1].Len;
    } else {
        first = last = pos == 0 ? 0 : CleanMap[pos - 1].Pos + CleanMap[pos - 1].Len;
    }
    Out += c;
    Map.push_back({first, last - first});
    ZEL_ASSERT(Map.size() == Out.size());
}

void TZelMorphTokenizer::Tokenize(std::u16string_view source) {
    Clear();
    Prepare(source);
    std::u16string_view text = Clean;
    // Room for twice the text plus some, since number tags and separators make the output longer
    // than the input.
    Out.reserve(text.size() * 2 + 16);
    Map.reserve(text.size() * 2 + 16);
    size_t p = 0;
    auto skipBlanks = [&] {
        while (p < text.size() && IsBlank(text[p]))
            ++p;
    };
    skipBlanks();
    // A blank or empty text leaves Starts empty, so BoundaryCount is 0.
    if (p >= text.size())
        return;
    Starts.push_back(0);
    while (p < text.size()) {
        char16_t c = text[p];
        if (ZelIsLetter(c)) {
            for (; p < text.size() && ZelIsLetter(text[p]); ++p)
                Append(char16_t(u_tolower(text[p])), uint32_t(p), 1);
        } else if (ZelIsDigit(c)) {
            size_t start = p;
            while (p < text.size() && ZelIsDigit(text[p]))
                ++p;
            for (const char16_t* tag = NumberTag(text[p - 1]); *tag; ++tag)
                Append(*tag, uint32_t(start), uint32_t(p - start));
        } else {
            Append(c, uint32_t(p), 1);
            ++p;
        }
        // Every token, punctuation included, is followed by the separator. The next start is then
        // pushed, so the last entry of Starts equals the output's length.
        Append(Separator, uint32_t(p), 0);
        Starts.push_back(int32_t(Out.size()));
        skipBlanks();
    }
}

// The view runs to the end of the whole output and so holds every later token too. The last
// boundary index gives an empty view, and an index out of range throws through at().
std::u16string_view TZelMorphTokenizer::Token(int32_t index) const {
    int32_t start = Starts.at(size_t(index));
    return std::u16string_view(Out).substr(size_t(start));
}

// Measured from the first character's source start to the last one's end, so blanks between
// covered tokens count. For "ab  cd" the output "ab cd " has d at source 5, and SourceSpan(0, 5)
// is 5 + 1 - 0 = 6.
uint32_t TZelMorphTokenizer::SourceSpan(int32_t start, int32_t n) const {
    if (n <= 0)
        return 0;
    const TSource& last = Map.at(size_t(start + n - 1));
    return last.Pos + last.Len - Map.at(size_t(start)).Pos;
}

// ASCII is decided here: only its letters and digits are word characters.
bool ZelIsWordCharacter(char16_t c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    return ZelIsLetter(c) || ZelIsDigit(c);
}

// Tokens are split at separators, and empty tokens from doubled or trailing separators are
// skipped. A separator goes between two tokens only when neither is a single non-word character:
// "dell ' anno" gives "dell", then "'" with no separator before it, then "anno" with none either,
// so "dell'anno". A multi-character token such as "@number_3" is never punctuation.
std::u16string ZelWrittenForm(std::u16string_view form, char16_t separator) {
    auto isPunctuation = [](std::u16string_view token) {
        return token.size() == 1 && !ZelIsWordCharacter(token[0]);
    };
    std::u16string out;
    std::u16string_view previous;
    for (size_t start = 0; start < form.size();) {
        // find gives npos when no separator follows; min clamps that to the form's end, which ends
        // the loop.
        size_t end = std::min(form.find(separator, start), form.size());
        std::u16string_view token = form.substr(start, end - start);
        start = end + 1;
        if (token.empty())
            continue;
        if (!out.empty() && !isPunctuation(previous) && !isPunctuation(token))
            out += separator;
        out += token;
        previous = token;
    }
    return out;
}
