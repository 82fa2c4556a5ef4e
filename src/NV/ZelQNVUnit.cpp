/*
 * A small always-on-top window that looks a typed word up in one language pair's dictionaries,
 * shows the entry in a dictionary page, and can hand the word to the main window. Typing restarts
 * a 150 ms single-shot timer whose timeout runs LookUp. Enter looks the word up at once, and
 * Ctrl+Enter or the button sends it on. Changing the pair re-synchronises the view configuration
 * and repeats the look-up. The window talks to the main window through companion messages and
 * listens on its own name for announcements; it reads its position and source language at
 * construction and saves them on close.
 */
#include "ZelQNVUnit.h"

#include "ZelBaseAppData.h"
#include "ZelBaseAppUnit.h"
#include "ZelDicViewPageUnit.h"
#include "ZelRichEdit.h"
#include "ZelSettingsStore.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Only two languages are handled: Italian gives English, and every other value gives Italian.
TZelLanguage OtherLanguage(TZelLanguage language) {
    return language == ZelLangItalian ? ZelLangEnglish : ZelLangItalian;
}

// The window's own values, under the companion's key.
std::string WindowKey() {
    // The window's values live in a subkey of the application's settings key.
    return ZelAppData().GetSettingsKey() + "\\QNVForm";
}

} // namespace

TZelQNVForm::TZelQNVForm()
    : Pair(new QComboBox), Word(new QLineEdit), Send(new QToolButton),
      Page(new TZelDicViewPageForm), Status(new QLabel), Typing(new QTimer(this)) {
    setObjectName("QNVForm");
    setWindowTitle(tr("Quick Norvel"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Pair->addItem(tr("Italiano → English"), int(ZelLangItalian));
    Pair->addItem(tr("English → Italiano"), int(ZelLangEnglish));
    Word->setObjectName("WordEdit");
    Word->setPlaceholderText(tr("Type a word"));
    Word->setClearButtonEnabled(true);
    Send->setObjectName("SendButton");
    Send->setText(tr("Norvel"));
    Send->setToolTip(tr("Look the word up in Norvel's main window (Ctrl+Enter)"));
    Page->ViewToolbar()->hide();
    auto* line = new QHBoxLayout;
    line->addWidget(Pair);
    line->addWidget(Word, 1);
    line->addWidget(Send);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(line);
    layout->addWidget(Page, 1);
    layout->addWidget(Status);
    resize(420, 300);

    // Each edit restarts the timer, so a look-up runs only after 150 ms without typing; textEdited
    // fires on user edits only, so text set by code does not start it.
    Typing->setSingleShot(true);
    Typing->setInterval(150);
    connect(Typing, &QTimer::timeout, this, [this] { LookUp(Word->text()); });
    connect(Word, &QLineEdit::textEdited, Typing, qOverload<>(&QTimer::start));
    connect(Word, &QLineEdit::returnPressed, this, [this] {
        // returnPressed carries no modifiers, so Ctrl is read from the keyboard state at the
        // moment the signal arrives.
        if (QApplication::keyboardModifiers() & Qt::ControlModifier)
            SendToMainWindow(Word->text());
        else
            LookUp(Word->text());
    });
    connect(Send, &QToolButton::clicked, this, [this] { SendToMainWindow(Word->text()); });
    // The item data holds the source language; the target is always the other one.
    connect(Pair, &QComboBox::currentIndexChanged, this, [this](int index) {
        auto source = TZelLanguage(Pair->itemData(index).toInt());
        SetPair(source, OtherLanguage(source));
    });
    // Listening under its own name lets an announcement from the main window re-enable sending.
    connect(&Server, &TZelCompanionServer::Received, this, &TZelQNVForm::OnCompanionMessage);
    Server.Listen(ZelCompanionServerName("TQNVForm"));
    // The configuration must exist before SetPair dereferences it, and the settings must be loaded
    // first so that the saved source picks the pair. When SetPair changes the combo's index, the
    // signal re-enters SetPair once with the same source; that second call finds the index
    // unchanged and stops.
    ViewConfig = std::make_unique<TZelDicViewConfig>();
    LoadWindowSettings();
    SetPair(SourceLanguage, OtherLanguage(SourceLanguage));
    UpdateStatus(ZelCompanionListening(MainWindowServer()));
}

TZelQNVForm::~TZelQNVForm() = default;

// If the key has no "\QNV\" segment, it is used unchanged.
QString TZelQNVForm::MainWindowServer() const {
    // The main window's key is the companion's with "\QNV\" made "\NV\".
    QString key = QString::fromStdString(ZelAppData().GetSettingsKey());
    key.replace("\\QNV\\", "\\NV\\");
    return ZelCompanionServerName(key);
}

void TZelQNVForm::SetPair(TZelLanguage source, TZelLanguage target) {
    SourceLanguage = source;
    // findData gives -1 for a language not in the combo; the clamp then selects the first entry.
    Pair->setCurrentIndex(std::max(Pair->findData(int(source)), 0));
    ZelSynchronizeView(*ViewConfig, source, target);
    Page->SetViewConfig(ViewConfig.get());
    if (!Word->text().isEmpty())
        LookUp(Word->text());
}

bool TZelQNVForm::LookUp(const QString& word) {
    QString trimmed = word.trimmed();
    if (trimmed.isEmpty()) {
        // Blank or whitespace-only input clears the page and counts as not found.
        Page->SetLu(nullptr);
        return false;
    }
    std::u16string text = trimmed.toStdU16String();
    ZelRef<IZelSentenceItem> item;
    // The morphology is the first dictionary registered for the source language to itself; with
    // none, or an empty analysis, a plain reference item is used.
    if (ZelRef<IZelDicMorph> morph = ZelFirstDic<IZelDicMorph>(SourceLanguage, SourceLanguage))
        item = morph->Analyze(text);
    // A word the morphology does not know is looked up as it stands.
    if (!item || item->GetCount() == 0)
        item = ZelReferenceItem(text, SourceLanguage);
    Page->SetLu(item.get());
    // Rendering is forced so that the page's text can be checked here, synchronously.
    if (!Page->IsRendered())
        Page->RenderNow();
    // Success is judged by the rendered text, not by the item, so a word that was analysed but has
    // no entry still counts as not found.
    bool found = !Page->PageEdit()->toPlainText().trimmed().isEmpty();
    Status->setText(found ? QString() : tr("No entry for \"%1\"").arg(trimmed));
    return found;
}

QString TZelQNVForm::ShownText() const {
    return Page->PageEdit()->toPlainText();
}

// The word travels by the clipboard, not in the message. A blank word leaves the clipboard as it
// was, but the message is still sent.
bool TZelQNVForm::SendToMainWindow(const QString& word) {
    if (!word.trimmed().isEmpty())
        QApplication::clipboard()->setText(word.trimmed());
    // The source goes in the low 16 bits and the target in the high 16 bits, as source | target <<
    // 16.
    uint32_t pair = uint32_t(SourceLanguage) | uint32_t(OtherLanguage(SourceLanguage)) << 16;
    bool sent = ZelSendCompanionMessage(
        MainWindowServer(), {ZelCompanionCommandMessage, ZelCompanionCommand(2, 0, 0), pair});
    // A failed send disables the button until an announcement arrives.
    UpdateStatus(sent);
    return sent;
}

bool TZelQNVForm::BringMainWindowToFront() {
    bool sent = ZelSendCompanionMessage(
        MainWindowServer(), {ZelCompanionCommandMessage, ZelCompanionCommand(1, 0, 0), 0});
    UpdateStatus(sent);
    return sent;
}

// Only announcements are handled; they mean the main window is listening.
void TZelQNVForm::OnCompanionMessage(const TZelCompanionMessage& message) {
    if (message.Message == ZelCompanionAnnounceMessage)
        UpdateStatus(true);
}

// The status is cleared only when it shows the not-running text, so a "No entry" message stays.
void TZelQNVForm::UpdateStatus(bool mainWindowUp) {
    Send->setEnabled(mainWindowUp);
    if (!mainWindowUp)
        Status->setText(tr("Norvel is not running."));
    else if (Status->text() == tr("Norvel is not running."))
        Status->clear();
}

void TZelQNVForm::LoadWindowSettings() {
    try {
        std::unique_ptr<TZelSettingsKey> key =
            ZelSettings().OpenKey(TZelHive::CurrentUser, WindowKey(), false);
        // With no saved key the defaults stay.
        if (!key)
            return;
        // Only an exact English value changes the source; any other value keeps the initial one.
        if (auto source = key->ReadInteger("Source"); source && *source == ZelLangEnglish)
            SourceLanguage = ZelLangEnglish;
        auto x = ZelReadWindowMeasure(*key, "Left"), y = ZelReadWindowMeasure(*key, "Top");
        auto width = ZelReadWindowMeasure(*key, "Width");
        auto height = ZelReadWindowMeasure(*key, "Height");
        // Geometry is restored only when all four measures were read and both sides exceed 100, so
        // a collapsed window is not brought back.
        if (x && y && width && height && *width > 100 && *height > 100)
            setGeometry(*x, *y, *width, *height);
    } catch (const std::exception&) {
        // unreadable values keep the defaults
    }
}

void TZelQNVForm::SaveWindowSettings() {
    try {
        // An exception before Commit skips it, so none of the five values is kept half-written.
        TZelSettingsTransaction transaction;
        std::unique_ptr<TZelSettingsKey> key =
            ZelSettings().OpenKey(TZelHive::CurrentUser, WindowKey(), true);
        key->WriteInteger("Source", SourceLanguage);
        key->WriteInteger("Left", geometry().x());
        key->WriteInteger("Top", geometry().y());
        key->WriteInteger("Width", width());
        key->WriteInteger("Height", height());
        transaction.Commit();
    } catch (const std::exception&) {
        // the settings store reported its own failure; the window closes anyway
    }
}

// Settings are saved on every close, and the close is always accepted.
void TZelQNVForm::closeEvent(QCloseEvent* event) {
    SaveWindowSettings();
    event->accept();
}
