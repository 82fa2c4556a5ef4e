/*
 * Opens installed DD6 dictionaries and renders their entries as RTF. A TZelDD6Master is built once
 * per installation: it reads the description, makes one XSL processor per view, reads the
 * abbreviation table and holds one TZelSourceFullangData per source language, which opens its
 * files only when first asked. Each TZelDD6 serves one language pair and reaches all data through
 * the shared master. To render, an entry's XML is wrapped into a document, passed through the
 * master's shared Marker, loaded into a DOM, transformed by the view's stylesheet and turned into
 * RTF bytes. Each user of the Marker sets its fields and event before use and clears the event
 * afterwards.
 */
#include "ZelDD6.h"

#include "ZelCodePage.h"
#include "ZelDescriptionFile.h"
#include "ZelDicRegistry.h"
#include "ZelErrors.h"
#include "ZelFiles.h"
#include "ZelFormat.h"
#include "ZelHelpers.h"
#include "ZelIniFile.h"
#include "ZelResStrings.h"
#include "ZelSound.h"
#include "ZelUtils.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>

#include <unicode/uchar.h>

namespace {

// Format errors in a view options file all go through here, so each message names the file;
// [[noreturn]] lets a caller's else branch end without a return.
[[noreturn]] void RaiseFileFormat(const std::string& file, const std::string& what) {
    throw EZelStreamError(ZelFormat(ZelLoadStr(TZelResId::FileNamed), {file, what}));
}

// Groups of five decimal digits, each a language (a Windows language identifier); a partial
// group at the end is ignored.
std::vector<TZelLanguage> LanguageGroups(const std::string& text) {
    std::vector<TZelLanguage> langs;
    // Groups are read five characters at a time: "0000900012" gives languages 9 and 12, "000091"
    // gives only 9, and an empty text gives none.
    for (size_t i = 0; i + 5 <= text.size(); i += 5) {
        std::string group = text.substr(i, 5);
        std::optional<int64_t> number = ZelParseInteger(group);
        // A group must both parse and contain nothing but digits; failing either check raises the
        // same not-an-integer error.
        if (!number || group.find_first_not_of("0123456789") != std::string::npos)
            throw EZelConvertError(ZelFormat(ZelLoadStr(TZelResId::NotAnInteger), {group}));
        // Five digits can reach 99999, so the range is checked separately: "00000" and "65536" are
        // both rejected.
        if (*number < 1 || *number > 0xFFFF)
            throw EZelConvertError(
                ZelFormat(ZelLoadStr(TZelResId::DescriptionValueOutOfRange), {group, 1, 0xFFFF}));
        langs.push_back(TZelLanguage(*number));
    }
    return langs;
}

} // namespace

std::string ZelLangFilePart(TZelLanguage language) {
    // Languages are capped at 0xFFFF, so the result always has exactly four digits: 0x0409 gives
    // "0409".
    return ZelFormat("%.4x", {int(language)});
}

TZelDD6Description ZelReadDD6Description(const std::string& path) {
    // The path is passed on so that parse errors name the file.
    return ZelParseDD6Description(ZelReadWholeFile(path), path);
}

TZelDD6Description ZelParseDD6Description(const std::string& text, const std::string& path) {
    TZelDescriptionFile file(text, path);
    TZelDD6Description d;
    d.Sorted = file.Boolean("LuSorted", true);
    d.CodePage = file.CodePage();
    // With no default, a missing LuStyle raises; the value must lie in 0..2, so the cast to
    // uint8_t cannot truncate.
    d.LuStyle = uint8_t(file.Integer("LuStyle", std::nullopt, 0, 2));
    d.Monolingual = file.Boolean("Monolingual", false);
    // Every entry is rendered through a view, so a dictionary has at least one.
    d.ViewCount = int32_t(file.Integer("ViewCount", 1, 1, 99));
    // CodePage is set above, so the name can be decoded with the dictionary's own code page.
    if (std::optional<std::string> name = file.Find("Name"))
        d.Name = ZelCodePageToWide(*name, d.CodePage);
    // A missing TLWCL leaves TargetLangs empty. A bad group in either key goes to RaiseBadValue
    // with that key, so the report says which list is wrong.
    for (const char* key : {"SLWCL", "TLWCL"}) {
        std::optional<std::string> groups = file.Find(key);
        if (!groups)
            continue;
        try {
            (key[0] == 'S' ? d.SourceLangs : d.TargetLangs) = LanguageGroups(*groups);
        } catch (const EZelConvertError& e) {
            file.RaiseBadValue(key, e.what());
        }
    }
    // A dictionary without a source language serves no pair: it would vanish unseen.
    if (d.SourceLangs.empty())
        file.RaiseBadValue("SLWCL", ZelLoadStr(TZelResId::DescriptionValueMissing));
    return d;
}

TZelViewOptions ZelReadViewOptions(const std::string& path) {
    TZelViewOptions options;
    if (!ZelFileExists(path))
        return options;
    // Blank lines are counted too, so the number in a message matches the line in the file.
    int lineNo = 0;
    for (const std::string& line : ZelSplitLines(ZelReadWholeFile(path))) {
        ++lineNo;
        // A line that is empty or holds only spaces and tabs is skipped.
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        std::vector<std::string> fields = ZelParseCommaText(line);
        // Fields after the fifth are ignored.
        if (fields.size() < 5)
            RaiseFileFormat(path, ZelFormat(ZelLoadStr(TZelResId::ViewOptionFiveFields), {lineNo}));
        TZelViewOption option;
        option.Caption = fields[0];
        std::optional<bool> checked = ZelParseBoolText(fields[1]);
        if (checked)
            option.Checked = *checked;
        else
            RaiseFileFormat(
                path, ZelFormat(ZelLoadStr(TZelResId::ViewOptionBadBoolean), {lineNo, fields[1]}));
        // The name is decoded with the system code page; BuildEntryDocument encodes it back with
        // the same page.
        option.ElementName = ZelCodePageToWide(fields[2], ZelGetSystemCodePage());
        option.Hint = fields[3];
        try {
            // The conversion error is raised again as a format error so that it carries the file
            // and line.
            option.ImageIndex = int32_t(ZelStrToInt(fields[4]));
        } catch (const EZelConvertError& e) {
            RaiseFileFormat(path,
                            ZelFormat(ZelLoadStr(TZelResId::ViewOptionLine), {lineNo, e.what()}));
        }
        // Options keep their file order, and GetViewOption indexes them in that order.
        options.push_back(option);
    }
    return options;
}

// Only ASCII is written as bytes: a reader takes the other bytes in its own code page, so a
// letter such as "à" written as one byte would become another letter on a system whose code
// page is not Latin-1.
std::string ZelRtfBytes(const std::u16string& text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (char16_t c : text) {
        if (c < 128) {
            out += char(c);
        } else {
            out += "\\u";
            out += std::to_string(unsigned(c));
            out += " ?";
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Per-language data

TZelSourceFullangData::TZelSourceFullangData(TZelDD6Master& master, TZelLanguage language)
    : Master(master), Language(language) {}

TZelSourceFullangData::~TZelSourceFullangData() = default;

std::string TZelSourceFullangData::HeadwordFile() const {
    // For example, base path "/d/abc" and language 9 give "/d/abc0009_lu.ddata". Headwords and
    // entries sit beside the description; the filter file sits under the index prefix and the
    // sound file under the audio prefix.
    return Master.GetBasePath() + FilePart() + "_lu.ddata";
}

std::string TZelSourceFullangData::EntryFile() const {
    return Master.GetBasePath() + FilePart() + "_le.ddata";
}

std::string TZelSourceFullangData::MultiwordFilterFile() const {
    return Master.GetIndexPrefix() + FilePart() + "_sei.ddata";
}

std::string TZelSourceFullangData::SoundFile() const {
    return Master.GetAudioPrefix() + FilePart() + "_audio.ddata";
}

const ZelRef<IZelMemBlocks>& TZelSourceFullangData::GetHeadwords() {
    // Both files are opened together and must have the same block count, because the entry of
    // headword i is entry block i. The members are set only after this check, so a failed open
    // leaves both empty and the next call tries again.
    if (!Headwords) {
        ZelRef<IZelMemBlocks> headwords = ZelOpenMemBlocksFile(HeadwordFile());
        ZelRef<IZelMemBlocks> entries = ZelOpenMemBlocksFile(EntryFile());
        if (headwords->GetCount() != entries->GetCount())
            throw EZelStreamError(
                ZelFormat(ZelLoadStr(TZelResId::InvalidStreamFormatInFile), {EntryFile()}));
        Headwords = headwords;
        Entries = entries;
    }
    return Headwords;
}

const ZelRef<IZelMemBlocks>& TZelSourceFullangData::GetEntries() {
    // Called for its effect of opening both containers.
    GetHeadwords();
    return Entries;
}

TZelLXQueryFields& TZelSourceFullangData::GetQueryFields() {
    if (!QueryFields) {
        // QueryFields is declared after QueryParameter, so it is destroyed first, while the raw
        // pointer it received is still valid.
        QueryParameter =
            std::make_unique<TZelQueryFieldParameterForDD6>(Master.GetIndexPrefix() + FilePart());
        QueryFields = std::make_unique<TZelLXQueryFields>(
            [](TZelQueryFieldParameter* p, int32_t index, const TZelIniFile& ini) {
                return std::make_unique<TZelLXQueryFieldForDD6>(p, index, ini);
            },
            QueryParameter.get());
        // Without a "_search.kv0" file the field list stays as constructed and nothing is loaded.
        std::string path = Master.GetBasePath() + FilePart() + "_search.kv0";
        if (ZelFileExists(path))
            QueryFields->LoadFromFile(path);
    }
    return *QueryFields;
}

ZelRef<IZelMemBlocks> TZelSourceFullangData::GetSounds() {
    // While the file is unavailable Sounds stays empty, so every call checks again.
    if (!Sounds) {
        std::string path = SoundFile();
        if (CheckFileAvailable(path))
            Sounds = ZelOpenMemBlocksFile(path);
    }
    return Sounds;
}

TZelViewOptions& TZelSourceFullangData::GetViewOptions(int32_t view) {
    ZEL_ASSERT(view >= 0 && view < Master.GetDescription().ViewCount);
    // The slots are sized once, to ViewCount. Each slot is a unique_ptr, so a returned reference
    // stays valid when other slots are filled.
    if (ViewOptions.empty())
        ViewOptions.resize(size_t(Master.GetDescription().ViewCount));
    auto& slot = ViewOptions[size_t(view)];
    if (!slot)
        slot = std::make_unique<TZelViewOptions>(ZelReadViewOptions(
            Master.GetBasePath() + FilePart() + ZelFormat("_vo_%.2d.kv0", {view})));
    return *slot;
}

// ---------------------------------------------------------------------------------------
// Shared data

TZelDD6Master::TZelDD6Master(const std::string& installName, const std::string& indexFolder,
                             const std::string& audioFolder, const std::string& descriptionPath)
    : InstallName(installName) {
    // BasePath is the description path without its extension. IndexPrefix and AudioPrefix join the
    // folders with that file name, so all derived names share the same stem.
    BasePath = ZelChangeFileExt(descriptionPath, "");
    std::string name = ZelExtractFileName(BasePath);
    IndexPrefix = indexFolder + name;
    AudioPrefix = audioFolder + name;
    // The description must be read first, because Sources follows its SourceLangs and the
    // processor loop follows its ViewCount.
    Description = ZelReadDD6Description(descriptionPath);
    for (TZelLanguage language : Description.SourceLangs)
        Sources.push_back(std::make_unique<TZelSourceFullangData>(*this, language));
    for (int32_t view = 0; view < Description.ViewCount; ++view) {
        ZelRef<IZelXslProcessor> processor = CoXml().CreateXslProcessor();
        // View 0 uses the stylesheet "<base>_rtf_00.xsl".
        processor->SetStyleURL(BasePath + ZelFormat("_rtf_%.2d.xsl", {view}));
        Processors.push_back(processor);
    }
    ReadAbbreviations();
}

TZelDD6Master::~TZelDD6Master() {
    // SoundStarted is shared by all pair objects of this master, so playback is stopped only if
    // one of them started a sound.
    if (SoundStarted)
        ZelSoundPlayer().StopAll();
}

TZelSourceFullangData* TZelDD6Master::GetSourceData(TZelLanguage language) {
    // Only the primary languages are compared, so a sublanguage variant finds the data; the first
    // match in SourceLangs order wins.
    for (auto& data : Sources)
        if (ZelPrimaryLang(data->GetLanguage()) == ZelPrimaryLang(language))
            return data.get();
    return nullptr;
}

void TZelDD6Master::ReadAbbreviations() {
    // LowerBound searches these vectors in file order, so the names in the file must already be in
    // byte-wise order.
    std::string path = BasePath + "_abbr.kv0";
    if (!ZelFileExists(path))
        return;
    // The expansion of the first line with a name serves every line with it.
    std::unordered_map<std::string, size_t> firstLine;
    for (const std::string& line : ZelSplitLines(ZelReadWholeFile(path))) {
        // Lines without "=" are skipped; a name may contain any bytes before the first "=".
        size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string name = line.substr(0, equals);
        auto [first, isNew] = firstLine.emplace(name, Abbreviations.size());
        // Both vectors grow in step, so the stored index is valid in Expansions: the lines "a=x"
        // and "a=y" both expand to "x".
        Expansions.push_back(isNew ? line.substr(equals + 1) : Expansions[first->second]);
        Abbreviations.push_back(std::move(name));
        // Lengths are in code-page bytes, not in characters.
        MaxAbbreviationLength = std::max(MaxAbbreviationLength, Abbreviations.back().size());
    }
}

size_t TZelDD6Master::LowerBound(std::string_view bytes) const {
    // Standard lower bound: for {"adj","adv","n"} and "adv.", both "adj" and "adv" sort before
    // "adv.", so the result is 2. With duplicate names it is the first of them.
    size_t low = 0, high = Abbreviations.size();
    while (low < high) {
        size_t mid = low + (high - low) / 2;
        if (std::string_view(Abbreviations[mid]) < bytes)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

std::string TZelDD6Master::FindAbbreviation(const std::string& abbreviation) const {
    // An unknown name and an empty expansion both give an empty result.
    size_t i = LowerBound(abbreviation);
    if (i < Abbreviations.size() && Abbreviations[i] == abbreviation)
        return Expansions[i];
    return {};
}

void TZelDD6Master::FindAbbreviations(const std::u16string& text,
                                      const TZelAddRangeProc& addRange) const {
    if (Abbreviations.empty())
        return;
    auto isSeparator = [](char16_t c) { return c == u' ' || c == u'\'' || c == u'(' || c == u'['; };
    auto isLetterOrDigit = [](char16_t c) { return u_isalpha(c) || u_isdigit(c); };
    int cp = Description.CodePage;
    // Matches are tried only at the start of the text or right after a separator (space,
    // apostrophe, "(" or "[").
    size_t p = 0;
    for (;;) {
        while (p < text.size() && isSeparator(text[p]))
            ++p;
        if (p >= text.size())
            return;
        // One character more than the longest abbreviation orders the rest of the text
        // among them exactly as the whole rest would, and keeps the scan linear.
        std::string rest =
            ZelWideToCodePage(std::u16string_view(text).substr(p, MaxAbbreviationLength + 1), cp);
        // wholeRest is true when the slice reached the end of the text; only then can rest equal
        // an abbreviation that runs to the end.
        bool wholeRest = p + MaxAbbreviationLength + 1 > text.size();
        size_t at = LowerBound(rest);
        // The whole remaining text is one abbreviation, even one containing separators, so it is
        // marked in full and the scan ends.
        if (wholeRest && at < Abbreviations.size() && Abbreviations[at] == rest) {
            addRange(int32_t(p), int32_t(text.size() - p));
            p = text.size();
        } else {
            // Every name below the lower bound sorts before rest, so any abbreviation that is a
            // prefix of rest lies there; the walk goes down from the nearest one. For example,
            // with "adj" and text "adj. x", rest "adj." puts at past "adj"; "adj" then matches,
            // text[3] is ".", and the range (0,3) is added.
            for (size_t i = at; i-- > 0;) {
                const std::string& abbr = Abbreviations[i];
                std::u16string wide = ZelCodePageToWide(abbr, cp);
                if (wide.empty())
                    break;
                int order = std::string_view(rest).substr(0, abbr.size()).compare(abbr);
                if (order < 0)
                    continue; // the abbreviation sorts after the text
                size_t end = p + wide.size();
                // A prefix match counts only if it ends at the end of the text or before a
                // non-letter, non-digit character; in "adjective", "adj" is followed by "e" and is
                // rejected.
                if (order == 0 && end <= text.size() &&
                    (end == text.size() || !isLetterOrDigit(text[end]))) {
                    addRange(int32_t(p), int32_t(wide.size()));
                    p = end;
                    break;
                }
                // Once the first character differs, no earlier name can share this start, so the
                // walk stops.
                if (wide[0] != text[p])
                    break;
            }
        }
        // After a match or a failed try, the rest of the word is skipped.
        while (p < text.size() && !isSeparator(text[p]))
            ++p;
    }
}

IZelXslProcessor& TZelDD6Master::GetProcessor(int32_t view) {
    ZEL_ASSERT(view >= 0 && view < int32_t(Processors.size()));
    return *Processors[size_t(view)];
}

// ---------------------------------------------------------------------------------------
// The dictionary of one language pair

TZelDD6::TZelDD6(const ZelRef<TZelDD6Master>& master, TZelLanguage source, TZelLanguage target)
    : TZelDic(source, target), Master(master) {
    // SourceData() dereferences this lookup without a check, so the source language must be one
    // the master holds.
    TZelSourceFullangData* data = Master->GetSourceData(source);
    ZEL_ASSERT(data);
    MultiwordFilterExists = ZelFileExists(data->MultiwordFilterFile());
}

TZelDD6::~TZelDD6() {
    // The cursor from TZelDD6DicEntries was given a pointer to this dictionary. It is detached
    // only when it is of that cursor type; a cursor of another type from an overriding
    // CreateEntries is left alone.
    if (auto* cursor = dynamic_cast<TZelLuCursorOnMemBlocks*>(Entries.get()))
        cursor->Detach();
}

TZelSourceFullangData& TZelDD6::SourceData() {
    return *Master->GetSourceData(GetSourceLang());
}

std::u16string TZelDD6::GetAbbreviation(const std::u16string& abbreviation) {
    int cp = Master->GetDescription().CodePage;
    std::string bytes;
    // Text that the dictionary's code page cannot encode gives an empty result, the same as an
    // unknown abbreviation.
    if (!ZelTryWideToCodePage(abbreviation, cp, bytes))
        return {};
    return ZelCodePageToWide(Master->FindAbbreviation(bytes), cp);
}

ZelRef<IZelArrayCursor> TZelDD6::CreateEntries() {
    return ZelMake<TZelDD6DicEntries>(*this, SourceData());
}

ZelRef<IZelArrayCursor> TZelDD6::GetEntries() {
    // The cursor is made once and cached; GetLuFilter builds its filter over this same cursor.
    if (!Entries)
        Entries = CreateEntries();
    return Entries;
}

ZelRef<IZelArrayCursorFilter> TZelDD6::GetLuFilter() {
    if (!LuFilter)
        LuFilter = ZelMake<TZelArrayCursorFilterOnFileMap>(SourceData().MultiwordFilterFile(),
                                                           GetEntries());
    return LuFilter;
}

std::string TZelDD6::GetId() {
    // The install name, "_", the source's GetLangAbbrev2 and, only for a bilingual pair, the
    // target's GetLangAbbrev2 written right after it.
    std::string id = Master->GetInstallName() + "_" + GetLangAbbrev2(GetSourceLang());
    if (IsBilingual())
        id += GetLangAbbrev2(GetTargetLang());
    return id;
}

std::u16string TZelDD6::GetName() {
    // Native language names are decoded with the system code page; Name was already decoded with
    // the dictionary's page when it was parsed.
    int cp = ZelGetSystemCodePage();
    return Master->GetDescription().Name + u" (" +
           ZelCodePageToWide(GetNativeLangName(GetSourceLang()), cp) + u" - " +
           ZelCodePageToWide(GetNativeLangName(GetTargetLang()), cp) + u")";
}

TZelLXQueryFields* TZelDD6::GetQueryFields() {
    return &SourceData().GetQueryFields();
}

int32_t TZelDD6::GetViewOptionCount(int32_t view) {
    return int32_t(SourceData().GetViewOptions(view).size());
}

TZelViewOption* TZelDD6::GetViewOption(int32_t view, int32_t option) {
    TZelViewOptions& options = SourceData().GetViewOptions(view);
    // A bad index raises instead of returning null.
    if (option < 0 || option >= int32_t(options.size()))
        throw EZelListError(ZelFormat(ZelLoadStr(TZelResId::ListIndexOutOfBounds), {option}));
    return &options[size_t(option)];
}

void TZelDD6::PlayAudio(int32_t sound) {
    // Playback is stopped before anything else, even when this language has no sound file.
    if (Master->SoundStarted)
        ZelSoundPlayer().StopAll();
    ZelRef<IZelMemBlocks> sounds = SourceData().GetSounds();
    if (!sounds)
        return;
    // The index must lie inside the sound container's block count.
    if (sound < 0 || sound >= sounds->GetCount())
        throw EZelListError(ZelFormat(ZelLoadStr(TZelResId::ListIndexOutOfBounds), {sound}));
    ZelSoundPlayer().Play(sounds, sound);
    Master->SoundStarted = true;
}

bool TZelDD6::FindLu(IZelArrayCursor& cursor, IZelLu& key, int32_t& index) {
    return FindLuInCursor(cursor, key, index);
}

ZelRef<IZelArrayCursor> TZelDD6::LookupLu(const std::u16string& text,
                                          const std::u16string& alternative, int32_t ordinal,
                                          uint8_t catCode) {
    return LookupLuInEntries(text, alternative, ordinal, catCode);
}

std::string TZelDD6::GetEntryXml(IZelLu& lu) {
    // The unit must expose IZelDicEntries, as TZelDD6DicEntries does. Its block is the one at the
    // cursor's current index, and the bytes are copied out.
    ZelRef<IZelDicEntries> entries = ZelQuery<IZelDicEntries>(&lu);
    ZEL_ASSERT(entries);
    return std::string(entries->GetEntryBlock().View());
}

namespace {
// The encoding name a document declares for a dictionary's code page.
std::string EncodingName(int codePage) {
    // For example, 1252 gives "windows-1252", 28592 gives "ISO-8859-2", and any page outside these
    // ranges, such as 850, gives "IBM850".
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + std::to_string(codePage);
    if (codePage >= 28591 && codePage <= 28606)
        return "ISO-8859-" + std::to_string(codePage - 28590);
    if (codePage == ZelCpUtf8)
        return "UTF-8";
    return "IBM" + std::to_string(codePage);
}
} // namespace

std::string TZelDD6::BuildEntryDocument(IZelLu& lu, int32_t view) {
    // The entry bytes are in the dictionary's code page, so the declaration names that page. The
    // result looks like <?xml…?><body><view-options><name-checked />…</view-options>entry</body>.
    std::string doc = "<?xml version=\"1.0\" encoding=\"" +
                      EncodingName(Master->GetDescription().CodePage) + "\"?><body>";
    // View -1, used by EnumFieldValues, leaves out the view-options element.
    if (view >= 0) {
        doc += "<view-options>";
        for (const TZelViewOption& option : SourceData().GetViewOptions(view))
            if (option.Checked) {
                doc += '<';
                doc += ZelWideToCodePage(option.ElementName, ZelGetSystemCodePage());
                doc += "-checked />";
            }
        doc += "</view-options>";
    }
    doc += GetEntryXml(lu);
    doc += "</body>";
    return doc;
}

std::string TZelDD6::GetEntryRtf(IZelLu& lu, int32_t view) {
    // Errors other than EZelXmlError pass through unchanged.
    try {
        return RenderEntry(lu, view);
    } catch (const EZelXmlError& e) {
        // Name the entry: the message alone would not tell which of thousands is wrong.
        throw EZelXmlError(GetId() + ", entry \"" + ZelWideToUtf8(lu.GetWideText()) +
                           "\": " + e.what());
    }
}

std::string TZelDD6::RenderEntry(IZelLu& lu, int32_t view) {
    ZelRef<IZelDic> owner = lu.GetDic();
    // The unit may belong to another dictionary; the query fields, field-text event and languages
    // then come from that owner, while the document, view options and stylesheet come from this
    // one.
    IZelDic& dic = owner ? *owner : *this;
    std::string document = BuildEntryDocument(lu, view);

    // The Marker is shared by every pair object of the master, so it is set up again here before
    // each Render, and its event is cleared afterwards.
    TZelEnumQueryFieldHelper& marker = Master->GetMarker();
    std::vector<TZelLXQueryField*> fields;
    if (TZelLXQueryFields* list = dic.GetQueryFields())
        for (int32_t i = 0; i < list->GetCount(); ++i)
            fields.push_back(&list->Get(i));
    marker.SetFields(fields);
    TZelDD6Master* master = Master.get();
    marker.SetAbbreviationFinder([master](const std::u16string& text, const TZelAddRangeProc& add) {
        master->FindAbbreviations(text, add);
    });
    marker.SetEvent(dic.GetOnFieldText());
    std::u16string xml = marker.Render(document);
    marker.SetEvent(nullptr);

    ZelRef<IZelXmlDOM> dom = CoXml().CreateDOM();
    // The Marker's output is UTF-16. The stream views the bytes of xml, which must stay alive
    // while the DOM loads.
    TZelBufferStream stream(xml.data(), int64_t(xml.size() * sizeof(char16_t)));
    dom->LoadFromStream(stream, true);
    // Present is recomputed at each rendering, so it describes the entry rendered last; view must
    // be a valid view index here.
    for (TZelViewOption& option : SourceData().GetViewOptions(view))
        option.Present = dom->HasNode(option.ElementName);

    IZelXslProcessor& processor = Master->GetProcessor(view);
    // dicPath is the dictionary's folder with a trailing "/"; gl, sl and tl are the
    // primary-language numbers of the interface, source and target languages, written as decimal
    // text.
    std::string folder = ZelExtractFileDir(Master->GetBasePath()) + "/";
    processor.SetParameter(u"dicPath", ZelUtf8ToWide(folder));
    processor.SetParameter(
        u"gl", ZelUtf8ToWide(std::to_string(ZelPrimaryLang(ZelGetInterfaceLanguage()))));
    processor.SetParameter(u"sl",
                           ZelUtf8ToWide(std::to_string(ZelPrimaryLang(dic.GetSourceLang()))));
    processor.SetParameter(u"tl",
                           ZelUtf8ToWide(std::to_string(ZelPrimaryLang(dic.GetTargetLang()))));
    return ZelRtfBytes(processor.Transform(*dom));
}

void TZelDD6::EnumFieldValues(IZelLu& lu, const std::vector<int32_t>& fields,
                              const TZelFieldTextEvent& callback) {
    // This dictionary's own fields are used. Every index in fields must be valid for list->Get.
    TZelLXQueryFields* list = GetQueryFields();
    std::vector<TZelLXQueryField*> watched;
    for (int32_t index : fields)
        watched.push_back(&list->Get(index));
    TZelEnumQueryFieldHelper& marker = Master->GetMarker();
    marker.SetFields(watched);
    // Enumeration marks no abbreviations, and the document carries no view options.
    marker.SetAbbreviationFinder(nullptr);
    marker.SetEvent(callback);
    std::string document = BuildEntryDocument(lu, -1);
    marker.Enumerate(document);
    marker.SetEvent(nullptr);
}

// ---------------------------------------------------------------------------------------

TZelDD6DicEntries::TZelDD6DicEntries(TZelDD6& dic, TZelSourceFullangData& data)
    : TZelLuCursorOnMemBlocks(dic.GetMaster()->GetDescription().CodePage, &dic, data.GetHeadwords(),
                              data.HeadwordFile()),
      EntryBlocks(data.GetEntries()) {}

void* TZelDD6DicEntries::QueryInterface(const ZelGuid& iid) {
    // This lets GetEntryXml reach GetEntryBlock through ZelQuery.
    if (iid == IZelDicEntries::IID)
        return static_cast<IZelDicEntries*>(this);
    return TZelLuCursorOnMemBlocks::QueryInterface(iid);
}

TZelMemBlock TZelDD6DicEntries::GetEntryBlock() {
    // Index is the cursor's current element; because the block counts were checked to be equal, it
    // is also valid for EntryBlocks.
    return EntryBlocks->GetBlock(Index);
}

// ---------------------------------------------------------------------------------------

TZelDD6Builder::TZelDD6Builder(std::string typeId, TZelDD6Factory factory)
    : TypeId(std::move(typeId)), Factory(std::move(factory)) {}

void* TZelDD6Builder::QueryInterface(const ZelGuid& iid) {
    if (iid == IZelDicBuilder::IID)
        return static_cast<IZelDicBuilder*>(this);
    return TZelInterfacedObject::QueryInterface(iid);
}

void ZelAddDD6Dictionaries(const ZelRef<TZelDD6Master>& master, const TZelDD6Factory& factory,
                           IZelDicList& list) {
    const TZelDD6Description& d = master->GetDescription();
    // One dictionary object is made for each pair that ZelDicLanguagePairs gives for these lists.
    for (auto [source, target] : ZelDicLanguagePairs(d.SourceLangs, d.TargetLangs, d.Monolingual))
        list.Add(factory(master, source, target));
}

bool TZelDD6Builder::AddInstalled(IZelDicList& list) {
    return ScanInstalledDics({TypeId}, [&](const std::string& name, TZelSettingsKey& key) {
        std::optional<TZelDD6Installation> install = ReadDD6Installation(key);
        if (!install)
            return false;
        // A dictionary whose files cannot be read is reported and left out; the others are
        // still opened, and the answer stays true: a product builder ends the program on a
        // false one, which is kept for a description that is not there at all.
        try {
            // One master per installation is shared by all its pair objects. If adding fails
            // partway, the pairs already added stay in the list.
            ZelRef<TZelDD6Master> master = ZelMake<TZelDD6Master>(
                name, install->IndexFolder, install->AudioFolder, install->DescriptionPath);
            ZelAddDD6Dictionaries(master, Factory, list);
        } catch (const EZelError& e) {
            ZelReportDicError(e);
        }
        return true;
    });
}
