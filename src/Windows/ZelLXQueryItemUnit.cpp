/*
 * Edits one condition of a lexical query as a row of combo boxes, line edits and Add and Delete
 * buttons. Fill loads a TZelLXQueryItemData into the controls with Refreshing set, so the
 * controls' change signals do not write back. After that, each signal handler writes its control's
 * value into the same data and calls Editor->ConditionChanged. ApplyOperator shows the controls
 * the chosen operator uses and strips characters it refuses. The event filter uses the same
 * AcceptsCharacter rules to refuse keystrokes and to route Ctrl+Delete and Ctrl+Insert to the
 * editor. The row's width grows to fit its lists, asking the editor to widen the columns when the
 * operator needs more room.
 */
#include "ZelLXQueryItemUnit.h"

#include "ZelCodePage.h"
#include "ZelComboBox.h"
#include "ZelGuiTranslations.h"
#include "ZelHelpContext.h"
#include "ZelLXQueryUnit.h"
#include "ZelQtText.h"
#include "ZelSentenceList.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cstring>

#include <unicode/uchar.h>

namespace {

// A letter or digit the system code page can write.
bool InCodePage(QChar c) {
    // One UTF-16 unit is converted into the system code page; the result is discarded and only
    // success matters.
    std::string byte;
    char16_t unit = c.unicode();
    return ZelTryWideToCodePage(std::u16string_view(&unit, 1), ZelGetSystemCodePage(), byte);
}

bool IsLetter(QChar c) {
    // Both rules must hold: ICU must call it alphabetic, and the system code page must be able to
    // write it.
    return u_isalpha(c.unicode()) && InCodePage(c);
}

bool IsDigit(QChar c) {
    // Only ASCII digits count; other Unicode digits are refused.
    return c >= '0' && c <= '9';
}

// As wide as its widest caption with the button and a margin, and never narrower than the
// style draws it while in use.
int CaptionsWidth(QComboBox* list) {
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
    // Widest caption, plus the scroll-bar extent for the drop button, plus 18 pixels of margin.
    // For example, a 60-pixel caption with a 17-pixel extent gives 95. The style's own size hint
    // wins when it is larger.
    int flat = widest + QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 10 + 8;
    return std::max(flat, list->sizeHint().width());
}

void FitToCaptions(QComboBox* list) {
    list->setFixedWidth(CaptionsWidth(list));
}

// The width a box has until its column is dragged or its captions need more.
constexpr int BoxWidth = 350;

// Add and Delete: square glyph buttons as tall as a line of the box's text.
QToolButton* GlyphButton(const QString& glyph, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(glyph);
    // The side follows the parent's font: a 13-pixel line gives 17, but never less than 16.
    int side = std::max(16, parent->fontMetrics().height() + 4);
    button->setFixedSize(side, side);
    button->setAutoRaise(true);
    // The buttons take no focus, so tabbing moves only through the value controls.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

bool TZelLXQueryItemFrame::AcceptsCharacter(QChar c, TZelOpKind op, bool wordForms, IZelDic* dic) {
    auto oneOf = [c](const char* set) {
        // Only ASCII characters can match a set, so a non-ASCII character never passes through
        // oneOf.
        return c.unicode() < 128 && std::strchr(set, char(c.unicode()));
    };
    switch (op) {
    case okAnagramOf:
    case okDiscardOf:
    case okExchangeOf:
    case okWedgeOf:
        // Anagram, discard, exchange and wedge work on letters alone.
        return IsLetter(c);
    case okBeginsWith:
    case okEndsWith:
        // The word-form editor accepts only letters here; otherwise digits and &'-./ are allowed
        // too, and "contains" also accepts a space.
        return IsLetter(c) || (!wordForms && (IsDigit(c) || oneOf("&'-./")));
    case okContains:
        return IsLetter(c) || (!wordForms && (IsDigit(c) || oneOf(" &'-./")));
    case okContainsTheOnlyConsonants:
    case okContainsTheOnlyVowels: {
        // Without the morphology interface any letter is accepted; with it, only the dictionary's
        // own vowels or consonants.
        auto* morph = dynamic_cast<IZelDicMorph*>(dic);
        if (!morph)
            return IsLetter(c);
        std::u16string set =
            op == okContainsTheOnlyVowels ? morph->GetVowels() : morph->GetConsonants();
        // A character passes if it, or its lower-case form, is in the set, so upper-case input is
        // accepted when the set lists only lower case.
        return set.find(c.unicode()) != std::u16string::npos ||
               set.find(c.toLower().unicode()) != std::u16string::npos;
    }
    case okContainsWildcards:
        return IsLetter(c) || IsDigit(c) || oneOf(" &'*-.?");
    case okLengthIs:
        return IsDigit(c);
    case okNear:
    case okWholeWords:
        return IsLetter(c) || IsDigit(c) || oneOf(" '()*-.?[]");
    case okWildcards:
        // Word-form wildcards allow letters and *-?[]; other wildcards also allow digits, a space
        // and &'.
        return wordForms ? IsLetter(c) || oneOf("*-?[]")
                         : IsLetter(c) || IsDigit(c) || oneOf(" &'*-.?[]");
    default:
        // Operators not listed accept any character.
        return true;
    }
}

TZelLXQueryItemFrame::TZelLXQueryItemFrame(TZelLXQueryFrame* editor, QWidget* parent)
    : QFrame(parent), Editor(editor), Connector(new TZelComboBox(this)),
      Negation(new TZelComboBox(this)), Operators(new TZelComboBox(this)),
      Arg1(new QLineEdit(this)), Values(new TZelComboBox(this)), Distance(new TZelComboBox(this)),
      Arg2(new QLineEdit(this)), SubValues(new TZelComboBox(this)), Add(GlyphButton("+", this)),
      Delete(GlyphButton("×", this)) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Every row starts at BoxWidth; Fill and the editor's column widening make it wider.
    setFixedWidth(BoxWidth);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    // Index 0 is Or and 1 is And, matching the AndWithPrevious handler below.
    Connector->addItems(
        {ZelQStringFromEngine(ZelOpCaption(okOr)), ZelQStringFromEngine(ZelOpCaption(okAnd))});
    // Index 0 is the empty caption (not negated) and 1 is Not.
    Negation->addItems({QString(), ZelQStringFromEngine(ZelOpCaption(okNot))});
    // Items 2 to 8, so a distance's index is the distance minus 2.
    for (int d = 2; d <= 8; ++d)
        Distance->addItem(QString::number(d));
    FitToCaptions(Distance);
    Connector->setAccessibleName(tr("And or Or"));
    Negation->setAccessibleName(tr("Not"));
    Operators->setAccessibleName(tr("Operator"));
    Arg1->setAccessibleName(tr("Value"));
    Values->setAccessibleName(tr("Value"));
    Distance->setAccessibleName(tr("Distance"));
    Arg2->setAccessibleName(tr("Second value"));
    SubValues->setAccessibleName(tr("Second value"));
    FitToCaptions(Connector);
    FitToCaptions(Negation);
    for (QWidget* control : std::initializer_list<QWidget*>{Connector, Negation, Operators, Arg1,
                                                            Values, Distance, Arg2, SubValues})
        layout->addWidget(control, control == Arg1 || control == Values || control == Arg2 ? 1 : 0);
    layout->addSpacing(2);
    layout->addWidget(Delete);
    layout->addWidget(Add);
    ZelSetHelpContext(Connector, 23003);
    ZelSetHelpContext(Negation, 23004);
    ZelSetHelpContext(Operators, 23005);
    ZelSetHelpContext(Arg1, 23006);
    ZelSetHelpContext(Arg2, 23006);
    ZelSetHelpContext(Values, 23007);
    ZelSetHelpContext(Distance, 23007);
    ZelSetHelpContext(SubValues, 23008);
    ZelSetHelpContext(Add, 23001);
    ZelSetHelpContext(Delete, 23002);
    Add->setToolTip(tr("Add condition"));
    Delete->setToolTip(tr("Delete condition"));
    for (QWidget* control : std::initializer_list<QWidget*>{Connector, Negation, Operators, Arg1,
                                                            Values, Distance, Arg2, SubValues})
        control->installEventFilter(this);
    connect(Add, &QToolButton::clicked, this, [this] { Editor->AddCondition(this); });
    connect(Delete, &QToolButton::clicked, this, [this] { Editor->DeleteCondition(this); });
    connect(Connector, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!Refreshing && Data)
            Data->AndWithPrevious = index == 1, Changed();
    });
    connect(Negation, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!Refreshing && Data)
            Data->Negated = index == 1, Changed();
    });
    connect(Operators, &QComboBox::currentIndexChanged, this, [this](int) {
        if (Refreshing || !Data)
            return;
        Data->Operator = CurrentOperator();
        ApplyOperator();
        // Only widening is asked for here; an operator needing less room does not narrow the
        // columns.
        if (width() < NeededWidth())
            Editor->WidenColumns(); // "near" takes a second value
        Changed();
    });
    connect(Values, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (Refreshing || !Data)
            return;
        // The picked value is stored as its index in decimal; index 0 is the empty entry, and the
        // -1 that clear() reports is stored as 0.
        Data->Arg1 = std::to_string(std::max(index, 0));
        // A new value has its own sub-values, so the old choice is dropped before the sub-list is
        // rebuilt.
        Data->SubValue = -1;
        FillSubValues();
        Changed();
    });
    connect(SubValues, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!Refreshing && Data)
            Data->SubValue = index, Changed();
    });
    connect(Distance, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index 0 means distance 2, index 6 means 8.
        if (!Refreshing && Data)
            Data->NearDistance = index + 2, Changed();
    });
    connect(Arg1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!Refreshing && Data)
            Data->Arg1 =
                ZelWideToCodePage(ZelComposedText(text.toStdU16String()), ZelGetSystemCodePage()),
            Changed();
    });
    connect(Arg2, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!Refreshing && Data)
            Data->Arg2 =
                ZelWideToCodePage(ZelComposedText(text.toStdU16String()), ZelGetSystemCodePage()),
            Changed();
    });
}

bool TZelLXQueryItemFrame::WordForms() const {
    return Editor->IsWordFormEditor();
}

TZelOpKind TZelLXQueryItemFrame::CurrentOperator() const {
    return TZelOpKind(Operators->currentData().toInt());
}

void TZelLXQueryItemFrame::Changed() {
    Editor->ConditionChanged();
}

void TZelLXQueryItemFrame::Fill(TZelLXQueryItemData& item, int position) {
    // Set first so that every clear, setCurrentIndex and setText below leaves the data untouched.
    Refreshing = true;
    // The frame keeps a pointer to the item and writes into it from then on; the item must stay
    // alive while the frame shows it.
    Data = &item;
    Index = position;
    TZelLXQueryField& field = item.Owner->GetField();
    // The first condition has nothing before it to join with, so its And/Or list is hidden.
    Connector->setVisible(position > 0);
    Connector->setCurrentIndex(item.AndWithPrevious ? 1 : 0);
    Negation->setCurrentIndex(item.Negated ? 1 : 0);
    Operators->clear();
    for (TZelOpKind op : ZelQueryFieldOperators(field.Kind)) {
        // A custom name replaces the caption of the equality operator only for qkX fields.
        QString caption = op == okEqInt && field.Kind == qkX && !field.CustomName.empty()
                              ? ZelQStringFromSystem(field.CustomName)
                              : ZelQStringFromEngine(ZelOpCaption(op));
        Operators->addItem(ZelGuiTranslate(caption), int(op));
    }
    FitToCaptions(Operators);
    // With a single operator there is nothing to choose, so the list is disabled.
    Operators->setEnabled(Operators->count() > 1);
    Values->clear();
    // The empty first entry shifts every name by one, so value index i stands for Names[i - 1].
    Values->addItem(QString());
    if ((field.Kind == qkC || field.Kind == qkX) && field.GetValues())
        for (const std::string& name : field.GetValues()->Names)
            Values->addItem(ZelGuiTranslate(ZelQStringFromSystem(name)));
    Values->setMinimumWidth(Values->count() > 1 ? CaptionsWidth(Values) : 0);
    SubValues->setVisible(field.HasMore);
    // The sub-value list is at least 96 pixels wide even when its names are narrower.
    SubValues->setFixedWidth(std::max(96, WidestSubValues(field)));
    int index = Operators->findData(int(item.Operator));
    // An operator the field does not offer shows as the first one in the list.
    Operators->setCurrentIndex(std::max(index, 0));
    ApplyOperator();
    if (item.Operator == okEqInt) {
        // Arg1 holds a decimal index for equality; text that is not a number gives 0, and an index
        // past the list shows its last entry.
        Values->setCurrentIndex(std::clamp(std::atoi(item.Arg1.c_str()), 0, Values->count() - 1));
        FillSubValues();
    } else {
        Arg1->setText(ZelQStringFromSystem(item.Arg1));
    }
    Arg2->setText(ZelQStringFromSystem(item.Arg2));
    // An out-of-range distance is clamped for display, e.g. 12 shows as 8 and 0 as 2.
    Distance->setCurrentIndex(std::clamp(item.NearDistance - 2, 0, 6));
    Refreshing = false;
    // The row only ever grows here; a width above the need is kept.
    if (width() < NeededWidth())
        setFixedWidth(NeededWidth());
}

int TZelLXQueryItemFrame::WidestSubValues(TZelLXQueryField& field) {
    const TZelQueryValues* values = field.GetValues();
    if (!values || !field.HasMore)
        return 0;
    // The probe list measures all sub-value names of all values at the list's font, so the width
    // fits whichever value is picked later.
    TZelComboBox probe;
    probe.setFont(SubValues->font());
    for (const auto& subValues : values->SubValues)
        if (subValues)
            for (const std::string& name : subValues->Names)
                probe.addItem(ZelGuiTranslate(ZelQStringFromSystem(name)));
    return CaptionsWidth(&probe);
}

// Every list whole, room for a value (two for "near"), the sub-value and the buttons.
int TZelLXQueryItemFrame::NeededWidth() const {
    if (!Data)
        return BoxWidth;
    TZelLXQueryField& field = Data->Owner->GetField();
    // Room for one value: ten average characters, or the value list's minimum width when that is
    // larger.
    int value = std::max(fontMetrics().averageCharWidth() * 10, Values->minimumWidth());
    int width =
        Connector->minimumWidth() + Negation->minimumWidth() + Operators->minimumWidth() + value;
    if (CurrentOperator() == okNear)
        width += Distance->minimumWidth() + value;
    if (field.HasMore)
        width += SubValues->minimumWidth();
    // Twice the frame width plus the layout's 1-pixel margins on each side.
    int margins = 2 * frameWidth() + 2;
    // The extra 2 is the spacing added before the Delete button.
    return width + 2 + Add->minimumWidth() + Delete->minimumWidth() + margins;
}

void TZelLXQueryItemFrame::ApplyOperator() {
    TZelOpKind op = CurrentOperator();
    bool equal = op == okEqInt;
    Values->setVisible(equal);
    Arg1->setVisible(!equal);
    // These two operators take no value, so the edit is disabled and painted with the button
    // colour to look inactive.
    bool noValue = op == okIsDoubleFaced || op == okIsPalindrome;
    Arg1->setEnabled(!noValue);
    QPalette palette = Arg1->palette();
    palette.setColor(QPalette::Base,
                     QApplication::palette().color(noValue ? QPalette::Button : QPalette::Base));
    Arg1->setPalette(palette);
    // What the new operator does not accept goes.
    IZelDic* dic = Data ? Data->Owner->GetQuery().GetDic().get() : nullptr;
    for (QLineEdit* edit : {Arg1, Arg2}) {
        QString kept;
        for (QChar c : edit->text())
            if (AcceptsCharacter(c, op, WordForms(), dic))
                kept += c;
        if (kept != edit->text())
            edit->setText(kept);
    }
    bool near = op == okNear;
    Arg2->setVisible(near);
    Distance->setVisible(near);
}

void TZelLXQueryItemFrame::FillSubValues() {
    // The caller's Refreshing state is saved and restored, so rebuilding the list never writes
    // SubValue, even when it is called from a handler.
    bool refreshing = Refreshing;
    Refreshing = true;
    SubValues->clear();
    SubValues->addItem(QString());
    bool any = false;
    if (Data) {
        const TZelQueryValues* values = Data->Owner->GetField().GetValues();
        int picked = Values->currentIndex();
        // Value index picked maps to SubValues[picked - 1]; the empty entry, an index past the
        // list and a null entry all leave only the empty sub-value.
        if (values && picked > 0 && size_t(picked - 1) < values->SubValues.size() &&
            values->SubValues[size_t(picked - 1)])
            for (const std::string& name : values->SubValues[size_t(picked - 1)]->Names) {
                SubValues->addItem(ZelGuiTranslate(ZelQStringFromSystem(name)));
                any = true;
            }
        // A SubValue of -1 selects the empty entry; one past the end selects the last name.
        SubValues->setCurrentIndex(std::clamp(Data->SubValue, 0, SubValues->count() - 1));
    }
    // The list is disabled when the picked value has no sub-values.
    SubValues->setEnabled(any);
    Refreshing = refreshing;
}

QWidget* TZelLXQueryItemFrame::InputControl() const {
    // isHidden reflects the explicit hide state, so the choice is right even before the row is
    // shown.
    if (!Arg1->isHidden() && Arg1->isEnabled())
        return Arg1;
    if (!Values->isHidden() && Values->isEnabled())
        return Values;
    if (Operators->isEnabled())
        return Operators;
    // Negation is the last resort because it is never hidden or disabled.
    return Negation;
}

// The value edits refuse what the operator cannot use; Ctrl+Delete and Ctrl+Insert delete
// and add conditions.
bool TZelLXQueryItemFrame::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are examined; every other event goes on to the default handling.
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & Qt::ControlModifier) {
        if (key->key() == Qt::Key_Delete) {
            // The key is consumed, so the control never sees it.
            Editor->DeleteCondition(this);
            return true;
        }
        if (key->key() == Qt::Key_Insert) {
            Editor->AddCondition(this);
            return true;
        }
    }
    if ((watched == Arg1 || watched == Arg2) && !key->text().isEmpty() &&
        key->key() != Qt::Key_Backspace && !(key->modifiers() & Qt::ControlModifier)) {
        IZelDic* dic = Data ? Data->Owner->GetQuery().GetDic().get() : nullptr;
        for (QChar c : key->text())
            if (c.isPrint() && !AcceptsCharacter(c, CurrentOperator(), WordForms(), dic)) {
                QApplication::beep();
                return true;
            }
    }
    return QFrame::eventFilter(watched, event);
}
