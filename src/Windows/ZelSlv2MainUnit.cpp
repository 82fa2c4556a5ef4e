/*
 * The main look-up window of a two-language product, built on TZelDicLookForm. The constructor
 * adds the product's own actions and hides the base window's language toolbars, target language
 * menu and settings action. It keeps Insert Annotation enabled only while the current unit has a
 * lemma and an annotation dictionary exists. The source language is chosen through a bar of
 * checkable buttons, one per language, kept in an exclusive group whose ids are the languages'
 * list indexes. Annotations are edited through OnEditAnnotation, a plain-text dialog by default,
 * and are written to, or deleted from, the annotation dictionary.
 */
#include "ZelSlv2MainUnit.h"

#include "ZelActions.h"
#include "ZelBaseDataModule.h"
#include "ZelChooseLemmaUnit.h"
#include "ZelDD6Ex.h"
#include "ZelDialogs.h"
#include "ZelFlagDataModule.h"
#include "ZelLangList.h"
#include "ZelLemmaQueryUnit.h"
#include "ZelProcess.h"
#include "ZelQtText.h"
#include "ZelViewManagerUnit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char* const Context = "TZelSlv2MainForm";

// Each entry gives an action's object name, its translatable text and status tip, then values
// passed unchanged to ZelCreateActions; the actions are found again later by object name.
const std::vector<TZelActionSpec>& ProductActions() {
    static const std::vector<TZelActionSpec> table = {
        {"HelpSelvanoHomePageAction", QT_TRANSLATE_NOOP("TZelSlv2MainForm", "&Selvano Home Page"),
         QT_TRANSLATE_NOOP("TZelSlv2MainForm",
                           "Open the Selvano home page using the default navigator"),
         nullptr, 10612, 3},
        {"EditInsertAnnotationAction", QT_TRANSLATE_NOOP("TZelSlv2MainForm", "Insert &Annotation"),
         QT_TRANSLATE_NOOP("TZelSlv2MainForm", "Insert annotation to current lemma"), nullptr,
         10214, 43},
        {"ToolsRunQuickAnswerAction", QT_TRANSLATE_NOOP("TZelSlv2MainForm", "Quick Answer"),
         QT_TRANSLATE_NOOP("TZelSlv2MainForm", "Run Quick Answer"), nullptr, 10520, 20},
    };
    return table;
}

constexpr int LanguageButtonWidth = 64;

// Hides a toolbar for good: not shown, not listed in the Toolbars menu.
void HideToolbar(QToolBar* bar) {
    if (!bar)
        return;
    bar->setProperty("tag", -1);
    bar->hide();
    bar->toggleViewAction()->setVisible(false);
}

} // namespace

TZelSlv2MainForm::TZelSlv2MainForm(const QString& name, QWidget* parent)
    : TZelDicLookForm(name, parent), LanguageButtons(new QButtonGroup(this)) {
    // A replaceable function member; by default it opens the modal dialog of ZelEditAnnotation.
    OnEditAnnotation = [this](const QString& note, const QString& headword) {
        return ZelEditAnnotation(this, note, headword);
    };
    CreateProductActions();
    HideToolbar(findChild<QToolBar*>("SourceLanguageToolBar"));
    HideToolbar(findChild<QToolBar*>("TargetLanguageToolBar"));
    TargetLanguageMenu()->menuAction()->setVisible(false);
    FindAction("OptionsSettingsAction")->setVisible(false);
    // Re-evaluated whenever the current unit changes, and once more below for the initial state.
    connect(Views(), &TZelViewManagerFrame::LuChanged, this,
            &TZelSlv2MainForm::UpdateInsertAnnotation);
    UpdateInsertAnnotation();
}

void TZelSlv2MainForm::CreateProductActions() {
    for (QAction* action : ZelCreateActions(this, Context, ProductActions(), ZelToolbarPictures()))
        addAction(action);
    QAction* homePage = FindAction("HelpSelvanoHomePageAction");
    connect(homePage, &QAction::triggered, this,
            [] { QDesktopServices::openUrl(QUrl(PublisherPage())); });
    // Placed in the Help menu just before the base window's home page action.
    HelpMenu()->insertAction(FindAction("HelpHomePageAction"), homePage);
    if (auto* help = findChild<QToolBar*>("HelpToolBar"))
        help->addAction(homePage);

    QAction* insert = FindAction("EditInsertAnnotationAction");
    connect(insert, &QAction::triggered, this, &TZelSlv2MainForm::InsertAnnotation);
    EditMenu()->addSeparator();
    EditMenu()->addAction(insert);
    if (auto* standard = findChild<QToolBar*>("StandardToolBar"))
        standard->insertAction(FindAction("EditCutAction"), insert);

    QAction* quick = FindAction("ToolsRunQuickAnswerAction");
    connect(quick, &QAction::triggered, this, &TZelSlv2MainForm::RunQuickAnswer);
    // The Tools menu is created here and inserted before the Options menu.
    auto* tools = new QMenu(tr("&Tools"), this);
    tools->setObjectName("ToolsMenu");
    tools->menuAction()->setStatusTip(tr("Available tools"));
    tools->addAction(quick);
    menuBar()->insertMenu(OptionsMenu()->menuAction(), tools);
}

QString TZelSlv2MainForm::PublisherPage() {
    return QStringLiteral(NORVEL_PUBLISHER_PAGE);
}

// One large button per language of the list, picture above its name; exactly one down.
void TZelSlv2MainForm::BuildSourceLanguageMenu() {
    // The base menu is built first; the button bar is added beside it.
    TZelDicLookForm::BuildSourceLanguageMenu();
    TZelLangList& languages = ZelLangList();
    if (languages.GetCount() == 0)
        return; // the window warned already; nothing to choose
    // The product expects exactly two source languages.
    ZEL_ASSERT(languages.GetCount() == 2);
    QToolBar* bar = AddToolBar("SourceLanguageButtonsToolBar", tr("Source Language"));
    addToolBar(Qt::LeftToolBarArea, bar);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(40, 27));
    for (int32_t i = 0; i < languages.GetCount(); ++i) {
        TZelLanguage language = languages.GetSource(i);
        auto* button = new QToolButton(bar);
        button->setObjectName(QString("LanguageButton%1").arg(i + 1));
        button->setCheckable(true);
        QString name = ZelLanguageCaption(language);
        button->setText(name);
        button->setToolTip(name);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMinimumWidth(LanguageButtonWidth);
        if (TZelFlagDataModule* flags = ZelFlagDataModule())
            button->setIcon(flags->Flag(language));
        ZelSetHelpContext(button, 3090);
        // The button's id is the language's index in the list, which is how LanguageButton and
        // LangConfigLoaded find it.
        LanguageButtons->addButton(button, i);
        bar->addWidget(button);
        connect(button, &QToolButton::clicked, this,
                [this, language] { SetSourceLanguage(language); });
    }
    // Exclusive, so checking one button unchecks the other.
    LanguageButtons->setExclusive(true);
    // The bar is darker docked at a side, where it stands beside the mode buttons.
    auto colour = [bar](Qt::Orientation orientation) {
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window,
                         bar->palette().color(orientation == Qt::Vertical && !bar->isFloating()
                                                  ? QPalette::Dark
                                                  : QPalette::Button));
        bar->setPalette(palette);
        bar->setAutoFillBackground(true);
    };
    connect(bar, &QToolBar::orientationChanged, bar, colour);
    // Floating or docking changes the colour rule without changing the orientation, so that signal
    // is handled too; the call below sets the first colour.
    connect(bar, &QToolBar::topLevelChanged, bar, [bar, colour] { colour(bar->orientation()); });
    colour(bar->orientation());
}

QToolButton* TZelSlv2MainForm::LanguageButton(int index) const {
    return qobject_cast<QToolButton*>(LanguageButtons->button(index));
}

// The button of the source language is down.
void TZelSlv2MainForm::LangConfigLoaded() {
    // If the source language is not in the list, the group holds no button with that id and
    // nothing is checked.
    int index = ZelLangList().IndexOfSource(SourceLanguage());
    if (QToolButton* button = LanguageButton(index))
        button->setChecked(true);
}

// A first start opens on the empty source text (its placeholder says what to do), the
// source language the one the interface does not speak: its reader reads that language.
// The advanced search's editor is as high as its three rows.
void TZelSlv2MainForm::LoadDefaults() {
    int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    qreal dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    // The height is scaled from 96 dpi: with a 17-pixel scroll bar at 144 dpi it is (17 + 204) *
    // 144 / 96 = 331 pixels. When no screen is known, 96 dpi is assumed.
    SetQueryFrameHeight(int((scrollBar + 204) * dpi / 96.0));
    TZelLangList& languages = ZelLangList();
    TZelBaseAppDataModule* module = ZelDataModule();
    uint16_t interfaceLanguage = module ? module->GetLocale() : 0;
    // The first source language whose primary language differs from the interface's is chosen; if
    // every one matches, the source language stays as it was.
    for (int32_t i = 0; i < languages.GetCount(); ++i)
        if (TZelLanguage source = languages.GetSource(i);
            ZelPrimaryLang(source) != ZelPrimaryLang(interfaceLanguage)) {
            SetSourceLanguage(source);
            break;
        }
    SetGUIMode(ZelModeFreeText);
}

void TZelSlv2MainForm::UpdateInsertAnnotation() {
    IZelSentenceItem* lu = Views()->CurrentLu();
    FindAction("EditInsertAnnotationAction")
        ->setEnabled(Views()->AnnotationDic() && lu && HasLemma(*lu));
}

void TZelSlv2MainForm::InsertAnnotation() {
    ZelRef<IZelDicEditable> annotations = Views()->AnnotationDic();
    IZelSentenceItem* lu = Views()->CurrentLu();
    if (!annotations || !lu)
        return;
    ZelRef<IZelSentenceItem> reading;
    ChooseLemma(*lu, true, reading);
    if (!reading)
        return;
    try {
        std::u16string lemma = reading->GetLemma();
        // A reading without a homograph number is the note of the first homograph.
        int32_t ordinal = std::max(reading->GetOrdinal(), 1);
        uint8_t category = reading->GetCatCode();
        // The entry may be created here. The branches below fill it, delete it, or, when nothing
        // changed and it was empty, delete it again.
        ZelRef<IZelArrayCursor> entry = annotations->FindOrAddLu(lemma, ordinal, category);
        if (!entry)
            return;
        entry->SetIndex(0);
        ZelRef<IZelDD6ExEntryText> text = ZelQuery<IZelDD6ExEntryText>(entry);
        QString current = text ? QString::fromStdU16String(text->GetEntryText()) : QString();
        QString edited = OnEditAnnotation(current, ZelQString(lemma));
        // "\r\n" is replaced first; in the reverse order, each CR LF pair would become two line
        // breaks.
        edited.replace("\r\n", "\n").replace('\r', '\n');
        // An emptied note deletes the entry; the headword list is re-read because a row may have
        // gone.
        if (edited.isEmpty()) {
            annotations->DeleteLu(lemma, ordinal, category);
            annotations->SaveChanges();
            if (LuList())
                LuList()->Refresh();
        } else if (edited != current && text) {
            text->SetEntryText(edited.toStdU16String());
            annotations->SaveChanges();
        } else {
            if (current.isEmpty()) // the entry FindOrAddLu made stays out
                annotations->DeleteLu(lemma, ordinal, category);
            return;
        }
        // Reached only after a deletion or a change; a cancelled or unchanged edit returned above
        // without touching the views.
        reading->GetAuxList()->Clear();
        lu->GetAuxList()->Clear();
        Views()->RefreshViews();
    } catch (const std::exception& e) {
        ZelDialogs().ShowException(e);
    }
}

void TZelSlv2MainForm::RunQuickAnswer() {
    try {
        // The companion program is started with no arguments and is not waited for; a failure to
        // start is reported to the user instead of propagating.
        ZelProcessStarter().StartDetached(GetCompanionPath().toStdString(), {});
    } catch (const std::exception& e) {
        ZelDialogs().ShowException(e);
    }
}

QString ZelEditAnnotation(QWidget* parent, const QString& note, const QString& headword) {
    QDialog dialog(parent);
    dialog.setObjectName("AnnotationEditor");
    dialog.setWindowTitle(
        QCoreApplication::translate("TZelSlv2MainForm", "Annotation Editor — %1").arg(headword));
    auto* editor = new QPlainTextEdit(&dialog);
    editor->setFont(ZelDefaultTextFont());
    editor->setPlainText(note);
    // All the text is selected, so typing replaces the existing note.
    editor->selectAll();
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QCoreApplication::translate("TZelSlv2MainForm", "Ok"),
                       QDialogButtonBox::AcceptRole);
    buttons->addButton(QCoreApplication::translate("TZelSlv2MainForm", "Cancel"),
                       QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(editor);
    layout->addWidget(buttons);
    dialog.resize(420, 260);
    // Centred on the primary screen's available area rather than on the parent.
    if (QScreen* screen = QApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    // Cancel or Escape returns the note unchanged, which the caller treats as no edit.
    return dialog.exec() == QDialog::Accepted ? editor->toPlainText() : note;
}
