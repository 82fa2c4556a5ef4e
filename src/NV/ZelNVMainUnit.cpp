/*
 * Adapts the general main window TZelSlv2MainForm to this product. The constructor hides one
 * action, renames the quick-answer tool, builds a View submenu of correspondence templates from an
 * XML index found through a settings key, and adds a tagger view. Factory overrides restyle the
 * dictionary views and rename the multi-word actions. In tagger mode, TagText fills the tagger
 * from each sentence's analysis and records the language pair. An edit of the source text or a
 * change of pair clears the tagger, and UpdateSaveTaggedText keeps the save action enabled only
 * while tagger mode is on and words are shown. LookUp runs an analysis on given text and counts
 * its readings.
 */
#include "ZelNVMainUnit.h"

#include "ZelActions.h"
#include "ZelBaseDataModule.h"
#include "ZelDialogs.h"
#include "ZelDicViewPageUnit.h"
#include "ZelDoc.h"
#include "ZelErrors.h"
#include "ZelFiles.h"
#include "ZelGradient.h"
#include "ZelHelpContext.h"
#include "ZelLangConfig.h"
#include "ZelLemmaQueryUnit.h"
#include "ZelMainData.h"
#include "ZelMorphTreeUnit.h"
#include "ZelProcess.h"
#include "ZelRichEdit.h"
#include "ZelSettingsStore.h"
#include "ZelTaggerViewUnit.h"
#include "ZelViewManagerUnit.h"
#include "ZelXML.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

// The hint serves as both tooltip and status tip.
void Rename(QAction* action, const QString& caption, const QString& hint) {
    action->setText(caption);
    action->setToolTip(hint);
    action->setStatusTip(hint);
}

// The readings under an analysis.
int CountReadings(IZelSentenceItem& item) {
    // A reading counts as one and its children are not visited. Any other item sums its children,
    // so an item that is neither a reading nor has children counts 0.
    if (item.GetKind() == ZelItemReading)
        return 1;
    int count = 0;
    for (int32_t i = 0; i < item.GetCount(); ++i)
        count += CountReadings(*item.GetItem(i));
    return count;
}

// The product's four views, by the position of their configuration in the pair's.
struct TViewLook {
    // An untranslated source text: QT_TRANSLATE_NOOP only marks it for extraction, and CreateView
    // passes it through tr.
    const char* Caption;
    int HelpContext;
    int Image;
    // False puts the view in selection mode and disables its hypertext action.
    bool Hypertext;
};

// Positions 0 to 3 have their own look. Any other position, -1 for a configuration not found
// included, gets a look with no caption, the dictionary's help and image, and no hypertext.
const TViewLook& LookOfView(int position) {
    static const TViewLook looks[] = {
        {QT_TRANSLATE_NOOP("TZelNVMainForm", "Dictionary"), 8030, 19, true},
        {QT_TRANSLATE_NOOP("TZelNVMainForm", "Grammar notes"), 8050, 44, false},
        {QT_TRANSLATE_NOOP("TZelNVMainForm", "Lexical notes"), 8040, 45, false},
        {QT_TRANSLATE_NOOP("TZelNVMainForm", "Annotations"), 8055, 46, false},
    };
    static const TViewLook further{nullptr, 8030, 19, false};
    return position >= 0 && position < 4 ? looks[position] : further;
}

// A menu element of the templates' index: its caption, the letter it opens (leaves), the
// elements under it (submenus).
struct TTemplateItem {
    QString Text;
    int Index = 0;
    std::vector<std::unique_ptr<TTemplateItem>> Children;
};

// Reads the templates' index into its document element; raises the file or XML error.
std::unique_ptr<TTemplateItem> ReadTemplateIndex(const std::string& path) {
    std::string document = ZelReadWholeFile(path);
    auto root = std::make_unique<TTemplateItem>();
    std::vector<TTemplateItem*> open;
    TTemplateItem pending;
    ZelRef<IZelXmlParser> parser = CoXml().CreateParser();
    parser->SetOnAttribute([&](const std::u16string& name, const std::u16string& value) {
        if (name == u"text")
            pending.Text = QString::fromStdU16String(value);
        else if (name == u"index")
            pending.Index = QString::fromStdU16String(value).toInt();
    });
    parser->SetOnStartElement([&](const std::u16string&) {
        TTemplateItem* item = root.get();
        if (!open.empty()) {
            open.back()->Children.push_back(std::make_unique<TTemplateItem>());
            item = open.back()->Children.back().get();
        }
        item->Text = pending.Text;
        item->Index = pending.Index;
        pending = TTemplateItem();
        open.push_back(item);
    });
    parser->SetOnEndElement([&](const std::u16string&) { open.pop_back(); });
    parser->Parse(document);
    // Parse reports failure through GetError, not by throwing. The error is raised here with the
    // path in front.
    if (!parser->GetError().empty())
        throw EZelXmlError(path + ": " + parser->GetError());
    return root;
}

// Built once. CreateTagger makes its actions from it, so the save action is found there by the
// name given here.
const std::vector<TZelActionSpec>& TaggerActions() {
    static const std::vector<TZelActionSpec> table = {
        {"FileSaveTaggedTextAction", QT_TRANSLATE_NOOP("TZelNVMainForm", "Save Ta&gged Text..."),
         QT_TRANSLATE_NOOP("TZelNVMainForm",
                           "Save each word of the tagged text with its reading, as a table"),
         nullptr, 10307},
    };
    return table;
}

} // namespace

// Both menus are built once, here; the template menu is missing when its folder or index cannot be
// read.
TZelNVMainForm::TZelNVMainForm() : TZelSlv2MainForm("NVMainForm") {
    FindAction("ViewAvailableDictionariesAction")->setVisible(false);
    Rename(FindAction("ToolsRunQuickAnswerAction"), tr("Quick Norvel"), tr("Run Quick Norvel"));
    BuildTemplatesMenu();
    CreateTagger();
}

QString TZelNVMainForm::GetCompanionPath() const {
    return QString::fromStdString(ZelExecutableFolder() + "/QNV");
}

// Only kind 0 views that are dictionary pages get the product's look; any other view is returned
// as the base class made it. The position is found by comparing the configuration's address with
// each one in the pair's list, and the last match wins.
TZelDicViewForm* TZelNVMainForm::CreateView(int kind, TZelDicViewConfig* config) {
    TZelDicViewForm* made = TZelSlv2MainForm::CreateView(kind, config);
    auto* view = dynamic_cast<TZelDicViewPageForm*>(made);
    if (kind != 0 || !view)
        return made;
    int position = -1;
    if (TZelLangConfig* pair = Views()->LangConfig())
        for (int32_t i = 0; i < pair->DicViewConfigList.GetItemCount(); ++i)
            if (&pair->DicViewConfigList.GetItem(i) == config)
                position = i;
    const TViewLook& look = LookOfView(position);
    // A known caption is translated. Without one, a view whose configuration has no display name
    // is numbered from position + 1, and one that has a display name keeps the title the base
    // class gave it.
    if (look.Caption)
        view->setWindowTitle(tr(look.Caption));
    else if (config->GetDisplayName().empty())
        view->setWindowTitle(tr("View %1").arg(position + 1));
    ZelSetHelpContext(view, look.HelpContext);
    view->SetImageIndex(look.Image);
    // The notes are text to read and copy: they open in selection mode.
    if (!look.Hypertext) {
        view->SetMode(TZelDicViewPageForm::SelectionMode);
        view->HypertextAction()->setEnabled(false);
    }
    // The product's blue, the publisher's logo at the left and the product's at the right.
    QColor face = view->palette().color(QPalette::Button);
    // Where gradients cannot be shown, the palette's Dark colour replaces the blue.
    QColor start =
        ZelCanShowGradients(view) ? QColor(0, 93, 167) : view->palette().color(QPalette::Dark);
    view->BackgroundPanel()->SetGradient({start, face, Qt::Vertical, 128});
    // The logo is set only when the data module is the product's own TMainDataModule.
    if (auto* module = dynamic_cast<TMainDataModule*>(ZelDataModule()))
        view->BackgroundPanel()->SetLeftCornerPicture(module->PublisherLogo(), 8);
    return view;
}

// The product's multi-word headwords are phrasal verbs.
TZelLemmaQueryFrame* TZelNVMainForm::CreateQueryFrame() {
    TZelLemmaQueryFrame* frame = TZelSlv2MainForm::CreateQueryFrame();
    Rename(frame->QueryMultiwordsAction(), tr("Query Phrasal Verbs"),
           tr("Query also phrasal verbs"));
    return frame;
}

TZelLuListFrame* TZelNVMainForm::CreateLuListFrame() {
    TZelLuListFrame* frame = TZelSlv2MainForm::CreateLuListFrame();
    Rename(frame->ShowMultiwordsAction(), tr("Show Phrasal Verbs"), tr("Show also phrasal verbs"));
    return frame;
}

// The correspondence templates installed with the product: a menu of the View menu built
// from the folder's "index.xml". An index that cannot be read is told once, and the window
// carries on without the menu.
void TZelNVMainForm::BuildTemplatesMenu() {
    std::unique_ptr<TZelSettingsKey> key =
        ZelSettings().OpenKey(TZelHive::LocalMachine, "Software\\Zel\\Dics\\TypKNV1", false);
    // The folder is the key's default value. Without the key, the value or any text, no menu is
    // built and Templates stays empty.
    std::optional<std::string> folder = key ? key->ReadString("") : std::nullopt;
    if (!folder || folder->empty())
        return;
    Templates = *folder;
    // A trailing slash is added so that file names can be appended to the folder directly.
    if (Templates.back() != '/')
        Templates += '/';
    std::unique_ptr<TTemplateItem> root;
    try {
        root = ReadTemplateIndex(Templates + "index.xml");
    } catch (const std::exception& e) {
        ZelDialogs().ShowException(e);
        return;
    }
    // Elements without children become actions, and the others become submenus filled recursively.
    // Each action captures its index by value, because root and its items are freed when this
    // method returns.
    std::function<void(QMenu*, TTemplateItem&)> fill = [&](QMenu* menu, TTemplateItem& item) {
        for (auto& child : item.Children) {
            if (child->Children.empty()) {
                QAction* leaf = menu->addAction(child->Text);
                int index = child->Index;
                connect(leaf, &QAction::triggered, this, [this, index] { OpenTemplate(index); });
            } else {
                fill(menu->addMenu(child->Text), *child);
            }
        }
    };
    // The root element's text names the menu, and the help context is set only for the default
    // caption.
    QString caption = root->Text;
    TemplateMenu = new QMenu(caption.isEmpty() ? tr("English &Correspondence") : caption, this);
    TemplateMenu->setObjectName("TemplatesMenu");
    if (caption.isEmpty())
        ZelSetHelpContext(TemplateMenu->menuAction(), 10321);
    fill(TemplateMenu, *root);
    // Just before the separator above Toolbars.
    QMenu* view = ViewMenu();
    QList<QAction*> items = view->actions();
    qsizetype toolbars = items.indexOf(ToolbarsMenu()->menuAction());
    // The menu goes before the separator just above Toolbars when there is one, otherwise before
    // Toolbars itself. If Toolbars is not found, indexOf gives -1, value(-1) gives null, and the
    // menu is appended at the end.
    QAction* before = toolbars > 0 && items[toolbars - 1]->isSeparator() ? items[toolbars - 1]
                                                                         : items.value(toolbars);
    view->insertMenu(before, TemplateMenu);
}

// ---------------------------------------------------------------------------------------
// Tagger

void TZelNVMainForm::CreateTagger() {
    SetTaggerAvailable(true);
    // The tagger lives in the target pane and stays hidden until SetTaggerMode shows it.
    Tagger = new TZelTaggerView(TargetPane());
    Tagger->setAccessibleName(tr("Tagged text"));
    Tagger->SetPlaceholderText(tr("Type or paste a text above and press Analyze: every word of "
                                  "it is shown here with its reading."));
    ZelSetHelpContext(Tagger, 10307);
    Tagger->hide();
    TargetPane()->layout()->addWidget(Tagger);
    for (QAction* action :
         ZelCreateActions(this, "TZelNVMainForm", TaggerActions(), ZelToolbarPictures()))
        addAction(action);
    QAction* save = FindAction("FileSaveTaggedTextAction");
    // Nothing is tagged yet; UpdateSaveTaggedText enables the action later.
    save->setEnabled(false);
    // After Save As, which saves the source text.
    QList<QAction*> items = FileMenu()->actions();
    // If Save As is missing, indexOf gives -1 and the action goes first. If Save As is the last
    // item, value gives null and the action is appended.
    FileMenu()->insertAction(items.value(items.indexOf(FindAction("FileSaveAsAction")) + 1), save);
    connect(save, &QAction::triggered, this, &TZelNVMainForm::SaveTaggedTextAs);
    connect(SourceEdit(), &QTextEdit::textChanged, this, &TZelNVMainForm::ForgetStaleTags);
}

void TZelNVMainForm::ApplySettings() {
    TZelSlv2MainForm::ApplySettings();
    if (Tagger)
        Tagger->SetTextFont(ZelDefaultTextFont());
}

void TZelNVMainForm::SetTaggerMode(bool on) {
    TZelSlv2MainForm::SetTaggerMode(on);
    // The browse splitter and the tagger take turns on screen.
    if (auto* splitter = findChild<QSplitter*>("BrowseSplitter"))
        splitter->setVisible(!on);
    Tagger->setVisible(on);
    UpdateSaveTaggedText();
}

void TZelNVMainForm::TextAnalyzed() {
    if (IsTaggerMode())
        TagText();
}

// Every sentence of the source text, analysed, into the tagged text.
void TZelNVMainForm::TagText() {
    // Sentences without an analysis are skipped. Each token carries its sentence's index and
    // start, so that ZelMarkTokenGaps can then place the tokens within the whole text.
    TZelSentenceList& sentences = Sentences();
    std::vector<TZelTaggedToken> tokens;
    for (int32_t i = 0; i < sentences.GetCount(); ++i)
        if (ZelRef<IZelSentenceItem> analysis = SentenceAnalysis(i))
            ZelAppendTaggedTokens(*analysis, sentences.GetSentenceText(i), i,
                                  sentences.GetSentenceStart(i), tokens);
    ZelMarkTokenGaps(tokens, sentences.GetText());
    Tagger->SetTokens(std::move(tokens));
    // The pair is kept so that LangConfigLoaded can tell when the tags no longer fit.
    TaggedSource = SourceLanguage();
    TaggedTarget = TargetLanguage();
    UpdateSaveTaggedText();
}

// The tagged text goes when the text it was made of changes.
void TZelNVMainForm::ForgetStaleTags() {
    // The tags stay when the editor still holds the text the sentences were made from, so a
    // textChanged that leaves the text as it was costs nothing.
    if (Tagger->IsEmpty() || SourceEdit()->toPlainText().toStdU16String() == Sentences().GetText())
        return;
    Tagger->Clear();
    UpdateSaveTaggedText();
}

// Another language pair reads the text otherwise: its tags go.
void TZelNVMainForm::LangConfigLoaded() {
    TZelSlv2MainForm::LangConfigLoaded();
    if (Tagger && !Tagger->IsEmpty() &&
        (TaggedSource != SourceLanguage() || TaggedTarget != TargetLanguage())) {
        Tagger->Clear();
        UpdateSaveTaggedText();
    }
}

void TZelNVMainForm::UpdateSaveTaggedText() {
    // Also called after every change of mode, tags or pair, so the action never offers an empty
    // save.
    FindAction("FileSaveTaggedTextAction")->setEnabled(IsTaggerMode() && Tagger->WordCount() > 0);
}

void TZelNVMainForm::SaveTaggedTextAs() {
    if (Tagger->WordCount() == 0)
        return;
    QString chosen;
    // When OnChooseFile is set, it chooses the file instead of the dialog. Otherwise a document
    // with a file name suggests its base name with ".tsv" in the same folder.
    if (OnChooseFile) {
        chosen = OnChooseFile(true);
    } else {
        QString suggested;
        if (Doc() && Doc()->HasFileName()) {
            QFileInfo source(Doc()->GetFileName());
            suggested = source.dir().filePath(source.completeBaseName() + ".tsv");
        }
        QFileDialog dialog(this, tr("Save Tagged Text"), suggested,
                           tr("Tab-separated values (*.tsv);;All files (*)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix("tsv");
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        chosen = dialog.selectedFiles().front();
    }
    // An empty choice saves nothing. The result of SaveTaggedText is not needed here, since it
    // reports its own failure.
    if (!chosen.isEmpty())
        SaveTaggedText(chosen);
}

bool TZelNVMainForm::SaveTaggedText(const QString& fileName) {
    // Any std::exception from writing is shown with the path in native form, and the method then
    // returns false.
    try {
        ZelWriteFileAtomic(fileName.toStdString(), ZelTaggedTextTsv(Tagger->Tokens()));
        return true;
    } catch (const std::exception& e) {
        ZelDialogs().MessageBox(
            QApplication::applicationDisplayName().toStdString(),
            tr("The tagged text could not be saved to \"%1\".\n%2")
                .arg(QDir::toNativeSeparators(fileName), QString::fromUtf8(e.what()))
                .toStdString(),
            TZelMsgButtons::Ok, TZelMsgIcon::Error);
        return false;
    }
}

// ---------------------------------------------------------------------------------------

void TZelNVMainForm::OpenTemplate(int index) {
    // Template n is "lettera n.rtf" in the templates folder. The file opens detached through
    // xdg-open, with the user's Documents folder as the working directory.
    std::string file = Templates + "lettera " + std::to_string(index) + ".rtf";
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    try {
        ZelProcessStarter().StartDetached("xdg-open", {file}, documents.toStdString());
    } catch (const std::exception& e) {
        ZelDialogs().ShowException(e);
    }
}

void TZelNVMainForm::LoadDefaults() {
    // Italian to English is chosen only when dictionaries are present and the pair is known, and
    // before the base class loads its own defaults.
    if (!NoDictionaries() && IsKnownPair(ZelLangItalian, ZelLangEnglish))
        SetLanguagePair(ZelLangItalian, ZelLangEnglish);
    TZelSlv2MainForm::LoadDefaults();
}

int TZelNVMainForm::LookUp(const QString& text) {
    Initialize();
    SetGUIMode(ZelModeFreeText);
    SourceEdit()->setPlainText(text);
    SourceEdit()->SetCaretPosition(0);
    // A window in the browse state is set back to ready before the analysis is triggered.
    if (AnalysisState() == ZelStateBrowse)
        SetAnalysisState(ZelStateReady);
    FindAction("ActionsAnalyzeAction")->trigger();
    // The tree's analysis is read as soon as trigger returns, and no analysis counts 0 readings.
    IZelSentenceItem* analysis = Tree()->Analysis();
    return analysis ? CountReadings(*analysis) : 0;
}
