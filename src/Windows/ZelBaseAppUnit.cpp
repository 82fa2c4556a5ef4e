/*
 * Builds a main-window base with File, View, Options and Help menus, a help toolbar and a status
 * bar, all wired to a table of actions and to a help manager. On the first show, Initialize reads
 * the window's settings key through a TSnapshotKey, which records each value read, then restores
 * the toolbar layout and applies settings. On close or quit, SaveIfSwitchedOn writes through the
 * same snapshot, so only values that differ from those read or last written reach the store; the
 * toolbar state is written whole. ZelReadWindowMeasure and ZelOnAScreen keep restored bounds
 * usable.
 */
#include "ZelBaseAppUnit.h"

#include "ZelAboutBox.h"
#include "ZelActions.h"
#include "ZelAppEvents.h"
#include "ZelBaseAppData.h"
#include "ZelBaseDataModule.h"
#include "ZelDialogs.h"
#include "ZelFlagDataModule.h"
#include "ZelHelpBrowser.h"
#include "ZelHelpManager.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#ifndef NORVEL_HOME_PAGE
#define NORVEL_HOME_PAGE "https://www.example.org/"
#endif

namespace {

// A window's key seen through what the window read and wrote before: reading records the
// value, writing skips a value equal to the one recorded. So two instances of the program
// lose nothing: a value one of them left alone is not written back over the other's change.
class TSnapshotKey : public TZelSettingsKey {
public:
    // The snapshot map is held by reference; Initialize and SaveAllSettings both pass the window's
    // Snapshot, so records made at load are still there at save.
    TSnapshotKey(TZelSettingsKey& inner, std::map<std::string, std::string>& snapshot)
        : Inner(inner), Snapshot(snapshot) {}

    std::optional<int32_t> ReadInteger(const std::string& name) override {
        std::optional<int32_t> value = Inner.ReadInteger(name);
        // Values are recorded as a type letter plus text, with "-" for an absent value, so an
        // integer 5 becomes "i5" and never matches the string "5", recorded as "s5".
        Record(name, value ? "i" + std::to_string(*value) : "-");
        return value;
    }
    std::optional<std::string> ReadString(const std::string& name) override {
        std::optional<std::string> value = Inner.ReadString(name);
        Record(name, value ? "s" + *value : "-");
        return value;
    }
    std::optional<std::vector<uint8_t>> ReadBinary(const std::string& name) override {
        std::optional<std::vector<uint8_t>> value = Inner.ReadBinary(name);
        // The bytes are kept as raw characters after "b", so two equal byte vectors give equal
        // records in Changed.
        Record(name, value ? "b" + std::string(value->begin(), value->end()) : "-");
        return value;
    }
    void WriteInteger(const std::string& name, int32_t value) override {
        // For example, after Width was read as 800 ("i800"), writing 800 is skipped; writing 820
        // goes through and records "i820".
        if (Changed(name, "i" + std::to_string(value)))
            Inner.WriteInteger(name, value);
    }
    void WriteString(const std::string& name, const std::string& value) override {
        if (Changed(name, "s" + value))
            Inner.WriteString(name, value);
    }
    void WriteBinary(const std::string& name, const std::vector<uint8_t>& value) override {
        if (Changed(name, "b" + std::string(value.begin(), value.end())))
            Inner.WriteBinary(name, value);
    }
    std::vector<std::string> GetSubKeyNames() override { return Inner.GetSubKeyNames(); }
    std::vector<std::string> GetValueNames() override { return Inner.GetValueNames(); }
    bool DeleteValue(const std::string& name) override {
        // Dropping the record means the next write of this name always reaches the store.
        Snapshot.erase(Lower(name));
        return Inner.DeleteValue(name);
    }

private:
    // Names are lowercased, so reads and writes that differ only in case share one record.
    static std::string Lower(const std::string& name) {
        return QString::fromStdString(name).toLower().toStdString();
    }
    void Record(const std::string& name, const std::string& value) {
        Snapshot[Lower(name)] = value;
    }
    // Whether the value differs from the one recorded; it is recorded either way.
    bool Changed(const std::string& name, const std::string& value) {
        // A name never read or written is added and counts as changed, so its first write always
        // goes through.
        auto [at, added] = Snapshot.try_emplace(Lower(name), value);
        if (!added && at->second == value)
            return false;
        at->second = value;
        return true;
    }

    TZelSettingsKey& Inner;
    std::map<std::string, std::string>& Snapshot;
};

// The same context string the table's QT_TRANSLATE_NOOP entries are marked with; it is passed to
// ZelCreateActions along with the table.
const char* const Context = "TZelBaseAppForm";

// Built once on first call and kept for the process. The names in the first field are the ones
// CreateActions and BuildMenus pass to FindAction.
const std::vector<TZelActionSpec>& BaseActions() {
    static const std::vector<TZelActionSpec> table = {
        {"FileExitAction", QT_TRANSLATE_NOOP("TZelBaseAppForm", "E&xit"),
         QT_TRANSLATE_NOOP("TZelBaseAppForm", "Quit this application"), nullptr, 10199},
        {"HelpContentsAction", QT_TRANSLATE_NOOP("TZelBaseAppForm", "&Contents"),
         QT_TRANSLATE_NOOP("TZelBaseAppForm", "Show help contents"), nullptr, 10601, 1},
        {"HelpHomePageAction", QT_TRANSLATE_NOOP("TZelBaseAppForm", "&Kelvar Home Page"),
         QT_TRANSLATE_NOOP("TZelBaseAppForm",
                           "Open the Kelvar home page using the default navigator"),
         nullptr, 10611, 3},
        {"OptionsSettingsAction", QT_TRANSLATE_NOOP("TZelBaseAppForm", "&Settings"),
         QT_TRANSLATE_NOOP("TZelBaseAppForm", "Open the settings form"), nullptr, 10501, 0},
        {"HelpWhatIsThisAction", QT_TRANSLATE_NOOP("TZelBaseAppForm", "&What's this?"),
         QT_TRANSLATE_NOOP("TZelBaseAppForm", "Quick help"), nullptr, 0, 2,
         QKeySequence("Shift+F1")},
        {"ViewToolbarsShowCaptionsAction",
         QT_TRANSLATE_NOOP("TZelBaseAppForm", "Show &Captions"),
         nullptr,
         nullptr,
         10399,
         -1,
         {},
         true},
        {"HelpAboutAction", QT_TRANSLATE_NOOP("TZelBaseAppForm", "&About..."), nullptr, nullptr,
         10699},
    };
    return table;
}

// Empty when no data module exists, which ShowHelpTopic reports as the program having no help
// file.
QString HelpFile() {
    TZelBaseAppDataModule* module = ZelDataModule();
    return module ? module->GetHelpFile() : QString();
}

} // namespace

std::optional<int> ZelReadWindowMeasure(TZelSettingsKey& key, const std::string& name) {
    // Values outside ±100000 count as absent; for example, a stored Left of 250000 leaves the
    // window's current left in place.
    constexpr int32_t Limit = 100'000;
    std::optional<int32_t> value = ZelReadIntegerOrNone(key, name);
    if (value && (*value < -Limit || *value > Limit))
        return std::nullopt;
    return value;
}

// If the bounds touch a screen's available area, only their size is cut to fit the first such
// screen and the position is kept. Otherwise they are cut to the primary screen and moved to its
// top-left: 3000×2000 at (5000,5000), with a 1920×1040 primary area at (0,0), becomes 1920×1040 at
// (0,0). Without a primary screen the bounds come back unchanged.
QRect ZelOnAScreen(QRect bounds) {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return bounds;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(bounds)) {
            QRect area = screen->availableGeometry();
            bounds.setSize(bounds.size().boundedTo(area.size()));
            return bounds;
        }
    QRect area = primary->availableGeometry();
    bounds.setSize(bounds.size().boundedTo(area.size()));
    bounds.moveTopLeft(area.topLeft());
    return bounds;
}

TZelBaseAppForm::TZelBaseAppForm(const QString& name, QWidget* parent)
    : QMainWindow(parent), Help(new TZelHelpManager(this, HelpFile)) {
    setObjectName(name);
    // The window takes the menu font's settings and follows system font changes for as long as the
    // data module sends them.
    QFont font = this->font();
    TZelBaseAppDataModule::MatchMenuFont(font);
    setFont(font);
    if (TZelBaseAppDataModule* module = ZelDataModule())
        connect(module, &TZelBaseAppDataModule::SystemFontChanged, this, [this] {
            QFont matched = this->font();
            TZelBaseAppDataModule::MatchMenuFont(matched);
            setFont(matched);
        });
    // The toolbar's items name what they are in the status bar, and the help for a toolbar
    // is the help of its item under the pointer.
    Help->OnExtractHelpContext = [](QWidget* control, const QPoint& at) {
        auto* toolbar = qobject_cast<QToolBar*>(control);
        return toolbar ? ZelHelpContext(toolbar->actionAt(toolbar->mapFromGlobal(at))) : 0;
    };
    // The actions must exist before BuildMenus and the help toolbar, which fetch them by name.
    CreateActions();
    BuildMenus();
    QToolBar* help = AddToolBar("HelpToolBar", tr("Help"));
    help->addAction(FindAction("HelpWhatIsThisAction"));
    help->addAction(FindAction("HelpContentsAction"));
    // Called for its side effect: statusBar() creates the status bar on first call, so the window
    // has one from construction.
    statusBar();
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &TZelBaseAppForm::HelpForFocus);
    // Saving on quit covers a window still open when the application exits; the Saved flag keeps a
    // close followed by quit from saving twice.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TZelBaseAppForm::SaveIfSwitchedOn);
}

TZelBaseAppForm::~TZelBaseAppForm() = default;

void TZelBaseAppForm::CreateActions() {
    for (QAction* action : ZelCreateActions(this, Context, BaseActions(), ZelToolbarPictures()))
        addAction(action);
    // close() goes through closeEvent, so Exit obeys CanClose and saves like any other close.
    connect(FindAction("FileExitAction"), &QAction::triggered, this, &QWidget::close);
    connect(FindAction("HelpContentsAction"), &QAction::triggered, this,
            [this] { ShowHelpTopic(0); });
    connect(FindAction("HelpHomePageAction"), &QAction::triggered, this,
            [] { QDesktopServices::openUrl(QUrl(HomePage())); });
    connect(FindAction("OptionsSettingsAction"), &QAction::triggered, this, [] {
        if (TZelBaseAppDataModule* module = ZelDataModule())
            module->ShowSettings();
    });
    connect(FindAction("HelpWhatIsThisAction"), &QAction::triggered, this,
            [this] { Help->SetHelpMode(true); });
    connect(FindAction("ViewToolbarsShowCaptionsAction"), &QAction::triggered, this,
            [this](bool on) { SetShowCaptions(on); });
    connect(FindAction("HelpAboutAction"), &QAction::triggered, this, &TZelBaseAppForm::ShowAbout);
}

QAction* TZelBaseAppForm::FindAction(const QString& name) const {
    return findChild<QAction*>(name);
}

// The menus start in the order File, View, Options, Help; Edit and Actions are inserted later, on
// demand.
void TZelBaseAppForm::BuildMenus() {
    File = menuBar()->addMenu(tr("&File"));
    File->setObjectName("FileMenu");
    File->addAction(FindAction("FileExitAction"));
    View = menuBar()->addMenu(tr("&View"));
    View->setObjectName("ViewMenu");
    Toolbars = View->addMenu(tr("&Toolbars"));
    Toolbars->setObjectName("ToolbarsMenu");
    // The Toolbars menu is rebuilt each time it opens, so it lists toolbars added after
    // construction.
    connect(Toolbars, &QMenu::aboutToShow, this, &TZelBaseAppForm::UpdateToolbarsMenu);
    Options = menuBar()->addMenu(tr("&Options"));
    Options->setObjectName("OptionsMenu");
    Options->addAction(FindAction("OptionsSettingsAction"));
    BuildLanguageMenu();
    if (TZelBaseAppDataModule* module = ZelDataModule()) {
        Options->addSeparator();
        Options->addAction(module->SaveSettingsOnExitAction());
        Options->addAction(module->SaveSettingsNowAction());
        Options->addAction(module->SetInstallationDefaultsAction());
    }
    HelpItems = menuBar()->addMenu(tr("&Help"));
    HelpItems->setObjectName("HelpMenu");
    HelpItems->addAction(FindAction("HelpContentsAction"));
    HelpItems->addAction(FindAction("HelpWhatIsThisAction"));
    HelpItems->addAction(FindAction("HelpHomePageAction"));
    HelpItems->addSeparator();
    HelpItems->addAction(FindAction("HelpAboutAction"));
}

// Created on first request and placed before View, giving File, Edit, View.
QMenu* TZelBaseAppForm::EditMenu() {
    if (!Edit) {
        Edit = new QMenu(tr("&Edit"), this);
        Edit->setObjectName("EditMenu");
        menuBar()->insertMenu(View->menuAction(), Edit);
    }
    return Edit;
}

// Inserted before Options, giving View, Actions, Options, Help.
QMenu* TZelBaseAppForm::ActionsMenu() {
    if (!Actions) {
        Actions = new QMenu(tr("&Actions"), this);
        Actions->setObjectName("ActionsMenu");
        menuBar()->insertMenu(Options->menuAction(), Actions);
    }
    return Actions;
}

// One item per interface language when the program has two or more: the current one
// checked and disabled; choosing another restarts the program in it.
void TZelBaseAppForm::BuildLanguageMenu() {
    TZelBaseAppDataModule* module = ZelDataModule();
    // There is no submenu when there is no module, no flag module, or only one language.
    if (!module || module->GetLocaleCount() < 2 || !ZelFlagDataModule())
        return;
    Languages = Options->addMenu(tr("Interface &Language"));
    Languages->setObjectName("InterfaceLanguageMenu");
    // A QActionGroup is exclusive by default, so checking one language unchecks the others.
    auto* group = new QActionGroup(Languages);
    for (int i = 0; i < module->GetLocaleCount(); ++i) {
        uint16_t language = module->GetLocaleAt(i);
        QAction* item = ZelFlagDataModule()->CreateFlagItem(Languages, language);
        group->addAction(item);
        Languages->addAction(item);
        // Only the low ten bits are compared, so 0x0C10 and 0x0410 both give 0x010 and count as
        // the current language.
        bool current = (language & 0x3FF) == (module->GetLocale() & 0x3FF);
        item->setChecked(current);
        item->setEnabled(!current);
        connect(item, &QAction::triggered, module,
                [module, language] { module->ChangeInterfaceLanguage(language); });
    }
}

QToolBar* TZelBaseAppForm::AddToolBar(const QString& name, const QString& title, int tag) {
    QToolBar* toolbar = addToolBar(title);
    toolbar->setObjectName(name);
    // The tag marks a toolbar's place in the View menu and captions: -1 keeps it out of the
    // Toolbars menu, and any negative tag keeps its button style fixed when Show Captions changes.
    toolbar->setProperty("tag", tag);
    ZelNameToolbarExtension(toolbar);
    toolbar->setIconSize(QSize(16, 16));
    // A new toolbar takes the current captions setting, since SetShowCaptions restyles only
    // toolbars that already exist.
    if (tag >= 0)
        toolbar->setToolButtonStyle(Captions ? Qt::ToolButtonTextUnderIcon
                                             : Qt::ToolButtonIconOnly);
    return toolbar;
}

void TZelBaseAppForm::UpdateToolbarsMenu() {
    Toolbars->clear();
    Toolbars->addAction(FindAction("ViewToolbarsShowCaptionsAction"));
    Toolbars->addSeparator();
    // Each listed toolbar gets a checkable item that shows whether it is visible and toggles it.
    for (QToolBar* toolbar : findChildren<QToolBar*>()) {
        if (toolbar->property("tag").toInt() == -1)
            continue;
        QAction* toggle = Toolbars->addAction(toolbar->windowTitle());
        toggle->setCheckable(true);
        toggle->setChecked(toolbar->isVisible());
        connect(toggle, &QAction::triggered, toolbar, &QToolBar::setVisible);
    }
}

QMenu* TZelBaseAppForm::createPopupMenu() {
    // The docks' menu is the Toolbars menu (a copy, which the caller frees).
    UpdateToolbarsMenu();
    auto* menu = new QMenu(this);
    for (QAction* action : Toolbars->actions())
        menu->addAction(action);
    return menu;
}

void TZelBaseAppForm::SetShowCaptions(bool on) {
    // Returning early when the value is unchanged skips the restyling. This is called both from
    // the Show Captions action and with the stored value from LoadSettings.
    if (on == Captions)
        return;
    Captions = on;
    for (QToolBar* toolbar : findChildren<QToolBar*>())
        if (toolbar->property("tag").toInt() >= 0)
            toolbar->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    // Keeps the menu item in step when the change comes from stored settings rather than from the
    // item.
    FindAction("ViewToolbarsShowCaptionsAction")->setChecked(on);
}

std::string TZelBaseAppForm::SettingsKey() const {
    // The key is derived by ZelWindowSettingsKey from the object name set in the constructor, so
    // windows with the same name share one key.
    return ZelWindowSettingsKey(objectName().toStdString());
}

void TZelBaseAppForm::Initialize() {
    // Runs once, from the first showEvent; later shows change nothing.
    if (Initialized)
        return;
    Initialized = true;
    Prepare();
    std::unique_ptr<TZelSettingsKey> key;
    try {
        key = ZelSettings().OpenKey(TZelHive::CurrentUser, SettingsKey(), false);
    } catch (const EZelError&) {
        // An unreadable store: the window starts as on the first day.
    }
    if (key) {
        // Reading through the recording key fills Snapshot with the stored values, which become
        // the baseline that SaveAllSettings compares against.
        TSnapshotKey recording(*key, Snapshot);
        LoadSettings(recording);
    } else {
        // Also reached when the key is absent or the store could not be opened.
        LoadDefaults();
    }
    try {
        // The toolbar layout is restored after LoadSettings and matches toolbars by the object
        // names AddToolBar gives them. A failed or missing read keeps the layout built in the
        // constructor.
        if (auto toolbars =
                ZelSettings().OpenKey(TZelHive::CurrentUser, SettingsKey() + "\\Toolbars", false))
            if (std::optional<std::vector<uint8_t>> state = toolbars->ReadBinary("State"))
                restoreState(QByteArray(reinterpret_cast<const char*>(state->data()),
                                        qsizetype(state->size())));
    } catch (const EZelError&) {
    }
    // ApplySettings runs last, once every stored value has been loaded.
    ApplySettings();
}

void TZelBaseAppForm::RestoreBounds(TZelSettingsKey& key) {
    // Starts from the current geometry, so a missing or out-of-range measure, and a size of zero
    // or less, keeps the current value.
    QRect bounds = geometry();
    auto read = [&](const char* name) { return ZelReadWindowMeasure(key, name); };
    if (auto left = read("Left"))
        bounds.moveLeft(*left);
    if (auto top = read("Top"))
        bounds.moveTop(*top);
    if (auto width = read("Width"); width && *width > 0)
        bounds.setWidth(*width);
    if (auto height = read("Height"); height && *height > 0)
        bounds.setHeight(*height);
    // Fitting to a screen keeps a stored position that lies off every current screen from hiding
    // the window.
    bounds = ZelOnAScreen(bounds);
    move(bounds.topLeft());
    resize(bounds.size());
}

void TZelBaseAppForm::LoadSettings(TZelSettingsKey& key) {
    RestoreBounds(key);
    try {
        // Each read is guarded on its own, so a failing ShowCaptions read still lets Maximized be
        // read.
        if (auto captions = key.ReadInteger("ShowCaptions"))
            SetShowCaptions(*captions != 0);
    } catch (const EZelError&) {
    }
    bool maximized = false;
    try {
        maximized = key.ReadInteger("Maximized").value_or(0) != 0;
    } catch (const EZelError&) {
    }
    if (maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TZelBaseAppForm::SaveSettings(TZelSettingsKey& key) {
    bool maximized = isMaximized();
    key.WriteInteger("Maximized", maximized ? 1 : 0);
    key.WriteInteger("ShowCaptions", Captions ? 1 : 0);
    // While the window is maximized the bounds are not written, which keeps the last normal bounds
    // in the store.
    if (!maximized) {
        key.WriteInteger("Left", pos().x());
        key.WriteInteger("Top", pos().y());
        key.WriteInteger("Width", width());
        key.WriteInteger("Height", height());
    }
}

void TZelBaseAppForm::SaveAllSettings() {
    // Commit is the last step, reached only when each write before it has returned without
    // throwing.
    TZelSettingsTransaction transaction;
    std::unique_ptr<TZelSettingsKey> key =
        ZelSettings().OpenKey(TZelHive::CurrentUser, SettingsKey(), true);
    TSnapshotKey changesOnly(*key, Snapshot);
    SaveSettings(changesOnly);
    // The toolbar state bypasses the snapshot and is written on every save.
    QByteArray state = saveState();
    ZelSettings()
        .OpenKey(TZelHive::CurrentUser, SettingsKey() + "\\Toolbars", true)
        ->WriteBinary("State", std::vector<uint8_t>(state.begin(), state.end()));
    transaction.Commit();
}

void TZelBaseAppForm::SaveIfSwitchedOn() {
    TZelBaseAppDataModule* module = ZelDataModule();
    // Saves at most once, and only after the window has loaded its settings, while the module's
    // save-on-exit item is checked and the module is not loading.
    if (Saved || !Initialized || !module || !module->SaveSettingsOnExitAction()->isChecked() ||
        module->IsLoading())
        return;
    // Set before writing, so a save that throws is not tried again on quit.
    Saved = true;
    try {
        SaveAllSettings();
    } catch (const EZelError&) {
        // Ending the program: nothing more to do about an unwritable store.
    }
}

QString TZelBaseAppForm::HomePage() {
    return QStringLiteral(NORVEL_HOME_PAGE);
}

void TZelBaseAppForm::ShowHelpTopic(int context) {
    QString file = HelpFile();
    if (file.isEmpty()) {
        ZelDialogs().MessageBox(QApplication::applicationDisplayName().toStdString(),
                                tr("This program has no help file.").toStdString(),
                                TZelMsgButtons::Ok, TZelMsgIcon::Information);
        return;
    }
    // A positive context becomes a topic name, e.g. 10601 gives "LDH_10601"; 0 opens the file with
    // no topic.
    TZelHelpBrowser::Show(file, context > 0 ? "LDH_" + QString::number(context) : QString());
}

// F1: the help of the control that has the focus, or of its nearest parent that has one.
void TZelBaseAppForm::HelpForFocus() {
    int context = 0;
    // Stops at the first nonzero context or at the top; with no focus widget the context stays 0
    // and the contents open.
    for (QWidget* w = QApplication::focusWidget(); w && !context; w = w->parentWidget())
        context = ZelHelpContext(w);
    ShowHelpTopic(context);
}

void TZelBaseAppForm::ShowAbout() {
    TZelAboutBox about(this);
    // The same number the About entry carries in BaseActions.
    ZelSetHelpContext(&about, 10699);
    about.exec();
}

bool TZelBaseAppForm::event(QEvent* event) {
    // The save event writes at once, whatever the save-on-exit item or the Saved flag say.
    if (event->type() == QEvent::Type(ZelSettingsChangedEvent)) {
        ApplySettings();
        return true;
    }
    if (event->type() == QEvent::Type(ZelSaveSettingsEvent)) {
        SaveAllSettings();
        return true;
    }
    return QMainWindow::event(event);
}

void TZelBaseAppForm::showEvent(QShowEvent* event) {
    // Settings load on the first show, so position and size are set before the window appears.
    Initialize();
    QMainWindow::showEvent(event);
}

void TZelBaseAppForm::closeEvent(QCloseEvent* event) {
    // A veto from CanClose keeps the window open and skips saving.
    if (!CanClose()) {
        event->ignore();
        return;
    }
    SaveIfSwitchedOn();
    QMainWindow::closeEvent(event);
}
