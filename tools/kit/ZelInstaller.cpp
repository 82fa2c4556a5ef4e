/*
 * Registers dictionaries and correspondence templates in the program's settings, and removes them.
 * Installing a dictionary checks the name, then its type prefix, then opens the files through the
 * builder of that type, and writes the key only after all of these pass. Each write happens in one
 * settings change.
 */
#include "ZelInstaller.h"

#include "ZelDD6.h"
#include "ZelDM4.h"
#include "ZelDicRegistry.h"
#include "ZelErrors.h"
#include "ZelFiles.h"
#include "ZelNVDics.h"

namespace {

void CheckName(const std::string& name) {
    // The name is appended to ZelDicsRootKey to form the settings key, so an empty name or one
    // with a backslash is refused.
    if (name.empty() || name.find('\\') != std::string::npos)
        throw EZelError("Not a valid installation name: \"" + name + "\"");
}

// The program finds a dictionary only through a builder of its type: the installation
// name begins with the type's identifier.
void CheckServed(const std::string& name) {
    // The type list is built only for the error message. A match is a prefix: "DM4" serves
    // "DM4Italian".
    std::string types;
    for (const std::string& type : ZelNVTypeIds()) {
        if (name.compare(0, type.size(), type) == 0)
            return;
        types += (types.empty() ? "" : ", ") + type;
    }
    throw EZelError("No dictionary type of Norvel serves the name \"" + name +
                    "\": an installation name begins with one of " + types);
}

std::string AbsoluteFolder(const std::string& folder) {
    // An empty folder stays empty so callers can still test it. Otherwise the absolute path gets
    // exactly one trailing "/": "audio" becomes "<absolute>/audio/".
    if (folder.empty())
        return folder;
    std::string path = ZelAbsolutePath(folder);
    return path.back() == '/' ? path : path + "/";
}

// Opens the dictionary as the program will (the builder of its type): a file that is no
// dictionary of the type raises here, before anything is registered.
void CheckReadable(const TZelInstallation& installation, const std::string& description) {
    std::string name = installation.Name;
    if (name.compare(0, 3, "DM4") == 0) {
        ZelRef<TZelDM4> morphology = ZelMake<TZelDM4>(name, description);
        // Asking for the module makes the morphology actually load its files.
        morphology->GetModule();
        return;
    }
    // Audio and index files default to the description's own folder.
    std::string folder = ZelExtractFileDir(description) + "/";
    std::string audio =
        installation.AudioPath.empty() ? folder : AbsoluteFolder(installation.AudioPath);
    std::string index =
        installation.IndexPath.empty() ? folder : AbsoluteFolder(installation.IndexPath);
    ZelRef<TZelDD6Master> master = ZelMake<TZelDD6Master>(name, index, audio, description);
    const TZelDD6Description& d = master->GetDescription();
    // Every language pair is opened, its first entry rendered and its query fields read, so a
    // broken file fails now rather than in use.
    for (auto [source, target] : ZelDicLanguagePairs(d.SourceLangs, d.TargetLangs, d.Monolingual)) {
        ZelRef<TZelDD6> dic = ZelMakeDicNV(master, source, target);
        ZelRef<IZelArrayCursor> entries = dic->GetEntries();
        if (entries->GetCount() > 0) {
            entries->SetIndex(0);
            dic->GetEntryRtf(*ZelQuery<IZelLu>(entries), 0);
        }
        dic->GetQueryFields();
    }
}

} // namespace

void ZelInstallDictionary(TZelHive hive, const TZelInstallation& installation) {
    CheckName(installation.Name);
    CheckServed(installation.Name);
    std::string description = ZelAbsolutePath(installation.DescriptionPath);
    // Only errors from these checks are prefixed with "… is not installed". Name errors above keep
    // their own message.
    try {
        if (!ZelFileExists(installation.DescriptionPath))
            throw EZelError("No dictionary description at " + installation.DescriptionPath);
        CheckReadable(installation, description);
    } catch (const EZelError& e) {
        throw EZelError(installation.Name + " is not installed: " + e.what());
    }
    std::string key = std::string(ZelDicsRootKey) + installation.Name;
    // One change: nobody sees the key empty or half written, and concurrent installs of
    // one name leave one of them whole.
    ZelSettings().Change(hive, [&](TZelSettingsBatch& batch) {
        // Deleting first drops an AudioPath or IndexPath left by an earlier install of the same
        // name.
        batch.DeleteKey(key);
        batch.WriteString(key, "", description);
        if (!installation.AudioPath.empty())
            batch.WriteString(key, "AudioPath", AbsoluteFolder(installation.AudioPath));
        if (!installation.IndexPath.empty())
            batch.WriteString(key, "IndexPath", AbsoluteFolder(installation.IndexPath));
    });
}

void ZelInstallTemplates(TZelHive hive, const std::string& folder) {
    std::string absolute = AbsoluteFolder(folder);
    // An empty folder stays empty after AbsoluteFolder, so it is refused here along with a folder
    // that has no index.xml.
    if (absolute.empty() || !ZelFileExists(absolute + "index.xml"))
        throw EZelError("No correspondence templates (index.xml) in " + folder);
    std::string key = std::string(ZelDicsRootKey) + "TypKNV1";
    ZelSettings().Change(hive, [&](TZelSettingsBatch& batch) {
        batch.DeleteKey(key);
        batch.WriteString(key, "", absolute);
    });
}

bool ZelUninstallDictionary(TZelHive hive, const std::string& name) {
    CheckName(name);
    return ZelSettings().DeleteKey(hive, std::string(ZelDicsRootKey) + name);
}
