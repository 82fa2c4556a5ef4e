/*
 * Lists the installed dictionaries by reading the settings keys under ZelDicsRootKey, first in the
 * user hive and then in the machine hive, and passes each key whose name fits a caller's type list
 * to a caller-supplied procedure. Names read from the user hive are kept, so a machine key with
 * the same name (compared as ASCII text without regard to case) is skipped. A hive that cannot be
 * read counts as having no dictionaries. From a key that was found, it can also read where a DD6
 * dictionary's files are and which language pairs the dictionary serves.
 */
#include "ZelDicRegistry.h"

#include "ZelDialogs.h"
#include "ZelFiles.h"
#include "ZelHelpers.h"
#include "ZelUtils.h"

#include <algorithm>
#include <set>

const char* const ZelDicsRootKey = "Software\\Zel\\Dics\\";

namespace {

// An empty string in the prefix list matches every name, and an empty list matches none; a name
// shorter than a prefix fails the comparison.
bool StartsWithAny(const std::string& name, const std::vector<std::string>& prefixes) {
    for (const auto& p : prefixes)
        if (name.compare(0, p.size(), p) == 0)
            return true;
    return false;
}

// A hive that cannot be read hides every dictionary installed in it: the user is told why
// (its file and line), once per process for each distinct fault, and the other hive is
// still used.
void ReportHiveError(const EZelSettingsError& e) {
    static std::set<std::string> reported;
    if (reported.insert(e.what()).second)
        ZelDialogs().ShowException(e);
}

std::vector<std::string> SubKeyNames(TZelHive hive) {
    try {
        auto root = ZelSettings().OpenKey(hive, ZelDicsRootKey, false);
        // A missing root key is not an error: the hive simply contributes no names.
        return root ? root->GetSubKeyNames() : std::vector<std::string>{};
    } catch (const EZelSettingsError& e) {
        ReportHiveError(e);
        return {};
    }
}

// A folder value with "/" separators and its trailing "/" as written (plain concatenation
// relies on the installer to have put it there).
std::string FolderValue(TZelSettingsKey& key, const char* name, const std::string& fallback) {
    std::optional<std::string> value;
    try {
        value = key.ReadString(name);
    } catch (const EZelSettingsError&) {
    }
    if (!value)
        return fallback;
    std::replace(value->begin(), value->end(), '\\', '/');
    return *value;
}

} // namespace

// Any std::exception is accepted here, and the set of shown messages is kept apart from
// ReportHiveError's set, so the same text can be shown once by each function.
void ZelReportDicError(const std::exception& e) {
    static std::set<std::string> reported;
    if (reported.insert(e.what()).second)
        ZelDialogs().ShowException(e);
}

bool ScanInstalledDics(const std::vector<std::string>& typeIds, const TZelInstalledDicProc& proc) {
    bool result = true;
    std::vector<std::string> seen;
    // The order matters: the user hive's names enter seen before the machine hive is scanned,
    // which is what lets them hide machine keys.
    for (TZelHive hive : {TZelHive::CurrentUser, TZelHive::LocalMachine}) {
        std::vector<std::string> names = SubKeyNames(hive);
        for (const std::string& name : names) {
            // seen holds every name from the earlier hive, including names that match no requested
            // type.
            bool hidden = std::any_of(seen.begin(), seen.end(), [&](const std::string& s) {
                return ZelSameTextAscii(s, name);
            });
            if (hidden || !StartsWithAny(name, typeIds))
                continue;
            std::unique_ptr<TZelSettingsKey> key;
            // A key that fails to open is skipped without a message, and proc is not called for
            // it.
            try {
                key = ZelSettings().OpenKey(hive, ZelDicsRootKey + name, false);
            } catch (const EZelSettingsError&) {
            }
            if (key && !proc(name, *key)) {
                result = false;
                // break only ends the current hive: the names are still added to seen, and the
                // machine hive is then scanned with proc called as before.
                break;
            }
        }
        seen.insert(seen.end(), names.begin(), names.end());
    }
    return result;
}

std::optional<TZelDD6Installation> ReadDD6Installation(TZelSettingsKey& key) {
    TZelDD6Installation info;
    try {
        // The key's unnamed value holds the description path; if it is missing or cannot be read,
        // the path stays empty.
        info.DescriptionPath = key.ReadString("").value_or("");
    } catch (const EZelSettingsError&) {
    }
    std::replace(info.DescriptionPath.begin(), info.DescriptionPath.end(), '\\', '/');
    if (!CheckFileAvailable(info.DescriptionPath))
        return std::nullopt;
    std::string folder = ZelExtractFileDir(info.DescriptionPath);
    // Makes sure the folder ends with one separator: if the directory comes back as "C:/Dics", the
    // fallback becomes "C:/Dics/". A bare "/" is kept as it is, and an empty directory stays
    // empty.
    folder = folder.empty() ? std::string() : (folder == "/" ? folder : folder + "/");
    info.AudioFolder = FolderValue(key, "AudioPath", folder);
    info.IndexFolder = FolderValue(key, "IndexPath", folder);
    return info;
}

std::vector<std::pair<TZelLanguage, TZelLanguage>>
ZelDicLanguagePairs(const std::vector<TZelLanguage>& sources,
                    const std::vector<TZelLanguage>& targets, bool monolingual) {
    // A single source with no targets counts as monolingual, so it yields (s, s) instead of
    // nothing. With sources {en, de}, target {fr} and not monolingual, the pairs are (en,de),
    // (en,fr), (de,en), (de,fr).
    monolingual = monolingual || (sources.size() <= 1 && targets.empty());
    std::vector<std::pair<TZelLanguage, TZelLanguage>> pairs;
    for (size_t i = 0; i < sources.size(); ++i) {
        for (size_t j = 0; j < sources.size(); ++j)
            if (j != i || monolingual)
                pairs.emplace_back(sources[i], sources[j]);
        for (TZelLanguage t : targets)
            pairs.emplace_back(sources[i], t);
    }
    return pairs;
}
