/*
 * A headword-list pane made of a dictionary chooser (shown when there are several), a find box
 * with a multi-words toggle, a no-match warning, and a list view over TZelLuListModel. The model
 * and the delegate read each row by moving the shared IZelArrayCursor to it. TZelKeepCursorIndex
 * puts the cursor back afterwards, because the cursor's current index is the selected headword
 * that CurrentLu returns. Typing positions the list through the dictionary's FindLu. Selecting a
 * row moves the cursor, copies the headword into the find box unless Positioning is set, and calls
 * OnSelect. EZelError from damaged files is caught; each distinct message is shown once.
 */
#include "ZelLuListUnit.h"

#include "ZelActions.h"
#include "ZelBaseDataModule.h"
#include "ZelDialogs.h"
#include "ZelGuiTranslations.h"
#include "ZelHelpContext.h"
#include "ZelQtText.h"
#include "ZelSentenceList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One action only; the constructor takes element 0.
const std::vector<TZelActionSpec>& ListActions() {
    static const std::vector<TZelActionSpec> table{
        {"ShowMultiwordsAction",
         QT_TRANSLATE_NOOP("TZelLuListFrame", "Show Multiwords"),
         QT_TRANSLATE_NOOP("TZelLuListFrame", "Show also multiwords"),
         nullptr,
         22003,
         41,
         {},
         true},
    };
    return table;
}

// Multiply then divide, rounded.
int MulDiv(int value, int numerator, int denominator) {
    // Rounds half up for positive values, widening to 64 bits so the product does not overflow:
    // MulDiv(13, 3, 5) = (39 + 2) / 5 = 8.
    return int((qint64(value) * numerator + denominator / 2) / denominator);
}

} // namespace

// Reading a row moves the cursor; the selected row stays the cursor's current one, since the
// window keeps the unit it was handed.
class TZelKeepCursorIndex {
public:
    // Saves the index on construction and restores it in the destructor, so the restore also
    // happens when a read throws.
    explicit TZelKeepCursorIndex(IZelArrayCursor& cursor)
        : Cursor(cursor), Index(cursor.GetIndex()) {}
    ~TZelKeepCursorIndex() { Cursor.SetIndex(Index); }

private:
    IZelArrayCursor& Cursor;
    int32_t Index;
};

// Hiding or showing the view hides or shows the frame too.
void TZelLuListView::SetVisible(bool visible) {
    TZelView::SetVisible(visible);
    Frame->setVisible(visible);
}

// ----- the rows ---------------------------------------------------------------------------------

void TZelLuListModel::SetCursor(ZelRef<IZelArrayCursor> cursor) {
    beginResetModel();
    Current = std::move(cursor);
    // Count is cached here, and SetRowCount updates it, so rowCount does not ask the cursor each
    // time.
    Count = Current ? Current->GetCount() : 0;
    endResetModel();
}

void TZelLuListModel::SetRowCount(int count) {
    // Same count: every row is only repainted (nothing at all for 0 rows). A different count
    // resets the model.
    if (count == Count) {
        if (Count > 0)
            emit dataChanged(index(0), index(Count - 1));
        return;
    }
    beginResetModel();
    Count = count;
    endResetModel();
}

int TZelLuListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: no row has children.
    return parent.isValid() ? 0 : Count;
}

QVariant TZelLuListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    // Bounds are checked against the cursor's live count, not the cached Count.
    if (!Current || index.row() < 0 || index.row() >= Current->GetCount())
        return {};
    try {
        TZelKeepCursorIndex keep(*Current);
        Current->SetIndex(index.row());
        // When no IZelLu comes back, the row is empty.
        ZelRef<IZelLu> lu = ZelQuery<IZelLu>(Current);
        return lu ? ZelQString(lu->GetWideText()) : QVariant();
    } catch (const EZelError&) {
        return {}; // a row of a damaged file reads as nothing
    }
}

TZelLuListDelegate::TZelLuListDelegate(TZelLuListFrame* frame)
    : QStyledItemDelegate(frame), Frame(frame) {}

void TZelLuListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const QPalette& palette = option.palette;
    bool selected = option.state & QStyle::State_Selected;
    // Typing in the find box works the list: its selection is the active one then too.
    bool focused = option.state & QStyle::State_HasFocus || Frame->List()->hasFocus() ||
                   Frame->FindEdit()->hasFocus();
    QColor background = palette.color(QPalette::Base), text = palette.color(QPalette::Text);
    if (selected) {
        // A row that is selected but not focused gets button colours rather than the highlight.
        background = palette.color(focused ? QPalette::Highlight : QPalette::Button);
        text = palette.color(focused ? QPalette::HighlightedText : QPalette::ButtonText);
    }
    // The background is painted before the row is read, so a blank or damaged row still shows its
    // selection colour.
    painter->fillRect(option.rect, background);
    IZelArrayCursor* cursor = Frame->Cursor();
    if (!cursor || index.row() >= cursor->GetCount())
        return;
    TZelKeepCursorIndex keep(*cursor);
    QString headword;
    int32_t number = 0; // the homograph's ordinal, shown small before it
    try {
        cursor->SetIndex(index.row());
        ZelRef<IZelLu> lu = ZelQuery<IZelLu>(cursor);
        if (!lu)
            return;
        headword = ZelQString(lu->GetWideText());
        if (lu->GetLuStyle() == ZelLuStyleOrdinal)
            number = lu->GetOrdinal();
    } catch (const EZelError&) {
        return; // a row of a damaged file is left blank
    }
    painter->setPen(text);
    QRect cell = option.rect.adjusted(2, 0, 0, 0);
    int x = cell.left();
    if (number > 0) {
        QFont small = option.font;
        // Three fifths of the point size, at least 1: 10 pt gives 6 pt. A font sized in pixels
        // reports pointSizeF <= 0, and then its pixel size is scaled instead: 13 px gives 8.
        small.setPointSizeF(std::max(1.0, option.font.pointSizeF() * 3 / 5));
        if (option.font.pointSizeF() <= 0)
            small.setPixelSize(std::max(1, MulDiv(option.font.pixelSize(), 3, 5)));
        painter->setFont(small);
        QString ordinal = QString::number(number);
        painter->drawText(QRect(x, cell.top(), cell.width(), cell.height()),
                          Qt::AlignLeft | Qt::AlignTop, ordinal);
        // The headword starts right after the ordinal's advance.
        x += QFontMetrics(small).horizontalAdvance(ordinal);
    }
    painter->setFont(option.font);
    painter->drawText(QRect(x, cell.top(), cell.right() - x, cell.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, headword);
    // The width the row needs, measured from its left edge: the ordinal, the text, and 2 px of
    // margin.
    int needed = x + QFontMetrics(option.font).horizontalAdvance(headword) - option.rect.left() + 2;
    Frame->NoteWidth(needed);
    // The focus frame is drawn only on the selected row while the list or the find box has the
    // focus.
    if (selected && focused) {
        QStyleOptionFocusRect focus;
        focus.rect = option.rect;
        focus.palette = palette;
        focus.backgroundColor = background;
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
    }
}

// Rows as wide as the widest drawn so far: a long headword is scrolled to, never cut.
QSize TZelLuListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // All rows are one size (uniform items): the widest text noted so far by the height of the
    // font.
    return QSize(Frame->WidestTextWidth(), Frame->RowHeight());
}

// ----- the pane ---------------------------------------------------------------------------------

TZelLuListFrame::TZelLuListFrame(QWidget* parent)
    : QWidget(parent), Dics(ZelMake<TZelDicList>()), ChooserBox(new QWidget(this)),
      Chooser(new QComboBox(ChooserBox)), Find(new QLineEdit(this)),
      MultiwordsToggle(new QToolButton(this)), NoMatch(new QLabel(this)),
      ListView(new QListView(this)), PaneView(this) {
    setObjectName("ZelLuListFrame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* chooserLayout = new QHBoxLayout(ChooserBox);
    chooserLayout->setContentsMargins(2, 2, 2, 0);
    chooserLayout->addWidget(Chooser);
    ZelSetHelpContext(Chooser, 8090);
    Chooser->setAccessibleName(tr("Dictionary"));
    layout->addWidget(ChooserBox);
    // Hidden until SetDictionaries finds more than one dictionary.
    ChooserBox->hide();

    auto* findLayout = new QHBoxLayout;
    findLayout->setContentsMargins(2, 0, 2, 0);
    findLayout->setSpacing(1);
    findLayout->addWidget(Find, 1);
    findLayout->addWidget(MultiwordsToggle);
    layout->addLayout(findLayout);
    NoMatch->setObjectName("NoMatchLabel");
    NoMatch->setWordWrap(true);
    NoMatch->setContentsMargins(4, 0, 2, 0);
    NoMatch->hide();
    layout->addWidget(NoMatch);
    Find->setObjectName("FindEdit");
    Find->setAccessibleName(tr("Find headword"));
    Find->setClearButtonEnabled(true);
    ZelSetHelpContext(Find, 22001);
    // The filter gives the find box its list keys and repaints the list on focus changes.
    Find->installEventFilter(this);

    Multiwords = ZelCreateActions(this, "TZelLuListFrame", ListActions(), ZelToolbarPictures())[0];
    MultiwordsToggle->setDefaultAction(Multiwords);
    MultiwordsToggle->setAutoRaise(true);
    // triggered, not toggled, so setChecked in OnChooserChange does not run ShowMultiwords; only a
    // click or trigger() does.
    connect(Multiwords, &QAction::triggered, this, [this](bool on) { ShowMultiwords(on); });

    ListView->setObjectName("LuList");
    ListView->setAccessibleName(tr("Headwords"));
    ListView->setModel(&Model);
    ListView->setItemDelegate(new TZelLuListDelegate(this));
    ListView->setUniformItemSizes(true);
    ListView->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setMouseTracking(true);
    // Watched for mouse moves, which set the pointer shape.
    ListView->viewport()->installEventFilter(this);
    ZelSetHelpContext(ListView, 22002);
    layout->addWidget(ListView, 1);
    // Every change of current row (click, keys, SelectRow) ends in OnRowSelected.
    connect(ListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    OnRowSelected(current.row());
            });
    // textEdited fires only for the user's edits, never for SetFindText.
    connect(Find, &QLineEdit::textEdited, this, [this] { OnTyped(); });
    connect(Chooser, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 after clear(). Filling silences the code's own changes.
        if (!Filling && index >= 0)
            OnChooserChange(index);
    });
    // Sets RowPixels before the first layout.
    SetPaneFont(ZelDefaultTextFont());
    UpdateMultiwordsAction();
}

TZelLuListFrame::~TZelLuListFrame() = default;

ZelRef<IZelLu> TZelLuListFrame::CurrentLu() const {
    // Reads the cursor at its current index, which is the selected row since OnRowSelected and the
    // index keepers hold it there.
    return Model.Cursor() ? ZelQuery<IZelLu>(Model.Cursor()) : nullptr;
}

ZelRef<IZelDic> TZelLuListFrame::CurrentDic() const {
    ZelRef<IZelLu> lu = CurrentLu();
    // Null when there is no cursor or no headword at its index.
    return lu ? lu->GetDic() : nullptr;
}

// Only fills the chooser and Dics; the rows shown are left as they are. A null list empties both
// and hides the chooser.
void TZelLuListFrame::SetDictionaries(IZelDicList* list) {
    Filling = true;
    Chooser->clear();
    Dics->Clear();
    for (int32_t i = 0; list && i < list->GetCount(); ++i) {
        ZelRef<IZelDic> dic = list->GetDic(i);
        if (!dic || !dic->HasLuList())
            continue;
        Dics->Add(ZelRef<IZelUnknown>(dic));
        Chooser->addItem(ZelGuiTranslate(ZelQString(dic->GetName())));
    }
    Filling = false;
    ChooserBox->setVisible(Chooser->count() > 1);
}

void TZelLuListFrame::ShowDictionaries(IZelDicList* list) {
    SetDictionaries(list);
    // Expects at least one dictionary with a headword list.
    ZEL_ASSERT(Chooser->count() > 0);
    Filling = true;
    Chooser->setCurrentIndex(0);
    Filling = false;
    // Called directly, because Filling silenced the signal.
    OnChooserChange(0);
}

void TZelLuListFrame::ShowCursor(ZelRef<IZelArrayCursor> cursor) {
    // A cursor from elsewhere: the chooser is emptied and hidden, and with Dics empty the
    // multi-words toggle is hidden too.
    SetDictionaries(nullptr);
    ShowCursorNow(std::move(cursor));
}

void TZelLuListFrame::OnChooserChange(int index) {
    ZelRef<IZelDic> dic = Dics->GetDic(index);
    ZEL_ASSERT(dic);
    // Starts on the filtered list only when the dictionary has a filter and hides multi-words by
    // default; otherwise it starts on all entries.
    bool hideMultiwords = dic->HasMultiwordFilter() && !dic->MultiwordsShownByDefault();
    ZelRef<IZelArrayCursor> rows;
    // A damaged headword list: told, and the pane stays empty for this dictionary.
    Guarded([&] {
        rows = hideMultiwords ? ZelRef<IZelArrayCursor>(dic->GetLuFilter()) : dic->GetEntries();
    });
    ShowCursorNow(rows);
    // setChecked emits no triggered, so ShowMultiwords does not run.
    Multiwords->setChecked(dic->MultiwordsShownByDefault());
}

void TZelLuListFrame::ShowCursorNow(ZelRef<IZelArrayCursor> cursor) {
    // Clears the find box and the warning, and resets the widest text to its 16-pixel floor; then
    // it positions from the empty find box.
    SetFindText({});
    ShowMatch(true);
    WidestText = 16;
    Model.SetCursor(std::move(cursor));
    PositionFromFindBox();
    UpdateMultiwordsAction();
}

void TZelLuListFrame::UpdateMultiwordsAction() {
    ZelRef<IZelDic> dic = CurrentDic();
    // Needs Dics to be non-empty, so a list shown through ShowCursor never offers the switch.
    bool available = Dics->GetCount() > 0 && dic && dic->HasMultiwordFilter();
    Multiwords->setEnabled(available);
    Multiwords->setVisible(available);
    MultiwordsToggle->setVisible(available);
}

// The action was toggled to on: the dictionary's list with or without its multi-word
// headwords; a search's result stays as it is.
void TZelLuListFrame::ShowMultiwords(bool on) {
    ZelRef<IZelDic> dic = CurrentDic();
    if (!dic) {
        // Undoes the click.
        Multiwords->setChecked(!on); // nothing to switch
        return;
    }
    ZelRef<IZelArrayCursor> filter, entries;
    Guarded([&] {
        filter = ZelRef<IZelArrayCursor>(dic->GetLuFilter());
        entries = dic->GetEntries();
    });
    IZelArrayCursor* current = Model.Cursor();
    QString text = Find->text();
    // Switches only when the list shows exactly the dictionary's other cursor (pointer identity).
    // A search's cursor is neither, so nothing changes.
    if (on && filter && current == filter.get())
        ShowCursorNow(entries);
    else if (!on && entries && current == entries.get())
        ShowCursorNow(filter);
    else
        return;
    // ShowCursorNow cleared the text; it is put back and the list repositioned.
    SetFindText(text); // the list keeps the user's place
    PositionFromFindBox();
}

void TZelLuListFrame::OnTyped() {
    if (!Model.Cursor())
        return;
    // Turned off so the possible list switch and the reposition paint once.
    ListView->setUpdatesEnabled(false);
    ZelRef<IZelDic> dic = CurrentDic();
    // In a dictionary that hides multi-words by default, typing a space turns them on and deleting
    // the last space turns them off. trigger() runs ShowMultiwords, so the caret is saved and
    // restored around it.
    if (dic && dic->HasMultiwordFilter() && !dic->MultiwordsShownByDefault() &&
        Find->text().contains(' ') != Multiwords->isChecked()) {
        int caret = Find->cursorPosition();
        Multiwords->trigger();
        Find->setCursorPosition(caret);
    }
    PositionFromFindBox();
    ListView->setUpdatesEnabled(true);
}

// A step over the dictionary's files: a damaged file is told once (its message), the list
// carries on.
void TZelLuListFrame::Guarded(const std::function<void()>& step) {
    // Only EZelError is caught; anything else goes on to the caller.
    try {
        step();
    } catch (const EZelError& e) {
        QString message = QString::fromUtf8(e.what());
        // Told lasts as long as the frame, so a message that was shown once is never shown again.
        if (!Told.contains(message)) {
            Told.insert(message);
            ZelDialogs().ShowException(e);
        }
    }
}

void TZelLuListFrame::PositionFromFindBox() {
    Guarded([this] { PositionFromFindBoxNow(); });
}

// The first headword loosely equal to the text, or the exact one among those equal to it;
// past the last headword, the last row.
void TZelLuListFrame::PositionFromFindBoxNow() {
    IZelArrayCursor* cursor = Model.Cursor();
    int count = Model.rowCount();
    if (!cursor || count == 0)
        return;
    ZelRef<IZelDic> dic = CurrentDic();
    int32_t index = 0;
    if (dic) {
        // A key headword built from the composed find text. Its GetText form is what the
        // comparisons take.
        ZelRef<TZelLu> key =
            ZelMake<TZelLu>(nullptr, ZelComposedText(Find->text().toStdU16String()), 0, 0);
        std::string keyText = key->GetText();
        // The walk runs only when FindLu succeeds with an index inside the list; the row is
        // clamped below in any case.
        if (dic->FindLu(*cursor, *key, index) && index < count) {
            // Queried from the cursor itself and compared after each SetIndex, so it reads
            // whatever row the cursor is on.
            ZelRef<IZelLu> lu = ZelQuery<IZelLu>(cursor);
            cursor->SetIndex(index);
            // Not exact: walk on while rows stay loosely equal, stopping at an exact one. Rows
            // "citta", "Città" with "Città" typed: FindLu lands on 0, row 1 is loosely equal, so
            // index becomes 1, and it is exact, so the walk stops.
            if (dic->CompareLuExact(*lu, keyText) != 0)
                for (int32_t next = index + 1; next < count; ++next) {
                    cursor->SetIndex(next);
                    if (dic->CompareLuLoose(*lu, keyText) != 0)
                        break; // the last loosely equal one stays
                    index = next;
                    if (dic->CompareLuExact(*lu, keyText) == 0)
                        break;
                }
        }
    }
    // Clamps an index past the end to the last row.
    int row = std::min(int(index), count - 1);
    // With no dictionary, there is never a warning.
    ShowMatch(!dic || RowBeginsWithFindText(*dic, *cursor, row));
    // Positioning keeps OnRowSelected from replacing the typed text.
    Positioning = true;
    // The same row raises no currentChanged, so OnSelect is reached directly.
    if (row == SelectedRow())
        OnRowSelected(row);
    else
        SelectRow(row);
    Positioning = false;
    int visible = VisibleRows();
    // Centres the row: with 100 rows, 10 visible and row 50, top becomes 45. Row 95 gives 90,
    // which is not below 100 − 10, so the scroll stays. Row 3 gives 0.
    if (count > visible) {
        int top = std::max(row - visible / 2, 0);
        if (top < count - visible)
            SetTopRow(top);
    }
}

// Whether the headword at the row begins with the find box's text, compared as the list
// compares (loosely: "Citta" begins "città di Castello").
bool TZelLuListFrame::RowBeginsWithFindText(IZelDic& dic, IZelArrayCursor& cursor, int row) {
    std::u16string typed = ZelComposedText(Find->text().toStdU16String());
    if (typed.empty())
        return true;
    std::string typedText = ZelMake<TZelLu>(nullptr, typed, 0, 0)->GetText();
    cursor.SetIndex(row);
    ZelRef<IZelLu> lu = ZelQuery<IZelLu>(&cursor);
    if (!lu)
        return false;
    std::u16string headword = lu->GetWideText();
    // Tries each prefix of the headword loosely against the text: for "città di Castello" and
    // "Citta", the five-letter prefix matches.
    for (size_t length = 1; length <= headword.size(); ++length) {
        ZelRef<TZelLu> start = ZelMake<TZelLu>(nullptr, headword.substr(0, length), 0, 0);
        if (dic.CompareLuLoose(*start, typedText) == 0)
            return true;
    }
    return false;
}

// Landing on the nearest headword is told when it does not begin with the text.
void TZelLuListFrame::ShowMatch(bool matched) {
    NoMatch->setVisible(!matched);
    if (!matched)
        NoMatch->setText(tr("No headword begins with “%1”").arg(Find->text()));
    // Screen readers hear the warning when there is one.
    Find->setAccessibleDescription(matched ? QString() : NoMatch->text());
    // The application palette, so an earlier warning colour does not carry over.
    QPalette palette = QApplication::palette(Find);
    if (!matched) {
        QColor base = palette.color(QPalette::Base);
        QColor warning(230, 60, 60);
        // Mixes the base colour 3:1 with the warning red: white gives (248, 206, 206).
        palette.setColor(QPalette::Base, QColor((base.red() * 3 + warning.red()) / 4,
                                                (base.green() * 3 + warning.green()) / 4,
                                                (base.blue() * 3 + warning.blue()) / 4));
    }
    Find->setPalette(palette);
}

void TZelLuListFrame::SelectRow(int row) {
    // When the row changes, currentChanged follows and reaches OnRowSelected.
    ListView->selectionModel()->setCurrentIndex(Model.index(row),
                                                QItemSelectionModel::ClearAndSelect);
}

void TZelLuListFrame::OnRowSelected(int row) {
    IZelArrayCursor* cursor = Model.Cursor();
    if (!cursor || row < 0 || row >= cursor->GetCount())
        return;
    // Moves the shared cursor, which is now the row that CurrentLu and the index keepers hold.
    cursor->SetIndex(row);
    ZelRef<IZelLu> lu = ZelQuery<IZelLu>(cursor);
    // When the user picks a row, the find box takes the headword with the caret at its end; while
    // positioning, the typed text stays.
    if (!Positioning && lu) {
        SetFindText(ZelQString(lu->GetWideText()));
        Find->setCursorPosition(int(Find->text().size()));
    }
    if (OnSelect && lu)
        OnSelect(lu.get());
}

int TZelLuListFrame::SelectedRow() const {
    QModelIndex current = ListView->currentIndex();
    return current.isValid() ? current.row() : -1;
}

int TZelLuListFrame::TopRow() const {
    // With ScrollPerItem, the scroll bar's value counts rows.
    return ListView->verticalScrollBar()->value();
}

void TZelLuListFrame::SetTopRow(int row) {
    ListView->verticalScrollBar()->setValue(row);
}

int TZelLuListFrame::VisibleRows() const {
    // At least 1, and the max() keeps a zero RowPixels from dividing by zero.
    return std::max(1, ListView->viewport()->height() / std::max(RowPixels, 1));
}

void TZelLuListFrame::SetFindText(const QString& text) {
    Find->setText(text); // setText is not typing: textEdited stays silent
}

void TZelLuListFrame::Refresh() {
    WidestText = 16;
    IZelArrayCursor* cursor = Model.Cursor();
    // Takes the cursor's current count: a changed count resets the model, an equal one repaints.
    Model.SetRowCount(cursor ? cursor->GetCount() : 0);
    PositionFromFindBox();
}

void TZelLuListFrame::SetPaneFont(const QFont& font) {
    Find->setFont(font);
    ListView->setFont(font);
    RowPixels = QFontMetrics(font).height();
    MultiwordsToggle->setFixedHeight(std::max(Find->sizeHint().height(), RowPixels));
    WidestText = 16;
    // Deferred to the event loop, after the new font takes effect.
    QTimer::singleShot(0, this, [this] { LayoutList(); });
}

// const because the delegate calls it while painting. The width only grows, and each growth queues
// a relayout that runs after painting.
void TZelLuListFrame::NoteWidth(int width) const {
    if (width <= WidestText)
        return;
    WidestText = width;
    auto* self = const_cast<TZelLuListFrame*>(this);
    QTimer::singleShot(0, self, [self] { self->LayoutList(); });
}

// The rows on a grid as wide as the widest text: the list view keeps the size of its first
// uniform row otherwise, and a longer headword further down would be cut.
void TZelLuListFrame::LayoutList() {
    QSize cell(WidestText, RowPixels);
    // A new grid size relays the items out by itself; an unchanged one needs doItemsLayout to
    // force the layout.
    if (ListView->gridSize() != cell)
        ListView->setGridSize(cell);
    else
        ListView->doItemsLayout();
}

TZelLuListState TZelLuListFrame::GetState() const {
    TZelLuListState state;
    state.DicIndex = Chooser->currentIndex();
    // Stored as UTF-8 and read back with fromStdString.
    state.FindText = Find->text().toStdString();
    state.SelectedRow = SelectedRow();
    state.TopRow = TopRow();
    state.CaretPosition = Find->cursorPosition();
    state.SelectionLength = int(Find->selectedText().size());
    state.ShowMultiwords = Multiwords->isChecked();
    return state;
}

void TZelLuListFrame::SetState(const TZelLuListState& state) {
    // Applied only when in range. OnChooserChange also resets the multi-words check to the
    // dictionary's default.
    if (state.DicIndex >= 0 && state.DicIndex < Chooser->count()) {
        Filling = true;
        Chooser->setCurrentIndex(state.DicIndex);
        Filling = false;
        OnChooserChange(state.DicIndex);
    }
    // Triggered rather than set, so ShowMultiwords switches the list to match.
    if (state.ShowMultiwords != Multiwords->isChecked())
        Multiwords->trigger();
    // The row is restored without moving the find text, and the text is set next.
    if (state.SelectedRow >= 0 && state.SelectedRow < Model.rowCount()) {
        SetTopRow(state.TopRow);
        Positioning = true;
        SelectRow(state.SelectedRow);
        Positioning = false;
    }
    // SetFindText does not run OnTyped, so the restored row and scroll stay.
    SetFindText(QString::fromStdString(state.FindText));
    Find->setCursorPosition(state.CaretPosition);
    if (state.SelectionLength > 0)
        Find->setSelection(state.CaretPosition, state.SelectionLength);
}

// Page Up, Page Down, Up and Down in the find box move in the list.
bool TZelLuListFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Find && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        ListView->viewport()->update(); // the selection's colour follows the focus
    if (watched == Find && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        int count = Model.rowCount();
        int visible = VisibleRows();
        // No current row counts as row 0.
        int selected = std::max(SelectedRow(), 0);
        switch (key) {
        case Qt::Key_PageUp:
            // Moves by one row less than a page, so one row stays in view: with 10 visible,
            // selected 25 goes to 16 and top 20 goes to 11.
            SetTopRow(std::max(TopRow() - visible + 1, 0));
            SelectRow(std::max(selected - visible + 1, 0));
            return true;
        case Qt::Key_PageDown:
            if (count == 0)
                return true;
            // The top is clamped between 0 and count − visible.
            SetTopRow(std::max(std::min(TopRow() + visible - 1, count - visible), 0));
            SelectRow(std::min(selected + visible - 1, count - 1));
            return true;
        case Qt::Key_Up:
            if (selected > 0)
                SelectRow(selected - 1);
            return true;
        case Qt::Key_Down:
            if (selected + 1 < count)
                SelectRow(selected + 1);
            return true;
        default:
            // Any other key goes on to the line edit.
            break;
        }
    }
    if (watched == ListView->viewport() && event->type() == QEvent::MouseMove) {
        QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // A pointing hand over a row, an arrow over empty space.
        ListView->viewport()->setCursor(ListView->indexAt(at).isValid() ? Qt::PointingHandCursor
                                                                        : Qt::ArrowCursor);
    }
    return QWidget::eventFilter(watched, event);
}
