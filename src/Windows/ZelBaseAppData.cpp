/*
 * Keeps the application's identity in the settings store and its interface language in one
 * process-wide instance. The instance is made on first use or set by ZelSetAppData. The key is
 * built lazily, and ReadLocale falls back to the system's language.
 */
#include "ZelBaseAppData.h"

#include "ZelFiles.h"
#include "ZelLocale.h"
#include "ZelProcess.h"
#include "ZelSettingsStore.h"

namespace {

std::unique_ptr<TZelBaseAppData>& Current() {
    static std::unique_ptr<TZelBaseAppData> current;
    return current;
}

} // namespace

TZelBaseAppData::TZelBaseAppData(std::string executableName)
    : ExecutableName(executableName.empty()
                         ? ZelChangeFileExt(ZelExtractFileName(ZelExecutablePath()), "")
                         : std::move(executableName)) {}

// Built on first call rather than in the constructor, so an override of the virtual GetCompanyName
// is used; the default gives "Software\Zel\<name>\1.0".
const std::string& TZelBaseAppData::GetSettingsKey() {
    if (SettingsKey.empty())
        SettingsKey = "Software\\" + GetCompanyName() + "\\" + ExecutableName + "\\1.0";
    return SettingsKey;
}

uint16_t TZelBaseAppData::ReadLocale() {
    try {
        if (auto key = ZelSettings().OpenKey(TZelHive::CurrentUser, GetSettingsKey(), false))
            if (std::optional<int32_t> locale = key->ReadInteger("Locale"))
                return uint16_t(*locale);
    } catch (const EZelSettingsError&) {
    }
    return ZelSystemInterfaceLanguage();
}

uint16_t ZelSystemInterfaceLanguage() {
    // Takes the first language, in the system's order, that equals either of the two codes.
    for (uint16_t language : ZelSystemMessageLanguages())
        if (language == 0x09 || language == 0x10)
            return language;
    return 0x09;
}

TZelBaseAppData& ZelAppData() {
    if (!Current())
        Current() = std::make_unique<TZelBaseAppData>();
    return *Current();
}

void ZelSetAppData(std::unique_ptr<TZelBaseAppData> data) {
    Current() = std::move(data);
}
