/*
 * Holds the target pane's views behind a toolbar with Back, Forward and one checkable tab per
 * view, above a stack that shows the docked view or an empty logo panel. Every unit reaches
 * Display, through ShowLu, NavigateTo, GoBack or GoForward. Display may switch the language pair,
 * then marks the views dirty. A zero-delay timer merges such requests, so RefreshNow hands the
 * current unit to each view once. SetLangConfig frees the old views and makes new ones through the
 * factory, each paired with a tab. Tab selection follows the reader's chosen index and otherwise
 * falls back to the nearest visible, enabled tab.
 */
#include "ZelViewManagerUnit.h"

#include "ZelActions.h"
#include "ZelBaseDataModule.h"
#include "ZelConfig.h"
#include "ZelDialogs.h"
#include "ZelDicViewUnit.h"
#include "ZelErrors.h"
#include "ZelGradient.h"
#include "ZelHelpContext.h"
#include "ZelLangConfig.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int TabHelpContext = 24099;

// Built once, on the first call. The order matters: the constructor takes the first action as Back
// and the second as Forward.
const std::vector<TZelActionSpec>& ManagerActions() {
    static const std::vector<TZelActionSpec> table{
        {"GoBackAction", QT_TRANSLATE_NOOP("TZelViewManagerFrame", "Back"),
         QT_TRANSLATE_NOOP("TZelViewManagerFrame", "Go back"), nullptr, 24001, 15,
         QKeySequence(Qt::ALT | Qt::Key_Left)},
        {"GoForwardAction", QT_TRANSLATE_NOOP("TZelViewManagerFrame", "Forward"),
         QT_TRANSLATE_NOOP("TZelViewManagerFrame", "Go forward"), nullptr, 24002, 16,
         QKeySequence(Qt::ALT | Qt::Key_Right)},
    };
    return table;
}

// The settings object's configuration of a pair.
TZelLangConfig* SettingsLangConfig(TZelLanguage source, TZelLanguage target) {
    // Null when there is no data module or its configuration is not a TZelDicLookConfig; otherwise
    // the pair's entry from the list.
    TZelBaseAppDataModule* module = ZelDataModule();
    auto* config = module ? dynamic_cast<TZelDicLookConfig*>(module->GetConfig()) : nullptr;
    return config ? config->LangConfigList.FindOrAdd(source, target) : nullptr;
}

// The letters after "&" in the captions of a window's top-level menus.
QString MenuLetters(QWidget* widget) {
    QString letters;
    auto* main = qobject_cast<QMainWindow*>(widget ? widget->window() : nullptr);
    if (!main || !main->menuWidget())
        return letters;
    // Each top-level menu adds the character after its first "&", in lower case, so "&File" gives
    // "f". A caption ending in "&" adds nothing. An escaped "&&" adds "&", which WithAccelerator
    // skips anyway.
    for (QAction* menu : main->menuBar()->actions()) {
        QString caption = menu->text();
        int amp = int(caption.indexOf('&'));
        if (amp >= 0 && amp + 1 < caption.size())
            letters += caption[amp + 1].toLower();
    }
    return letters;
}

} // namespace

// A tab starts hidden and disabled. Dock makes it visible, and RefreshNow enables it when its view
// can show the current unit.
TZelDockedControlAction::TZelDockedControlAction(TZelDicViewForm* view, QObject* parent)
    : QAction(parent), DockedView(view) {
    setCheckable(true);
    setEnabled(false);
    setVisible(false);
    ZelSetHelpContext(this, TabHelpContext);
}

// LangConfigs defaults to the settings lookup. Back and Forward must be set before the closing
// UpdateNavigation, which dereferences both.
TZelViewManagerFrame::TZelViewManagerFrame(QWidget* parent)
    : QWidget(parent), LangConfigs(SettingsLangConfig), Bar(new QToolBar(this)),
      Stack(new QStackedWidget(this)), EmptyPanel(new TZelGradientPanel(this)) {
    setObjectName("ViewManagerFrame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Bar->setObjectName("ViewManagerToolbar");
    ZelNameToolbarExtension(Bar);
    Bar->setIconSize(QSize(16, 16));
    Bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(Bar);
    layout->addWidget(Stack, 1);

    std::vector<QAction*> actions =
        ZelCreateActions(this, "TZelViewManagerFrame", ManagerActions(), ZelToolbarPictures());
    Back = actions[0];
    Forward = actions[1];
    for (QAction* action : actions) {
        Bar->addAction(action);
        // Window scope lets Alt+Left and Alt+Right work anywhere in the window, not only while the
        // frame has focus.
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // Back and Forward as pictures (their tooltips name them), so that the tabs have room.
    for (QAction* action : actions)
        if (auto* button = qobject_cast<QToolButton*>(Bar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Bar->addSeparator();
    // Watching the toolbar's resizes lets eventFilter refit the tab captions whenever the bar's
    // width changes.
    Bar->installEventFilter(this);
    connect(Back, &QAction::triggered, this, &TZelViewManagerFrame::GoBack);
    connect(Forward, &QAction::triggered, this, &TZelViewManagerFrame::GoForward);

    // While no tab is shown: a sunken panel with the publisher's logo in its middle.
    EmptyPanel->setObjectName("ViewManagerBackground");
    EmptyPanel->SetGradient(
        {palette().color(QPalette::Dark), palette().color(QPalette::Button), Qt::Vertical, 128});
    auto* logo = new QLabel(EmptyPanel);
    logo->setPixmap(QIcon(":/images/publisher.svg").pixmap(QSize(160, 64)));
    logo->setAlignment(Qt::AlignCenter);
    auto* logoLayout = new QVBoxLayout(EmptyPanel);
    logoLayout->addWidget(logo);
    // The empty panel is a page of the stack; UpdateBackground switches to it whenever no docked
    // view is current.
    Stack->addWidget(EmptyPanel);
    UpdateNavigation();
}

TZelViewManagerFrame::~TZelViewManagerFrame() {
    // Deletes every view and tab in the destructor's body, before the base class destroys the
    // frame's children.
    FreeViews();
}

TZelDicViewForm* TZelViewManagerFrame::CurrentView() const {
    // ExecuteTab keeps at most one tab checked, so the first checked tab found is the shown view.
    for (TZelDockedControlAction* tab : Tabs)
        if (tab->isChecked())
            return tab->View();
    return nullptr;
}

void TZelViewManagerFrame::ShowLu(IZelSentenceItem* item) {
    // A null unit clears the history and shows nothing, so Display's UpdateNavigation disables
    // both Back and Forward.
    History.Clear();
    if (item)
        History.Push(ZelRef<IZelUnknown>(item));
    Display(item);
}

void TZelViewManagerFrame::NavigateTo(IZelSentenceItem* item) {
    History.Push(ZelRef<IZelUnknown>(item));
    Display(item);
}

void TZelViewManagerFrame::GoBack() {
    if (!History.CanGoBack())
        return;
    History.GoBack();
    // Displays the entry the history now points to, queried back to a sentence item.
    Display(ZelQuery<IZelSentenceItem>(History.GetAt(History.GetIndex())).get());
}

void TZelViewManagerFrame::GoForward() {
    if (!History.CanGoForward())
        return;
    History.GoForward();
    Display(ZelQuery<IZelSentenceItem>(History.GetAt(History.GetIndex())).get());
}

// A unit of the other language switches to the pair that reads it (a cross-reference from
// an English entry to an Italian word shows the Italian views).
void TZelViewManagerFrame::Display(IZelSentenceItem* item) {
    // Switches only for a unit with a nonzero language that differs from the pair's source. For a
    // pair A→B and a unit in B, the pair B→A is looked up. When the lookup yields nothing, the
    // current pair stays.
    if (item && Config && item->GetLanguage() != 0 &&
        item->GetLanguage() != Config->GetSourceLang() && LangConfigs)
        if (TZelLangConfig* other = LangConfigs(item->GetLanguage(), Config->GetSourceLang()))
            SetLangConfig(other);
    // Set after any pair switch. SetLangConfig's own refresh request and the one below merge into
    // a single idle pass.
    Current = item;
    UpdateNavigation();
    emit LuChanged(item);
    RefreshViews();
}

void TZelViewManagerFrame::UpdateNavigation() {
    Back->setEnabled(History.CanGoBack());
    Forward->setEnabled(History.CanGoForward());
}

void TZelViewManagerFrame::RefreshViews() {
    Dirty = true;
    ScheduleRefresh();
}

// The idle moment: once every event already queued is handled.
void TZelViewManagerFrame::ScheduleRefresh() {
    // At most one timer is pending, so ten RefreshViews calls before the event loop runs still
    // lead to one RefreshNow.
    if (RefreshScheduled)
        return;
    RefreshScheduled = true;
    QTimer::singleShot(0, this, [this] {
        RefreshScheduled = false;
        RefreshNow();
    });
}

void TZelViewManagerFrame::RefreshNow() {
    // RefreshNow can also be called directly; the flag then turns the pending timer's call into a
    // no-op.
    if (!Dirty)
        return;
    Dirty = false;
    // Page views, then the word-forms view and the program's own view, each given the unit in
    // turn.
    std::vector<TZelDicViewForm*> all = Views;
    for (TZelDicViewForm* view : {FormsView, Kind2View})
        if (view)
            all.push_back(view);
    for (TZelDicViewForm* view : all) {
        bool canShow = false;
        try {
            // A view that throws counts as unable to show the unit, so its tab is disabled like
            // that of a view returning false.
            canShow = view->SetLu(Current.get());
        } catch (const std::exception& e) {
            ZelDialogs().ShowException(e); // one view failing leaves the others
        }
        // A tab is enabled only when its view reported it can show the unit.
        if (view->TabAction())
            view->TabAction()->setEnabled(canShow);
    }
    // Runs after every tab's enabled state is settled, so the tab choice sees the final states.
    FollowChosenTab();
}

// The tab the reader chose comes back as soon as its view has something to show; while it
// has nothing, the nearest tab that has stands in for it.
void TZelViewManagerFrame::FollowChosenTab() {
    TZelDockedControlAction* chosen = ChosenTab();
    // The chosen tab wins only while it is docked (visible) and enabled. Otherwise a checked tab
    // that became disabled gives way to the leftmost visible, enabled tab.
    if (chosen && chosen->isVisible() && chosen->isEnabled()) {
        if (!chosen->isChecked())
            ExecuteTab(chosen);
        return;
    }
    for (TZelDockedControlAction* tab : Tabs)
        if (tab->isChecked() && tab->isVisible() && !tab->isEnabled()) {
            SelectNearestTab(0);
            return;
        }
}

TZelDockedControlAction* TZelViewManagerFrame::ChosenTab() const {
    // Null when Chosen is -1 (a view IndexOfTab could not find) or beyond a pair that has fewer
    // tabs.
    return Chosen >= 0 && size_t(Chosen) < Tabs.size() ? Tabs[size_t(Chosen)] : nullptr;
}

void TZelViewManagerFrame::ChooseTab(TZelDockedControlAction* tab) {
    // Kept as an index, not a pointer, so it survives SetLangConfig: the new pair's tab at the
    // same position is the chosen one.
    Chosen = IndexOfTab(tab->View());
    ExecuteTab(tab);
}

void TZelViewManagerFrame::SetLangConfig(TZelLangConfig* config) {
    if (Config && config && SamePersistent(Config.get(), config))
        return;
    // Annotations is cleared before the rebuild, so a null configuration leaves no annotation
    // dictionary.
    FreeViews();
    Annotations = nullptr;
    if (!config) {
        Config.reset();
        return;
    }
    // The frame owns a new object filled from the argument; the argument itself is not kept.
    Config = std::make_unique<TZelLangConfig>();
    CopyPersistent(*Config, *config);
    for (int32_t i = 0; i < Config->DicViewConfigList.GetItemCount(); ++i) {
        TZelDicViewConfig& viewConfig = Config->DicViewConfigList.GetItem(i);
        ZelRef<IZelDicEditable> annotations;
        for (int32_t d = 0; d < viewConfig.DicConfigList.GetItemCount(); ++d) {
            ZelRef<IZelDic> dic = viewConfig.DicConfigList.GetItem(d).GetDic();
            // A prefix test: the first dictionary of the view whose id starts with "Ann".
            if (dic && dic->GetId().rfind("Ann", 0) == 0) {
                annotations = ZelQuery<IZelDicEditable>(dic);
                break;
            }
        }
        Annotations = annotations; // the last configuration's is the one kept
        // A view the factory declines, or any view while no factory is set, is skipped, so Views
        // holds only views that were made.
        if (TZelDicViewForm* view = CreateView(0, &viewConfig))
            Views.push_back(view);
    }
    // Kinds 1 and 2 take no view configuration.
    FormsView = CreateView(1, nullptr);
    Kind2View = CreateView(2, nullptr);
    // The pair's views keep the place of the tab the reader chose in the previous pair's.
    if (TZelDockedControlAction* chosen = ChosenTab(); chosen && chosen->isVisible())
        ExecuteTab(chosen);
    else
        SelectNearestTab(0);
    // Without a current unit there is nothing to render yet.
    if (Current)
        RefreshViews();
}

void TZelViewManagerFrame::FreeViews() {
    std::vector<TZelDicViewForm*> all = Views;
    for (TZelDicViewForm* view : {FormsView, Kind2View})
        if (view)
            all.push_back(view);
    Views.clear();
    FormsView = Kind2View = nullptr;
    for (TZelDicViewForm* view : all)
        FreeView(view);
    for (QAction* item : TabItems) {
        Bar->removeAction(item);
        delete item;
    }
    TabItems.clear();
    UpdateBackground();
}

void TZelViewManagerFrame::FreeView(TZelDicViewForm* view) {
    TZelDockedControlAction* tab = view->TabAction();
    ZEL_ASSERT(tab != nullptr);
    Tabs.erase(std::remove(Tabs.begin(), Tabs.end(), tab), Tabs.end());
    view->SetTabAction(nullptr);
    Bar->removeAction(tab);
    Stack->removeWidget(view);
    delete view; // saves its position when the settings are saved on exit
    delete tab;
}

TZelDicViewForm* TZelViewManagerFrame::CreateView(int kind, TZelDicViewConfig* config) {
    if (!Factory)
        return nullptr;
    TZelDicViewForm* view = Factory(kind, config);
    if (!view)
        return nullptr;
    view->SetManager(this);
    // The first tab of a rebuild starts again from the menus' letters, so the previous pair's tab
    // letters are free again.
    if (Tabs.empty())
        UsedLetters = MenuLetters(this);
    auto* tab = new TZelDockedControlAction(view, this);
    tab->setText(WithAccelerator(view->windowTitle()));
    // The accelerator works from the keyboard too: Alt and its letter bring the view up.
    tab->setShortcut(QKeySequence::mnemonic(tab->text()));
    tab->setShortcutContext(Qt::WindowShortcut);
    tab->setToolTip(view->windowTitle());
    if (const TZelImageList* pictures = ZelToolbarPictures())
        tab->setIcon(pictures->Icon(view->ImageIndex()));
    connect(tab, &QAction::triggered, this, [this, tab] { ChooseTab(tab); });
    Tabs.push_back(tab);
    view->SetTabAction(tab);
    // Each tab is preceded by a separator, kept in TabItems so FreeViews can remove it.
    TabItems.push_back(Bar->addSeparator());
    Bar->addAction(tab);
    // If Dock is called while the position loads, it only shows the tab and leaves the reader's
    // choice unchanged.
    Creating = true;
    view->LoadPosition();
    Creating = false;
    // A view left undocked is shown as its own window.
    if (!view->IsDocked())
        view->show();
    return view;
}

// The first letter of the caption that no menu of the window and no earlier tab uses.
QString TZelViewManagerFrame::WithAccelerator(const QString& caption) {
    // With "fe" used, "Entry" skips "e" and takes "n", giving "E&ntry" and adding "n". When every
    // letter is used, the caption is returned without an accelerator.
    for (int i = 0; i < caption.size(); ++i) {
        QChar letter = caption[i].toLower();
        if (letter.isSpace() || letter == '&' || UsedLetters.contains(letter))
            continue;
        UsedLetters += letter;
        QString result = caption;
        result.insert(i, '&');
        return result;
    }
    return caption;
}

int TZelViewManagerFrame::IndexOfTab(TZelDicViewForm* view) const {
    for (size_t i = 0; i < Tabs.size(); ++i)
        if (Tabs[i]->View() == view)
            return int(i);
    return -1;
}

// From position k up, the first visible and enabled tab; else down from k - 1; else any
// visible tab up, then down.
void TZelViewManagerFrame::SelectNearestTab(int from) {
    // With four tabs and from = 2, the order is 2, 3, 1, 0, first for visible and enabled tabs,
    // then for visible ones. A from of -1 starts the upward pass at 0, and the downward pass does
    // nothing.
    int count = int(Tabs.size());
    auto pick = [&](bool needEnabled) -> TZelDockedControlAction* {
        for (int i = std::max(from, 0); i < count; ++i)
            if (Tabs[size_t(i)]->isVisible() && (!needEnabled || Tabs[size_t(i)]->isEnabled()))
                return Tabs[size_t(i)];
        for (int i = std::min(from - 1, count - 1); i >= 0; --i)
            if (Tabs[size_t(i)]->isVisible() && (!needEnabled || Tabs[size_t(i)]->isEnabled()))
                return Tabs[size_t(i)];
        return nullptr;
    };
    TZelDockedControlAction* tab = pick(true);
    if (!tab)
        tab = pick(false);
    if (tab)
        ExecuteTab(tab);
    else
        UpdateBackground();
}

void TZelViewManagerFrame::ExecuteTab(TZelDockedControlAction* tab) {
    ZEL_ASSERT(tab->isVisible());
    // Unchecks every other tab, so at most one is checked, which CurrentView relies on.
    for (TZelDockedControlAction* other : Tabs)
        if (other != tab && other->isChecked())
            other->setChecked(false);
    tab->setChecked(true);
    Stack->setCurrentWidget(tab->View());
    // Shown explicitly because Dock hides the view before adding it to the stack.
    tab->View()->show();
    UpdateBackground();
    FitTabs();
}

bool TZelViewManagerFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Bar && event->type() == QEvent::Resize)
        FitTabs();
    return QWidget::eventFilter(watched, event);
}

// When the tabs do not fit beside each other with their captions (longer in some
// languages), those not shown keep only their pictures (their tooltips name them), from the
// last one on until they fit, so that every tab stays in reach instead of behind the bar's
// extension button.
void TZelViewManagerFrame::FitTabs() {
    auto setStyle = [this](QAction* tab, Qt::ToolButtonStyle style) {
        if (auto* button = qobject_cast<QToolButton*>(Bar->widgetForAction(tab)))
            button->setToolButtonStyle(style);
    };
    // Every caption is restored first, so a wider bar brings captions back.
    for (TZelDockedControlAction* tab : Tabs)
        setStyle(tab, Qt::ToolButtonTextBesideIcon);
    int room = Bar->contentsRect().width();
    // With 300 pixels of room and 360 needed, unchecked tabs lose their captions from the last one
    // on, remeasuring after each, until they fit. The checked tab always keeps its caption.
    for (auto tab = Tabs.rbegin(); tab != Tabs.rend() && TabsWidth() > room; ++tab)
        if (!(*tab)->isChecked())
            setStyle(*tab, Qt::ToolButtonIconOnly);
}

// The width the bar's items take side by side.
int TZelViewManagerFrame::TabsWidth() const {
    // Each visible item counts its size hint plus the layout spacing; the bar's margin on both
    // sides and its handle are added.
    int spacing = Bar->layout() ? Bar->layout()->spacing() : 0;
    int width = 0;
    for (QAction* action : Bar->actions()) {
        if (!action->isVisible())
            continue;
        if (QWidget* item = Bar->widgetForAction(action))
            width += item->sizeHint().width() + spacing;
    }
    return width + 2 * Bar->style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, Bar) +
           Bar->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, Bar);
}

void TZelViewManagerFrame::UpdateBackground() {
    // Also covers a checked tab whose view is not in the stack, such as one floating as its own
    // window.
    if (!CurrentView() || CurrentView()->parentWidget() != Stack)
        Stack->setCurrentWidget(EmptyPanel);
}

void TZelViewManagerFrame::Dock(TZelDicViewForm* view) {
    TZelDockedControlAction* tab = view->TabAction();
    ZEL_ASSERT(tab != nullptr);
    // Saves the floating bounds only for a view shown as its own window.
    if (view->isWindow() && view->isVisible())
        view->SetFloatingBounds(view->geometry());
    view->hide();
    // Turns the top-level window back into a child widget before it joins the stack.
    view->setWindowFlags(Qt::Widget);
    Stack->addWidget(view);
    view->SetDockedState(true);
    tab->setVisible(true);
    // A view docked as it is made takes its place; one the reader docks is chosen.
    if (Creating)
        ExecuteTab(tab);
    else
        ChooseTab(tab);
}

void TZelViewManagerFrame::Undock(TZelDicViewForm* view) {
    TZelDockedControlAction* tab = view->TabAction();
    ZEL_ASSERT(tab != nullptr);
    if (Stack->indexOf(view) >= 0)
        Stack->removeWidget(view);
    bool wasChecked = tab->isChecked();
    tab->setChecked(false);
    tab->setVisible(false);
    view->SetDockedState(false);
    view->show();
    // The undocked tab is now hidden, so the search from its position lands on a neighbour. It
    // also runs when nothing was shown.
    if (wasChecked || !CurrentView())
        SelectNearestTab(IndexOfTab(view));
    UpdateBackground();
}

void TZelViewManagerFrame::SelectView(int index, int argument) {
    // The index counts page views only; an index out of range is ignored.
    if (index < 0 || index >= int(Views.size()))
        return;
    TZelDicViewForm* view = Views[size_t(index)];
    ZEL_ASSERT(view->TabAction() != nullptr);
    if (view->IsDocked()) {
        ChooseTab(view->TabAction());
    } else {
        // A floating view is raised without taking focus. The argument is handed over in both
        // cases, after the view is brought forward.
        view->setAttribute(Qt::WA_ShowWithoutActivating);
        view->show();
        view->raise();
    }
    view->SetViewArgument(argument);
}

void TZelViewManagerFrame::Hover(QWidget* window, const QPoint& screenPoint) {
    // Only page views hear the pointer; the word-forms view and the program's own view do not.
    for (TZelDicViewForm* view : Views)
        view->OnHover(window, screenPoint);
}
