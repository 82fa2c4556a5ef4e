/*
 * Builds and sizes one row of the query editor: a raised label holding the field's name, then one
 * condition box per condition, packed with no margins or spacing in front of a trailing stretch.
 * SyncWithConditions adds or drops boxes until their count matches the field's, then refills each
 * box. The width setters and UpdateWidth keep the row's fixed width equal to the label plus every
 * box, so the editor can line columns up across rows.
 */
#include "ZelLXQueryItemsUnit.h"

#include "ZelGuiTranslations.h"
#include "ZelLXQueryItemUnit.h"
#include "ZelLXQueryUnit.h"
#include "ZelQtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>

TZelLXQueryItemsFrame::TZelLXQueryItemsFrame(TZelLXQueryFrame* editor, int fieldIndex,
                                             QWidget* parent)
    : QWidget(parent), Editor(editor), Field(fieldIndex), Label(new QLabel(this)),
      Layout(new QHBoxLayout(this)) {
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Label->setAlignment(Qt::AlignCenter);
    Label->setFixedWidth(112);
    Layout->addWidget(Label);
    Layout->addStretch();
    // The height is one text line plus a constant, fixed so that rows never stretch vertically.
    setFixedHeight(QFontMetrics(font()).height() + 10 + 6);
}

void TZelLXQueryItemsFrame::SyncWithConditions(TZelLXQueryItemsData& data) {
    Label->setText(ZelGuiTranslate(ZelQStringFromSystem(data.GetField().Name)));
    int wanted = data.GetCount();
    // Surplus boxes go after their own handlers have returned.
    while (int(Items.size()) > wanted) {
        TZelLXQueryItemFrame* box = Items.back();
        Items.pop_back();
        // Hidden at once, so the box vanishes even though its deletion waits.
        box->hide();
        Layout->removeWidget(box);
        box->deleteLater();
    }
    while (int(Items.size()) < wanted) {
        auto* box = new TZelLXQueryItemFrame(Editor, this);
        // A new box starts as wide as the last one, so it already fits the column it joins.
        int width = Items.empty() ? box->minimumWidth() : Items.back()->width();
        box->setFixedWidth(width);
        // The offset of one skips the label at index 0 and puts the box before the stretch. For
        // example, with two boxes the new one goes in at 3.
        Layout->insertWidget(int(Items.size()) + 1, box);
        box->show();
        Items.push_back(box);
    }
    for (int i = 0; i < wanted; ++i)
        Items[size_t(i)]->Fill(data.Item(i), i);
    UpdateWidth();
}

int TZelLXQueryItemsFrame::NeededLabelWidth() const {
    return std::max(112, Label->sizeHint().width() + 8);
}

void TZelLXQueryItemsFrame::SetLabelWidth(int width) {
    Label->setFixedWidth(width);
    UpdateWidth();
}

void TZelLXQueryItemsFrame::SetBoxWidth(int column, int width) {
    if (column >= 0 && column < int(Items.size()))
        Items[size_t(column)]->setFixedWidth(std::max(width, Items[size_t(column)]->NeededWidth()));
    UpdateWidth();
}

void TZelLXQueryItemsFrame::UpdateWidth() {
    // minimumWidth is read because setFixedWidth sets it at once, before the layout has run.
    int width = Label->minimumWidth();
    for (TZelLXQueryItemFrame* box : Items)
        width += box->minimumWidth();
    setFixedWidth(width);
}
