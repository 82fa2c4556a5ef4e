/*
 * Keeps the program's one data module in a shared pointer and converts fonts between the settings
 * and Qt. It builds the three Options actions from a table and loads the settings object from the
 * "Config" value under the product's key. On a save it writes this process's changes over whatever
 * another instance stored, and it restarts the program for a new language or a reset. Initialize
 * must run before any save: LoadSettings makes ConfigAsRead and ConfigToSave, which SaveConfig
 * uses whenever Config exists.
 */
#include "ZelBaseDataModule.h"

#include "ZelActions.h"
#include "ZelAppEvents.h"
#include "ZelBaseAppData.h"
#include "ZelCommandLine.h"
#include "ZelDialogs.h"
#include "ZelErrors.h"
#include "ZelFiles.h"
#include "ZelProcess.h"
#include "ZelSettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QScreen>
#include <QWidget>

namespace {

// A function-local static, so the pointer exists before any start-up code sets it; the destructor
// clears it only while it still points at the module being destroyed.
TZelBaseAppDataModule*& Current() {
    static TZelBaseAppDataModule* current = nullptr;
    return current;
}

// The order of the entries matters: the constructor takes the created actions by position as
// SaveOnExit, SaveNow and SetDefaults.
const std::vector<TZelActionSpec>& OptionsActions() {
    static const std::vector<TZelActionSpec> table = {
        {"OptionsSaveSettingsOnExitAction",
         QT_TRANSLATE_NOOP("TZelBaseAppDataModule", "Save Settings on &Exit"),
         QT_TRANSLATE_NOOP("TZelBaseAppDataModule", "Save program settings on exit"),
         nullptr,
         10512,
         -1,
         {},
         true},
        {"OptionsSaveSettingsNowAction",
         QT_TRANSLATE_NOOP("TZelBaseAppDataModule", "Save Settings &Now"),
         QT_TRANSLATE_NOOP("TZelBaseAppDataModule", "Save program settings immediately"), nullptr,
         10511},
        {"OptionsSetIntsallationDefaultsAction",
         QT_TRANSLATE_NOOP("TZelBaseAppDataModule", "Set &Installation Defaults"),
         QT_TRANSLATE_NOOP("TZelBaseAppDataModule", "Set settings to original installation values"),
         nullptr, 10513},
    };
    return table;
}

// The key of the program's settings, opened for reading; none when it cannot be.
std::unique_ptr<TZelSettingsKey> OpenForReading(const std::string& key) {
    // A failure of the settings store reads as no key, so LoadSettings skips the stored values and
    // keeps the defaults.
    try {
        return ZelSettings().OpenKey(TZelHive::CurrentUser, key, false);
    } catch (const EZelSettingsError&) {
        return nullptr;
    }
}

} // namespace

QFont ZelFontOf(const TZelFontConfig& config) {
    QFont font(QString::fromStdString(config.Name));
    // A size of zero or less reads as 10; each style bit sets its own flag, so Bold|Italic gives a
    // bold italic font.
    font.setPointSize(config.Size > 0 ? config.Size : 10);
    font.setBold((config.Style & TZelFontConfig::Bold) != 0);
    font.setItalic((config.Style & TZelFontConfig::Italic) != 0);
    font.setUnderline((config.Style & TZelFontConfig::Underline) != 0);
    font.setStrikeOut((config.Style & TZelFontConfig::StrikeOut) != 0);
    return font;
}

QFont ZelDefaultTextFont() {
    TZelBaseAppDataModule* module = ZelDataModule();
    // Only look-up settings carry DefaultTextFont; without them a default TZelFontConfig is used,
    // whose size falls back to 10 in ZelFontOf.
    auto* config = module ? dynamic_cast<TZelDicLookConfig*>(module->GetConfig()) : nullptr;
    return ZelFontOf(config ? config->DefaultTextFont : TZelFontConfig{});
}

void ZelSetFontConfig(TZelFontConfig& config, const QFont& font) {
    config.Name = font.family().toStdString();
    // QFont::pointSize is -1 for a font set in pixels; the stored size is then kept.
    config.Size = font.pointSize() > 0 ? font.pointSize() : config.Size;
    config.Style = (font.bold() ? TZelFontConfig::Bold : 0u) |
                   (font.italic() ? TZelFontConfig::Italic : 0u) |
                   (font.underline() ? TZelFontConfig::Underline : 0u) |
                   (font.strikeOut() ? TZelFontConfig::StrikeOut : 0u);
}

TZelBaseAppDataModule* ZelDataModule() {
    return Current();
}

void ZelSetDataModule(TZelBaseAppDataModule* module) {
    Current() = module;
}

const TZelImageList* ZelToolbarPictures() {
    TZelBaseAppDataModule* module = ZelDataModule();
    return module ? &module->NormalImages() : nullptr;
}

std::string ZelWindowSettingsKey(const std::string& windowName) {
    TZelBaseAppDataModule* module = ZelDataModule();
    // Before a data module is set, the application data supplies the product's key.
    std::string product = module ? module->GetSettingsKey() : ZelAppData().GetSettingsKey();
    return product + "\\" + windowName;
}

TZelBaseAppDataModule::TZelBaseAppDataModule(QObject* parent)
    : QObject(parent), NormalImageList(":/images/normal", QSize(16, 16)) {
    setObjectName("MainDataModule");
    std::vector<QAction*> actions =
        ZelCreateActions(this, "TZelBaseAppDataModule", OptionsActions(), nullptr);
    SaveOnExit = actions[0];
    SaveNow = actions[1];
    SetDefaults = actions[2];
    // Checked before the settings are read, so a key without "SaveSettingsOnExit" means the
    // settings are saved on exit.
    SaveOnExit->setChecked(true);
    connect(SaveNow, &QAction::triggered, this, [this] { SaveSettingsNow(); });
    connect(SetDefaults, &QAction::triggered, this, [this] { SetInstallationDefaults(); });
    // The filter on the application catches ApplicationFontChange for SystemFontChanged.
    if (qApp)
        qApp->installEventFilter(this);
}

TZelBaseAppDataModule::~TZelBaseAppDataModule() {
    // Set first so that SaveSettingsNow does not ask the windows to save while the module is being
    // destroyed.
    Destroying = true;
    if (SaveOnExit->isChecked() && Config) {
        try {
            SaveSettingsNow();
        } catch (const std::exception& e) {
            ZelDialogs().ShowException(e);
        }
    }
    if (Current() == this)
        Current() = nullptr;
}

void TZelBaseAppDataModule::Initialize() {
    // Loading stays true through every step so that IsLoading can tell code run during start-up;
    // the images load only when nothing filled the list before.
    Loading = true;
    Locale = ZelAppData().ReadLocale();
    LocateHelpFile();
    Config = CreateConfig();
    LoadSettings();
    ApplySettings();
    if (NormalImageList.IsEmpty())
        NormalImageList.Load();
    Loading = false;
}

void TZelBaseAppDataModule::LoadSettings() {
    std::unique_ptr<TZelSettingsKey> key = OpenForReading(GetSettingsKey());
    if (key) {
        try {
            // A missing or unreadable flag leaves the checked default; any nonzero value checks
            // it.
            if (std::optional<int32_t> save = key->ReadInteger("SaveSettingsOnExit"))
                SaveOnExit->setChecked(*save != 0);
        } catch (const EZelSettingsError&) {
        }
        if (Config)
            LoadPersistent(*key, "Config", *Config);
    }
    // Without a settings object (CreateConfig gave none) no copies are made, and SaveSettingsNow
    // skips SaveConfig.
    if (!Config)
        return;
    Config->Validate();
    // Made now: a save can come from the destructor, where CreateConfig is no longer the
    // product's.
    ConfigAsRead = CreateConfig();
    // The validated settings become the baseline against which this process's changes are
    // measured.
    ConfigAsRead->Assign(*Config);
    ConfigToSave = CreateConfig();
}

void TZelBaseAppDataModule::SaveConfig(TZelSettingsKey& key) {
    // Another instance of the program may have saved its settings since this one read
    // them: only what changed here is written over the stored settings (a property the
    // stored settings lack counts as unchanged since the read). Settings not stored yet
    // are written whole.
    std::optional<std::vector<uint8_t>> stored;
    try {
        stored = key.ReadBinary("Config");
    } catch (const EZelSettingsError&) {
    }
    // When nothing changed here, nothing is written, so settings stored since by another instance
    // stay as they are.
    if (stored && Config->SameAs(*ConfigAsRead))
        return;
    // Following the rule above: read A=1, B=1; another instance stores B=2; here A becomes 3.
    // ConfigToSave starts at (1,1), takes the stored (1,2), then the change of A, and is written
    // as (3,2).
    ConfigToSave->Assign(*ConfigAsRead);
    if (stored)
        ZelReadPersistent(*stored, *ConfigToSave);
    MergePersistent(*ConfigToSave, *ConfigAsRead, *Config);
    SavePersistent(key, "Config", *ConfigToSave);
    // The next save then counts only changes made after this one.
    ConfigAsRead->Assign(*Config);
}

void TZelBaseAppDataModule::LocateHelpFile() {
    // With no "helpFile" property on the application, HelpFile stays empty.
    QString name = QApplication::instance() ? qApp->property("helpFile").toString() : QString();
    if (name.isEmpty())
        return;
    std::string folder = ZelExtractFileDir(ZelExecutablePath());
    QString beside = QString::fromStdString(folder) + "/" + name;
    // The file beside the executable is the default. When it is missing from a folder
    // "/opt/x/bin", the folder without "bin" is kept, and "help/" plus the name is added:
    // "/opt/x/help/" + name.
    HelpFile = beside;
    // An installation keeps its programs in ".../bin" and its help in ".../help".
    if (!QFileInfo::exists(beside) && folder.size() >= 4 &&
        QString::fromStdString(folder).endsWith("/bin", Qt::CaseInsensitive))
        HelpFile = QString::fromStdString(folder.substr(0, folder.size() - 3)) + "help/" + name;
}

uint16_t TZelBaseAppDataModule::GetLocaleAt(int) const {
    ZEL_ASSERT(false);
}

void TZelBaseAppDataModule::SetLocale(uint16_t language) {
    // Opening with true creates the key; errors of the store are not caught here.
    ZelSettings()
        .OpenKey(TZelHive::CurrentUser, GetSettingsKey(), true)
        ->WriteInteger("Locale", int32_t(language));
}

std::string TZelBaseAppDataModule::GetSettingsKey() const {
    return ZelAppData().GetSettingsKey();
}

int TZelBaseAppDataModule::GetColorDepth() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    // 24 stands in when there is no primary screen.
    return screen ? screen->depth() : 24;
}

void TZelBaseAppDataModule::MatchMenuFont(QFont& font) {
    QFont menu = QApplication::font("QMenu");
    if (font.family() == menu.family())
        return;
    QString family = font.family();
    if (family == "Arial" || family == "MS Sans Serif" || family == "Tahoma")
        font = menu;
    else
        font.setFamily(QApplication::font().family());
}

void TZelBaseAppDataModule::BroadcastSettingsChanged() {
    ZelPostToTopLevelWindows(ZelSettingsChangedEvent);
    ApplySettings();
}

void TZelBaseAppDataModule::ShowSettings() {
    // The product has no settings window; a variant that supplies one shows it here.
    if (QWidget* form = CreateSettingsForm())
        form->show();
}

void TZelBaseAppDataModule::SaveSettingsNow() {
    // The options and every window's settings in one write of the hive.
    TZelSettingsTransaction transaction;
    auto key = ZelSettings().OpenKey(TZelHive::CurrentUser, GetSettingsKey(), true);
    try {
        key->WriteInteger("SaveSettingsOnExit", SaveOnExit->isChecked() ? 1 : 0);
    } catch (const EZelSettingsError&) {
    }
    if (Config)
        SaveConfig(*key);
    if (!Destroying)
        ZelSendToTopLevelWindows(ZelSaveSettingsEvent);
    transaction.Commit();
}

void TZelBaseAppDataModule::SetInstallationDefaults() {
    if (ZelDialogs().MessageBox(
            "",
            tr("To reset installation defaults, I need to restart the application. Continue?")
                .toStdString(),
            TZelMsgButtons::OkCancel, TZelMsgIcon::Warning) != TZelMsgResult::Ok)
        return;
    if (!PrepareRestart())
        return;
    // The key is deleted before SaveUserData, so the user's data written afterwards survives the
    // reset.
    ZelSettings().DeleteKey(TZelHive::CurrentUser, GetSettingsKey());
    SaveUserData();
    // Clearing the flag also stops the destructor's save on exit, which would write the old Config
    // back.
    SaveOnExit->setChecked(false); // the old settings are not written back on exit
    Restart();
}

void TZelBaseAppDataModule::ChangeInterfaceLanguage(uint16_t language) {
    if (ZelDialogs().MessageBox(
            "",
            tr("To set the interface language I need to restart the application. Continue?")
                .toStdString(),
            TZelMsgButtons::OkCancel, TZelMsgIcon::Warning) != TZelMsgResult::Ok)
        return;
    if (!PrepareRestart())
        return;
    // The language is stored before the settings are saved and the program restarts, so the new
    // process reads it at start.
    SetLocale(language);
    if (SaveOnExit->isChecked())
        SaveSettingsNow();
    SaveUserData();
    SaveOnExit->setChecked(false);
    Restart();
}

bool TZelBaseAppDataModule::PrepareRestart() {
    bool proceed = true;
    // Handlers get proceed by reference; it starts true, so with no handler the restart goes on,
    // and any handler that clears it stops the restart.
    emit PreparingRestart(proceed);
    return proceed;
}

void TZelBaseAppDataModule::Restart() {
    // The new process starts with the same path and command line before this one quits.
    ZelProcessStarter().StartDetached(ZelExecutablePath(), ZelGetCommandLine());
    QCoreApplication::quit();
}

bool TZelBaseAppDataModule::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationFontChange)
        emit SystemFontChanged();
    // The event is passed on, not consumed.
    return QObject::eventFilter(watched, event);
}
