/*
 * Main look-up window: a language form with five modes (free text, headword list, advanced search,
 * tagger, word-form search). The modes are chosen through mutually exclusive checkable actions in
 * the View menu and on a left-edge toolbar. A change of language pair reloads the dictionary list,
 * enables each mode by what those dictionaries offer, and loads the pair's settings and
 * morphology. Free text splits the source into sentences, analyses each on first need and shows it
 * in the morph tree and the view manager, while a 100 ms timer looks up whatever the pointer rests
 * on. Leaving a mode saves its focus and list position per source-language slot, and entering
 * restores them; the window also serves companion commands.
 */
#include "ZelDicLookUnit.h"

#include "ZelActions.h"
#include "ZelAppEvents.h"
#include "ZelBaseDataModule.h"
#include "ZelConfig.h"
#include "ZelDM4.h"
#include "ZelDialogs.h"
#include "ZelDicRichViewUnit.h"
#include "ZelDicViewFlexUnit.h"
#include "ZelDicViewPageUnit.h"
#include "ZelFlagDataModule.h"
#include "ZelLangConfig.h"
#include "ZelLangList.h"
#include "ZelLemmaQueryUnit.h"
#include "ZelModeStates.h"
#include "ZelMorphTreeUnit.h"
#include "ZelQtText.h"
#include "ZelRichEdit.h"
#include "ZelRuntimeFolder.h"
#include "ZelUtils.h"
#include "ZelViewManagerUnit.h"
#include "ZelWordFormQueryUnit.h"

#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(LookLog, "norvel.lookup")

const char* const Context = "TZelDicLookForm";

// The modes' actions, in the order of their values.
const std::vector<TZelActionSpec>& ModeActions() {
    // ModeAction indexes this table by mode value, and CreateModeActions connects entry i to
    // SetGUIMode(i). Moving an entry therefore changes which action enters which mode.
    static const std::vector<TZelActionSpec> table = {
        {"ViewFreeTextAction",
         QT_TRANSLATE_NOOP("TZelDicLookForm", "Free Text"),
         QT_TRANSLATE_NOOP("TZelDicLookForm", "Free text mode"),
         nullptr,
         10303,
         21,
         {},
         true},
        {"ViewLemmaListAction",
         QT_TRANSLATE_NOOP("TZelDicLookForm", "Headword List"),
         QT_TRANSLATE_NOOP("TZelDicLookForm", "Headword list mode"),
         nullptr,
         10304,
         22,
         {},
         true},
        {"ViewLemmaSearchAction",
         QT_TRANSLATE_NOOP("TZelDicLookForm", "Advanced Search"),
         QT_TRANSLATE_NOOP("TZelDicLookForm", "Advanced search mode"),
         nullptr,
         10305,
         23,
         {},
         true},
        {"ViewTaggerAction",
         QT_TRANSLATE_NOOP("TZelDicLookForm", "Tagger"),
         QT_TRANSLATE_NOOP("TZelDicLookForm", "Tagger mode"),
         nullptr,
         10307,
         27,
         {},
         true},
        {"ViewWordFormSearchAction",
         QT_TRANSLATE_NOOP("TZelDicLookForm", "Word Form Search"),
         QT_TRANSLATE_NOOP("TZelDicLookForm", "Word form search mode"),
         nullptr,
         10306,
         24,
         {},
         true},
    };
    return table;
}

const std::vector<TZelActionSpec>& ViewActions() {
    // CreateZoomActions finds these actions again by their names, so a renamed entry must be
    // renamed there as well.
    static const std::vector<TZelActionSpec> table = {
        {"ViewZoomInAction", QT_TRANSLATE_NOOP("TZelDicLookForm", "Zoom &In"),
         QT_TRANSLATE_NOOP("TZelDicLookForm", "Zoom in"), nullptr, 18001, 33, QKeySequence::ZoomIn},
        {"ViewZoomOutAction", QT_TRANSLATE_NOOP("TZelDicLookForm", "Zoom &Out"),
         QT_TRANSLATE_NOOP("TZelDicLookForm", "Zoom out"), nullptr, 18002, 32,
         QKeySequence::ZoomOut},
        {"ViewAvailableDictionariesAction",
         QT_TRANSLATE_NOOP("TZelDicLookForm", "Available Dictionaries"),
         QT_TRANSLATE_NOOP("TZelDicLookForm", "Show all available dictionaries"), nullptr, 10311,
         26},
    };
    return table;
}

// Indexed by analysis state. SetAnalysisState shows a text only for a state below the table's
// size, four entries here. The third entry is empty and is not marked for translation.
const char* const StateTexts[] = {QT_TRANSLATE_NOOP("TZelDicLookForm", "Not ready"),
                                  QT_TRANSLATE_NOOP("TZelDicLookForm", "Ready"), "",
                                  QT_TRANSLATE_NOOP("TZelDicLookForm", "Browse")};

constexpr int ModeButtonWidth = 64;
constexpr int ModeButtonHeight = 60;
constexpr int BrowseInterval = 100; // ms
// The pointer must stay still for five ticks of 100 ms, about half a second, before BrowseTick
// looks up what it rests on.
constexpr int HoverTicks = 5;

// A caption broken into lines that fit a width, at its spaces.
QString WrapCaption(const QString& caption, const QFontMetrics& metrics, int width) {
    QStringList lines;
    // Ampersands are removed first so mnemonic markers take no width. A word wider than the width
    // alone still gets a line of its own. For example, when "Headword List" is wider than 64 px,
    // the result is "Headword\nList".
    for (const QString& word : QString(caption).remove('&').split(' ', Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.back() + ' ' + word) <= width)
            lines.back() += ' ' + word;
        else
            lines << word;
    }
    return lines.join('\n');
}

// Replaces an action by another in a menu or toolbar, in its place.
void ReplaceAction(QWidget* container, QAction* old, QAction* next) {
    // Does nothing when the old action is not in the container, so the Bind methods may name a
    // toolbar or menu that never held it.
    if (!container || !old || old == next || !container->actions().contains(old))
        return;
    // Inserting the new action before the old one and then removing the old one keeps the item's
    // position.
    container->insertAction(old, next);
    container->removeAction(old);
}

// The zoom steps: Zoom Out undoes Zoom In.
//   ZoomedIn(10) == 11, ZoomedIn(20) == 22, ZoomedOut(22) == 20, ZoomedOut(21) == 19
int ZoomedIn(int size) {
    // Adds one plus one for every full 20, so every step grows the size by at least one point.
    return size + size / 20 + 1;
}
int ZoomedOut(int size) {
    // Subtracts one plus one for every full 20 above 1. For example, ZoomedOut(41) == 38. Callers
    // pass only sizes above 1, and ZoomedOut(2) == 1, so the result stays at least 1.
    return size - (size - 1) / 20 - 1;
}

TZelDicLookConfig* LookConfig() {
    // Null when there is no data module or its config is not a look-up config. Every caller checks
    // for that.
    TZelBaseAppDataModule* module = ZelDataModule();
    return module ? dynamic_cast<TZelDicLookConfig*>(module->GetConfig()) : nullptr;
}

} // namespace

void* TZelGUIState::QueryInterface(const ZelGuid& iid) {
    // Answers for IZelGUIState itself and passes every other interface id to the base.
    if (iid == IZelGUIState::IID)
        return static_cast<IZelGUIState*>(this);
    return TZelInterfacedObject::QueryInterface(iid);
}

// ---------------------------------------------------------------------------------------
// Creation

TZelDicLookForm::TZelDicLookForm(const QString& name, QWidget* parent)
    : TZelLangForm(name, parent), AnalysisTree(new TZelMorphTreeFrame),
      ViewManager(new TZelViewManagerFrame), BrowsePanel(new QWidget),
      BrowseSplitter(new QSplitter(Qt::Horizontal)), Timer(new QTimer(this)),
      ModeGroup(new QActionGroup(this)) {
    DicList = ZelMake<TZelDicList>();
    // The "nl" switch disables dictionaries; an empty language list forces the same after the
    // warning.
    NoDics = IsCmdLineSwitch("nl");
    if (ZelLangList().GetCount() == 0) {
        NoDics = true;
        ZelDialogs().MessageBox(
            (QApplication::applicationDisplayName() + tr(" Warning")).toStdString(),
            tr("Warning: there are not installed dictionaries: most features of Lexorin will be "
               "unavailable.")
                .toStdString(),
            TZelMsgButtons::Ok, TZelMsgIcon::Warning);
    }
    // At least one slot, so LanguageSlot's fallback of 0 points at a real slot even when no
    // language is installed.
    SavedStates.resize(size_t(std::max(ZelLangList().GetCount(), 1)));
    // BrowseTick reads the pointer through this function rather than calling QCursor directly, so
    // it can be replaced.
    CursorPosition = [] { return QCursor::pos(); };
    ViewManager->SetViewFactory(
        [this](int kind, TZelDicViewConfig* config) { return CreateView(kind, config); });
    BuildPanes();
    // The mode actions must exist before CreateViewToolbar and the FindAction calls below look
    // them up by name.
    CreateModeActions();
    CreateViewToolbar();
    CreateZoomActions();
    CreateTargetLanguageControls();
    Timer->setInterval(BrowseInterval);
    connect(Timer, &QTimer::timeout, this, &TZelDicLookForm::BrowseTick);
    // The bound actions start as the form's own Analyze and New. The first BindAnalyze or
    // BindFileNew then replaces these in place in the menus and toolbar.
    BoundAnalyze = FindAction("ActionsAnalyzeAction");
    BoundFileNew = FindAction("FileNewAction");
    connect(BoundAnalyze, &QAction::triggered, this, &TZelDicLookForm::Analyze);
    connect(SourceEdit(), &QTextEdit::textChanged, this, &TZelDicLookForm::OnTextChanged);
    connect(SourceEdit(), &QTextEdit::cursorPositionChanged, this, &TZelDicLookForm::OnCaretMoved);
    connect(AnalysisTree, &TZelMorphTreeFrame::Selected, this,
            [this](IZelSentenceItem* item) { SetCurrentLu(item); });
    connect(AnalysisTree, &TZelMorphTreeFrame::ClearedWhileFocused, this,
            [this] { SourceEdit()->setFocus(); });
    // Free Text starts checked, and the other modes stay disabled until ReloadDictionaries finds
    // dictionaries offering them. Tagger also stays hidden until UpdateTaggerAction shows it.
    FindAction("ViewFreeTextAction")->setChecked(true);
    FindAction("ViewLemmaListAction")->setEnabled(false);
    FindAction("ViewLemmaSearchAction")->setEnabled(false);
    FindAction("ViewWordFormSearchAction")->setEnabled(false);
    FindAction("ViewTaggerAction")->setEnabled(false);
    FindAction("ViewTaggerAction")->setVisible(false);
    EnterTextMode();
    if (QLabel* panel = StatusPanel(2))
        panel->setText(tr(StateTexts[ZelStateNotReady]));
    resize(1000, 660);
    // Runs once the event loop handles queued calls, after the constructor and the caller's setup
    // have returned.
    QTimer::singleShot(0, this, &TZelDicLookForm::OnFirstIdle);
}

TZelDicLookForm::~TZelDicLookForm() {
    // Stopping the timer keeps BrowseTick from running while the form's members are being
    // destroyed.
    Timer->stop();
}

void TZelDicLookForm::BuildPanes() {
    BrowsePanel->setObjectName("BrowsePane");
    auto* browse = new QVBoxLayout(BrowsePanel);
    browse->setContentsMargins(0, 0, 0, 0);
    // The tree heads the browse panel; EnsureLuList later appends the headword list below it.
    browse->addWidget(AnalysisTree);
    BrowseSplitter->setObjectName("BrowseSplitter");
    BrowseSplitter->addWidget(BrowsePanel);
    BrowseSplitter->addWidget(ViewManager);
    // Extra width goes to the view manager; 230 and 770 are only the starting split.
    BrowseSplitter->setStretchFactor(1, 1);
    BrowseSplitter->setSizes({230, 770});
    auto* target = new QVBoxLayout(TargetPane());
    target->setContentsMargins(0, 0, 0, 0);
    target->addWidget(BrowseSplitter);
}

void TZelDicLookForm::CreateModeActions() {
    std::vector<QAction*> actions =
        ZelCreateActions(this, Context, ModeActions(), ZelToolbarPictures());
    QMenu* view = ViewMenu();
    QAction* first = view->actions().value(0);
    for (size_t mode = 0; mode < actions.size(); ++mode) {
        QAction* action = actions[mode];
        addAction(action);
        ModeGroup->addAction(action);
        view->insertAction(first, action);
        // The mode is captured by value as the action's index in the table.
        connect(action, &QAction::triggered, this, [this, mode] { SetGUIMode(uint8_t(mode)); });
    }
    // Each mode action goes before the menu's original first item, so the modes come first, in
    // table order, followed by one separator.
    view->insertSeparator(first);
}

// The modes as large buttons down the window's left edge, exactly one of them down.
void TZelDicLookForm::CreateViewToolbar() {
    QToolBar* bar = AddToolBar("ViewToolBar", tr("View"));
    addToolBar(Qt::LeftToolBarArea, bar);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(32, 32));
    // ModeAction indexes the mode table, so this loop needs ZelGUIModeCount to be no larger than
    // the table.
    for (int mode = 0; mode < ZelGUIModeCount; ++mode) {
        QAction* action = ModeAction(uint8_t(mode));
        bar->addAction(action);
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
            button->setMinimumSize(ModeButtonWidth, ModeButtonHeight);
            button->setMaximumWidth(ModeButtonWidth + 8);
            // Only the icon text, shown under the icon, is wrapped; menus keep the one-line text.
            action->setIconText(
                WrapCaption(action->text(), button->fontMetrics(), ModeButtonWidth));
            // Read as one caption, not as the lines the button draws.
            button->setAccessibleName(QString(action->text()).remove('&'));
        }
    }
}

void TZelDicLookForm::CreateZoomActions() {
    std::vector<QAction*> actions =
        ZelCreateActions(this, Context, ViewActions(), ZelToolbarPictures());
    for (QAction* action : actions)
        addAction(action);
    QAction* zoomIn = FindAction("ViewZoomInAction");
    QAction* zoomOut = FindAction("ViewZoomOutAction");
    connect(zoomIn, &QAction::triggered, this, &TZelDicLookForm::ZoomIn);
    connect(zoomOut, &QAction::triggered, this, &TZelDicLookForm::ZoomOut);
    QMenu* view = ViewMenu();
    // The first item is now the first mode action. The zoom items, a separator, Available
    // Dictionaries and another separator therefore appear above the modes, in that order.
    QAction* first = view->actions().value(0);
    view->insertAction(first, zoomIn);
    view->insertAction(first, zoomOut);
    view->insertSeparator(first);
    view->insertAction(first, FindAction("ViewAvailableDictionariesAction"));
    view->insertSeparator(first);
    if (auto* standard = findChild<QToolBar*>("StandardToolBar")) {
        standard->addSeparator();
        standard->addAction(zoomIn);
        standard->addAction(zoomOut);
    }
    connect(FindAction("ViewAvailableDictionariesAction"), &QAction::triggered, this, [this] {
        // The dialog is created on first use and then reused.
        if (!AvailableDicsForm)
            AvailableDicsForm = new TZelAvailableDicsForm(this);
        AvailableDicsForm->Show();
    });
}

void TZelDicLookForm::CreateTargetLanguageControls() {
    TargetLanguages = new QMenu(tr("&Target Language"), this);
    TargetLanguages->setObjectName("TargetLanguageMenu");
    QMenu* file = FileMenu();
    // Inserted before the File menu's second item. With fewer than two items, value(1) is null and
    // the submenu is appended instead.
    file->insertMenu(file->actions().value(1), TargetLanguages);
    TargetButton = ZelAddLanguageButton(AddToolBar("TargetLanguageToolBar", tr("Target Language")),
                                        "TargetLanguageButton", TargetLanguages);
}

void TZelDicLookForm::BuildSourceLanguageMenu() {
    TZelLangList& languages = ZelLangList();
    // One item for each source language, in the language list's order.
    for (int32_t i = 0; i < languages.GetCount(); ++i)
        AddSourceLanguageItem(languages.GetSource(i));
}

void TZelDicLookForm::Prepare() {
    TZelLangForm::Prepare();
    // With dictionaries and no source chosen yet, the list's first source is taken;
    // SetSourceLanguage then fills the targets and loads the dictionaries.
    if (!NoDics && SourceLanguage() == 0 && ZelLangList().GetCount() > 0)
        SetSourceLanguage(ZelLangList().GetSource(0));
}

void TZelDicLookForm::OnFirstIdle() {
    AnnounceToCompanion();
    emit FirstIdle();
}

// ---------------------------------------------------------------------------------------
// Panes made on first use

TZelLuListFrame* TZelDicLookForm::EnsureLuList() {
    // Created once, hidden, and placed under the tree. Its font and selection callback are set
    // here, so every later caller gets a ready pane.
    if (!LuListPane) {
        LuListPane = CreateLuListFrame();
        LuListPane->setObjectName("LuListPane");
        LuListPane->hide();
        BrowsePanel->layout()->addWidget(LuListPane);
        LuListPane->SetPaneFont(ZelDefaultTextFont());
        LuListPane->OnSelect = [this](IZelLu* lu) { OnLuListSelect(lu); };
    }
    return LuListPane;
}

TZelLuListFrame* TZelDicLookForm::CreateLuListFrame() {
    return new TZelLuListFrame;
}

TZelLemmaQueryFrame* TZelDicLookForm::CreateQueryFrame() {
    return new TZelLemmaQueryFrame;
}

void TZelDicLookForm::InsertQueryEditor(QWidget* editor) {
    editor->hide();
    // The query editor goes first in the source pane's row with stretch 1, hidden until its mode
    // shows it. The cast is unchecked, so that pane's layout must be a QHBoxLayout.
    static_cast<QHBoxLayout*>(SourcePane()->layout())->insertWidget(0, editor, 1);
}

TZelLemmaQueryFrame* TZelDicLookForm::EnsureLemmaQuery() {
    if (!LemmaQueryPane) {
        LemmaQueryPane = CreateQueryFrame();
        LemmaQueryPane->setObjectName("LemmaQueryPane");
        InsertQueryEditor(LemmaQueryPane);
        // The mode is fixed per editor; OnQueryChanged ignores the change unless that mode is
        // current.
        connect(LemmaQueryPane, &TZelLXQueryFrame::QueryChanged, this,
                [this] { OnQueryChanged(ZelModeLemmaSearch); });
        LemmaQueryPane->OnShowTextFoundChanged = [this] { ViewManager->RefreshViews(); };
    }
    return LemmaQueryPane;
}

TZelWordFormQueryFrame* TZelDicLookForm::EnsureWordFormQuery() {
    if (!WordFormQueryPane) {
        WordFormQueryPane = new TZelWordFormQueryFrame;
        WordFormQueryPane->setObjectName("WordFormQueryPane");
        InsertQueryEditor(WordFormQueryPane);
        connect(WordFormQueryPane, &TZelLXQueryFrame::QueryChanged, this,
                [this] { OnQueryChanged(ZelModeWordFormSearch); });
        // When this pane is made after a morphology was loaded, it gets the dictionary now;
        // LoadLangConfig updates it on later loads.
        if (Morph)
            WordFormQueryPane->SetDictionary(ZelQuery<IZelDic>(Morph));
    }
    return WordFormQueryPane;
}

// ---------------------------------------------------------------------------------------
// Modes

QAction* TZelDicLookForm::ModeAction(uint8_t mode) const {
    // The mode must be below the table's size.
    return FindAction(ModeActions()[mode].Name);
}

int TZelDicLookForm::LanguageSlot() const {
    int index = ZelLangList().IndexOfSource(SourceLanguage());
    // An unknown source language (index -1), or one past the saved slots, uses slot 0.
    return index >= 0 && size_t(index) < SavedStates.size() ? index : 0;
}

void TZelDicLookForm::SetGUIMode(uint8_t mode) {
    // A mode the pair does not offer (its action is disabled) is not entered.
    if (mode >= ZelGUIModeCount || !ModeAction(mode)->isEnabled())
        return;
    // Choosing the current mode only keeps its action checked; the mode is not left and entered
    // again.
    if (mode == Mode) {
        ModeAction(mode)->setChecked(true);
        return;
    }
    // Painting is held off so the panes hidden and shown in between never flash.
    setUpdatesEnabled(false);
    // LeaveMode runs while Mode still names the old mode, so its state is captured in the old
    // mode's place.
    LeaveMode();
    // The steps of the new mode test the mode (the analysis state, the action to check).
    Mode = mode;
    EnterMode(mode);
    setUpdatesEnabled(true);
    UpdateDocumentActions();
    // Runs after the mode is entered so the restored focus goes to a control the new mode shows.
    RestoreState();
}

namespace {

bool IsListMode(uint8_t mode) {
    // The three modes that show the headword list pane.
    return mode == ZelModeLemmaList || mode == ZelModeLemmaSearch || mode == ZelModeWordFormSearch;
}

} // namespace

// What the current mode looks like, into the slot of the source language.
void TZelDicLookForm::CaptureState() {
    auto state = ZelMake<TZelGUIState>();
    // Each capture replaces the slot's earlier state for this mode. Only list modes also record
    // the list position, and only once the list exists.
    state->SetActiveControl(focusWidget());
    if (IsListMode(Mode) && LuListPane)
        state->SetLuListState(LuListPane->GetState());
    SavedStates[size_t(LanguageSlot())][Mode] = ZelRef<IZelGUIState>(state);
}

// A change of the source language in a list mode keeps each language's place in the list.
void TZelDicLookForm::KeepingListStates(const std::function<void()>& change) {
    // The state is captured under the old language's slot and restored under the new one. For
    // example, moving from English to German in Headword List keeps English's place and brings
    // back German's. Nothing is restored when the change also left list mode.
    bool listMode = IsListMode(Mode);
    TZelLanguage before = SourceLanguage();
    if (listMode)
        CaptureState();
    change();
    if (listMode && IsListMode(Mode) && SourceLanguage() != before)
        RestoreState();
}

void TZelDicLookForm::LeaveMode() {
    CaptureState();
    // The height is read before the pane is hidden; a hidden pane's height is not recorded.
    RememberSourcePaneHeight();
    switch (Mode) {
    case ZelModeFreeText:
    case ZelModeTagger:
        SourceEdit()->hide();
        SourcePane()->hide();
        if (Mode == ZelModeFreeText)
            AnalysisTree->hide();
        else
            SetTaggerMode(false);
        FindAction("ActionsAnalyzeAction")->setEnabled(false);
        FindAction("FileNewAction")->setEnabled(false);
        break;
    case ZelModeLemmaList:
        LuListPane->hide();
        FindAction("FileNewAction")->setEnabled(false);
        statusBar()->clearMessage();
        break;
    case ZelModeLemmaSearch:
        LemmaQueryPane->hide();
        SourcePane()->hide();
        LuListPane->hide();
        statusBar()->clearMessage();
        break;
    case ZelModeWordFormSearch:
        WordFormQueryPane->hide();
        SourcePane()->hide();
        LuListPane->hide();
        // Word-form search disables this handle to keep its fixed height; it is enabled again
        // here.
        SourceSplitter()->handle(1)->setEnabled(true);
        statusBar()->clearMessage();
        break;
    }
    // Unchecks the old action; EnterMode checks the new one.
    ModeAction(Mode)->setChecked(false);
}

void TZelDicLookForm::EnterMode(uint8_t mode) {
    switch (mode) {
    case ZelModeFreeText:
        AnalysisTree->show();
        EnterTextMode();
        break;
    case ZelModeLemmaList:
        // List modes browse, so the timer runs and hovering selects rows in the list.
        SetAnalysisState(ZelStateBrowse);
        EnsureLuList()->ShowDictionaries(DicList.get());
        LuListPane->show();
        // In Headword List, New clears the find box (see FileNew).
        BindFileNew(FindAction("FileNewAction"));
        FindAction("FileNewAction")->setEnabled(true);
        ModeAction(mode)->setChecked(true);
        LuListPane->FindEdit()->setFocus();
        break;
    case ZelModeLemmaSearch:
    case ZelModeWordFormSearch: {
        SetAnalysisState(ZelStateBrowse);
        TZelLXQueryFrame* editor = mode == ZelModeLemmaSearch
                                       ? static_cast<TZelLXQueryFrame*>(EnsureLemmaQuery())
                                       : EnsureWordFormQuery();
        SourceEdit()->hide();
        editor->show();
        SourcePane()->show();
        if (mode == ZelModeLemmaSearch) {
            // Advanced search uses the height the user last left, else the editor's preferred
            // height.
            SetSourcePaneHeight(QueryHeight > 0 ? QueryHeight : editor->PreferredHeight());
        } else {
            // A fixed height: the pane cannot be resized in this mode.
            SetSourcePaneHeight(editor->PreferredHeight());
            SourceSplitter()->handle(1)->setEnabled(false);
        }
        // The list shows the current result of the editor's query.
        EnsureLuList()->ShowCursor(editor->Query().GetResult());
        LuListPane->show();
        // The Analyze button and item run the editor's search, and New clears its query.
        BindAnalyze(editor->SearchAction());
        BindFileNew(editor->ClearQueryAction());
        ModeAction(mode)->setChecked(true);
        if (QWidget* first = editor->FirstControl())
            first->setFocus();
        break;
    }
    case ZelModeTagger:
        // Browse is never allowed in Tagger (see SetAnalysisState), so a browsing state steps back
        // to Ready.
        if (AnalysisState() == ZelStateBrowse)
            SetAnalysisState(ZelStateReady);
        SetTaggerMode(true);
        EnterTextMode();
        break;
    }
}

// Free Text and Tagger: the source text with Analyze and Clear Text.
void TZelDicLookForm::EnterTextMode() {
    if (LemmaQueryPane)
        LemmaQueryPane->hide();
    if (WordFormQueryPane)
        WordFormQueryPane->hide();
    SourceEdit()->show();
    SourcePane()->show();
    SetSourcePaneHeight(TextHeight);
    QAction* analyze = FindAction("ActionsAnalyzeAction");
    QAction* fileNew = FindAction("FileNewAction");
    BindAnalyze(analyze);
    BindFileNew(fileNew);
    // Analyze is enabled only once dictionaries are loaded: in Ready or Browse.
    analyze->setEnabled(AnalysisState() == ZelStateReady || AnalysisState() == ZelStateBrowse);
    fileNew->setEnabled(true);
    // Tagger's action is checked only when Tagger is the current mode; every other call checks
    // Free Text.
    ModeAction(Mode == ZelModeTagger ? ZelModeTagger : ZelModeFreeText)->setChecked(true);
    SourceEdit()->setFocus();
}

void TZelDicLookForm::RestoreState() {
    ZelRef<IZelGUIState> state = SavedStates[size_t(LanguageSlot())][Mode];
    // With no saved state, Free Text starts afresh: Ready, with nothing shown.
    if (!state) {
        if (Mode == ZelModeFreeText) {
            SetAnalysisState(ZelStateReady);
            SetCurrentLu(nullptr);
        }
        return;
    }
    if (Mode == ZelModeFreeText) {
        // A kept analysis in the tree means browsing resumes on the tree's selected word.
        if (AnalysisTree->Analysis()) {
            SetAnalysisState(ZelStateBrowse);
            SetCurrentLu(AnalysisTree->GetSelected());
        } else {
            SetAnalysisState(ZelStateReady);
            SetCurrentLu(nullptr);
        }
    }
    if (IsListMode(Mode) && LuListPane) {
        TZelLuListState list;
        state->GetLuListState(list);
        LuListPane->SetState(list);
    }
    // Focus goes back only to a control the current mode still shows, enabled and able to take
    // focus.
    if (QWidget* control = state->GetActiveControl(); control && control->isVisibleTo(this) &&
                                                      control->isEnabled() &&
                                                      control->focusPolicy() != Qt::NoFocus)
        control->setFocus();
}

void TZelDicLookForm::SwitchToFreeTextIfChecked(uint8_t mode) {
    // Called just before a mode's action is disabled, so a window that is in that mode leaves it
    // for Free Text.
    if (ModeAction(mode)->isChecked())
        SetGUIMode(ZelModeFreeText);
}

// The Analyze item of the Actions menu and the run panel's button run this action.
void TZelDicLookForm::BindAnalyze(QAction* action) {
    // The run panel's button takes the action's text, icon and enabled state.
    AnalyzeButton()->setDefaultAction(action);
    ReplaceAction(ActionsMenu(), BoundAnalyze, action);
    BoundAnalyze = action;
}

// The File menu's and the standard toolbar's first item run this action.
void TZelDicLookForm::BindFileNew(QAction* action) {
    ReplaceAction(FileMenu(), BoundFileNew, action);
    // Both the File menu and the standard toolbar swap the old action for the new one in place.
    ReplaceAction(findChild<QToolBar*>("StandardToolBar"), BoundFileNew, action);
    BoundFileNew = action;
}

void TZelDicLookForm::SetSourcePaneHeight(int height) {
    QSplitter* splitter = SourceSplitter();
    // The second pane gets at least 200 px even before the splitter is laid out. For example, a
    // 150 px splitter with height 120 gets sizes {120, 200}.
    int total = std::max(splitter->height(), height + 200);
    splitter->setSizes({height, total - height});
}

void TZelDicLookForm::RememberSourcePaneHeight() {
    if (!SourcePane()->isVisible())
        return;
    int height = SourcePane()->height();
    // Text modes share one height and advanced search has its own. Other modes, including
    // word-form search with its fixed height, are not recorded.
    if (Mode == ZelModeFreeText || Mode == ZelModeTagger)
        TextHeight = height;
    else if (Mode == ZelModeLemmaSearch)
        QueryHeight = height;
}

void TZelDicLookForm::FileNew() {
    // In Headword List, New clears and focuses the find box instead of clearing the document.
    if (Mode == ZelModeLemmaList && LuListPane) {
        LuListPane->FindEdit()->clear();
        LuListPane->FindEdit()->setFocus();
        return;
    }
    TZelLangForm::FileNew();
}

bool TZelDicLookForm::DocumentActionsAvailable() const {
    // Document actions apply only to the two modes that show the source text.
    return Mode == ZelModeFreeText || Mode == ZelModeTagger;
}

// ---------------------------------------------------------------------------------------
// Languages and dictionaries

void TZelDicLookForm::SetSourceLanguage(TZelLanguage language) {
    if (language == SourceLanguage())
        return;
    KeepingListStates([this, language] {
        TZelLanguage target = ChangeSource(language);
        // Without a target, the source is shown but no dictionaries are loaded.
        if (target == 0)
            return;
        // The same target as before would make SetTargetLanguage return early, so the dictionaries
        // of the new source are loaded here.
        if (target == Target)
            ReloadDictionaries();
        else
            SetTargetLanguage(target);
    });
}

// The source language stored and shown, its analyses forgotten (they were of the other
// language), the target menu rebuilt; the target it checks (see FillTargetMenu).
TZelLanguage TZelDicLookForm::ChangeSource(TZelLanguage language) {
    TZelLangForm::SetSourceLanguage(language);
    // The sentences are dropped, and ShownSentence -1 makes the next ShowWordAt load the tree
    // again.
    SentenceList.SetText({});
    ShownSentence = -1;
    return FillTargetMenu();
}

// The target-language menu of the source language: one item per target it offers, the
// current target checked when it is among them, else the first; that target is returned
// (0 when the language list offers none, which the list never does for its sources).
TZelLanguage TZelDicLookForm::FillTargetMenu() {
    TargetLanguages->clear();
    // clear() removes the items but not action groups parented to the menu; deleting them here
    // keeps refills from piling them up.
    for (QActionGroup* old : TargetLanguages->findChildren<QActionGroup*>())
        delete old;
    TZelLangList& languages = ZelLangList();
    int32_t source = languages.IndexOfSource(SourceLanguage());
    QAction* chosen = nullptr;
    for (int32_t i = 0; source >= 0 && i < languages.GetTargetCount(source); ++i) {
        TZelLanguage target = languages.GetTarget(source, i);
        QAction* item = ZelAddLanguageItem(TargetLanguages, target);
        connect(item, &QAction::triggered, this, [this, target] { SetTargetLanguage(target); });
        // The current target wins; otherwise the first item stays chosen. For example, with
        // targets A, B and C, a current target of B chooses B, and a current target of D chooses
        // A.
        if (target == Target || !chosen)
            chosen = item;
    }
    if (!chosen) {
        qCWarning(LookLog) << "the language list offers no target for" << SourceLanguage();
        return 0;
    }
    chosen->setChecked(true);
    // The language is read back from the chosen item's data.
    return TZelLanguage(chosen->data().toInt());
}

void TZelDicLookForm::SetTargetLanguage(TZelLanguage language) {
    if (language == Target)
        return;
    ZelShowLanguage(TargetButton, TargetLanguages, language);
    // Target is stored before the reload, which reads it.
    Target = language;
    ReloadDictionaries();
}

// Both languages at once, with one reload of the dictionaries.
void TZelDicLookForm::SetLanguagePair(TZelLanguage source, TZelLanguage target) {
    KeepingListStates([this, source, target] {
        bool sourceChanged = source != SourceLanguage();
        // The target ChangeSource picks is ignored; the requested target is applied below.
        if (sourceChanged)
            ChangeSource(source);
        if (target != Target)
            SetTargetLanguage(target);
        else if (sourceChanged)
            ReloadDictionaries(); // the same target from another source: other dictionaries
    });
}

// Whether the language list offers the pair.
bool TZelDicLookForm::IsKnownPair(TZelLanguage source, TZelLanguage target) {
    TZelLangList& languages = ZelLangList();
    int32_t index = languages.IndexOfSource(source);
    // False when the source is unknown or does not offer the target.
    return index >= 0 && languages.IndexOfTarget(index, target) >= 0;
}

void TZelDicLookForm::ReloadDictionaries() {
    DicList->Clear();
    // Dictionaries are collected only when both languages are set; otherwise the list stays empty
    // and every mode but Free Text is disabled below.
    if (SourceLanguage() != 0 && Target != 0)
        CollectDics(SourceLanguage(), Target, *DicList, IZelDic::IID);
    bool hasHeadwords = false, hasQueries = false, hasMorphology = false;
    for (int32_t i = 0; i < DicList->GetCount(); ++i) {
        ZelRef<IZelDic> dic = DicList->GetDic(i);
        if (dic->HasLuList()) {
            hasHeadwords = true;
            // Queries count only in a dictionary that also has a headword list.
            if (TZelLXQueryFields* fields = dic->GetQueryFields(); fields && fields->GetCount() > 0)
                hasQueries = true;
        }
        if (ZelQuery<IZelDicMorph>(dic))
            hasMorphology = true;
    }
    QAction* list = ModeAction(ZelModeLemmaList);
    // A window in Headword List keeps the mode only when headwords remain, with the new list;
    // otherwise it moves to Free Text before the action is disabled.
    if (list->isChecked()) {
        if (hasHeadwords)
            EnsureLuList()->ShowDictionaries(DicList.get());
        else
            SetGUIMode(ZelModeFreeText);
    }
    list->setEnabled(hasHeadwords);
    if (hasQueries)
        EnsureLemmaQuery()->SetDictionaries(DicList.get());
    else
        SwitchToFreeTextIfChecked(ZelModeLemmaSearch);
    ModeAction(ZelModeLemmaSearch)->setEnabled(hasQueries);
    if (hasMorphology) {
        // The speller is made once and kept across reloads; LoadLangConfig fills it whenever a
        // morphology is found.
        if (!SpellerHolder)
            SpellerHolder = std::make_unique<TZelAdvSpeller>();
    } else {
        SwitchToFreeTextIfChecked(ZelModeWordFormSearch);
    }
    ModeAction(ZelModeWordFormSearch)->setEnabled(hasMorphology);
    LoadLangConfig();
    // Loaded dictionaries make the window Ready. A free-text browse also returns to Ready, which
    // clears the tree, so the next Analyze splits and analyses the text again.
    if (AnalysisState() == ZelStateNotReady ||
        (AnalysisState() == ZelStateBrowse && Mode == ZelModeFreeText))
        SetAnalysisState(ZelStateReady);
}

void TZelDicLookForm::LoadLangConfig() {
    TZelDicLookConfig* settings = LookConfig();
    // FindOrAdd gives the pair an entry, adding one when none is stored.
    TZelLangConfig* found = settings && SourceLanguage() && Target
                                ? settings->LangConfigList.FindOrAdd(SourceLanguage(), Target)
                                : nullptr;
    // When the pair's stored settings equal the form's copy, only the tagger action is updated;
    // the morphology and the views are left as they are.
    if (Config && found && SamePersistent(Config.get(), found)) {
        UpdateTaggerAction();
        return;
    }
    if (found) {
        if (!Config)
            Config = std::make_unique<TZelLangConfig>();
        // The form works on its own copy, compared against the stored entry on the next load.
        CopyPersistent(*Config, *found);
    } else {
        Config.reset();
    }
    Morph = nullptr;
    // The morphology is the first dictionary in the list that offers one.
    for (int32_t i = 0; i < DicList->GetCount() && !Morph; ++i)
        Morph = ZelQuery<IZelDicMorph>(DicList->GetDic(i));
    if (Morph) {
        // ReloadDictionaries made the speller when it found the morphology in the list.
        SpellerHolder->SetChecker(0, ZelQuery<IZelWordChecker>(Morph));
        SpellerHolder->SetCheckerCount(1);
        if (WordFormQueryPane)
            WordFormQueryPane->SetDictionary(ZelQuery<IZelDic>(Morph));
    }
    ViewManager->SetMorphDic(Morph);
    ViewManager->SetLangConfig(Config.get());
    UpdateTaggerAction();
}

// Tagger needs a product that has one, and a morphology for the pair.
void TZelDicLookForm::UpdateTaggerAction() {
    bool tagger = TaggerAvailable && Morph;
    // Shown only in a product that has a tagger (a hidden action cannot be enabled).
    ModeAction(ZelModeTagger)->setVisible(TaggerAvailable);
    // A hidden Tagger is also disabled unless a morphology exists; a window in Tagger leaves it
    // when Tagger becomes unavailable.
    ModeAction(ZelModeTagger)->setEnabled(tagger);
    if (!tagger)
        SwitchToFreeTextIfChecked(ZelModeTagger);
    LangConfigLoaded();
}

// ---------------------------------------------------------------------------------------
// Analysis state and analysing

void TZelDicLookForm::SetAnalysisState(uint8_t state) {
    if (state == AnalysisState())
        return;
    // The invariants of the states: Not Ready only in Free Text, and Browse never in Tagger.
    ZEL_ASSERT(state != ZelStateNotReady || Mode == ZelModeFreeText);
    ZEL_ASSERT(state != ZelStateBrowse || Mode != ZelModeTagger);
    // The hover timer runs only while browsing.
    if (state == ZelStateBrowse)
        Timer->start();
    else
        Timer->stop();
    // Entering Ready forgets the analysis shown in the tree.
    if (state == ZelStateReady)
        AnalysisTree->SetAnalysis(nullptr);
    if (QLabel* panel = StatusPanel(2); panel && state < std::size(StateTexts))
        panel->setText(tr(StateTexts[state]));
    TZelLangForm::SetAnalysisState(state);
    bool textMode = Mode == ZelModeFreeText || Mode == ZelModeTagger;
    // Analyze is enabled only in a text mode and only in Ready or Browse.
    FindAction("ActionsAnalyzeAction")
        ->setEnabled(textMode && (state == ZelStateReady || state == ZelStateBrowse));
}

ZelRef<IZelSentenceItem> TZelDicLookForm::AnalyzeSentence(const std::u16string& text) {
    // Morphological analysis is used unless the pair's settings turn it off; otherwise the text is
    // only split into tokens.
    if (Morph && (!Config || Config->MorphAnalysisEnabled))
        return Morph->Analyze(text);
    return PlainTokenize(text);
}

void TZelDicLookForm::Analyze() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestore {
        // The wait cursor is restored on every return path.
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    if (AnalysisState() == ZelStateReady) {
        // Ready means a fresh analysis: the text is split again, only the first sentence is
        // analysed now, and the rest are analysed when first shown.
        SentenceList.SetText(SourceEdit()->toPlainText().toStdU16String());
        ShownSentence = 0;
        // An empty text clears the tree and still reports the text as analysed.
        if (SentenceList.GetCount() == 0) {
            AnalysisTree->SetAnalysis(nullptr);
            TextAnalyzed();
            return;
        }
        SentenceStart = SentenceList.GetSentenceStart(0);
        ZelRef<IZelSentenceItem> analysis = SentenceAnalysis(0);
        // Follow makes the word shown become the source text's selection (see MirrorInSourceText).
        Follow = true;
        // Tagger shows the analysis without browsing it (the caret and the pointer are the
        // tagger's there).
        if (Mode != ZelModeTagger)
            SetAnalysisState(ZelStateBrowse);
        ShowInTree(analysis.get());
        TextAnalyzed();
        return;
    }
    // In Browse, Analyze shows the sentence at the caret.
    if (AnalysisState() != ZelStateBrowse || SentenceList.GetCount() == 0)
        return;
    int index = SentenceList.IndexAt(SourceEdit()->CaretPosition());
    ShowSentence(index);
}

// The analysis of a sentence: the one kept, or made now and kept.
ZelRef<IZelSentenceItem> TZelDicLookForm::SentenceAnalysis(int index) {
    ZelRef<IZelSentenceItem> analysis = SentenceList.GetAnalysis(index);
    // Each sentence is analysed once and then kept until the text is split again.
    if (!analysis) {
        analysis = AnalyzeSentence(SentenceList.GetSentenceText(index));
        SentenceList.SetAnalysis(index, analysis);
    }
    return analysis;
}

// The analysis of a sentence in the tree, made now when it has none yet.
void TZelDicLookForm::ShowSentence(int index) {
    SentenceStart = SentenceList.GetSentenceStart(index);
    ZelRef<IZelSentenceItem> analysis = SentenceAnalysis(index);
    ShownSentence = index;
    ShowInTree(analysis.get());
}

// An analysis in the tree, and its first word in the views.
void TZelDicLookForm::ShowInTree(IZelSentenceItem* analysis) {
    AnalysisTree->SetAnalysis(analysis);
    SelectWord(0);
}

void TZelDicLookForm::PasteAndAnalyze() {
    // A list mode switches to Free Text first, so the pasted text is shown and analysed.
    if (Mode != ZelModeFreeText && Mode != ZelModeTagger)
        SetGUIMode(ZelModeFreeText);
    TZelLangForm::PasteAndAnalyze();
}

void TZelDicLookForm::OnTextChanged() {
    // Typing while browsing free text goes back to Ready. A change made while the selection is
    // being mirrored does not.
    if (AnalysisState() == ZelStateBrowse && Mode == ZelModeFreeText && !SettingSelection)
        SetAnalysisState(ZelStateReady);
}

void TZelDicLookForm::OnCaretMoved() {
    if (SettingSelection || AnalysisState() != ZelStateBrowse || Mode != ZelModeFreeText)
        return;
    // A caret the reader moves stops Follow, so the mirrored selection does not override it.
    Follow = false;
    ShowWordAt(SourceEdit()->CaretPosition());
}

// Shows, in the tree, the word of the source text at a position. However the caret or the
// pointer reaches a sentence, it is analysed then (in about a millisecond) and kept, so the
// tree and the views always show the sentence and the word under it.
void TZelDicLookForm::ShowWordAt(int position) {
    // A position equal to the text's length, its end, is still looked up; positions past it are
    // ignored.
    if (position > int(SentenceList.GetText().size()) || SentenceList.GetCount() == 0)
        return;
    int index = SentenceList.IndexAt(position);
    // The tree is loaded only when another sentence is reached or the tree is empty.
    if (index != ShownSentence || !AnalysisTree->Analysis()) {
        SentenceStart = SentenceList.GetSentenceStart(index);
        ShownSentence = index;
        AnalysisTree->SetAnalysis(SentenceAnalysis(index).get());
    }
    // The offset is relative to the sentence. For example, position 45 in a sentence starting at
    // 40 gives offset 5.
    SelectWord(position - SentenceStart);
}

// Selects, in the tree, the word of the sentence shown at an offset within it (never its
// punctuation; nothing in a sentence without words), and shows it.
void TZelDicLookForm::SelectWord(int offset) {
    IZelSentenceItem* analysis = AnalysisTree->Analysis();
    int word = analysis ? ZelWordIndexAt(*analysis, offset) : -1;
    QTreeWidget* tree = AnalysisTree->MorphTreeView();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // Word n is the nth child of the tree's top item. With no word, the selection is cleared and
    // the views show nothing.
    if (QTreeWidgetItem* node = root && word >= 0 ? root->child(word) : nullptr)
        tree->setCurrentItem(node);
    else
        tree->clearSelection();
    SetCurrentLu(AnalysisTree->GetSelected());
}

// ---------------------------------------------------------------------------------------
// Hover to browse

void TZelDicLookForm::BrowseTick() {
    if (AnalysisState() != ZelStateBrowse)
        return;
    QPoint position = CursorPosition();
    // Any movement restarts the count from the new position.
    if (position != LastCursor) {
        LastCursor = position;
        Ticks = 0;
        return;
    }
    // Acts exactly at the fifth still tick, so a resting pointer triggers one lookup; the count
    // keeps growing past 5 and nothing repeats until the pointer moves.
    if (++Ticks != HoverTicks)
        return;
    // A hover lookup is mirrored into the source text again.
    Follow = true;
    QWidget* window = QApplication::widgetAt(position);
    QTreeWidget* tree = AnalysisTree->MorphTreeView();
    if (window == tree->viewport()) {
        // Only where the tree shows a pointing hand does a hover select its row.
        if (tree->viewport()->cursor().shape() == Qt::PointingHandCursor)
            if (QTreeWidgetItem* node = tree->itemAt(tree->viewport()->mapFromGlobal(position)))
                tree->setCurrentItem(node);
    } else if (window == SourceEdit()->viewport()) {
        QPoint point = SourceEdit()->viewport()->mapFromGlobal(position);
        // Only a pointer resting on a character looks it up: beside or below the text (where
        // the reader clicked to type) it would show the last word of the text.
        int character = SourceEdit()->CharacterAtPoint(point);
        if (point.y() > 1 && character >= 0 && Mode == ZelModeFreeText)
            ShowWordAt(character);
    } else if (LuListPane && window == LuListPane->List()->viewport()) {
        QListView* list = LuListPane->List();
        QModelIndex row = list->indexAt(list->viewport()->mapFromGlobal(position));
        if (row.isValid())
            list->setCurrentIndex(row);
    }
    // The view manager is told of every resting point, whatever widget is under it.
    ViewManager->Hover(window, position);
}

// ---------------------------------------------------------------------------------------
// The unit shown

void TZelDicLookForm::SetCurrentLu(IZelSentenceItem* lu) {
    // The same item changes nothing; a different one, null included, is kept and shown.
    if (lu == Current.get())
        return;
    Current = lu;
    Refresh();
}

void TZelDicLookForm::Refresh() {
    // The same unit is only refreshed; another one is loaded into the views.
    if (ViewManager->CurrentLu() == Current.get())
        ViewManager->RefreshViews();
    else
        ViewManager->ShowLu(Current.get());
    if (AnalysisState() == ZelStateBrowse && Mode == ZelModeFreeText)
        MirrorInSourceText();
}

// The word shown becomes the selection of the source text, when the word follows the text.
void TZelDicLookForm::MirrorInSourceText() {
    if (!Follow || !Current)
        return;
    // Positions are in the whole text. For example, a word starting at 3 with length 5, in a
    // sentence starting at 40, selects 43 to 48.
    int start = SentenceStart + Current->GetStart();
    int end = start + Current->GetLength();
    TZelRichEdit* edit = SourceEdit();
    QTextCursor cursor = edit->textCursor();
    if (cursor.selectionStart() == start && cursor.selectionEnd() == end)
        return;
    int length = int(SentenceList.GetText().size());
    // An analysis that does not fit the current text selects nothing.
    if (start < 0 || end > length)
        return;
    // SettingSelection keeps OnCaretMoved and OnTextChanged from treating this programmatic
    // selection as the reader's.
    SettingSelection = true;
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    SettingSelection = false;
}

void TZelDicLookForm::OnLuListSelect(IZelLu* lu) {
    ZelRef<IZelSentenceItem> item;
    IZelArrayCursor* rows = LuListPane->Cursor();
    int count = rows ? int(rows->GetCount()) : 0;
    if (lu && count > 0) {
        // A plain entry is a word form from a word-form search and is analysed. Any other entry
        // becomes a reading whose start is its row in the list.
        if (lu->GetLuStyle() == ZelLuStylePlain && Morph) {
            // A word form found by a word-form search: its analysis.
            item = Morph->Analyze(lu->GetWideText());
        } else {
            ZelRef<IZelDic> dic = lu->GetDic();
            item = ZelMake<TZelSentenceItem>(ZelItemReading,
                                             dic ? dic->GetSourceLang() : SourceLanguage());
            item->SetStart(LuListPane->SelectedRow());
            item->SetLemma(lu->GetWideText());
            item->SetWordForm(lu->GetWideText());
            item->SetOrdinal(lu->GetOrdinal());
            item->SetKnown(1); // from the list
        }
        // Shows the row counted from 1. For example, row 2 of 120 shows "3 of 120".
        statusBar()->showMessage(tr("%1 of %2").arg(LuListPane->SelectedRow() + 1).arg(count));
    }
    // The same item (for example null both times) is refreshed instead of being ignored by
    // SetCurrentLu.
    if (item.get() == Current.get())
        Refresh();
    else
        SetCurrentLu(item.get());
}

void TZelDicLookForm::OnQueryChanged(uint8_t mode) {
    // Only the current mode's editor updates the list, and only once the list exists.
    if (Mode != mode || !LuListPane)
        return;
    TZelLXQueryFrame* editor = mode == ZelModeLemmaSearch
                                   ? static_cast<TZelLXQueryFrame*>(LemmaQueryPane)
                                   : WordFormQueryPane;
    LuListPane->ShowCursor(editor->Query().GetResult());
}

QString TZelDicLookForm::ShownText() {
    // Forces the pending refresh and rendering so the text returned is current. It is empty when
    // the current view is not a rich page.
    ViewManager->RefreshNow();
    auto* page = dynamic_cast<TZelDicRichViewForm*>(ViewManager->CurrentView());
    if (page && !page->IsRendered())
        page->RenderNow();
    return page ? page->PageEdit()->toPlainText() : QString();
}

TZelDicViewForm* TZelDicLookForm::CreateView(int kind, TZelDicViewConfig* config) {
    // Kind 0 is the entry page. Kind 1, word forms, needs a morphology; any other kind, or kind 1
    // without one, gives null.
    if (kind == 0) {
        auto* view = new TZelDicViewPageForm;
        view->SetViewConfig(config);
        return view;
    }
    if (kind == 1 && Morph) {
        auto* view = new TZelDicViewFlexForm;
        view->setWindowTitle(tr("Word forms"));
        view->SetImageIndex(22);
        // The source reads Morph when it is called, so it follows later reloads.
        view->SetMorphDicSource([this] { return ZelQuery<IZelDicMorphEx>(Morph); });
        return view;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Settings and zoom

void TZelDicLookForm::ApplySettings() {
    TZelLangForm::ApplySettings();
    QFont font = ZelDefaultTextFont();
    AnalysisTree->SetTreeFont(font);
    if (LuListPane)
        LuListPane->SetPaneFont(font);
    QFont editorFont = font;
    // The source edit keeps a 10-point font and gets the default size as its zoom against 10.
    editorFont.setPointSize(10);
    if (SourceEdit()->font() != editorFont)
        SourceEdit()->setFont(editorFont);
    SourceEdit()->SetZoom(std::max(font.pointSize(), 1), 10);
    // Zoom Out is disabled at size 1, the smallest size allowed.
    FindAction("ViewZoomOutAction")->setEnabled(font.pointSize() > 1);
    LoadLangConfig();
}

void TZelDicLookForm::SetDefaultTextSize(int size) {
    TZelDicLookConfig* config = LookConfig();
    if (!config)
        return;
    // Sizes are clamped to at least 1. Other windows hear of the change, then this one applies it.
    config->DefaultTextFont.Size = std::max(size, 1);
    if (TZelBaseAppDataModule* module = ZelDataModule())
        module->BroadcastSettingsChanged();
    ApplySettings();
}

void TZelDicLookForm::ZoomIn() {
    if (TZelDicLookConfig* config = LookConfig())
        SetDefaultTextSize(ZoomedIn(config->DefaultTextFont.Size));
}

void TZelDicLookForm::ZoomOut() {
    if (TZelDicLookConfig* config = LookConfig(); config && config->DefaultTextFont.Size > 1)
        SetDefaultTextSize(ZoomedOut(config->DefaultTextFont.Size));
}

void TZelDicLookForm::LoadSettings(TZelSettingsKey& key) {
    TZelLangForm::LoadSettings(key);
    if (auto height = ZelReadWindowMeasure(key, "SourceEditHeight"); height && *height > 0)
        TextHeight = *height;
    if (auto width = ZelReadWindowMeasure(key, "BrowsePanelWidth"); width && *width > 0) {
        // The saved width is applied with at least 300 px left for the views.
        int total = std::max(BrowseSplitter->width(), *width + 300);
        BrowseSplitter->setSizes({*width, total - *width});
    }
    if (auto height = ZelReadWindowMeasure(key, "QueryFrameHeight"); height && *height > 0) {
        QueryHeight = *height;
        // The query pane is created here so LoadModeStates below can restore its stored query.
        EnsureLemmaQuery();
    }
    if (!NoDics && ZelLangList().GetCount() > 0) {
        TZelLanguage source = 0, target = 0;
        try {
            source = ReadLastSourceLang(key);
            // An unreadable value leaves 0, which IsKnownPair rejects, so the pair from Prepare
            // stays.
            target = ReadLastTargetLang(key, source);
        } catch (const EZelError&) {
        }
        if (IsKnownPair(source, target))
            SetLanguagePair(source, target);
    }
    // Runs after the languages are set, so a morphology for the word-form query is already known.
    LoadModeStates(key);
    std::optional<int32_t> mode = ZelReadIntegerOrNone(key, "GUIMode");
    // Free Text, the first mode, needs no switch. A stored mode is entered only when the restored
    // pair enables it.
    if (mode && *mode > 0 && *mode < ZelGUIModeCount && ModeAction(uint8_t(*mode))->isEnabled())
        SetGUIMode(uint8_t(*mode));
}

void TZelDicLookForm::SaveSettings(TZelSettingsKey& key) {
    TZelLangForm::SaveSettings(key);
    // The current pane height is recorded first, so a height changed in this session is saved.
    RememberSourcePaneHeight();
    key.WriteInteger("SourceEditHeight", TextHeight);
    key.WriteInteger("GUIMode", Mode);
    key.WriteInteger("BrowsePanelWidth", BrowsePanel->width());
    // The query height is saved only once the query pane exists and has a height.
    if (LemmaQueryPane && QueryHeight > 0)
        key.WriteInteger("QueryFrameHeight", QueryHeight);
    key.WriteInteger("SLWC", SourceLanguage());
    key.WriteInteger("TLWC", Target);
    SaveModeStates(key);
}

void TZelDicLookForm::LoadModeStates(TZelSettingsKey& key) {
    // Places of languages no longer installed, or beyond the slots, are skipped.
    for (const auto& [language, list] : ZelLoadListPlaces(key, "HeadwordListPlaces")) {
        int slot = ZelLangList().IndexOfSource(language);
        if (slot < 0 || size_t(slot) >= SavedStates.size())
            continue;
        auto state = ZelMake<TZelGUIState>();
        state->SetLuListState(list);
        SavedStates[size_t(slot)][ZelModeLemmaList] = ZelRef<IZelGUIState>(state);
    }
    // The query is rebuilt only when its dictionary is selected and its conditions load.
    if (LemmaQueryPane &&
        LemmaQueryPane->SelectDictionary(ZelStoredQueryDictionary(key, "AdvancedSearch")) &&
        ZelLoadQueryConditions(key, "AdvancedSearch", LemmaQueryPane->Query()))
        LemmaQueryPane->Rebuild();
    // The word-form query needs a morphology and a stored dictionary; the pane is created for it.
    if (Morph && !ZelStoredQueryDictionary(key, "WordFormSearch").empty() &&
        ZelLoadQueryConditions(key, "WordFormSearch", EnsureWordFormQuery()->Query()))
        WordFormQueryPane->Rebuild();
}

void TZelDicLookForm::SaveModeStates(TZelSettingsKey& key) {
    // The current list position is captured first, so it is saved too.
    if (Mode == ZelModeLemmaList)
        CaptureState();
    TZelListPlaces places;
    // Each slot maps back to its language through the list's source at that index.
    for (size_t slot = 0; slot < SavedStates.size(); ++slot)
        if (const ZelRef<IZelGUIState>& state = SavedStates[slot][ZelModeLemmaList];
            state && int32_t(slot) < ZelLangList().GetCount()) {
            TZelLuListState list;
            state->GetLuListState(list);
            places.emplace_back(ZelLangList().GetSource(int32_t(slot)), list);
        }
    ZelSaveListPlaces(key, "HeadwordListPlaces", places);
    if (LemmaQueryPane)
        ZelSaveQueryConditions(key, "AdvancedSearch", LemmaQueryPane->Query());
    if (WordFormQueryPane)
        ZelSaveQueryConditions(key, "WordFormSearch", WordFormQueryPane->Query());
}

// ---------------------------------------------------------------------------------------
// The companion

bool TZelDicLookForm::ListenForCompanion(const QString& serverName) {
    // The server is created once; later calls only listen again under the name.
    if (!CompanionServer) {
        CompanionServer = new TZelCompanionServer(this);
        connect(CompanionServer, &TZelCompanionServer::Received, this,
                [this](const TZelCompanionMessage& message) {
                    // Only command messages are acted on; others are logged and ignored.
                    if (message.Message == ZelCompanionCommandMessage)
                        HandleCompanionCommand(message.First, message.Second);
                    else
                        qCWarning(LookLog) << "companion message" << message.Message << "ignored";
                });
    }
    return CompanionServer->Listen(serverName);
}

// Tells a companion that listens that this window is up (its "handle" is the process id).
void TZelDicLookForm::AnnounceToCompanion() {
    // Asynchronous: the socket deletes itself on disconnect or error. With no companion listening,
    // the error path deletes it.
    auto* socket = new QLocalSocket(this);
    connect(socket, &QLocalSocket::connected, socket, [socket] {
        // A peer whose user id cannot be read compares unequal and is aborted too.
        if (ZelSocketPeerUserId(socket->socketDescriptor()) != ZelCurrentUserId()) {
            socket->abort(); // another user's socket: it hears nothing
            return;
        }
        // The first parameter carries this process's id, the second is 0.
        socket->write(ZelEncodeCompanionFrame(
            {ZelCompanionAnnounceMessage, uint32_t(QCoreApplication::applicationPid()), 0}));
        socket->disconnectFromServer();
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::errorOccurred, socket, &QObject::deleteLater);
    socket->connectToServer(ZelCompanionServerName(GetCompanionWindowClass()));
}

void TZelDicLookForm::HandleCompanionCommand(uint32_t first, uint32_t second) {
    // For example, first 0x00030102 gives command 2, view 1, argument 3.
    uint8_t command = uint8_t(first & 0xFF);
    int viewIndex = int(first >> 8 & 0xFF);
    int viewArgument = int(first >> 16);
    // The view is selected for every command, unknown commands included.
    ViewManager->SelectView(viewIndex, viewArgument);
    if (command == 1) {
        BringToFront();
    } else if (command == 2) {
        if (second != 0) {
            // For example, second 0x00070009 gives source 9 and target 7.
            auto source = TZelLanguage(second & 0xFFFF);
            auto target = TZelLanguage(second >> 16);
            if (IsKnownPair(source, target))
                SetLanguagePair(source, target);
            else
                qCWarning(LookLog)
                    << "companion asked for an unknown language pair" << source << target;
        }
        if (AnalysisState() == ZelStateReady || AnalysisState() == ZelStateBrowse)
            QCoreApplication::postEvent(this, new QEvent(QEvent::Type(ZelPasteAndAnalyzeEvent)));
    }
}
