/*
 * Shows the dictionary entries for a sentence item and makes their tagged parts respond to the
 * pointer. Render walks the item's alternatives and sequences, and for each reading it appends a
 * token box, the morph info and the entries of every active dictionary position. Custom tags met
 * while the entries are streamed become hot spots in Spots, or pictures and speaker marks that are
 * queued and put in place by EndRender. Mouse moves over the page's viewport pass through the hot
 * spots: abbreviations and sounds show a hint, references and words a word checker knows are lit.
 * In hypertext mode a click follows a reference or the lit word's analysis. Light keeps the lit
 * range with its original colour, so ClearHighlight can restore it, and it must run before the
 * page's text changes.
 */
#include "ZelDicViewPageUnit.h"

#include "ZelActions.h"
#include "ZelBaseDataModule.h"
#include "ZelChooseLemmaUnit.h"
#include "ZelDD6.h"
#include "ZelDialogs.h"
#include "ZelErrors.h"
#include "ZelFlagHint.h"
#include "ZelGuiTranslations.h"
#include "ZelHelpContext.h"
#include "ZelHelpers.h"
#include "ZelLangConfig.h"
#include "ZelQtText.h"
#include "ZelRichEdit.h"
#include "ZelShadowHint.h"
#include "ZelSpeakerMark.h"
#include "ZelViewManagerUnit.h"
#include "ZelWordChecker.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QSet>
#include <QToolBar>

namespace {

constexpr int ViewOptionHelpContext = 19099;

const std::vector<TZelActionSpec>& PageActions() {
    // The constructor takes the actions by position: the first entry is the hypertext action and
    // the second the selection action.
    static const std::vector<TZelActionSpec> table{
        {"HypertextAction",
         QT_TRANSLATE_NOOP("TZelDicViewPageForm", "Hypertext Mode"),
         QT_TRANSLATE_NOOP("TZelDicViewPageForm", "Hypertext mode"),
         nullptr,
         19003,
         42,
         {},
         true},
        {"SelectionAction",
         QT_TRANSLATE_NOOP("TZelDicViewPageForm", "Selection Mode"),
         QT_TRANSLATE_NOOP("TZelDicViewPageForm", "Selection mode"),
         nullptr,
         19004,
         31,
         {},
         true},
    };
    return table;
}

// A tag's length parameter; anything but a decimal number is an error of the entry.
int TagLength(const std::string& text) {
    std::optional<int32_t> value = ZelParseInt32(text);
    // A negative number or anything ZelParseInt32 rejects throws; inside AppendRtf this happens
    // before the fragment is inserted, and RenderEntries shows the message in the entry's place.
    if (!value || *value < 0)
        throw EZelError(
            QCoreApplication::translate("TZelDicViewPageForm", "'%1' is not a valid length")
                .arg(QString::fromStdString(text))
                .toStdString());
    return *value;
}

} // namespace

ZelRef<IZelSentenceItem> ZelReferenceItem(const std::u16string& text, TZelLanguage language) {
    ZelRef<IZelSentenceItem> item = ZelMake<TZelSentenceItem>(ZelItemReading, language);
    std::u16string lemma = text;
    int32_t ordinal = -1;
    // Only "1." to "9." followed by at least one character count as a homograph number: "2.bank"
    // gives ordinal 2 and lemma "bank", while "2." alone and "10.bank" stay whole.
    if (text.size() > 2 && text[0] >= u'1' && text[0] <= u'9' && text[1] == u'.') {
        ordinal = text[0] - u'0';
        lemma = text.substr(2);
    }
    item->SetLemma(lemma);
    item->SetWordForm(lemma);
    // -1 asks for the entries of any homograph number (as LookupIn's retry does), unlike 0, which
    // first asks for an entry without one.
    item->SetOrdinal(ordinal);
    item->SetKnown(1);
    return item;
}

// The reference is in the language its text is marked with (a translation of a bilingual
// entry is in the other language), else in the dictionary's source language.
bool TZelHotSpotRef::Execute() {
    QString text = Edit->TextOfRange(Start, End);
    int marked = Edit->LanguageAt(Start);
    // A language code of 0 means the text carries no language mark.
    TZelLanguage language = marked ? ZelPrimaryLang(TZelLanguage(marked)) : Language;
    View->NavigateTo(ZelReferenceItem(text.toStdU16String(), language).get());
    return true;
}

bool TZelHotSpotSound::Execute() {
    Dic->PlayAudio(Sound);
    return true;
}

TZelViewOptionAction::TZelViewOptionAction(TZelDicViewPageForm* view, TZelViewOption* option)
    : QAction(view), ViewOption(option) {
    setText(ZelGuiTranslate(option->Caption));
    QString hint = ZelGuiTranslate(option->Hint.empty() ? option->Caption : option->Hint);
    // Tool tips drop the "&" accelerator marks that the status bar text keeps.
    setToolTip(hint.remove('&'));
    setStatusTip(hint);
    setCheckable(true);
    setChecked(option->Checked);
    // UpdateViewOptions enables the action once an entry is shown and the option is present in it.
    setEnabled(false);
    ZelSetHelpContext(this, ViewOptionHelpContext);
    if (const TZelImageList* pictures = ZelToolbarPictures())
        setIcon(pictures->Icon(option->ImageIndex));
    connect(this, &QAction::triggered, view, [this, view](bool checked) {
        // The choice is written back into the dictionary's option and the page is rendered again
        // with it.
        ViewOption->Checked = checked;
        view->Refresh();
    });
}

TZelDicViewPageForm::TZelDicViewPageForm(QWidget* parent)
    : TZelDicRichViewForm("ZelDicViewPageForm", parent), AbbrHint(new TZelShadowHint(this)) {
    AbbrHint->SetHintFont(ZelDefaultTextFont());
    std::vector<QAction*> actions =
        ZelCreateActions(this, "TZelDicViewPageForm", PageActions(), ZelToolbarPictures());
    Hypertext = actions[0];
    Selection = actions[1];
    // The group keeps exactly one of the two modes checked.
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    ViewToolbar()->addSeparator();
    for (QAction* action : actions) {
        group->addAction(action);
        ViewToolbar()->addAction(action);
        addAction(action);
    }
    Hypertext->setChecked(true);
    connect(Hypertext, &QAction::triggered, this, [this] { SetMode(HypertextMode); });
    connect(Selection, &QAction::triggered, this, [this] { SetMode(SelectionMode); });
    PageEdit()->viewport()->installEventFilter(this);
    // Without mouse tracking, the viewport would send moves only while a button is held, and hover
    // would not work.
    PageEdit()->viewport()->setMouseTracking(true);
    PageEdit()->setContextMenuPolicy(Qt::NoContextMenu); // the view's menu shows instead
    // Applies the focus, interaction and selection settings of hypertext mode to the control.
    SetMode(HypertextMode);
}

TZelDicViewPageForm::~TZelDicViewPageForm() {
    // Restores the lit word's colour and hides the language flag.
    ClearHighlight();
}

// ----- configuration and view options -----------------------------------------------------

void TZelDicViewPageForm::SetViewConfig(TZelDicViewConfig* config) {
    TZelDicRichViewForm::SetViewConfig(config);
    // The option buttons depend on the dictionaries of the new configuration.
    RebuildViewOptions();
}

std::vector<TZelDicConfig*> TZelDicViewPageForm::ActivePositions() const {
    std::vector<TZelDicConfig*> positions;
    if (TZelDicViewConfig* config = ViewConfig())
        for (int32_t i = 0; i < config->DicConfigList.GetItemCount(); ++i) {
            TZelDicConfig& position = config->DicConfigList.GetItem(i);
            // Positions set never to look up, and those without a dictionary, take no part.
            if (position.LookupMode != lmNever && position.GetDic())
                positions.push_back(&position);
        }
    return positions;
}

void TZelDicViewPageForm::RebuildViewOptions() {
    for (TZelViewOptionAction* action : OptionActions)
        delete action; // leaves the toolbar and the menu with it
    OptionActions.clear();
    for (TZelDicConfig* position : ActivePositions()) {
        ZelRef<IZelDic> dic = position->GetDic();
        try {
            int32_t count = dic->GetViewOptionCount(position->ViewIndex);
            for (int32_t i = 0; i < count; ++i)
                if (TZelViewOption* option = dic->GetViewOption(position->ViewIndex, i)) {
                    auto* action = new TZelViewOptionAction(this, option);
                    ViewToolbar()->addAction(action);
                    addAction(action);
                    OptionActions.push_back(action);
                }
        } catch (const EZelError& e) {
            // Damaged display options: told once, the view goes on without them.
            static QSet<QString> told;
            // The set is static, so each message is shown once for the life of the application,
            // across all page views.
            QString message = QString::fromUtf8(e.what());
            if (!told.contains(message)) {
                told.insert(message);
                ZelDialogs().ShowException(e);
            }
        }
    }
    if (!OptionActions.empty())
        ViewToolbar()->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void TZelDicViewPageForm::UpdateViewOptions() {
    for (TZelViewOptionAction* action : OptionActions) {
        action->setChecked(action->Option()->Checked);
        // Options stay disabled while no lexical unit is current.
        action->setEnabled(Lu() != nullptr && action->Option()->Present);
    }
}

// ----- rendering ----------------------------------------------------------------------------

// A headword without a homograph number (0: a row of the headword list or of an advanced
// search) finds, in a dictionary that has no entry without a number for it, the entries of
// any number: the notes of the other dictionaries and the user's, which keeps a note written
// on such a word under the first homograph, number their headwords.
ZelRef<IZelArrayCursor> TZelDicViewPageForm::LookupIn(IZelSentenceItem& item, IZelDic& dic) {
    ZelRef<IZelArrayCursor> cursor =
        dic.LookupLu(item.GetWordForm(), item.GetLemma(), item.GetOrdinal(), item.GetCatCode());
    // For example, a headword list row for "bank" with ordinal 0 finds nothing in a dictionary
    // that only has "bank 1" and "bank 2", so the lookup is repeated with -1 and finds both.
    if ((!cursor || cursor->GetCount() == 0) && item.GetOrdinal() == 0)
        cursor = dic.LookupLu(item.GetWordForm(), item.GetLemma(), -1, item.GetCatCode());
    return cursor;
}

ZelRef<IZelArrayCursor> TZelDicViewPageForm::CursorOf(IZelSentenceItem& item, IZelDic& dic) {
    ZelRef<IZelInterfaceList> aux = item.GetAuxList();
    // A cursor already looked up for this dictionary is kept in the item's auxiliary list and used
    // again, so a render after CanShow does not look the word up twice.
    for (int32_t i = 0; aux && i < aux->GetCount(); ++i) {
        ZelRef<IZelArrayCursor> cursor = ZelQuery<IZelArrayCursor>(aux->Get(i));
        ZelRef<IZelLu> current = ZelQuery<IZelLu>(cursor);
        if (current && current->GetDic().get() == &dic)
            return cursor;
    }
    // An item without lemma or form is never looked up.
    if (item.GetLemma().empty() && item.GetWordForm().empty())
        return nullptr;
    ZelRef<IZelArrayCursor> cursor;
    try {
        cursor = LookupIn(item, dic);
    } catch (const EZelError& e) {
        // A damaged dictionary: the page tells it in its place, the others are shown.
        LookupFailures[&dic] = QString::fromUtf8(e.what());
        return nullptr;
    }
    if (cursor && cursor->GetCount() > 0) {
        cursor->SetIndex(0); // its current unit tells the dictionary it belongs to
        if (aux)
            aux->Add(ZelRef<IZelUnknown>(cursor));
        return cursor;
    }
    return nullptr;
}

bool TZelDicViewPageForm::CanShow(IZelSentenceItem* item) {
    if (!item)
        return false;
    uint8_t kind = item->GetKind();
    // Kinds 0 and 1 are looked up directly; the item can be shown if any active dictionary has an
    // entry for it.
    if (kind <= 1) {
        for (TZelDicConfig* position : ActivePositions())
            if (CursorOf(*item, *position->GetDic()))
                return true;
        return false;
    }
    if (kind == ZelItemAlternatives || kind == ZelItemSequence)
        for (int32_t i = 0; i < item->GetCount(); ++i)
            if (CanShow(item->GetItem(i).get()))
                return true;
    return false;
}

void TZelDicViewPageForm::Render(IZelSentenceItem& item, bool& shown) {
    // Each failing dictionary's message appears at most once per render, however many readings it
    // fails on.
    FailuresShown.clear();
    RenderUnit(item, shown);
}

void TZelDicViewPageForm::RenderUnit(IZelSentenceItem& item, bool& shown) {
    uint8_t kind = item.GetKind();
    if (kind <= 1) {
        // shown becomes true once any reading is reached, whether or not a dictionary has an entry
        // for it.
        shown = true;
        RenderReading(item);
    } else if (kind == ZelItemAlternatives || kind == ZelItemSequence) {
        for (int32_t i = 0; i < item.GetCount(); ++i) {
            // The parts of an alternative or sequence are separated by paragraph marks.
            if (i > 0)
                AppendParagraph();
            RenderUnit(*item.GetItem(i), shown);
        }
    }
}

void TZelDicViewPageForm::RenderReading(IZelSentenceItem& item) {
    AppendTokenBox(item);
    AppendMorphInfo(item);
    bool found = false;
    for (TZelDicConfig* position : ActivePositions()) {
        ZelRef<IZelDic> dic = position->GetDic();
        if (ZelRef<IZelArrayCursor> cursor = CursorOf(item, *dic)) {
            RenderEntries(*dic, *cursor, position->ViewIndex);
            found = true;
        } else if (auto failure = LookupFailures.find(dic.get());
                   failure != LookupFailures.end() && FailuresShown.insert(dic.get()).second) {
            AppendLine(failure->second);
            found = true;
        }
    }
    // A reading no dictionary of the view has an entry for says so instead of a blank.
    if (!found) {
        std::u16string word = item.GetLemma().empty() ? item.GetWordForm() : item.GetLemma();
        AppendLine(tr("No entry for “%1”.").arg(QString::fromStdU16String(word)));
    }
}

void TZelDicViewPageForm::AppendLine(const QString& text) {
    Flush();
    // A line starts a new paragraph unless the page is still empty.
    if (Position() > 0)
        AppendParagraph();
    AppendText(text.toStdU16String());
}

// Each entry with its dictionary's hot spot (which holds the line break before it, so that
// the entries' ranges meet); an entry that fails shows its error in its place and the next
// one follows.
void TZelDicViewPageForm::RenderEntries(IZelDic& dic, IZelArrayCursor& cursor, int32_t viewIndex) {
    ZelRef<IZelLu> lu = ZelQuery<IZelLu>(&cursor);
    for (int32_t i = 0; i < cursor.GetCount(); ++i) {
        // The sizes before the entry, so that a failing entry can drop the hot spots, pictures and
        // speakers its tags had already added.
        size_t spots = Spots.size();
        size_t pictures = PendingPictures.size();
        size_t speakers = PendingSpeakers.size();
        try {
            cursor.SetIndex(i);
            Flush();
            int start = Position();
            if (start > 0)
                AppendParagraph(); // every entry begins a line of its own
            AppendRtf(&dic, dic.GetEntryRtf(*lu, viewIndex));
            // The entry's range runs from before its paragraph mark to its end, so one entry's
            // range ends where the next one's begins.
            Spots.push_back(std::make_unique<TZelHotSpotDic>(PageEdit(), start, Position(),
                                                             ZelRef<IZelDic>(&dic)));
        } catch (const std::exception& e) {
            Spots.resize(spots); // the tags of the failed entry point at nothing
            PendingPictures.resize(pictures);
            PendingSpeakers.resize(speakers);
            AppendText(QString::fromUtf8(e.what()).toStdU16String());
        }
    }
}

void TZelDicViewPageForm::OnCustomTag(IZelDic* dic, const std::string& name,
                                      const std::vector<std::string>& parameters, int position) {
    if (name == "Abbr") {
        ZEL_ASSERT(parameters.size() == 1);
        int length = TagLength(parameters[0]);
        // The abbreviation covers the given number of characters from the tag's position.
        Spots.push_back(std::make_unique<TZelHotSpotAbbr>(PageEdit(), position, position + length));
    } else if (name == "Ref") {
        ZEL_ASSERT(parameters.size() == 1);
        int length = TagLength(parameters[0]);
        // Without a dictionary, the reference's language is 0.
        Spots.push_back(std::make_unique<TZelHotSpotRef>(PageEdit(), position, position + length,
                                                         dic ? dic->GetSourceLang() : 0, this));
    } else if (name == "Sound") {
        ZEL_ASSERT(parameters.size() == 2);
        int32_t sound = ZelParseInt32(parameters[0]).value_or(-1);
        int length = TagLength(parameters[1]);
        // A sound number that is missing or negative, or a missing dictionary, leaves no hot spot,
        // but the length is still checked.
        if (sound >= 0 && dic)
            Spots.push_back(std::make_unique<TZelHotSpotSound>(
                PageEdit(), position, position + length, ZelRef<IZelDic>(dic), sound));
    } else if (name == "Pron") {
        ZEL_ASSERT(parameters.size() == 1);
        int length = TagLength(parameters[0]);
        Spots.push_back(std::make_unique<TZelHotSpotPron>(PageEdit(), position, position + length));
    } else if (name == "Speaker") {
        // Speaker marks and pictures replace characters, which is only done in EndRender, once the
        // whole page is in the control.
        PendingSpeakers.push_back(position);
    } else if (name == "Image") {
        ZEL_ASSERT(parameters.size() == 1);
        QString file = QString::fromStdString(parameters[0]);
        // Relative to the folder of the dictionary's description file.
        if (QFileInfo(file).isRelative() && dic && !dic->GetBasePath().empty())
            file =
                QDir(QFileInfo(QString::fromStdString(dic->GetBasePath())).path()).filePath(file);
        // Tag names not listed here are ignored.
        PendingPictures.emplace_back(file, position);
    }
}

void TZelDicViewPageForm::BeginRender() {
    // The highlight is cleared before the base class empties the control, since restoring its
    // colour writes to positions of the old text.
    ClearHighlight();
    SetHint({}, {});
    TZelDicRichViewForm::BeginRender();
    Spots.clear();
    PendingPictures.clear();
    PendingSpeakers.clear();
    PictureFailures.clear();
}

// Each picture takes the place of the character after its tag; one that cannot be read is
// left out and reported once the page is finished.
void TZelDicViewPageForm::EndRender() {
    // The page must be complete in the control before characters are replaced by pictures.
    Flush();
    for (const auto& [file, position] : PendingPictures) {
        QImageReader reader(file);
        QImage image = reader.read();
        // A tag at or after the page's last character has nothing to replace and is reported like
        // an unreadable file.
        if (image.isNull() || position >= PageEdit()->CharacterCount())
            PictureFailures.append(tr("Cannot show the picture %1: %2")
                                       .arg(QFileInfo(file).fileName(), reader.errorString()));
        else
            PageEdit()->ReplaceWithPicture(position, image);
    }
    PendingPictures.clear();
    ShowSpeakers();
    // Layout and the end of the wait cursor come after the pictures and speakers, so the measured
    // height includes them.
    TZelDicRichViewForm::EndRender();
    UpdateViewOptions();
    if (!PictureFailures.isEmpty())
        ZelDialogs().ShowException(EZelError(PictureFailures.join('\n').toStdString()));
}

// The character after a speaker tag shows as a loudspeaker drawn in its size and colour.
void TZelDicViewPageForm::ShowSpeakers() {
    TZelRichEdit* edit = PageEdit();
    for (int position : PendingSpeakers)
        if (position < edit->CharacterCount() && !edit->ObjectAt(position))
            edit->ReplaceWithObject(
                position, std::make_unique<TZelSpeakerMark>(edit->NaturalPointSize(position),
                                                            edit->TextColor(position)));
    PendingSpeakers.clear();
}

void TZelDicViewPageForm::ApplySettings() {
    TZelDicRichViewForm::ApplySettings();
    AbbrHint->SetHintFont(ZelDefaultTextFont());
}

// ----- modes ----------------------------------------------------------------------------------

void TZelDicViewPageForm::SetMode(TMode mode) {
    CurrentMode = mode;
    TZelRichEdit* edit = PageEdit();
    if (mode == SelectionMode) {
        ClearHighlight();
        // Only selection mode lets the control take focus and select text; hypertext mode hides
        // the selection.
        edit->setFocusPolicy(Qt::StrongFocus);
        edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        edit->SetSelectionHidden(false);
        Selection->setChecked(true);
    } else {
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setTextInteractionFlags(Qt::NoTextInteraction);
        edit->SetSelectionHidden(true);
        Hypertext->setChecked(true);
    }
}

// ----- the pointer ----------------------------------------------------------------------------

void TZelDicViewPageForm::SetPointer(bool hand) {
    Hand = hand;
    // Hand is also read by eventFilter: a left release counts as a click only while the hand
    // shows.
    PageEdit()->viewport()->setCursor(
        hand ? Qt::PointingHandCursor
             : (CurrentMode == SelectionMode ? Qt::IBeamCursor : Qt::ArrowCursor));
}

void TZelDicViewPageForm::PointerMovedTo(const QPoint& point) {
    if (Spots.empty())
        return;
    TZelRichEdit* edit = PageEdit();
    QPoint global = edit->viewport()->mapToGlobal(point);
    // Hit-testing uses a point 2 pixels to the left, the same offset ClickAt uses, so hover and
    // click find the same character.
    int position = edit->CharacterAtPoint(point - QPoint(2, 0));
    QString hintText;
    QString soundHint;
    QPoint anchor;
    bool hand = false;
    bool handled = false;
    IZelDic* entryDic = nullptr;
    // Every spot holding the position is visited: an abbreviation inside an entry finds both its
    // text and the entry's dictionary, which gives its meaning.
    for (const auto& spot : Spots) {
        if (position < 0 || !spot->Contains(position))
            continue;
        if (dynamic_cast<TZelHotSpotAbbr*>(spot.get())) {
            handled = true;
            hintText = edit->TextOfRange(spot->Start, spot->End);
            anchor = edit->PointOfCharacter(spot->Start);
        } else if (auto* dicSpot = dynamic_cast<TZelHotSpotDic*>(spot.get())) {
            entryDic = dicSpot->Dic.get();
        } else if (dynamic_cast<TZelHotSpotRef*>(spot.get())) {
            // References light up in blue only in hypertext mode; sounds act in both modes.
            if (CurrentMode == HypertextMode) {
                hand = handled = true;
                ClearHighlight();
                Highlight(spot->Start, spot->End, QColor(0, 0, 255), nullptr, global);
            }
        } else if (dynamic_cast<TZelHotSpotSound*>(spot.get())) {
            hand = handled = true;
            ClearHighlight();
            soundHint = tr("Click to hear the pronunciation");
            anchor = edit->PointOfCharacter(spot->Start);
        } else if (dynamic_cast<TZelHotSpotPron*>(spot.get())) {
            handled = true; // a pronunciation's letters are no words
        }
    }
    // An abbreviation hint needs the entry's dictionary; without one, the sound hint or no hint is
    // shown.
    if (entryDic && !hintText.isEmpty())
        SetHint(ZelQString(entryDic->GetAbbreviation(hintText.toStdU16String())), anchor);
    else if (!soundHint.isEmpty())
        SetHint(soundHint, anchor);
    else
        SetHint({}, {});
    if (CurrentMode == HypertextMode && !handled && position >= 0) {
        int start = 0, end = 0;
        WordAt(position, start, end);
        // A word that is already lit keeps the hand without being looked up again.
        if (Light.Active() && start == Light.Start && end == Light.End) {
            hand = true;
        } else {
            ClearHighlight();
            if (start < end)
                hand = HighlightWord(start, end, global);
        }
    }
    if (!hand)
        ClearHighlight();
    SetPointer(hand);
    // The flag follows the pointer while a word is lit.
    if (Light.Active() && Light.Morph)
        if (ZelRef<IZelDic> dic = ZelQuery<IZelDic>(Light.Morph))
            if (TZelFlagHintForm* flag = ZelFlagHintForm())
                flag->ShowFlag(uint16_t(dic->GetSourceLang()), global);
}

// A word of a language whose word checker knows it lights up in red.
bool TZelDicViewPageForm::HighlightWord(int start, int end, const QPoint& pointer) {
    TZelRichEdit* edit = PageEdit();
    int language = edit->LanguageAt(start);
    // Text without a language mark is never lit.
    if (language == 0)
        return false;
    TZelLanguage wordLanguage = ZelPrimaryLang(TZelLanguage(language));
    // The first word checker of the language, in list order.
    ZelRef<IZelWordChecker> checker = ZelFirstDic<IZelWordChecker>(wordLanguage, wordLanguage);
    if (!checker)
        return false;
    std::u16string word = edit->TextOfRange(start, end).toStdU16String();
    // Only a word the checker accepts is lit; the checker's morphology, if it has one, is kept for
    // the click.
    if (!checker->WordExists(word))
        return false;
    Highlight(start, end, QColor(255, 0, 0), ZelQuery<IZelDicMorph>(checker), pointer);
    return true;
}

void TZelDicViewPageForm::Highlight(int start, int end, const QColor& color,
                                    ZelRef<IZelDicMorph> morph, const QPoint& pointer) {
    ZEL_ASSERT(start < end);
    // Lighting the range already lit does nothing, so repeated mouse moves do not overwrite the
    // saved colour with the lit one.
    if (Light.Active() && Light.Start == start && Light.End == end)
        return;
    TZelRichEdit* edit = PageEdit();
    Light.Morph = std::move(morph);
    Light.Start = start;
    Light.End = end;
    // Only the first character's colour is saved, and ClearHighlight gives it back to the whole
    // range.
    Light.Color = edit->TextColor(start);
    Light.Text = edit->TextOfRange(start, end);
    edit->SetTextColor(start, end, color);
    if (Light.Morph)
        if (ZelRef<IZelDic> dic = ZelQuery<IZelDic>(Light.Morph))
            if (TZelFlagHintForm* flag = ZelFlagHintForm())
                flag->ShowFlag(uint16_t(dic->GetSourceLang()), pointer);
}

void TZelDicViewPageForm::ClearHighlight() {
    if (!Light.Active())
        return;
    PageEdit()->SetTextColor(Light.Start, Light.End, Light.Color);
    // The reset Light is no longer active, so a second call returns at once.
    Light = THighlight{};
    if (TZelFlagHintForm* flag = ZelFlagHintForm())
        flag->hide();
}

// The hint stands 3 pixels left of the abbreviation's first character, its own height plus
// 4 pixels above it.
void TZelDicViewPageForm::SetHint(const QString& text, const QPoint& anchor) {
    // Repeated mouse moves with the same text leave the hint where it is.
    if (text == HintShown)
        return;
    HintShown = text;
    HintAnchor = anchor;
    if (text.isEmpty()) {
        HintPending = false;
        AbbrHint->hide();
        return;
    }
    // While the page is hidden, the hint waits for OnHover to show it.
    HintPending = !PageEdit()->isVisible();
    if (!HintPending)
        ShowPendingHint();
}

void TZelDicViewPageForm::ShowPendingHint() {
    HintPending = false;
    QPoint origin = PageEdit()->viewport()->mapToGlobal(HintAnchor);
    QSize size = AbbrHint->SizeFor(HintShown);
    // For example, an anchor at (100, 50) in global coordinates and a hint 20 pixels high put the
    // hint at (97, 26).
    AbbrHint->ShowAt(HintShown, QPoint(origin.x() - 3, origin.y() - size.height() - 4));
}

void TZelDicViewPageForm::OnHover(QWidget* window, const QPoint&) {
    // The pointer on another window clears the hint and the highlight; back on the page, a waiting
    // hint is shown.
    if (window != PageEdit()->viewport() && window != PageEdit()) {
        SetHint({}, {});
        ClearHighlight();
    } else if (HintPending) {
        ShowPendingHint();
    }
}

bool TZelDicViewPageForm::ClickAt(const QPoint& point) {
    TZelRichEdit* edit = PageEdit();
    int position = edit->CharacterAtPoint(point - QPoint(2, 0));
    for (const auto& spot : Spots)
        if (position >= 0 && spot->Contains(position)) {
            // In selection mode, only sound spots act on a click; the others leave the text to be
            // selected.
            if (CurrentMode == SelectionMode && !dynamic_cast<TZelHotSpotSound*>(spot.get()))
                continue;
            if (spot->Execute())
                return true;
        }
    // Without a hot spot, only a word lit by a checker with a morphology leads anywhere.
    if (CurrentMode != HypertextMode || !Light.Active() || !Light.Morph)
        return false;
    ZelRef<IZelSentenceItem> analysis = Light.Morph->Analyze(Light.Text.toStdU16String());
    ZEL_ASSERT(analysis && analysis->GetCount() > 0);
    ZelRef<IZelSentenceItem> chosen;
    // The lemma for the analysed word is chosen through ChooseLemma; when nothing is chosen, the
    // click does nothing.
    ChooseLemma(*analysis, false, chosen);
    if (!chosen)
        return false;
    NavigateTo(chosen.get());
    return true;
}

void TZelDicViewPageForm::NavigateTo(IZelSentenceItem* item) {
    ZelRef<IZelSentenceItem> keep(item); // the page may be rebuilt under the call
    ClearHighlight();
    SetHint({}, {});
    // The view manager navigates when there is one; otherwise the Navigate signal goes to whoever
    // listens.
    if (ViewManager())
        ViewManager()->NavigateTo(item);
    else
        emit Navigate(item);
}

bool TZelDicViewPageForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PageEdit()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseMove:
            PointerMovedTo(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        // Leaving the viewport drops the hint, the highlight and the hand.
        case QEvent::Leave:
            SetHint({}, {});
            ClearHighlight();
            SetPointer(false);
            break;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The release is consumed only when a hand showed; errors from the click's action are
            // shown in a dialog and go no further.
            if (mouse->button() == Qt::LeftButton && Hand) {
                try {
                    ClickAt(mouse->position().toPoint());
                } catch (const std::exception& e) {
                    ZelDialogs().ShowException(e);
                }
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return TZelDicRichViewForm::eventFilter(watched, event);
}
