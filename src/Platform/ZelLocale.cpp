/*
 * Maps Windows language identifiers to ICU locale names, and uses them for collation, sort keys,
 * language names, ISO codes and Unicode normalisation. Comparisons and sort keys both get their
 * collator from CollatorFor, which opens one per primary language and strength on first use and
 * caches it for the thread. ZelIcuLocaleOfLanguage turns an identifier into a bare language code,
 * and the name and code functions build on it. The country code instead goes through
 * IcuLocaleOfLangId, which keeps the sub-language. ZelSystemMessageLanguages reads the locale
 * environment variables and turns them back into primary identifiers.
 */
#include "ZelLocale.h"

#include "ZelErrors.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// Lets unique_ptr release a collator with ucol_close, so cached collators are closed when their
// thread's cache is destroyed.
struct TCollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using TCollator = std::unique_ptr<UCollator, TCollatorCloser>;

// Loose becomes the primary strength, which compares base letters only. Exact falls through to the
// tertiary strength, which also tells case apart.
UCollationStrength IcuStrength(TZelCollationStrength s) {
    switch (s) {
    case TZelCollationStrength::Loose:
        return UCOL_PRIMARY;
    case TZelCollationStrength::Secondary:
        return UCOL_SECONDARY;
    case TZelCollationStrength::Exact:
        break;
    }
    return UCOL_TERTIARY;
}

// One collator per language and strength, per thread (a collator is cheap to share for
// comparing but its attributes are per object, and each thread keeps its own cache).
UCollator* CollatorFor(uint16_t language, TZelCollationStrength strength) {
    // The cache is keyed by primary language and strength. Map nodes do not move, so the returned
    // pointers stay valid for the thread's lifetime, and callers must not close them.
    thread_local std::map<std::pair<uint16_t, int>, TCollator> cache;
    // Only the low 10 bits count, so 0x0410 and 0x0810 share the entry (0x10, strength).
    auto key = std::make_pair(uint16_t(language & 0x3FF), int(strength));
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::string locale = ZelIcuLocaleOfLanguage(language);
    TCollator coll(ucol_open(locale.c_str(), &status));
    // A locale ICU cannot open falls back to the rules of the empty locale name instead of failing
    // the comparison.
    if (U_FAILURE(status) || !coll) {
        status = U_ZERO_ERROR;
        coll.reset(ucol_open("", &status));
    }
    ZEL_ASSERT(coll);
    ucol_setStrength(coll.get(), IcuStrength(strength));
    return cache.emplace(key, std::move(coll)).first->second.get();
}

} // namespace

std::string ZelIcuLocaleOfLanguage(uint16_t language) {
    uint16_t primary = language & 0x3FF;
    // A zero primary part and the system default identifier both give the empty name, so they
    // collate by the root rules.
    if (primary == 0 || language == ZelLangSystemDefault)
        return "";
    char name[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    // The neutral form (sub-language 0) of a language is its bare language code.
    uloc_getLocaleForLCID(primary, name, sizeof name, &status);
    // When the bare primary identifier is unknown, it is retried with sub-language 1 added. Either
    // way only the language code is kept below, so 0x0410 gives "it".
    if (U_FAILURE(status) || name[0] == 0) {
        status = U_ZERO_ERROR;
        uloc_getLocaleForLCID(uint32_t(primary | 0x400), name, sizeof name, &status);
    }
    if (U_FAILURE(status))
        return "";
    char lang[ULOC_LANG_CAPACITY] = {};
    status = U_ZERO_ERROR;
    uloc_getLanguage(name, lang, sizeof lang, &status);
    return U_SUCCESS(status) ? std::string(lang) : std::string();
}

std::string ZelCollationKey(uint16_t language, std::u16string_view text,
                            TZelCollationStrength strength) {
    UCollator* coll = CollatorFor(language, strength);
    // Starts at four bytes per code unit plus 16. When ICU reports a longer key, the buffer is
    // resized to exactly that length and the loop runs once more.
    std::string key(text.size() * 4 + 16, '\0');
    for (;;) {
        int32_t n =
            ucol_getSortKey(coll, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()),
                            reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
        // The returned length counts the final zero byte. For a 3-unit text the buffer is 28
        // bytes, so a key of 10 bytes with its zero fits and is cut to 9.
        if (n <= int32_t(key.size())) {
            key.resize(size_t(n > 0 ? n - 1 : 0)); // without the final zero byte
            return key;
        }
        key.resize(size_t(n));
    }
}

int ZelCompareLocale(uint16_t language, std::u16string_view a, std::u16string_view b,
                     TZelCollationStrength strength) {
    UCollator* coll = CollatorFor(language, strength);
    UCollationResult r =
        ucol_strcoll(coll, reinterpret_cast<const UChar*>(a.data()), int32_t(a.size()),
                     reinterpret_cast<const UChar*>(b.data()), int32_t(b.size()));
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

namespace {

// The ICU locale of a full language identifier (sub-language kept, default for neutral).
std::string IcuLocaleOfLangId(uint16_t language) {
    uint32_t lcid = language;
    // Sub-language 0 is the neutral form. Setting sub-language 1 selects the language's default
    // locale, which carries a country.
    if ((language >> 10) == 0)
        lcid |= 0x400;
    char name[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLocaleForLCID(lcid, name, sizeof name, &status);
    return U_SUCCESS(status) ? std::string(name) : std::string();
}

std::u16string DisplayLanguage(const std::string& locale, const char* inLocale) {
    if (locale.empty())
        return {};
    UChar buf[128];
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = uloc_getDisplayLanguage(locale.c_str(), inLocale, buf, 128, &status);
    // A name longer than 128 units fails with an overflow status. U_USING_DEFAULT_WARNING means
    // ICU had no data for the language. Both give an empty name, as for an unknown language.
    if (U_FAILURE(status) || n <= 0 || status == U_USING_DEFAULT_WARNING)
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(buf), size_t(n));
}

} // namespace

std::u16string ZelNativeLanguageName(uint16_t language) {
    std::string locale = ZelIcuLocaleOfLanguage(language);
    // The locale is also its own display locale, so the name comes out in the language itself.
    return DisplayLanguage(locale, locale.c_str());
}

std::u16string ZelEnglishLanguageName(uint16_t language) {
    return DisplayLanguage(ZelIcuLocaleOfLanguage(language), "en");
}

std::string ZelIsoLanguageCode(uint16_t language) {
    return ZelIcuLocaleOfLanguage(language);
}

std::string ZelIsoCountryCode(uint16_t language) {
    std::string locale = IcuLocaleOfLangId(language);
    char country[ULOC_COUNTRY_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getCountry(locale.c_str(), country, sizeof country, &status);
    return U_SUCCESS(status) ? std::string(country) : std::string();
}

std::u16string ZelNormalize(std::u16string_view text, TZelNormalization form) {
    if (form == TZelNormalization::None || text.empty())
        return std::u16string(text);
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* norm = nullptr;
    switch (form) {
    case TZelNormalization::NFC:
        norm = unorm2_getNFCInstance(&status);
        break;
    case TZelNormalization::NFD:
        norm = unorm2_getNFDInstance(&status);
        break;
    case TZelNormalization::NFKC:
        norm = unorm2_getNFKCInstance(&status);
        break;
    case TZelNormalization::NFKD:
        norm = unorm2_getNFKDInstance(&status);
        break;
    case TZelNormalization::None:
        break;
    }
    // Any ICU failure, whether in getting the normaliser or in normalising, returns the input
    // unchanged instead of raising.
    if (U_FAILURE(status) || !norm)
        return std::u16string(text);
    std::u16string out(text.size() * 3 + 8, u'\0');
    int32_t n =
        unorm2_normalize(norm, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()),
                         reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), &status);
    if (U_FAILURE(status))
        return std::u16string(text);
    out.resize(size_t(n));
    return out;
}

std::u16string ZelUpperCase(std::u16string_view text) {
    std::u16string out(text);
    // Maps each UTF-16 code unit on its own, so the result keeps the input's length.
    for (char16_t& c : out)
        c = char16_t(u_toupper(c));
    return out;
}

uint16_t ZelLanguageOfIsoCode(const std::string& code) {
    uint32_t lcid = uloc_getLCID(code.c_str());
    // uloc_getLCID gives 0 for an unknown code, and the mask keeps only the primary part.
    return uint16_t(lcid & 0x3FF);
}

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The language of a locale name ("it_IT.UTF-8@euro", "en", "C"); 0 when none.
uint16_t LanguageOfLocaleName(const std::string& name) {
    // Cuts at the first territory, codeset or modifier separator, so "it_IT.UTF-8@euro" gives
    // "it". "C" and "POSIX" fail the test for two or three lower-case letters and give 0.
    std::string language = name.substr(0, name.find_first_of("_.@"));
    if (language.size() < 2 || language.size() > 3)
        return 0;
    for (char c : language)
        if (c < 'a' || c > 'z')
            return 0;
    return ZelLanguageOfIsoCode(language);
}

} // namespace

std::vector<uint16_t> ZelSystemMessageLanguages() {
    std::string messages = Environment("LC_ALL");
    if (messages.empty())
        messages = Environment("LC_MESSAGES");
    if (messages.empty())
        messages = Environment("LANG");
    std::vector<uint16_t> languages;
    auto add = [&](uint16_t language) {
        if (language != 0 &&
            std::find(languages.begin(), languages.end(), language) == languages.end())
            languages.push_back(language);
    };
    uint16_t own = LanguageOfLocaleName(messages);
    if (own == 0)
        return languages; // C, POSIX or nothing: the messages are the program's own
    std::string list = Environment("LANGUAGE");
    // The loop runs once even for an empty list. Empty or unknown entries give 0, which add skips,
    // as it also skips repeats. With LANGUAGE="de:it" and LANG=it_IT.UTF-8, the result is de's
    // identifier then 0x10, and the own language is not added again.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        add(LanguageOfLocaleName(list.substr(start, end - start)));
        start = end + 1;
    }
    add(own);
    return languages;
}
