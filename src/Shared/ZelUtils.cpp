/*
 * Provides small shared helpers: locale strings such as language abbreviations, names and ISO
 * codes, code-page conversion and locale comparison, text replacement, character classes,
 * command-line switches, number and boolean parsing, a file-availability prompt and line
 * splitting. The locale helpers all go through GetLocaleString, which returns text in the system
 * code page. The three-letter abbreviation comes from a fixed table first and is otherwise built
 * from the ISO codes. Every missing locale item raises the same OS error.
 */
#include "ZelUtils.h"

#include "ZelHelpers.h"

#include "ZelCodePage.h"
#include "ZelCommandLine.h"
#include "ZelDialogs.h"
#include "ZelErrors.h"
#include "ZelFiles.h"
#include "ZelFormat.h"
#include "ZelLocale.h"
#include "ZelResStrings.h"

#include <unicode/uchar.h>

#include <cctype>
#include <map>

namespace {

// Three-letter abbreviations of the languages whose Windows names do not follow from their
// ISO codes (and of the common ones, to be independent of the locale data's version).
const std::map<TZelLanguage, const char*>& Abbrev3Table() {
    // Built once on first use. The keys are full language ids that include the sublanguage, so
    // lookups must pass those too.
    static const std::map<TZelLanguage, const char*> table = {
        {0x0401, "ARA"}, {0x0402, "BGR"}, {0x0403, "CAT"}, {0x0404, "CHT"}, {0x0405, "CSY"},
        {0x0406, "DAN"}, {0x0407, "DEU"}, {0x0408, "ELL"}, {0x0409, "ENU"}, {0x040A, "ESP"},
        {0x040B, "FIN"}, {0x040C, "FRA"}, {0x040D, "HEB"}, {0x040E, "HUN"}, {0x040F, "ISL"},
        {0x0410, "ITA"}, {0x0411, "JPN"}, {0x0412, "KOR"}, {0x0413, "NLD"}, {0x0414, "NOR"},
        {0x0415, "PLK"}, {0x0416, "PTB"}, {0x0418, "ROM"}, {0x0419, "RUS"}, {0x041A, "HRV"},
        {0x041B, "SKY"}, {0x041D, "SVE"}, {0x041F, "TRK"}, {0x0422, "UKR"}, {0x0424, "SLV"},
        {0x0425, "ETI"}, {0x0426, "LVI"}, {0x0427, "LTH"}, {0x0804, "CHS"}, {0x0807, "DES"},
        {0x0809, "ENG"}, {0x080A, "ESM"}, {0x080C, "FRB"}, {0x0810, "ITS"}, {0x0816, "PTG"},
        {0x0C07, "DEA"}, {0x0C09, "ENA"}, {0x0C0A, "ESN"}, {0x0C0C, "FRC"}, {0x1009, "ENC"},
        {0x100C, "FRS"}, {0x1409, "ENZ"}, {0x1809, "ENI"},
    };
    return table;
}

std::string ToSystem(const std::u16string& text) {
    return ZelWideToCodePage(text, ZelGetSystemCodePage());
}

[[noreturn]] void RaiseNoLocaleData() {
    throw EZelOSError(ZelLoadStr(TZelResId::ParameterIncorrect), 87);
}

std::string Abbrev3(TZelLanguage language) {
    // An id whose sublanguage is 0 is looked up as sublanguage 1, so primary-only ids can still
    // hit the table.
    if (SubLangId(language) == 0)
        language = MakeLangId(language, 1);
    auto it = Abbrev3Table().find(language);
    if (it != Abbrev3Table().end())
        return it->second;
    std::string iso = ZelIsoLanguageCode(language);
    if (iso.empty())
        RaiseNoLocaleData();
    std::string country = ZelIsoCountryCode(language);
    // This is the fallback built from ISO codes. For example, iso "sv" with country "fi" gives
    // "SVF", and with no country it gives "SVX".
    return ZelAsciiUpperCase(iso.substr(0, 2)) +
           (country.empty() ? std::string("X") : ZelAsciiUpperCase(country.substr(0, 1)));
}

} // namespace

std::string GetLocaleString(uint32_t locale, uint32_t item) {
    // Only the low 16 bits, the language, are used; higher bits of the locale are dropped.
    auto language = TZelLanguage(locale & 0xFFFF);
    std::u16string text;
    switch (item) {
    case ZelLocaleAbbrevLangName:
        // Returned as is, without ToSystem or the empty check below, because Abbrev3 raises on its
        // own.
        return Abbrev3(language);
    case ZelLocaleNativeLangName:
        text = ZelNativeLanguageName(language);
        break;
    case ZelLocaleLanguage:
    case ZelLocaleEnglishLanguage:
        text = ZelEnglishLanguageName(language);
        break;
    case ZelLocaleIso639Name:
        // The ISO codes come as UTF-8; they are widened here and converted to the system code page
        // at the end.
        text = ZelCodePageToWide(ZelIsoLanguageCode(language), ZelCpUtf8);
        break;
    case ZelLocaleIso3166Name:
        text = ZelCodePageToWide(ZelIsoCountryCode(language), ZelCpUtf8);
        break;
    default:
        RaiseNoLocaleData();
    }
    // An empty result raises instead of returning an empty string.
    if (text.empty())
        RaiseNoLocaleData();
    return ToSystem(text);
}

std::string GetLangAbbrev3(TZelLanguage language) {
    return GetLocaleString(MakeLcid(language, 0), ZelLocaleAbbrevLangName);
}

std::string GetLangAbbrev2(TZelLanguage language) {
    // Example: the table entry "DEU" gives "DE".
    return GetLangAbbrev3(language).substr(0, 2);
}

std::string GetNativeLangName(TZelLanguage language) {
    return GetLocaleString(MakeLcid(language, 0), ZelLocaleNativeLangName);
}

std::string ConvertCodePage(const std::string& bytes, int from, int to) {
    // When both pages are the same, the bytes come back unchanged and unchecked.
    if (from == to)
        return bytes;
    return ZelWideToCodePage(ZelCodePageToWide(bytes, from), to);
}

std::string WideToCodePage(std::u16string_view text, int codePage) {
    // The text ends at the first NUL; when there is none, find gives npos and substr keeps the
    // whole view.
    size_t zero = text.find(u'\0');
    return ZelWideToCodePage(text.substr(0, zero), codePage);
}

int CompareTextLocale(const std::string& a, const std::string& b, uint32_t locale) {
    int cp = ZelGetSystemCodePage();
    // Both strings are decoded with the system code page before the loose comparison.
    return ZelCompareLocale(TZelLanguage(locale & 0xFFFF), ZelCodePageToWide(a, cp),
                            ZelCodePageToWide(b, cp), TZelCollationStrength::Loose);
}

std::string TZelCatIdList::GetCatId(int32_t code) const {
    static const char* const names[14] = {"undefined", "adj",  "n",   "adv",  "v",    "pre", "pron",
                                          "conj",      "inte", "pun", "abbr", "pref", "suf", "art"};
    // A code outside 0..13 gives an empty string.
    return code >= 0 && code < 14 ? names[code] : "";
}

const TZelCatIdList& ZelCatIdList() {
    static const TZelCatIdList list;
    return list;
}

std::u16string WideReplace(const std::u16string& text, const std::u16string& pattern,
                           const std::u16string& replacement, uint32_t flags) {
    // An empty pattern would match at every position, so the text is returned unchanged.
    if (pattern.empty())
        return text;
    bool ignoreCase = (flags & ZelReplaceIgnoreCase) != 0;
    // Upper-casing keeps every character in place, so positions found in the upper-cased
    // text are positions in the original.
    std::u16string searchText = ignoreCase ? ZelUpperCase(text) : text;
    std::u16string searchPattern = ignoreCase ? ZelUpperCase(pattern) : pattern;
    std::u16string out;
    size_t pos = 0;
    // The condition uses <= because pos can reach text.size() after a match at the very end.
    while (pos <= text.size()) {
        size_t hit = searchText.find(searchPattern, pos);
        if (hit == std::u16string::npos)
            break;
        out.append(text, pos, hit - pos);
        out += replacement;
        pos = hit + pattern.size();
        // Without ZelReplaceAll only the first hit is replaced. Example: "aXbx" with pattern "x",
        // replacement "-" and ignore-case plus all gives "a-b-".
        if (!(flags & ZelReplaceAll))
            break;
    }
    // Appends whatever follows the last replaced match, or the whole text when nothing matched.
    if (pos < text.size())
        out.append(text, pos, std::u16string::npos);
    return out;
}

bool IsCharOfWord(char16_t ch) {
    // A hyphen counts as part of a word, so hyphenated words stay whole.
    return ch == u'-' || u_isalpha(ch);
}

bool ZelIsLetter(char16_t c) {
    if (c < 0x80) // most text: no need to ask the character database
        return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    switch (u_charType(c)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
        return true;
    default:
        return false;
    }
}

bool ZelIsDigit(char16_t c) {
    // Only the decimal-digit category counts; other numeric categories return false.
    return u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
}

bool IsCmdLineSwitch(const std::string& name) {
    std::string wanted = ZelAsciiUpperCase(name);
    // The match ignores ASCII case and accepts "-" or "/" as the prefix, so "/debug" matches
    // "DEBUG".
    for (const std::string& arg : ZelGetCommandLine())
        if (!arg.empty() && (arg[0] == '-' || arg[0] == '/') &&
            ZelAsciiUpperCase(arg.substr(1)) == wanted)
            return true;
    return false;
}

int64_t ZelStrToInt(const std::string& text) {
    if (std::optional<int64_t> value = ZelParseInteger(text))
        return *value;
    // Text that cannot be parsed raises EZelConvertError naming the text; there is no default
    // value.
    throw EZelConvertError(ZelFormat(ZelLoadStr(TZelResId::NotAnInteger), {text}));
}

bool StrToBool(const std::string& text) {
    // Text that cannot be parsed gives false.
    return ZelParseBoolText(text).value_or(false);
}

void ReplaceAll(const std::string& pattern, std::string& text, const std::string& replacement) {
    if (pattern.empty())
        return;
    std::string out;
    size_t pos = 0;
    // The search resumes after each match, so replacement text is never searched again. For
    // example, "aa" in "aaa" is replaced once.
    for (size_t hit; (hit = text.find(pattern, pos)) != std::string::npos;
         pos = hit + pattern.size()) {
        out.append(text, pos, hit - pos);
        out += replacement;
    }
    out.append(text, pos, std::string::npos);
    text = std::move(out);
}

bool CheckFileAvailable(const std::string& fileName) {
    // The loop repeats only while the user chooses Retry.
    for (;;) {
        if (ZelFileExists(fileName))
            return true;
        TZelDriveType drive = ZelGetDriveType(fileName);
        std::string text = ZelFormat(ZelLoadStr(TZelResId::CannotOpenFileShort), {fileName});
        std::string caption = ZelLoadStr(TZelResId::ErrorCaption);
        // A fixed drive gets just an OK box and false. Every other drive type is offered Retry or
        // Cancel.
        if (drive == TZelDriveType::Fixed) {
            ZelDialogs().MessageBox(caption, text, TZelMsgButtons::Ok, TZelMsgIcon::Error);
            return false;
        }
        // Any type other than Removable or Remote is described as a CD-ROM.
        TZelResId where = drive == TZelDriveType::Removable ? TZelResId::OnRemovableDrive
                          : drive == TZelDriveType::Remote  ? TZelResId::OnRemoteDrive
                                                            : TZelResId::OnCdRom;
        text = ZelFormat(ZelLoadStr(TZelResId::CannotOpenFileShort) + " (%s).",
                         {fileName, ZelLoadStr(where)});
        if (ZelDialogs().MessageBox(caption, text, TZelMsgButtons::RetryCancel,
                                    TZelMsgIcon::Error) != TZelMsgResult::Retry)
            return false;
    }
}

std::vector<std::string> ZelSplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    // A final "\n" adds no empty line: "a\r\nb\n" gives {"a","b"}, "\n\n" gives {"",""}, and empty
    // text gives no lines.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}
