/*
 * Hosts the whole query editor: a scroll area whose content stacks a header and then one row per
 * query field, sized exactly to fit. Rebuild brings the rows in line with the query object.
 * RebuildHeader then makes every column equally wide across rows and copies those widths into the
 * header sections; dragging a section applies the new width back to every row. The Building flag
 * silences ConditionChanged and the header's resize handler while widths are set from code. Four
 * actions, scoped to this widget, run the search, clear the query, and add or delete a condition
 * beside the focused box.
 */
#include "ZelLXQueryUnit.h"

#include "ZelActions.h"
#include "ZelBaseDataModule.h"
#include "ZelDialogs.h"
#include "ZelDicLookProgressUnit.h"
#include "ZelErrors.h"
#include "ZelLXQueryItemUnit.h"
#include "ZelLXQueryItemsUnit.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Each entry gives the object name, caption, hint and description, followed by values passed on to
// ZelCreateActions. Return runs the search and Ctrl+N clears the query.
const std::vector<TZelActionSpec>& QueryActions() {
    static const std::vector<TZelActionSpec> table{
        {"ActionsRunQueryAction", QT_TRANSLATE_NOOP("TZelLXQueryFrame", "Search"),
         QT_TRANSLATE_NOOP("TZelLXQueryFrame", "Search"), nullptr, 10411, 12,
         QKeySequence(Qt::Key_Return)},
        {"FileNewQueryAction", QT_TRANSLATE_NOOP("TZelLXQueryFrame", "Clear Query"),
         QT_TRANSLATE_NOOP("TZelLXQueryFrame", "Clear query"),
         QT_TRANSLATE_NOOP("TZelLXQueryFrame", "Erase the current query"), 10113, 4,
         QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"QueryItemAddAction", QT_TRANSLATE_NOOP("TZelLXQueryFrame", "Add"),
         QT_TRANSLATE_NOOP("TZelLXQueryFrame", "Add condition"), nullptr, 23001, 1},
        {"QueryItemDeleteAction", QT_TRANSLATE_NOOP("TZelLXQueryFrame", "Delete"),
         QT_TRANSLATE_NOOP("TZelLXQueryFrame", "Delete condition"), nullptr, 23002, 0},
    };
    return table;
}

} // namespace

TZelLXQueryFrame::TZelLXQueryFrame(QWidget* parent)
    : QWidget(parent), Scroll(new QScrollArea(this)), Content(new QWidget),
      ContentLayout(new QVBoxLayout(Content)), HeaderView(new QHeaderView(Qt::Horizontal, Content)),
      HeaderModel(new QStandardItemModel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Scroll);
    Scroll->setWidget(Content);
    // Not resizable: the content keeps its own size, so rows wider than the view scroll instead of
    // being squeezed.
    Scroll->setWidgetResizable(false);
    // Tab goes to the conditions' boxes inside; the area only scrolls to the focused one.
    Scroll->setFocusPolicy(Qt::NoFocus);
    ContentLayout->setContentsMargins(0, 0, 0, 0);
    ContentLayout->setSpacing(0);
    // SetFixedSize holds Content at its size hint, which follows the rows' fixed widths and
    // heights.
    ContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    HeaderView->setModel(HeaderModel);
    HeaderView->setSectionsClickable(false);
    HeaderView->setDefaultAlignment(Qt::AlignCenter);
    HeaderView->setStretchLastSection(false);
    ContentLayout->addWidget(HeaderView);
    // The header stays at index 0 and the stretch stays last; rows are inserted between them.
    ContentLayout->addStretch();
    connect(HeaderView, &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { OnSectionResized(section, size); });
    std::vector<QAction*> actions =
        ZelCreateActions(this, "TZelLXQueryFrame", QueryActions(), ZelToolbarPictures());
    // These indices follow the order of QueryActions' table. Reordering the table would hand each
    // action another handler.
    RunAction = actions[0];
    ClearAction = actions[1];
    AddItemAction = actions[2];
    DeleteItemAction = actions[3];
    for (QAction* action : actions) {
        // With this context, Return and Ctrl+N act only while focus is inside this editor.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    connect(RunAction, &QAction::triggered, this, [this] { Search(); });
    connect(ClearAction, &QAction::triggered, this, [this] { ClearQuery(); });
    // Add and Delete act on the box that holds focus; they do nothing when focus is outside every
    // box.
    connect(AddItemAction, &QAction::triggered, this, [this] {
        if (TZelLXQueryItemFrame* box = FocusedBox())
            AddCondition(box);
    });
    connect(DeleteItemAction, &QAction::triggered, this, [this] {
        if (TZelLXQueryItemFrame* box = FocusedBox())
            DeleteCondition(box);
    });
    // Stays off until ConditionChanged finds a non-empty query.
    RunAction->setEnabled(false);
}

TZelLXQueryFrame::~TZelLXQueryFrame() = default;

int TZelLXQueryFrame::PreferredHeight() const {
    // The height adds both frame edges, then any other widget in this layout with its spacing,
    // then the margins. For example, content 200 with a frame of 1 gives 202; a 30-high widget
    // with spacing 6 brings it to 238, before the margins.
    int height = Content->sizeHint().height() + 2 * Scroll->frameWidth();
    QLayout* own = layout();
    for (int i = 0; i < own->count(); ++i)
        if (QWidget* widget = own->itemAt(i)->widget(); widget && widget != Scroll)
            height += widget->sizeHint().height() + own->spacing();
    QMargins margins = own->contentsMargins();
    return height + margins.top() + margins.bottom();
}

void TZelLXQueryFrame::Initialize() {
    // Repeated calls keep the first query. CreateQuery is pure virtual, so it cannot be called
    // from this base constructor.
    if (!QueryObject)
        QueryObject = CreateQuery();
}

void TZelLXQueryFrame::Rebuild() {
    Initialize();
    // Building keeps ConditionChanged and header resizes quiet while rows are filled.
    Building = true;
    int fields = QueryObject->GetFieldCount();
    while (int(RowFrames.size()) > fields) {
        TZelLXQueryItemsFrame* row = RowFrames.back();
        RowFrames.pop_back();
        ContentLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    while (int(RowFrames.size()) < fields) {
        auto* row = new TZelLXQueryItemsFrame(this, int(RowFrames.size()), Content);
        // Placed after the header and before the stretch, in field order.
        ContentLayout->insertWidget(int(RowFrames.size()) + 1, row);
        row->show();
        RowFrames.push_back(row);
    }
    for (int i = 0; i < fields; ++i)
        RowFrames[size_t(i)]->SyncWithConditions(QueryObject->GetFieldData(i));
    RebuildHeader();
    Building = false;
    // ConditionChanged runs once Building is cleared, so Search's enabled state matches the
    // rebuilt query.
    ConditionChanged();
    emit QueryChanged();
}

// The labels as wide as the widest name needs, and the boxes of a column as wide as the
// widest of them, so that the columns line up under the header.
void TZelLXQueryFrame::AlignColumns() {
    // Starting from the current widths means that this only widens. For example, labels of 112 and
    // 140 with needs of 130 set every label to 140.
    int label = 0;
    size_t columns = 0;
    for (TZelLXQueryItemsFrame* row : RowFrames) {
        label = std::max({label, row->FieldLabel()->minimumWidth(), row->NeededLabelWidth()});
        // columns is the most boxes any row has; shorter rows skip the columns they lack.
        columns = std::max(columns, row->Boxes().size());
    }
    for (TZelLXQueryItemsFrame* row : RowFrames)
        if (row->FieldLabel()->minimumWidth() != label)
            row->SetLabelWidth(label);
    for (size_t column = 0; column < columns; ++column) {
        int width = 0;
        for (TZelLXQueryItemsFrame* row : RowFrames)
            if (column < row->Boxes().size())
                width = std::max({width, row->Boxes()[column]->minimumWidth(),
                                  row->Boxes()[column]->NeededWidth()});
        for (TZelLXQueryItemsFrame* row : RowFrames)
            if (column < row->Boxes().size() && row->Boxes()[column]->minimumWidth() != width)
                row->SetBoxWidth(int(column), width);
    }
}

// The label's column, then "Condition n" as wide as the first row's box of that column.
void TZelLXQueryFrame::RebuildHeader() {
    HeaderModel->clear();
    if (RowFrames.empty()) {
        HeaderView->hide();
        return;
    }
    AlignColumns();
    HeaderView->show();
    // Section 0 takes the first row's label width, which AlignColumns made equal for all rows. The
    // inner loop starts at the count of columns collected so far, so a row adds only columns
    // beyond those already seen. For example, rows of 2 and 3 boxes give the label, the first
    // row's two boxes, then the second row's third box.
    std::vector<int> widths{RowFrames.front()->FieldLabel()->width()};
    for (TZelLXQueryItemsFrame* row : RowFrames)
        for (size_t column = widths.size() - 1; column < row->Boxes().size(); ++column)
            widths.push_back(row->Boxes()[column]->width());
    HeaderModel->setColumnCount(int(widths.size()));
    // The label column gets an empty caption; conditions are numbered from 1.
    HeaderModel->setHorizontalHeaderItem(0, new QStandardItem(QString()));
    for (size_t i = 1; i < widths.size(); ++i)
        HeaderModel->setHorizontalHeaderItem(int(i), new QStandardItem(tr("Condition %1").arg(i)));
    int total = 0;
    // Saving and restoring Building stops resizeSection from feeding back into OnSectionResized. A
    // call from inside Rebuild still stays under Building afterwards.
    bool building = Building;
    Building = true;
    for (size_t i = 0; i < widths.size(); ++i) {
        HeaderView->resizeSection(int(i), widths[i]);
        total += widths[i];
    }
    Building = building;
    // The fixed width equals the sum of the sections, so the header spans exactly the rows beneath
    // it.
    HeaderView->setFixedSize(total, HeaderView->sizeHint().height());
}

void TZelLXQueryFrame::OnSectionResized(int section, int size) {
    // Resizes made from code have already set the widths themselves.
    if (Building)
        return;
    // Every row's label or box of the column alike, never narrower than one of them needs.
    size_t column = size_t(section - 1);
    // For example, dragging section 2 to 60 when one row's second box needs 95 applies 95 to that
    // box in every row.
    int applied = size;
    for (TZelLXQueryItemsFrame* row : RowFrames)
        if (section == 0)
            applied = std::max(applied, row->NeededLabelWidth());
        else if (column < row->Boxes().size())
            applied = std::max(applied, row->Boxes()[column]->NeededWidth());
    for (TZelLXQueryItemsFrame* row : RowFrames)
        if (section == 0)
            row->SetLabelWidth(applied);
        else
            row->SetBoxWidth(section - 1, applied);
    // A column dragged narrower than its captions need stops there.
    if (applied > size) {
        Building = true;
        // This is set under Building so that the corrective resize does not re-enter this handler.
        HeaderView->resizeSection(section, applied);
        Building = false;
    }
    int total = 0;
    // The width is re-totalled from every section so the header keeps spanning the rows.
    for (int i = 0; i < HeaderView->count(); ++i)
        total += HeaderView->sectionSize(i);
    HeaderView->setFixedWidth(total);
}

QWidget* TZelLXQueryFrame::FirstControl() const {
    // With no row, or no box in the first row, there is nothing to focus and callers leave focus
    // where it is.
    if (RowFrames.empty() || RowFrames.front()->Boxes().empty())
        return nullptr;
    return RowFrames.front()->Boxes().front()->InputControl();
}

TZelLXQueryItemFrame* TZelLXQueryFrame::FocusedBox() const {
    // Walks up from the focused control, so focus in a box's combo or edit still finds the box.
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (auto* box = qobject_cast<TZelLXQueryItemFrame*>(widget))
            return box;
    return nullptr;
}

void TZelLXQueryFrame::FocusBox(TZelLXQueryItemsFrame& row, int position) {
    if (row.Boxes().empty())
        return;
    // Clamping lands past-the-end positions on the last box. For example, position 3 with 3 boxes
    // focuses box 2.
    position = std::clamp(position, 0, int(row.Boxes().size()) - 1);
    if (QWidget* input = row.Boxes()[size_t(position)]->InputControl())
        input->setFocus();
}

void TZelLXQueryFrame::AddCondition(TZelLXQueryItemFrame* box) {
    // Owner is the field's condition list; its row is found below by comparing its address with
    // each field's data.
    TZelLXQueryItemsData& data = *box->Item()->Owner;
    int position = box->Position() + 1;
    // Inserted right after the box's own, so the new box takes the next position and gets focus.
    data.InsertCondition(position);
    for (TZelLXQueryItemsFrame* row : RowFrames)
        if (&QueryObject->GetFieldData(row->FieldIndex()) == &data) {
            row->SyncWithConditions(data);
            // The header is rebuilt because a row may now have a new column.
            RebuildHeader();
            FocusBox(*row, position);
        }
    ConditionChanged();
}

// The box's condition goes; a field is never left without one.
void TZelLXQueryFrame::DeleteCondition(TZelLXQueryItemFrame* box) {
    TZelLXQueryItemsData& data = *box->Item()->Owner;
    int position = box->Position();
    data.DeleteCondition(position);
    // A field left empty gets a blank condition back at position 0.
    if (data.GetCount() == 0)
        data.InsertCondition(0);
    for (TZelLXQueryItemsFrame* row : RowFrames)
        if (&QueryObject->GetFieldData(row->FieldIndex()) == &data) {
            row->SyncWithConditions(data);
            RebuildHeader();
            // Focus stays on the same index, or moves back one when the last box went. For
            // example, deleting box 2 of 3 leaves 2 boxes, so box 1 gets focus.
            FocusBox(*row, position < data.GetCount() ? position : position - 1);
        }
    ConditionChanged();
}

void TZelLXQueryFrame::WidenColumns() {
    // RebuildHeader runs AlignColumns, which only widens columns to fit their boxes.
    RebuildHeader();
}

void TZelLXQueryFrame::ConditionChanged() {
    if (Building)
        return;
    bool complete = false;
    try {
        // An exception from IsEmpty counts as incomplete, so an edit only turns Search off.
        complete = QueryObject && !QueryObject->IsEmpty();
    } catch (const std::exception&) {
        complete = false;
    }
    RunAction->setEnabled(complete);
}

void TZelLXQueryFrame::ClearQuery() {
    Initialize();
    // The conditions are reset in the query first, then the rows are rebuilt from it.
    QueryObject->ResetConditions();
    Rebuild();
    if (QWidget* first = FirstControl())
        first->setFocus();
}

bool TZelLXQueryFrame::Search() {
    Initialize();
    Progress.reset(); // the last search's window, possibly still showing its figures
    // The window is parented to the top-level window and stays owned here after the run.
    Progress = std::make_unique<TZelDicLookProgressForm>(window());
    TZelDicLookProgressForm* progress = Progress.get();
    // The callback returns whatever the window's Progress returns to the query. It is cleared
    // after the run, so the query never keeps it.
    QueryObject->OnProgress = [progress](TZelLXQuery&, int32_t position, int32_t found,
                                         int32_t total) {
        return progress->Progress(position, found, total);
    };
    bool done = false;
    std::exception_ptr failure;
    try {
        progress->Start();
        // Lets the window paint before Run blocks the event loop.
        QApplication::processEvents();
        QueryObject->Run();
        ZelRef<IZelArrayCursor> result = QueryObject->GetResult();
        progress->SetItemsFound(result ? result->GetCount() : 0);
        // Finish is skipped on a cancel.
        if (!progress->IsCancelRequested())
            progress->Finish();
        done = true;
        // QueryChanged is emitted after any run that did not throw, cancelled or not.
        emit QueryChanged();
    } catch (...) {
        // The exception is held so that the window is closed and the callback cleared before any
        // dialog shows.
        failure = std::current_exception();
    }
    progress->CloseProgress();
    QueryObject->OnProgress = nullptr;
    // Only std::exception is shown; any other type rethrown here leaves Search.
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            ZelDialogs().ShowException(e);
        }
    }
    // A cancelled run returns false, though its result was already announced.
    return done && !progress->IsCancelRequested();
}
