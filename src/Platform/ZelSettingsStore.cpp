/*
 * Keeps the two settings hives as trees of keys and typed values, each read from and written to a
 * text file in registry-export form. THiveParser turns the text into a TKeyNode tree and keeps
 * each comment line with the key or value below it; Serialize writes the tree back in a fixed
 * layout. TZelHiveFile caches one file's tree and reads it again when the file's stamp changes.
 * Outside a transaction it makes each change under a file lock on the tree as it is on disk;
 * inside one it keeps changes in memory and replays them at the end. THiveKey, TBatch and the
 * TZelSettingsStore methods pass reads and writes as functions run on that tree through Read,
 * Modify or ModifyNow.
 */
#include "ZelSettingsStore.h"

#include "ZelFiles.h"
#include "ZelFormat.h"
#include "ZelHelpers.h"
#include "ZelResStrings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <list>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace {

// Skipped when it is the first line read, and written first by Serialize; "REGEDIT4" is also
// skipped on reading but never written.
const char* const HiveHeader = "Windows Registry Editor Version 5.00";

std::string Lower(std::string_view s) {
    return ZelAsciiLowerCase(s);
}

// Splits at each backslash and drops empty names, so "\A\\B\" gives {"A", "B"}, and an empty or
// all-backslash path gives no parts, which FindNode takes as the root.
std::vector<std::string> SplitKeyPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '\\') {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

// Why a key path cannot be stored (too deep, a name too long); empty when it can. Each level
// of a key is written with its whole path, so the depth bounds how much larger than the text
// read the text written can be.
std::string KeyPathProblem(const std::vector<std::string>& parts) {
    if (parts.size() > size_t(ZelMaxKeyDepth))
        return ZelFormat(ZelLoadStr(TZelResId::HiveKeyTooDeep), {ZelMaxKeyDepth});
    for (const std::string& part : parts) {
        size_t characters = 0;
        // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is 0xC3 0xA9 and
        // counts once.
        for (char c : part)
            if ((uint8_t(c) & 0xC0) != 0x80)
                ++characters;
        if (characters > size_t(ZelMaxKeyNameLength))
            return ZelFormat(ZelLoadStr(TZelResId::HiveKeyNameTooLong), {ZelMaxKeyNameLength});
    }
    return {};
}

enum class TValueType { String, Dword, Binary };

struct TValue {
    std::string Name;
    TValueType Type = TValueType::String;
    std::string Text;
    uint32_t Dword = 0;
    std::vector<uint8_t> Bytes;
    std::vector<std::string> Comments; // the comment lines written above the value
};

// One key: children and values are looked up by lower-cased name, while Name and each TValue's
// Name keep a spelling as given.
struct TKeyNode {
    std::string Name;
    std::map<std::string, std::unique_ptr<TKeyNode>> Children;               // by lower-case name
    // A list, because the iterators stored in ValueIndex stay valid when other values are added or
    // erased; SetValue and RemoveValue change both together.
    std::list<TValue> Values;                                                // in the order written
    std::unordered_map<std::string, std::list<TValue>::iterator> ValueIndex; // by lower-case name
    // The comment lines written above the key's line; the root keeps those after the last
    // key.
    std::vector<std::string> Comments;

    TKeyNode* Child(const std::string& name) const {
        auto it = Children.find(Lower(name));
        return it == Children.end() ? nullptr : it->second.get();
    }
    // A second spelling of an existing name reuses the node and keeps the first spelling, so "[A]"
    // then "[a]" leave one key named "A".
    TKeyNode& AddChild(const std::string& name) {
        auto& slot = Children[Lower(name)];
        if (!slot) {
            slot = std::make_unique<TKeyNode>();
            slot->Name = name;
        }
        return *slot;
    }
    const TValue* Value(const std::string& name) const {
        auto it = ValueIndex.find(Lower(name));
        return it == ValueIndex.end() ? nullptr : &*it->second;
    }
    // A new name is appended at the end of Values; an existing one keeps its place and its TValue,
    // which the caller then overwrites.
    TValue& SetValue(const std::string& name) {
        auto [it, added] = ValueIndex.try_emplace(Lower(name));
        if (added) {
            Values.push_back(TValue{});
            Values.back().Name = name;
            it->second = std::prev(Values.end());
        }
        return *it->second;
    }
    bool RemoveValue(const std::string& name) {
        auto it = ValueIndex.find(Lower(name));
        if (it == ValueIndex.end())
            return false;
        Values.erase(it->second);
        ValueIndex.erase(it);
        return true;
    }
};

// ---------------------------------------------------------------------------------------
// The text form

class THiveParser {
public:
    THiveParser(const std::string& fileName, const std::string& text, TKeyNode& root)
        : FileName(fileName), Text(text), Root(root) {}

    // Reads line by line after an optional UTF-8 byte order mark and joins continued hex lines
    // before calling ParseLine. LineNo counts physical lines, so an error names the first line of
    // a joined value.
    void Parse() {
        size_t pos = 0;
        if (Text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            pos = 3;
        // The <= lets a last line without a newline be read; text ending in "\n" yields one more,
        // empty line, which ParseLine ignores.
        while (pos <= Text.size()) {
            size_t end = Text.find('\n', pos);
            if (end == std::string::npos)
                end = Text.size();
            ++LineNo;
            int firstLine = LineNo;
            std::string line = Trim(Text.substr(pos, end - pos));
            pos = end + 1;
            // A hex value may go on over several lines, each but the last ending in "\".
            while (!line.empty() && line.back() == '\\' && IsHexValueLine(line) &&
                   pos <= Text.size()) {
                end = Text.find('\n', pos);
                if (end == std::string::npos)
                    end = Text.size();
                ++LineNo;
                // Drops the "\" and appends the trimmed next line, so "hex:01,02,\" followed by "
                // 03" becomes "hex:01,02,03".
                line.pop_back();
                line += Trim(Text.substr(pos, end - pos));
                pos = end + 1;
            }
            ParseLine(line, firstLine);
        }
        // Comments after the last key stay at the end of the file.
        Root.Comments = std::move(PendingComments);
    }

private:
    // Also strips '\r', so files with CRLF line ends parse like LF ones.
    static std::string Trim(std::string_view s) {
        size_t b = 0, e = s.size();
        while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
            ++b;
        while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
            --e;
        return std::string(s.substr(b, e - b));
    }

    // A value line of binary data (never a comment, whatever it holds).
    static bool IsHexValueLine(const std::string& line) {
        return !line.empty() && line[0] != ';' && line.find("=hex:") != std::string::npos;
    }

    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw EZelSettingsError(
            ZelFormat(ZelLoadStr(TZelResId::HiveBadLine), {FileName, line, what}));
    }

    void ParseLine(const std::string& line, int lineNo) {
        if (line.empty())
            return;
        if (line[0] == ';') {
            // A comment belongs to the key or value below it and moves with it.
            PendingComments.push_back(line);
            return;
        }
        // The header is only recognised on the first line; anywhere else it fails as neither a key
        // nor a value.
        if (lineNo == 1 && (line == HiveHeader || line == "REGEDIT4"))
            return;
        if (line[0] == '[') {
            if (line.back() != ']')
                Fail(lineNo, ZelLoadStr(TZelResId::HiveKeyLineEnd));
            std::string path = line.substr(1, line.size() - 2);
            // A leading "-" marks a deletion: "[-A\B]" removes B and everything below it from A.
            bool remove = !path.empty() && path[0] == '-';
            std::vector<std::string> parts = SplitKeyPath(remove ? path.substr(1) : path);
            if (parts.empty())
                Fail(lineNo, ZelLoadStr(TZelResId::HiveEmptyKeyName));
            if (std::string problem = KeyPathProblem(parts); !problem.empty())
                Fail(lineNo, problem);
            if (remove) {
                RemoveKey(parts);
                // Values after a deletion have no key and fail. Pending comments are not attached
                // here, so they go to the next key or value.
                Current = nullptr;
                return;
            }
            // Walking from the root creates each missing parent, so "[A\B]" alone defines A too,
            // and a key seen twice merges its values.
            Current = &Root;
            for (const auto& p : parts)
                Current = &Current->AddChild(p);
            AppendComments(Current->Comments);
            return;
        }
        if (line[0] != '@' && line[0] != '"')
            Fail(lineNo, ZelLoadStr(TZelResId::HiveExpectedKeyOrValue));
        if (!Current)
            Fail(lineNo, ZelLoadStr(TZelResId::HiveValueOutsideKey));
        size_t i = 0;
        std::string name;
        // '@' is the default value, stored under the empty name.
        if (line[0] == '@') {
            i = 1;
        } else {
            name = ReadQuoted(line, i, lineNo);
        }
        // No space is allowed before "=": the closing quote of the name must be followed directly
        // by it.
        if (i >= line.size() || line[i] != '=')
            Fail(lineNo, ZelLoadStr(TZelResId::HiveExpectedEquals));
        ++i;
        std::string data = line.substr(i);
        // A data of "-" deletes that value; a value that is not there is no error.
        if (data == "-") {
            Current->RemoveValue(name);
            return;
        }
        TValue value;
        value.Name = name;
        if (!data.empty() && data[0] == '"') {
            size_t j = 0;
            value.Type = TValueType::String;
            value.Text = ReadQuoted(data, j, lineNo);
            if (j != data.size())
                Fail(lineNo, ZelLoadStr(TZelResId::HiveTextAfterString));
        } else if (data.compare(0, 6, "dword:") == 0) {
            value.Type = TValueType::Dword;
            value.Dword = ParseDword(data.substr(6), lineNo);
        } else if (data.compare(0, 4, "hex:") == 0) {
            value.Type = TValueType::Binary;
            value.Bytes = ParseHex(data.substr(4), lineNo);
        } else {
            Fail(lineNo, ZelLoadStr(TZelResId::HiveUnknownValueType));
        }
        // A value repeated in one key keeps its first place and the comments of both occurrences,
        // and takes the data of the last one.
        TValue& slot = Current->SetValue(name);
        value.Comments = std::move(slot.Comments);
        AppendComments(value.Comments);
        slot = std::move(value);
    }

    void AppendComments(std::vector<std::string>& to) {
        to.insert(to.end(), PendingComments.begin(), PendingComments.end());
        PendingComments.clear();
    }

    std::string ReadQuoted(const std::string& s, size_t& i, int lineNo) const {
        if (i >= s.size() || s[i] != '"')
            Fail(lineNo, ZelLoadStr(TZelResId::HiveExpectedQuotedName));
        std::string out;
        for (++i; i < s.size(); ++i) {
            char c = s[i];
            if (c == '"') {
                ++i;
                return out;
            }
            if (c == '\\') {
                // A backslash as the last character leaves the loop and fails as unterminated.
                if (++i >= s.size())
                    break;
                switch (s[i]) {
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case '\\':
                case '"':
                    out += s[i];
                    break;
                default:
                    Fail(lineNo, ZelLoadStr(TZelResId::HiveUnknownEscape));
                }
                continue;
            }
            out += c;
        }
        Fail(lineNo, ZelLoadStr(TZelResId::HiveUnterminatedString));
    }

    // One to eight hex digits, so the value always fits in 32 bits: "00000010" gives 16.
    uint32_t ParseDword(const std::string& s, int lineNo) const {
        if (s.empty() || s.size() > 8)
            Fail(lineNo, ZelLoadStr(TZelResId::HiveBadDword));
        uint32_t v = 0;
        for (char c : s) {
            int d = ZelHexDigitValue(c);
            if (d < 0)
                Fail(lineNo, ZelLoadStr(TZelResId::HiveBadDword));
            v = v * 16 + uint32_t(d);
        }
        return v;
    }

    // Each comma-separated item is one or two hex digits, with spaces around it allowed: " 5a, 0"
    // gives 0x5A, 0x00. An empty item between commas fails, and "hex:" alone gives no bytes.
    std::vector<uint8_t> ParseHex(const std::string& s, int lineNo) const {
        std::vector<uint8_t> bytes;
        std::string item;
        auto flush = [&]() {
            std::string t = Trim(item);
            item.clear();
            if (t.empty())
                return false;
            if (t.size() > 2 || ZelHexDigitValue(t[0]) < 0 ||
                (t.size() == 2 && ZelHexDigitValue(t[1]) < 0))
                Fail(lineNo, ZelFormat(ZelLoadStr(TZelResId::HiveBadByte), {t}));
            bytes.push_back(uint8_t(t.size() == 1
                                        ? ZelHexDigitValue(t[0])
                                        : ZelHexDigitValue(t[0]) * 16 + ZelHexDigitValue(t[1])));
            return true;
        };
        for (char c : s) {
            if (c == ',') {
                if (!flush())
                    Fail(lineNo, ZelLoadStr(TZelResId::HiveEmptyByte));
            } else {
                item += c;
            }
        }
        // The last item may be empty only when no bytes were read at all, so "5a," fails.
        if (!flush() && !bytes.empty())
            Fail(lineNo, ZelLoadStr(TZelResId::HiveTrailingComma));
        return bytes;
    }

    // A missing parent or a missing key leaves the tree unchanged.
    void RemoveKey(const std::vector<std::string>& parts) {
        TKeyNode* node = &Root;
        for (size_t i = 0; i + 1 < parts.size(); ++i)
            if (!(node = node->Child(parts[i])))
                return;
        node->Children.erase(Lower(parts.back()));
    }

    const std::string& FileName;
    const std::string& Text;
    TKeyNode& Root;
    TKeyNode* Current = nullptr;
    int LineNo = 0;
    std::vector<std::string> PendingComments;
};

// Escapes exactly the characters ReadQuoted decodes, so any string reads back as written.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

void WriteComments(std::string& out, const std::vector<std::string>& comments) {
    for (const std::string& comment : comments)
        out += comment + "\n";
}

void WriteValue(std::string& out, const TValue& v) {
    WriteComments(out, v.Comments);
    std::string line = v.Name.empty() ? "@=" : Quote(v.Name) + "=";
    char buf[16];
    switch (v.Type) {
    case TValueType::String:
        line += Quote(v.Text);
        break;
    case TValueType::Dword:
        // Eight lower-case hex digits; a negative int32 stored as its bit pattern, such as -1,
        // comes out as "dword:ffffffff".
        std::snprintf(buf, sizeof buf, "dword:%08x", v.Dword);
        line += buf;
        break;
    case TValueType::Binary:
        line += "hex:";
        for (size_t i = 0; i < v.Bytes.size(); ++i) {
            std::snprintf(buf, sizeof buf, "%02x", v.Bytes[i]);
            line += buf;
            if (i + 1 < v.Bytes.size()) {
                line += ',';
                // Once the line passes 76 characters it breaks after a comma with "\". The next
                // line starts with two spaces, which the parser trims away.
                if (line.size() > 76) {
                    out += line + "\\\n";
                    line = "  ";
                }
            }
        }
        break;
    }
    out += line + "\n";
}

// Writes the default value first, then named values in list order, a blank line, then children in
// lower-case-name order, each key line carrying its whole path. A key with no values still gets
// its line, so empty keys survive a round trip.
void WriteKey(std::string& out, const TKeyNode& node, const std::string& path) {
    WriteComments(out, node.Comments);
    out += "[" + path + "]\n";
    for (const auto& v : node.Values)
        if (v.Name.empty())
            WriteValue(out, v);
    for (const auto& v : node.Values)
        if (!v.Name.empty())
            WriteValue(out, v);
    out += "\n";
    for (const auto& [lower, child] : node.Children)
        WriteKey(out, *child, path + "\\" + child->Name);
}

std::string Serialize(const TKeyNode& root) {
    std::string out = std::string(HiveHeader) + "\n\n";
    // A first name that begins with "-" would read as a deletion: a leading "\" keeps it a
    // key.
    for (const auto& [lower, child] : root.Children)
        WriteKey(out, *child, (child->Name[0] == '-' ? "\\" : "") + child->Name);
    // Root.Comments holds the comments that followed the last key, so they are written last.
    WriteComments(out, root.Comments);
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------
// One hive file, cached and re-read when it changes on disk.

// A change of the tree: true when it changed something (the answer of DeleteKey and
// DeleteValue). It holds copies of what it writes, to be made again later.
using THiveChange = std::function<bool(TKeyNode&)>;

// Holds a hive's tree with the stamp of the file it came from. Mutex orders threads of this
// process, while TZelFileLock in Write orders writers across processes.
class TZelHiveFile {
public:
    explicit TZelHiveFile(std::string path) : Path(std::move(path)) {}

    const std::string& GetPath() const { return Path; }

    // Runs f on the tree after Refresh, under the mutex. The callers here copy their results out,
    // since a later Refresh rebuilds the tree.
    template <class F> auto Read(F&& f) {
        std::lock_guard<std::mutex> guard(Mutex);
        Refresh();
        return f(static_cast<const TKeyNode&>(Root));
    }

    // Makes a change: at once, under the hive lock, on the hive as it is on disk, written
    // back; or, in a transaction, in memory, kept to be written at its end.
    bool Modify(THiveChange change) {
        std::lock_guard<std::mutex> guard(Mutex);
        // Outside a transaction the change goes straight to disk under the file lock.
        if (Transactions == 0)
            return Write(&change);
        Refresh();
        bool result = ApplyOrForget(change);
        // Kept only after it applied, so a change that raised is neither kept nor replayed.
        Kept.push_back(std::move(change));
        return result;
    }
    // Makes a change at once, with the kept ones before it.
    bool ModifyNow(const THiveChange& change) {
        std::lock_guard<std::mutex> guard(Mutex);
        // Write clears Kept, so an open transaction's earlier changes go out with this one, and
        // its end writes nothing unless more changes follow.
        return Write(&change);
    }

    void BeginTransaction() {
        std::lock_guard<std::mutex> guard(Mutex);
        ++Transactions;
    }
    void EndTransaction() {
        std::lock_guard<std::mutex> guard(Mutex);
        // An inner end, or an outermost end with nothing kept, writes nothing.
        if (--Transactions > 0 || Kept.empty())
            return;
        Write(nullptr);
    }

    uint64_t GetWriteCount() {
        std::lock_guard<std::mutex> guard(Mutex);
        return WriteCount;
    }

private:
    // Applies a change to the tree in memory; one that fails half way leaves the tree half
    // changed, so it is read from the file again.
    bool ApplyOrForget(const THiveChange& change) {
        try {
            return change(Root);
        } catch (...) {
            // Clearing Loaded makes the next Refresh read the file again and replay Kept, which
            // drops the partial change.
            Loaded = false;
            throw;
        }
    }

    // Writes the kept changes and then the change given (if any) to the hive as it is on
    // disk. The kept changes are gone afterwards, written or not, unless the change given
    // failed: nothing is written then.
    bool Write(const THiveChange* change) {
        TZelFileLock lock(Path);
        // Forces a re-read whatever the stamp says, so the change applies to the file as it is
        // now, with Kept replayed by Refresh.
        Loaded = false;
        try {
            Refresh();
        } catch (...) {
            // A hive that can't be read or parsed drops the kept changes and is not written over.
            Kept.clear();
            throw;
        }
        // When the given change raises, Kept stays and nothing is written.
        bool result = change ? ApplyOrForget(*change) : true;
        std::string text = Serialize(Root);
        Kept.clear();
        try {
            ZelWriteFileAtomic(Path, text);
        } catch (const EZelError& e) {
            // The tree now holds changes the file lacks, so the next use reads the file again.
            Loaded = false;
            throw EZelSettingsError(e.what());
        }
        ++WriteCount;
        // Taking the stamp of this write keeps the next Refresh from reading the same text back.
        Stamp = ZelFileStamp(Path);
        return result;
    }

    // Reads the file again when it changed, and makes the kept changes on what it read.
    void Refresh() {
        TZelFileStamp now = ZelFileStamp(Path);
        if (Loaded && now == Stamp) {
            // A file that failed keeps failing with the same message, without being read again,
            // until its stamp changes.
            if (!Error.empty())
                throw EZelSettingsError(Error);
            return;
        }
        Root = TKeyNode{};
        Error.clear();
        // Stamp and Loaded are set before reading, so a failure is cached together with the stamp
        // it came from.
        Stamp = now;
        Loaded = true;
        if (now.Exists) {
            std::string text;
            try {
                text = ZelReadWholeFile(Path);
            } catch (const EZelError& e) {
                Error = e.what();
                throw EZelSettingsError(Error);
            }
            try {
                THiveParser(Path, text, Root).Parse();
            } catch (const EZelSettingsError& e) {
                // A parse error leaves an empty tree rather than the part already parsed.
                Root = TKeyNode{};
                Error = e.what();
                throw;
            }
        }
        // Replays the kept changes in order on what was read. This is how reads inside a
        // transaction see them, and how Write makes them again on the disk state.
        for (const THiveChange& change : Kept)
            ApplyOrForget(change);
    }

    std::string Path;
    std::mutex Mutex;
    TKeyNode Root;
    TZelFileStamp Stamp;
    bool Loaded = false;
    std::string Error;
    // Depth of nested transactions; the kept changes are written when it returns to zero.
    int Transactions = 0;
    std::vector<THiveChange> Kept; // the changes of the open transactions, in order
    uint64_t WriteCount = 0;
};

namespace {

const TKeyNode* FindNode(const TKeyNode& root, const std::vector<std::string>& parts) {
    const TKeyNode* node = &root;
    for (const auto& p : parts)
        if (!(node = node->Child(p)))
            return nullptr;
    return node;
}

// Control characters are rejected because key paths are written unquoted inside "[...]", where a
// newline would split the line. Both checks run before any node is created, so a bad path leaves
// the tree unchanged.
TKeyNode& MakeNode(TKeyNode& root, const std::vector<std::string>& parts) {
    for (const auto& p : parts)
        for (char c : p)
            if (uint8_t(c) < 0x20)
                throw EZelSettingsError(ZelLoadStr(TZelResId::KeyNameControlCharacters));
    if (std::string problem = KeyPathProblem(parts); !problem.empty())
        throw EZelSettingsError(problem);
    TKeyNode* node = &root;
    for (const auto& p : parts)
        node = &node->AddChild(p);
    return *node;
}

// An empty path would name the root, which is never removed.
bool RemoveNode(TKeyNode& root, const std::vector<std::string>& parts) {
    if (parts.empty())
        return false;
    TKeyNode* parent = &root;
    for (size_t i = 0; i + 1 < parts.size(); ++i)
        if (!(parent = parent->Child(parts[i])))
            return false;
    return parent->Children.erase(Lower(parts.back())) > 0;
}

// Holds its hive by shared_ptr and its key by path, and looks the key up again on every call. A
// key deleted and made again is therefore still reached, and the object keeps using its hive after
// Reset.
class THiveKey : public TZelSettingsKey {
public:
    THiveKey(std::shared_ptr<TZelHiveFile> hive, std::vector<std::string> parts)
        : Hive(std::move(hive)), Parts(std::move(parts)) {}

    std::optional<int32_t> ReadInteger(const std::string& name) override {
        return Hive->Read([&](const TKeyNode& root) -> std::optional<int32_t> {
            const TValue* v = FindValue(root, name);
            // A value of another type reads as missing.
            if (!v || v->Type != TValueType::Dword)
                return std::nullopt;
            return int32_t(v->Dword);
        });
    }
    std::optional<std::string> ReadString(const std::string& name) override {
        return Hive->Read([&](const TKeyNode& root) -> std::optional<std::string> {
            const TValue* v = FindValue(root, name);
            if (!v || v->Type != TValueType::String)
                return std::nullopt;
            return v->Text;
        });
    }
    std::optional<std::vector<uint8_t>> ReadBinary(const std::string& name) override {
        return Hive->Read([&](const TKeyNode& root) -> std::optional<std::vector<uint8_t>> {
            const TValue* v = FindValue(root, name);
            if (!v || v->Type != TValueType::Binary)
                return std::nullopt;
            return v->Bytes;
        });
    }
    void WriteInteger(const std::string& name, int32_t value) override {
        TValue v;
        v.Type = TValueType::Dword;
        // Stored as its bit pattern; the int32_t cast in ReadInteger gives back the same number.
        v.Dword = uint32_t(value);
        Write(name, std::move(v));
    }
    void WriteString(const std::string& name, const std::string& value) override {
        TValue v;
        v.Type = TValueType::String;
        v.Text = value;
        Write(name, std::move(v));
    }
    void WriteBinary(const std::string& name, const std::vector<uint8_t>& value) override {
        TValue v;
        v.Type = TValueType::Binary;
        v.Bytes = value;
        Write(name, std::move(v));
    }
    std::vector<std::string> GetSubKeyNames() override {
        return Hive->Read([&](const TKeyNode& root) {
            std::vector<std::string> names;
            if (const TKeyNode* node = FindNode(root, Parts))
                for (const auto& [lower, child] : node->Children)
                    names.push_back(child->Name);
            return names;
        });
    }
    std::vector<std::string> GetValueNames() override {
        return Hive->Read([&](const TKeyNode& root) {
            std::vector<std::string> names;
            if (const TKeyNode* node = FindNode(root, Parts))
                for (const auto& v : node->Values)
                    names.push_back(v.Name);
            return names;
        });
    }
    bool DeleteValue(const std::string& name) override {
        return Hive->Modify([parts = Parts, name](TKeyNode& root) {
            // Goes through MakeNode, so a missing key is created in the tree and the hive is
            // written even when no value was removed.
            return MakeNode(root, parts).RemoveValue(name);
        });
    }

private:
    const TValue* FindValue(const TKeyNode& root, const std::string& name) const {
        const TKeyNode* node = FindNode(root, Parts);
        return node ? node->Value(name) : nullptr;
    }
    // The change captures copies of the path and the value, so it can be replayed from Kept after
    // this key object is gone.
    void Write(const std::string& name, TValue value) {
        value.Name = name;
        Hive->Modify([parts = Parts, written = std::move(value)](TKeyNode& root) {
            TValue& v = MakeNode(root, parts).SetValue(written.Name);
            std::vector<std::string> comments = std::move(v.Comments); // the user's, kept
            v = written;
            v.Comments = std::move(comments);
            return true;
        });
    }

    std::shared_ptr<TZelHiveFile> Hive;
    std::vector<std::string> Parts;
};

std::string DefaultHivePath(TZelHive hive) {
    if (hive == TZelHive::CurrentUser) {
        // An empty variable counts as unset.
        if (const char* env = std::getenv("ZEL_USER_HIVE"); env && *env)
            return env;
        return ZelUserConfigFolder() + "/Zel/user.reg";
    }
    if (const char* env = std::getenv("ZEL_MACHINE_HIVE"); env && *env)
        return env;
    return ZelExecutableFolder() + "/../etc/Zel/machine.reg";
}

} // namespace

// A function-local static, built on the first call.
TZelSettingsStore& TZelSettingsStore::Instance() {
    static TZelSettingsStore store;
    return store;
}

TZelSettingsStore& ZelSettings() {
    return TZelSettingsStore::Instance();
}

// Catches EZelError, so any store error, EZelSettingsError included, counts as a missing value.
std::optional<int32_t> ZelReadIntegerOrNone(TZelSettingsKey& key, const std::string& name) {
    try {
        return key.ReadInteger(name);
    } catch (const EZelError&) {
        return std::nullopt;
    }
}

std::shared_ptr<TZelHiveFile>& TZelSettingsStore::Hive(TZelHive hive) {
    // Slot 0 is the user hive and slot 1 the machine hive; each is created on first use with the
    // path resolved at that moment.
    auto& slot = Hives[hive == TZelHive::CurrentUser ? 0 : 1];
    if (!slot)
        slot = std::make_shared<TZelHiveFile>(DefaultHivePath(hive));
    return slot;
}

std::string TZelSettingsStore::GetHivePath(TZelHive hive) {
    return Hive(hive)->GetPath();
}

uint64_t TZelSettingsStore::GetWriteCount(TZelHive hive) {
    return Hive(hive)->GetWriteCount();
}

void TZelSettingsStore::Reset() {
    // Keys and transactions hold their own shared_ptr, so they go on using the old file object.
    Hives[0].reset();
    Hives[1].reset();
}

std::unique_ptr<TZelSettingsKey> TZelSettingsStore::OpenKey(TZelHive hive, const std::string& path,
                                                            bool create) {
    std::shared_ptr<TZelHiveFile> file = Hive(hive);
    std::vector<std::string> parts = SplitKeyPath(path);
    if (create) {
        // A key that exists is not written again.
        if (!file->Read([&](const TKeyNode& root) { return FindNode(root, parts) != nullptr; }))
            file->Modify([parts](TKeyNode& root) {
                // Runs on the hive as read under the lock, so a key another process made meanwhile
                // is kept.
                MakeNode(root, parts);
                return true;
            });
    } else if (!KeyExists(hive, path)) {
        return nullptr;
    }
    return std::make_unique<THiveKey>(file, parts);
}

bool TZelSettingsStore::KeyExists(TZelHive hive, const std::string& path) {
    std::vector<std::string> parts = SplitKeyPath(path);
    return Hive(hive)->Read([&](const TKeyNode& root) { return FindNode(root, parts) != nullptr; });
}

bool TZelSettingsStore::DeleteKey(TZelHive hive, const std::string& path) {
    std::vector<std::string> parts = SplitKeyPath(path);
    // The read first spares a write when nothing is there; RemoveNode checks again on the state
    // the change is applied to.
    if (parts.empty() || !KeyExists(hive, path))
        return false;
    return Hive(hive)->Modify([parts](TKeyNode& root) { return RemoveNode(root, parts); });
}

namespace {

// Applies each step directly to the tree handed to the change, so later steps see earlier ones and
// all are written together.
class TBatch : public TZelSettingsBatch {
public:
    explicit TBatch(TKeyNode& root) : Root(root) {}

    bool KeyExists(const std::string& path) override {
        return FindNode(Root, SplitKeyPath(path)) != nullptr;
    }
    void CreateKey(const std::string& path) override { MakeNode(Root, SplitKeyPath(path)); }
    bool DeleteKey(const std::string& path) override {
        return RemoveNode(Root, SplitKeyPath(path));
    }
    void WriteString(const std::string& path, const std::string& name,
                     const std::string& value) override {
        TValue& v = Slot(path, name);
        v.Type = TValueType::String;
        v.Text = value;
    }
    void WriteInteger(const std::string& path, const std::string& name, int32_t value) override {
        TValue& v = Slot(path, name);
        v.Type = TValueType::Dword;
        v.Dword = uint32_t(value);
    }

private:
    // Resets the value to an empty one of that name but keeps its place and comments, so the
    // caller only sets the type and the data.
    TValue& Slot(const std::string& path, const std::string& name) {
        TValue& v = MakeNode(Root, SplitKeyPath(path)).SetValue(name);
        std::vector<std::string> comments = std::move(v.Comments);
        v = TValue{};
        v.Name = name;
        v.Comments = std::move(comments);
        return v;
    }

    TKeyNode& Root;
};

} // namespace

void TZelSettingsStore::Change(TZelHive hive,
                               const std::function<void(TZelSettingsBatch&)>& change) {
    // ModifyNow rather than Modify: the batch is written at once even inside a transaction,
    // together with the kept changes.
    Hive(hive)->ModifyNow([&](TKeyNode& root) {
        TBatch batch(root);
        change(batch);
        return true;
    });
}

// Goes through the store's private Hive, so the transaction shares the file object that keys
// opened at the same time use.
TZelSettingsTransaction::TZelSettingsTransaction(TZelHive hive) : File(ZelSettings().Hive(hive)) {
    File->BeginTransaction();
}

TZelSettingsTransaction::~TZelSettingsTransaction() {
    if (Ended)
        return;
    // Errors from the write are swallowed here, since the destructor does not raise them.
    try {
        Commit();
    } catch (const EZelError&) {
    }
}

void TZelSettingsTransaction::Commit() {
    if (Ended)
        return;
    // Set before EndTransaction, so a Commit that raises is not ended again by the destructor,
    // which would decrement the count twice.
    Ended = true;
    File->EndTransaction();
}

std::string ZelNormalizeHiveText(const std::string& text) {
    TKeyNode root;
    // "hive" is the name the error messages give the text.
    THiveParser("hive", text, root).Parse();
    return Serialize(root);
}

std::string ZelExecutableFolder() {
    char buf[4096];
    // readlink adds no terminating zero, so exactly n bytes are taken; the buffer keeps one byte
    // spare.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // When readlink fails the current folder is used.
    if (n <= 0)
        return ".";
    std::string path(buf, size_t(n));
    return ZelExtractFileDir(path);
}
