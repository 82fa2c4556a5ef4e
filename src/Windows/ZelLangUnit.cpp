/*
 * Builds the language window: an editable source text beside an Analyze button, above a target
 * pane in a splitter. It adds the analyze actions, a source-language menu and a toolbar button,
 * and free helpers that build and show language menus and buttons for other windows. The analysis
 * state, the clipboard and the selection together gate paste-and-analyze and analyze-selection. A
 * clipboard handler and a posted custom event paste and analyze a copy requested from another
 * application once it arrives. A restart hook carries the text, or its file name, and the caret
 * across. Prepare takes them back after the base preparation, and the settings keep the source
 * panel's height.
 */
#include "ZelLangUnit.h"

#include "ZelASTDataModule.h"
#include "ZelActions.h"
#include "ZelActns.h"
#include "ZelAppEvents.h"
#include "ZelBaseDataModule.h"
#include "ZelCarriedText.h"
#include "ZelDialogs.h"
#include "ZelFlagDataModule.h"
#include "ZelQtText.h"
#include "ZelRichEdit.h"
#include "ZelUtils.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// The translation context for the language actions and for the inherited ones whose captions are
// replaced.
const char* const Context = "TZelLangForm";

const std::vector<TZelActionSpec>& LangActions() {
    static const std::vector<TZelActionSpec> table = {
        {"ActionsAnalyzeAction", QT_TRANSLATE_NOOP("TZelLangForm", "Analyze"),
         QT_TRANSLATE_NOOP("TZelLangForm", "Analyze the current sentence"), nullptr, 10401, 12},
        {"ActionsPasteAndAnalyzeAction", QT_TRANSLATE_NOOP("TZelLangForm", "&Paste and Analyze"),
         QT_TRANSLATE_NOOP("TZelLangForm", "Paste and analyze"), nullptr, 10402, 13},
        {"ActionsAnalyzeSelectedTextAction",
         QT_TRANSLATE_NOOP("TZelLangForm", "Analyze &Selected Text"),
         QT_TRANSLATE_NOOP("TZelLangForm", "Analyze the selected text"), nullptr, 10403, 14},
    };
    return table;
}

// The language window says "text" where the document window says "document".
const std::vector<TZelActionSpec>& RenamedActions() {
    // These carry the names of inherited actions; only their captions and hints are replaced
    // through FindAction, so their handlers stay.
    static const std::vector<TZelActionSpec> table = {
        {"FileNewAction", QT_TRANSLATE_NOOP("TZelLangForm", "&Clear Text"),
         QT_TRANSLATE_NOOP("TZelLangForm", "Erase the current text"), nullptr, 10103, 4,
         QKeySequence("Ctrl+N")},
        {"FileSaveAction", QT_TRANSLATE_NOOP("TZelLangForm", "&Save"),
         QT_TRANSLATE_NOOP("TZelLangForm", "Save the current text"), nullptr, 10105, 6,
         QKeySequence("Ctrl+S")},
        {"FileSaveAsAction", QT_TRANSLATE_NOOP("TZelLangForm", "Save &As..."),
         QT_TRANSLATE_NOOP("TZelLangForm", "Save the current text with a new file name"), nullptr,
         10106},
    };
    return table;
}

bool ClipboardHasText() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // A null mime data counts as no text.
    return data && data->hasText();
}

} // namespace

TZelLangForm::TZelLangForm(const QString& name, QWidget* parent)
    : TZelDocAppForm(name, parent), Source(new TZelRichEdit), SourcePanel(new QWidget),
      RunPanel(new QWidget), Analyze(new QToolButton), Target(new QWidget),
      Splitter(new QSplitter(Qt::Vertical)) {
    for (const TZelActionSpec& spec : RenamedActions())
        ZelRetranslateAction(FindAction(spec.Name), Context, spec);
    CreateLanguageActions();
    // Tab leaves the text for the next control, so that the keyboard reaches every one;
    // a tab character in a text to look up carries no meaning.
    Source->setTabChangesFocus(true);
    BuildLayout();
    SetStatusPanels({80, 80});
    if (TZelBaseAppDataModule* module = ZelDataModule())
        connect(module, &TZelBaseAppDataModule::PreparingRestart, this, [this](bool& proceed) {
            if (proceed)
                proceed = CarryTextAcrossRestart();
        });
}

bool TZelLangForm::CarryTextAcrossRestart() {
    TZelCarriedText carried;
    // A named document is saved first (CheckSave may decline) and carried by name; an unnamed text
    // is carried itself.
    if (Doc()->HasFileName()) {
        if (!CheckSave())
            return false;
        carried.FileName = Doc()->GetFileName();
    } else {
        carried.Text = Source->toPlainText();
    }
    // With nothing to carry, the restart goes ahead.
    if (carried.FileName.isEmpty() && carried.Text.isEmpty())
        return true;
    carried.Caret = Source->textCursor().position();
    try {
        ZelCarryText(carried);
    } catch (const std::exception& e) {
        ZelDialogs().ShowException(e);
        // The failure is shown and the restart refused.
        return false;
    }
    return true;
}

void TZelLangForm::TakeCarriedText() {
    std::optional<TZelCarriedText> carried = ZelTakeCarriedText();
    if (!carried)
        return;
    if (!carried->FileName.isEmpty())
        OpenFile(carried->FileName);
    else
        Source->setPlainText(carried->Text);
    QTextCursor caret = Source->textCursor();
    // The caret is clamped to Source->CharacterCount(), since the reopened text may be shorter.
    // For example, a carried 500 in a 320-character text lands at 320.
    caret.setPosition(std::min(carried->Caret, Source->CharacterCount()));
    Source->setTextCursor(caret);
}

void TZelLangForm::CreateLanguageActions() {
    // All start disabled; UpdateAnalyzeActions enables the paste and selection actions.
    for (QAction* action : ZelCreateActions(this, Context, LangActions(), ZelToolbarPictures())) {
        action->setEnabled(false);
        addAction(action);
    }
    connect(FindAction("ActionsPasteAndAnalyzeAction"), &QAction::triggered, this,
            &TZelLangForm::PasteAndAnalyze);
    connect(FindAction("ActionsAnalyzeSelectedTextAction"), &QAction::triggered, this, [this] {
        // The selection is copied to the clipboard, then goes the paste path: the text is cleared,
        // pasted and analyzed.
        ZelDoEdit(Source, TZelEditCommand::Copy);
        PasteAndAnalyze();
    });
    QMenu* actions = ActionsMenu();
    actions->addAction(FindAction("ActionsAnalyzeAction"));
    actions->addAction(FindAction("ActionsPasteAndAnalyzeAction"));
    actions->addAction(FindAction("ActionsAnalyzeSelectedTextAction"));
    // The source language, first in the File menu.
    SourceLanguages = new QMenu(tr("&Source Language"), this);
    SourceLanguages->setObjectName("SourceLanguageMenu");
    // QList::value gives null for an empty menu, and inserting before null appends. The separator
    // goes before what was the first item.
    FileMenu()->insertMenu(FileMenu()->actions().value(0), SourceLanguages);
    FileMenu()->insertSeparator(FileMenu()->actions().value(1));
    QToolBar* analyzer = AddToolBar("AnalyzerToolBar", tr("Analyzer"));
    analyzer->addAction(FindAction("ActionsPasteAndAnalyzeAction"));
    analyzer->addAction(FindAction("ActionsAnalyzeSelectedTextAction"));
    // Looking up what is selected in another application.
    if (TZelASTDataModule* module = ZelASTModule()) {
        actions->addAction(module->AnalyzeSelectedTextAction());
        analyzer->addAction(module->AnalyzeSelectedTextAction());
    }
    LanguageButton =
        ZelAddLanguageButton(AddToolBar("SourceLanguageToolBar", tr("Source Language")),
                             "SourceLanguageButton", SourceLanguages);
    // Any clipboard change re-evaluates whether paste-and-analyze is possible.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &TZelLangForm::UpdateAnalyzeActions);
}

void TZelLangForm::BuildLayout() {
    Source->setObjectName("SourceEdit");
    Source->setAccessibleName(tr("Source text"));
    // What to do, shown while the text is empty (a first start opens on it).
    Source->setPlaceholderText(tr("Type or paste a text here, then press Enter or click Analyze."));
    Source->document()->setUndoRedoEnabled(true);
    Source->setAcceptRichText(true);
    // The filter turns Enter into Analyze; see eventFilter.
    Source->installEventFilter(this);
    // The count of marks left out is shown for 10 seconds.
    connect(Source, &TZelRichEdit::CombiningMarksLeftOut, this, [this](int count) {
        statusBar()->showMessage(
            tr("Combining marks beyond the 30th on one letter were left out of the pasted text "
               "(%1).")
                .arg(count),
            10000);
    });
    ZelSetHelpContext(SourcePanel, 8010);
    Analyze->setObjectName("AnalyzeButton");
    Analyze->setDefaultAction(FindAction("ActionsAnalyzeAction"));
    Analyze->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Analyze->setIconSize(QSize(24, 24));
    // The button fills the panel's height, and lets the panel be as low as one row.
    Analyze->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    Analyze->setMinimumHeight(16);
    auto* run = new QVBoxLayout(RunPanel);
    run->setContentsMargins(3, 3, 3, 3);
    run->addWidget(Analyze);
    // Resize events of the panel switch the button's style; see LayoutRunPanel.
    RunPanel->installEventFilter(this);
    auto* source = new QHBoxLayout(SourcePanel);
    source->setContentsMargins(0, 0, 0, 0);
    source->setSpacing(0);
    source->addWidget(Source, 1);
    source->addWidget(RunPanel);
    SourcePanel->setObjectName("SourcePanel");
    Target->setObjectName("TargetPane");
    Splitter->addWidget(SourcePanel);
    Splitter->addWidget(Target);
    // Extra height when the window grows goes to the target pane.
    Splitter->setStretchFactor(1, 1);
    // These starting sizes are replaced by LoadSettings when a height was saved.
    Splitter->setSizes({120, 400});
    setCentralWidget(Splitter);
    // A change in the selection turns analyze-selection on or off.
    connect(Source, &QTextEdit::selectionChanged, this, &TZelLangForm::UpdateAnalyzeActions);
}

void TZelLangForm::Prepare() {
    BuildSourceLanguageMenu();
    TZelDocAppForm::Prepare();
    TakeCarriedText();
}

ZelRef<IZelDoc> TZelLangForm::CreateDoc() {
    // The document wraps the Source editor itself.
    return ZelMake<TZelSimpleRichEditDoc>(Source);
}

QString ZelLanguageCaption(TZelLanguage language) {
    QString name;
    try {
        name = ZelQStringFromSystem(GetNativeLangName(language));
    } catch (const std::exception&) {
        // Falls back to the language number in hexadecimal; for example, 0x19 shows as "19".
        name = QString::number(language, 16);
    }
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

QToolButton* ZelAddLanguageButton(QToolBar* bar, const QString& name, QMenu* menu) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setIconSize(QSize(32, 22));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addWidget(button);
    return button;
}

QAction* ZelAddLanguageItem(QMenu* menu, TZelLanguage language) {
    QAction* item = ZelFlagDataModule() ? ZelFlagDataModule()->CreateFlagItem(menu, language)
                                        : new QAction(ZelLanguageCaption(language), menu);
    item->setCheckable(true);
    // The language number in data lets ZelShowLanguage check the matching item; items without data
    // are skipped there.
    item->setData(int(language));
    // One group per menu, found or made with the first item, so only one language is checked at a
    // time.
    auto* group = menu->findChild<QActionGroup*>();
    if (!group)
        group = new QActionGroup(menu);
    group->addAction(item);
    menu->addAction(item);
    return item;
}

void ZelShowLanguage(QToolButton* button, QMenu* menu, TZelLanguage language) {
    QString name = ZelLanguageCaption(language);
    if (TZelFlagDataModule* flags = ZelFlagDataModule()) {
        // Flag icons are set only when the flag module exists; the caption and tooltip always are.
        button->setIcon(flags->Flag(language));
        menu->menuAction()->setIcon(flags->SmallFlag(language));
    }
    button->setText(name);
    button->setToolTip(name);
    for (QAction* item : menu->actions())
        if (item->data().isValid())
            item->setChecked(item->data().toInt() == int(language));
}

QAction* TZelLangForm::AddSourceLanguageItem(TZelLanguage language) {
    QAction* item = ZelAddLanguageItem(SourceLanguages, language);
    connect(item, &QAction::triggered, this, [this, language] { SetSourceLanguage(language); });
    return item;
}

void TZelLangForm::SetSourceLanguage(TZelLanguage language) {
    // Choosing the current language again changes nothing, not even the button.
    if (language == Language)
        return;
    Language = language;
    ZelShowLanguage(LanguageButton, SourceLanguages, language);
}

void TZelLangForm::SetAnalysisState(uint8_t state) {
    State = state;
    // Sampling follows the state: on for any non-zero value.
    if (TZelASTDataModule* module = ZelASTModule())
        module->SetSampling(state != 0);
    UpdateAnalyzeActions();
}

void TZelLangForm::UpdateAnalyzeActions() {
    bool on = State != 0;
    // Analyze itself is not switched here.
    FindAction("ActionsPasteAndAnalyzeAction")->setEnabled(on && ClipboardHasText());
    FindAction("ActionsAnalyzeSelectedTextAction")
        ->setEnabled(on && ZelCanEdit(Source, TZelEditCommand::Copy));
}

void TZelLangForm::PasteAndAnalyze() {
    // FileNewAction clears the text and may ask about saving. If the document is still modified,
    // the user kept the text and nothing is pasted.
    FindAction("FileNewAction")->trigger();
    if (Doc() && Doc()->IsModified())
        return; // the user kept the text
    Source->setFocus();
    // Focus first, so the paste and the analysis act on the source text.
    Source->paste();
    FindAction("ActionsAnalyzeAction")->trigger();
}

void TZelLangForm::BringToFront() {
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TZelLangForm::OnClipboardChanged() {
    UpdateAnalyzeActions();
    // The copy another application was asked for has arrived.
    TZelASTDataModule* module = ZelASTModule();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Any clipboard format ends the wait, not only text. The event is posted rather than handled
    // here, so the clipboard signal returns first.
    if (module && module->IsWaiting() && data && !data->formats().isEmpty()) {
        module->StopWaiting();
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(ZelPasteAndAnalyzeEvent)));
    }
}

bool TZelLangForm::event(QEvent* event) {
    if (event->type() == QEvent::Type(ZelPasteAndAnalyzeEvent)) {
        QAction* pasteAndAnalyze = FindAction("ActionsPasteAndAnalyzeAction");
        // Runs only when paste-and-analyze is enabled, that is, analysis on and text on the
        // clipboard; the event is consumed either way.
        if (pasteAndAnalyze->isEnabled()) {
            BringToFront();
            pasteAndAnalyze->trigger();
        }
        return true;
    }
    return TZelDocAppForm::event(event);
}

bool TZelLangForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the source text analyses it; Shift+Enter breaks the line.
    if (watched == Source && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        QAction* analyze = FindAction("ActionsAnalyzeAction");
        // Shift+Enter, or Enter while Analyze is disabled, reaches the editor as a line break.
        if (enter && !(key->modifiers() & Qt::ShiftModifier) && analyze->isEnabled()) {
            analyze->trigger();
            return true;
        }
    }
    if (watched == RunPanel && event->type() == QEvent::Resize)
        LayoutRunPanel();
    // A Resize of the panel also goes on to the base filter.
    return TZelDocAppForm::eventFilter(watched, event);
}

// A low run panel shows only the button's picture.
void TZelLangForm::LayoutRunPanel() {
    int height = RunPanel->contentsRect().height();
    // For example, a panel 40 pixels high inside its margins shows only the icon; at 48 or more
    // the caption comes back.
    Analyze->setToolButtonStyle(height < 48 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
}

void TZelLangForm::LoadSettings(TZelSettingsKey& key) {
    TZelDocAppForm::LoadSettings(key);
    try {
        if (auto height = ZelReadWindowMeasure(key, "SourceEditHeight"); height && *height > 0) {
            // A splitter taller than the saved height gives the rest to the target pane; otherwise
            // 400 is assumed below. For example, a 300-high splitter with 120 saved gives 120 and
            // 180, and a 100-high one with 150 saved gives 150 and 400.
            int total = Splitter->height() > *height ? Splitter->height() : *height + 400;
            Splitter->setSizes({*height, total - *height});
        }
    } catch (const EZelError&) {
    }
}

void TZelLangForm::SaveSettings(TZelSettingsKey& key) {
    TZelDocAppForm::SaveSettings(key);
    // The panel's height is saved and comes back as the splitter's first size.
    key.WriteInteger("SourceEditHeight", SourcePanel->height());
}
