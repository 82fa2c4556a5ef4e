/*
 * Reads a DD6 dictionary source, which is an XML file, into a TZelDD6Source and checks it.
 * ZelReadDD6Source first loads the bytes into a DOM only to report the first well-formedness error
 * with its line. It then hands the same bytes to TSourceReader. The reader's parser callbacks
 * queue each element's attributes, dispatch each start tag by its path below dd6, and fill the one
 * shared source object. Inside an entry element everything is written back out as escaped XML into
 * the entry's Fragment, with sound attributes replaced by per-language indices. Every file or
 * folder the source names is checked as a relative path and, with links followed, must stay inside
 * the source's folder.
 */
#include "ZelDD6Source.h"

#include "ZelCodePage.h"
#include "ZelErrors.h"
#include "ZelFiles.h"
#include "ZelFormat.h"
#include "ZelHelpers.h"
#include "ZelIniFile.h"
#include "ZelLocale.h"
#include "ZelStreams.h"
#include "ZelUtils.h"
#include "ZelXML.h"

#include <algorithm>

namespace {

using TAttributes = std::vector<std::pair<std::u16string, std::u16string>>;

// The parser hands over UTF-16 strings; this gives UTF-8 for error messages and for comparisons
// with narrow literals.
std::string U8(const std::u16string& s) {
    return ZelWideToUtf8(s);
}

// Every reading error leaves as one EZelError of the form "where: what". Since it never returns,
// the value-returning helpers below may end on a Fail call.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw EZelError(where + ": " + what);
}

// Returns a pointer to the first value with that name, or nullptr, so an absent attribute can be
// told from an empty one. The pointer stays valid only while the attribute vector lives.
const std::u16string* Attribute(const TAttributes& attributes, const char16_t* name) {
    for (const auto& [n, v] : attributes)
        if (n == name)
            return &v;
    return nullptr;
}

// Reads the source's elements; entry contents are rebuilt as XML text.
class TSourceReader {
public:
    // The reader writes straight into source, which must outlive it.
    explicit TSourceReader(TZelDD6Source& source) : Source(source) {}

    // Start moves Pending out, so each element's attributes are expected to arrive before its
    // start event. Errors raised inside the callbacks propagate out of Parse as EZelError.
    void Read(const std::string& bytes) {
        Parser = CoXml().CreateParser();
        Parser->SetOnAttribute([this](const std::u16string& n, const std::u16string& v) {
            Pending.emplace_back(n, v);
        });
        Parser->SetOnStartElement([this](const std::u16string& n) { Start(n); });
        Parser->SetOnEndElement([this](const std::u16string& n) { End(n); });
        Parser->SetOnCharData([this](const std::u16string& t) { Text(t); });
        Parser->Parse(bytes);
        // An entity the reader may not expand (an external one) ends the events early: the
        // source is refused rather than compiled in part.
        if (std::string error = Parser->GetError(); !error.empty())
            Fail(Source.Path, error);
    }

private:
    // Joins the open element names into "/dd6/language"-style paths. It gives "" at the top level,
    // which is what Start's dispatch compares against.
    std::string Path() const {
        std::string path;
        for (const auto& e : Stack)
            path += "/" + U8(e);
        return path;
    }

    // The source and the line being read.
    std::string Here() const { return Source.Path + ":" + std::to_string(Parser->GetLineNumber()); }

    // A present but empty attribute yields "", not def.
    std::string Str(const TAttributes& a, const char16_t* name, const std::string& def = {}) {
        const std::u16string* v = Attribute(a, name);
        return v ? U8(*v) : def;
    }

    std::u16string Wide(const TAttributes& a, const char16_t* name) {
        const std::u16string* v = Attribute(a, name);
        return v ? *v : std::u16string();
    }

    // A whole number from low to high; def when the attribute is absent.
    int Int(const TAttributes& a, const char16_t* name, int def, int low, int high,
            const std::string& where) {
        // An absent attribute returns def without a range check, so a def outside the range (the
        // -1 of ordinal) is allowed. For example, codepage="70000" against 1 to 65535 fails, and
        // so does "12a".
        const std::u16string* v = Attribute(a, name);
        if (!v)
            return def;
        std::optional<int64_t> value = ZelParseInteger(U8(*v));
        if (!value || *value < low || *value > high)
            Fail(where, U8(name) + " must be a whole number from " + std::to_string(low) + " to " +
                            std::to_string(high) + ", not \"" + U8(*v) + "\"");
        return int(*value);
    }

    // Only the exact lowercase spellings are accepted, so "Yes" or "TRUE" fails.
    bool Bool(const TAttributes& a, const char16_t* name, bool def, const std::string& where) {
        const std::u16string* v = Attribute(a, name);
        if (!v)
            return def;
        std::string t = U8(*v);
        if (t == "true" || t == "yes" || t == "1")
            return true;
        if (t == "false" || t == "no" || t == "0")
            return false;
        Fail(where, "\"" + t + "\" is not yes or no");
    }

    std::vector<TZelLanguage> Languages(const std::string& codes, const std::string& where) {
        std::vector<TZelLanguage> langs;
        // Each comma-separated item goes through LanguageOf, so one unknown code fails the whole
        // list.
        for (const std::string& code : ZelParseCommaText(codes))
            langs.push_back(LanguageOf(code, where));
        return langs;
    }

    // A number from 1 to 0x3FF is taken as the language value itself. Anything else, including "0"
    // or "1024", is looked up as an ISO code, where 0 means unknown. For example, "9" gives
    // language 9.
    static TZelLanguage LanguageOf(const std::string& code, const std::string& where) {
        std::optional<int64_t> v = ZelParseInteger(code);
        if (v && *v > 0 && *v <= 0x3FF)
            return TZelLanguage(*v);
        TZelLanguage lang = ZelLanguageOfIsoCode(code);
        if (lang == 0)
            Fail(where, "unknown language \"" + code + "\"");
        return lang;
    }

    void Start(const std::u16string& name) {
        // Pending is cleared after the move, so the next element never inherits attributes.
        TAttributes attributes = std::move(Pending);
        Pending.clear();
        // Inside an entry no structure is checked; elements only go into the fragment.
        if (Entry) {
            StartInEntry(name, attributes);
            return;
        }
        // The parent path is taken before pushing, while where already names the new element. The
        // parent checks also guarantee that Views.back() and Languages.back() exist for option,
        // search and entry.
        std::string parent = Path();
        Stack.push_back(name);
        std::string where = Here() + ": <" + U8(name) + ">";
        if (parent.empty() && name == u"dd6")
            ReadDictionary(attributes, where);
        else if (parent == "/dd6" && name == u"view")
            ReadView(attributes, where);
        else if (parent == "/dd6/view" && name == u"option")
            ReadOption(attributes, where);
        else if (parent == "/dd6" && name == u"resource")
            ReadResource(attributes, where);
        else if (parent == "/dd6" && name == u"abbreviations")
            ;
        else if (parent == "/dd6/abbreviations" && name == u"abbr")
            ReadAbbreviation(attributes, where);
        else if (parent == "/dd6" && name == u"language")
            ReadLanguage(attributes, where);
        else if (parent == "/dd6/language" && name == u"search")
            ReadSearch(attributes, where);
        else if (parent == "/dd6/language" && name == u"entry")
            ReadEntry(attributes);
        else
            Fail(where, "unexpected element under " + (parent.empty() ? std::string("/") : parent));
    }

    // The entry element itself is at depth EntryDepth, so Stack.size() - EntryDepth counts the
    // open elements inside it. The k-th nested element sees k-1, so k = 65 is the first that fails
    // against the limit of 64.
    void StartInEntry(const std::u16string& name, const TAttributes& attributes) {
        if (attributes.size() > ZelMaxEntryAttributes)
            Fail(EntryWhere(), "an element with more than " +
                                   std::to_string(ZelMaxEntryAttributes) + " attributes");
        if (Stack.size() - EntryDepth >= ZelMaxEntryDepth)
            Fail(EntryWhere(), "elements nested deeper than " + std::to_string(ZelMaxEntryDepth));
        Entry->Fragment += u"<" + name;
        for (const auto& [n, v] : attributes) {
            std::u16string value = v;
            // A sound attribute's value becomes the decimal index of its file in the language. The
            // first distinct sound file gives "0", and a repeated file gets the same number.
            if (n == u"sound")
                value = ZelUtf8ToWide(std::to_string(SoundIndexOf(U8(v))));
            Entry->Fragment += u" " + n + u"=\"";
            ZelAppendXmlEscaped(Entry->Fragment, value, true);
            Entry->Fragment += u"\"";
        }
        Entry->Fragment += u">";
        // The size is checked after every start tag, before the element is pushed.
        CheckEntrySize();
        Stack.push_back(name);
    }

    // The source line and the entry being read.
    std::string EntryWhere() const {
        // The entry's stored line and number are used rather than the parser's current line, so
        // messages point at the entry's start tag.
        return Source.Path + ":" + std::to_string(Entry->Line) + ": entry " +
               std::to_string(Entry->Number) + " (\"" + U8(Entry->Headword) + "\")";
    }

    // Stops reading an entry (which entities can make grow fast) once it is larger than the
    // program shows.
    void CheckEntrySize() const {
        // Fragment.size() counts UTF-16 code units against ZelMaxEntryBytes (1 << 20). The message
        // shows that shifted by 20, which is 1 MiB.
        if (Entry->Fragment.size() > ZelMaxEntryBytes)
            Fail(EntryWhere(),
                 "an entry larger than " + std::to_string(ZelMaxEntryBytes >> 20) + " MiB");
    }

    // The path of a file (or, with folder, a folder) the source names to read: a relative
    // path inside the source's folder, also once every link on it is followed. A file that
    // does not exist is left for the reading to report.
    std::string SourceFile(const std::string& name, const std::string& where, bool folder = false) {
        // First comes the syntactic check of the name, then the check of where it really leads.
        // Callers that only validate (view, resource, sounds) ignore the returned path.
        ZelCheckSourcePath(name, folder, where);
        std::string path = Source.Folder + name;
        CheckInsideSourceFolder(name, path, where);
        return path;
    }

    void CheckInsideSourceFolder(const std::string& name, const std::string& path,
                                 const std::string& where) {
        // The real folder is resolved once and cached, with "." standing for an empty Folder.
        if (RealFolder.empty())
            RealFolder = ZelRealPath(Source.Folder.empty() ? "." : Source.Folder);
        std::string real = ZelRealPath(path);
        // Prefix match plus a boundary check: with RealFolder "/a/src", "/a/src/x" passes and
        // "/a/src" itself passes. "/a/src2/x" shares the prefix but has '2' at the boundary, so it
        // fails. A path that does not resolve (empty real) is not judged here.
        if (!real.empty() && (real.compare(0, RealFolder.size(), RealFolder) != 0 ||
                              (real.size() > RealFolder.size() && RealFolder != "/" &&
                               real[RealFolder.size()] != '/')))
            Fail(where, "\"" + name + "\" leads out of the source's folder (to " + real + ")");
    }

    void ReadDictionary(const TAttributes& attributes, const std::string& where) {
        // FileName names an output file, hence the plain-name check. The defaults are
        // "dictionary", code page 1252, lustyle 1 (range 0 to 2), sorted, not monolingual, and
        // comma comparison.
        Source.FileName = Str(attributes, u"file", "dictionary");
        ZelCheckPlainFileName(Source.FileName, where + " file");
        Source.Name = Wide(attributes, u"name");
        Source.CodePage = Int(attributes, u"codepage", 1252, 1, 65535, where);
        if (!ZelIsCodePageSupported(Source.CodePage))
            Fail(where, "code page " + std::to_string(Source.CodePage) + " is not supported");
        Source.LuStyle = Int(attributes, u"lustyle", 1, 0, 2, where);
        Source.Sorted = Bool(attributes, u"sorted", true, where);
        Source.Monolingual = Bool(attributes, u"monolingual", false, where);
        std::string comparison = Str(attributes, u"comparison", "comma");
        if (comparison != "comma" && comparison != "whole")
            Fail(where, "comparison must be \"comma\" or \"whole\"");
        Source.CommaComparison = comparison == "comma";
        Source.Targets = Languages(Str(attributes, u"targets"), where);
    }

    void ReadView(const TAttributes& attributes, const std::string& where) {
        std::string stylesheet = Str(attributes, u"stylesheet");
        // An absent stylesheet gives "", which ZelCheckSourcePath refuses. The name is kept as
        // written, relative to the source's folder.
        SourceFile(stylesheet, where + " stylesheet");
        Source.Views.push_back({stylesheet, {}});
    }

    void ReadOption(const TAttributes& attributes, const std::string& where) {
        TZelDD6SourceOption option;
        option.Caption = Wide(attributes, u"caption");
        option.Element = Wide(attributes, u"element");
        option.Hint = Wide(attributes, u"hint");
        option.Checked = Bool(attributes, u"checked", false, where);
        option.Image = Int(attributes, u"image", 0, 0, 9999, where);
        // The element is required; caption and hint may be empty, and image runs from 0 to 9999.
        if (option.Element.empty())
            Fail(where, "an option needs an element");
        Source.Views.back().Options.push_back(option);
    }

    void ReadResource(const TAttributes& attributes, const std::string& where) {
        std::string file = Str(attributes, u"file");
        // The name must pass both the source-path check, including the link-following folder
        // check, and the plain-file-name check.
        SourceFile(file, where + " file");
        ZelCheckPlainFileName(file, where + " file");
        Source.Resources.push_back(file);
    }

    void ReadAbbreviation(const TAttributes& attributes, const std::string& where) {
        const std::u16string* s = Attribute(attributes, u"short");
        const std::u16string* l = Attribute(attributes, u"long");
        // Short must be present and non-empty; long must be present but may be empty.
        if (!s || !l || s->empty())
            Fail(where, "an abbreviation needs short and long");
        Source.Abbreviations.emplace_back(*s, *l);
    }

    void ReadLanguage(const TAttributes& attributes, const std::string& where) {
        TZelDD6SourceLanguage language;
        language.Language = LanguageOf(Str(attributes, u"code"), where);
        // No sounds folder (or an empty one) is the source's own folder.
        language.SoundsFolder = Str(attributes, u"sounds");
        // Only one trailing slash is dropped. "sounds/" becomes "sounds", while "a//" becomes
        // "a/", whose empty last part the path check refuses.
        if (!language.SoundsFolder.empty() && language.SoundsFolder.back() == '/')
            language.SoundsFolder.pop_back();
        if (!language.SoundsFolder.empty())
            SourceFile(language.SoundsFolder, where + " sounds", true);
        Source.Languages.push_back(std::move(language));
    }

    void ReadSearch(const TAttributes& attributes, const std::string& where) {
        TZelDD6SourceLanguage& language = Source.Languages.back();
        // HasSearch is set even without a file. The file's text is assigned at the start tag;
        // character data inside the element is appended later by Text.
        language.HasSearch = true;
        if (const std::u16string* file = Attribute(attributes, u"file"))
            language.Search =
                ZelUtf8ToWide(ZelReadWholeFile(SourceFile(U8(*file), where + " file")));
    }

    void ReadEntry(const TAttributes& attributes) {
        TZelDD6SourceLanguage& language = Source.Languages.back();
        TZelDD6SourceEntry entry;
        // Number counts from 1 within the entry's own language.
        entry.Number = int(language.Entries.size()) + 1;
        entry.Line = Parser->GetLineNumber();
        std::string where = Here() + ": entry " + std::to_string(entry.Number);
        const std::u16string* headword = Attribute(attributes, u"headword");
        if (!headword || headword->empty())
            Fail(where, "an entry needs a headword");
        entry.Headword = *headword;
        where += " (\"" + U8(entry.Headword) + "\")";
        // Ordinal defaults to -1, outside its 0 to 255 range.
        entry.Ordinal = Int(attributes, u"ordinal", -1, 0, 255, where);
        if (const std::u16string* cat = Attribute(attributes, u"category"))
            entry.Category = CategoryOf(U8(*cat), where);
        entry.Multiword = Bool(attributes, u"multiword", false, where);
        language.Entries.push_back(std::move(entry));
        // The pointer into Entries stays valid because no other entry can be pushed while it is
        // set: Start routes every element to StartInEntry until End clears it.
        Entry = &Source.Languages.back().Entries.back();
        // EntryDepth includes the entry element itself.
        EntryDepth = Stack.size();
    }

    void End(const std::u16string& name) {
        // Back at the entry's own depth, its end tag closes the entry without being written. Inner
        // end tags go into the fragment. Either way the stack is popped.
        if (Entry && Stack.size() == EntryDepth)
            Entry = nullptr;
        else if (Entry)
            Entry->Fragment += u"</" + name + u">";
        Stack.pop_back();
    }

    // Outside entries, only character data directly inside a search element is kept; text anywhere
    // else, such as whitespace between elements, is dropped.
    void Text(const std::u16string& text) {
        if (Entry) {
            ZelAppendXmlEscaped(Entry->Fragment, text, false);
            CheckEntrySize();
        } else if (Path() == "/dd6/language/search")
            Source.Languages.back().Search += text;
    }

    static int CategoryOf(const std::string& name, const std::string& where) {
        // Category names for codes 1 to 13 are tried before numbers, so a name wins over an equal
        // number. Otherwise a number from 1 to 255 is accepted.
        for (int code = 1; code < 14; ++code)
            if (ZelCatIdList().GetCatId(code) == name)
                return code;
        std::optional<int64_t> v = ZelParseInteger(name);
        if (v && *v >= 1 && *v <= 255)
            return int(*v);
        Fail(where, "unknown category \"" + name + "\"");
    }

    int SoundIndexOf(const std::string& file) {
        TZelDD6SourceLanguage& language = Source.Languages.back();
        // The index is the number of distinct files seen before, per language. The name and its
        // path under the sounds folder are checked only on the first use of a name.
        auto [it, added] = language.SoundIndex.emplace(file, int(language.SoundFiles.size()));
        if (added) {
            std::string where = EntryWhere() + ": sound";
            ZelCheckSourcePath(file, false, where);
            std::string relative =
                language.SoundsFolder + (language.SoundsFolder.empty() ? "" : "/") + file;
            CheckInsideSourceFolder(relative, Source.Folder + relative, where);
            language.SoundFiles.push_back(file);
        }
        return it->second;
    }

    TZelDD6Source& Source;
    ZelRef<IZelXmlParser> Parser;
    TAttributes Pending;
    // Holds every open element name, including those inside entries, so End can pop for each.
    std::vector<std::u16string> Stack;
    TZelDD6SourceEntry* Entry = nullptr;
    size_t EntryDepth = 0;
    std::string RealFolder; // the source's folder, links followed
};

} // namespace

// Control bytes are those below 0x20 and 0x7F. Bytes from 0x80 up (non-ASCII UTF-8) are accepted.
void ZelCheckPlainFileName(const std::string& name, const std::string& where) {
    bool control = false;
    for (char c : name)
        control = control || uint8_t(c) < 0x20 || c == 0x7F;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || control)
        Fail(where, "\"" + name +
                        "\" is not a plain file name (an output file stays in the "
                        "output folder)");
}

std::string ZelCodePointName(char32_t c) {
    // At least four uppercase hex digits: 0xE9 gives "U+00E9", 0x1F600 gives "U+1F600".
    return ZelFormat("U+%.4X", {int64_t(c)});
}

void ZelCheckSourcePath(const std::string& name, bool folder, const std::string& where) {
    // Without folder, any '/' is refused, so the loop below checks the single part against "." and
    // "..".
    bool bad = name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
               (!folder && name.find('/') != std::string::npos);
    for (char c : name)
        bad = bad || uint8_t(c) < 0x20 || c == 0x7F;
    // Running while start <= size makes a trailing slash yield an empty last part. So "a/b"
    // passes, while "a/", "a//b", "./x" and "a/.." fail. The loop stops at the first bad part.
    for (size_t start = 0; !bad && start <= name.size();) {
        size_t end = std::min(name.find('/', start), name.size());
        std::string part = name.substr(start, end - start);
        bad = part.empty() || part == "." || part == "..";
        start = end + 1;
    }
    if (bad)
        Fail(where, "\"" + name + "\" is not " +
                        (folder ? "a folder inside the source's folder (a relative path)"
                                : "a file of the source's folder (a plain file name)"));
}

TZelDD6Source ZelReadDD6Source(const std::string& path) {
    TZelDD6Source source;
    source.Path = path;
    std::string folder = ZelExtractFileDir(path);
    // Folder ends in "/" or is empty, so Folder + name is always a usable path.
    source.Folder = folder.empty() ? std::string() : folder + "/";
    std::string bytes = ZelReadWholeFile(path);
    {
        // Well-formedness first, with the line of the first error.
        ZelRef<IZelXmlDOM> dom = CoXml().CreateDOM();
        TZelBufferStream stream(bytes.data(), int64_t(bytes.size()));
        try {
            // The DOM is thrown away at the end of the block; it serves only to report malformed
            // XML with its line before the event reader runs.
            dom->LoadFromStream(stream, true);
        } catch (const EZelXmlError& e) {
            Fail(path, e.what());
        }
    }
    TSourceReader(source).Read(bytes);
    // This fails when no language element was read.
    if (source.Languages.empty())
        Fail(path, "no <language> with entries");
    if (source.Views.empty())
        Fail(path, "a dictionary needs at least one <view> with its stylesheet");
    return source;
}
