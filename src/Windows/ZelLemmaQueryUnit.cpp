/*
 * Builds the advanced-search frame on top of the base query frame by adding two things: a
 * dictionary chooser row, inserted above everything and hidden unless it offers two or more
 * dictionaries, and a narrow column of three toggle buttons left of the scroll box.
 * SetDictionaries fills the chooser and keeps Names and Offered parallel to its rows. Picking a
 * row sets the query's dictionary and calls Rebuild. The Filling flag silences the chooser's
 * handler while the code itself moves the chooser. Show-text-found reaches the query only while
 * the frame is visible: showEvent applies the action's state and hideEvent turns it off.
 */
#include "ZelLemmaQueryUnit.h"

#include "ZelActions.h"
#include "ZelBaseDataModule.h"
#include "ZelGuiTranslations.h"
#include "ZelHelpContext.h"
#include "ZelQtText.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Built once, on the first call. The order matters, because the constructor takes actions 0, 1 and
// 2 as ShowTextFound, CaseSensitive and Multiwords.
const std::vector<TZelActionSpec>& LemmaActions() {
    static const std::vector<TZelActionSpec> table{
        {"ShowTextFoundAction", QT_TRANSLATE_NOOP("TZelLemmaQueryFrame", "Show Text Found"),
         QT_TRANSLATE_NOOP("TZelLemmaQueryFrame", "Show text found"), nullptr, 23102, 37,
         QKeySequence(Qt::CTRL | Qt::Key_T), true},
        {"QueryItemCaseSensitiveAction",
         QT_TRANSLATE_NOOP("TZelLemmaQueryFrame", "Case Sensitive Query"),
         QT_TRANSLATE_NOOP("TZelLemmaQueryFrame", "Case sensitive query"),
         nullptr,
         23103,
         30,
         {},
         true},
        {"QueryMultiwordsAction", QT_TRANSLATE_NOOP("TZelLemmaQueryFrame", "Query Multiwords"),
         QT_TRANSLATE_NOOP("TZelLemmaQueryFrame", "Query also multiwords"), nullptr, 23101, 41,
         QKeySequence(Qt::CTRL | Qt::Key_P), true},
    };
    return table;
}

} // namespace

TZelLemmaQueryFrame::TZelLemmaQueryFrame(QWidget* parent)
    : TZelLXQueryFrame(parent), TopPanel(new QWidget), Chooser(new QComboBox) {
    setObjectName("ZelLemmaQueryFrame");
    ZelSetHelpContext(ScrollBox(), 8015);
    // Assumes the base frame's layout is a QVBoxLayout.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    auto* top = new QHBoxLayout(TopPanel);
    top->setContentsMargins(4, 2, 4, 2);
    top->addWidget(new QLabel(tr("Dictionary:")));
    top->addWidget(Chooser, 1);
    Chooser->setObjectName("DictionaryComboBox");
    outer->insertWidget(0, TopPanel);
    TopPanel->hide();
    // The three switches on a narrow panel left of the rows.
    outer->removeWidget(ScrollBox());
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    auto* switches = new QVBoxLayout;
    switches->setContentsMargins(2, 2, 2, 2);
    std::vector<QAction*> actions =
        ZelCreateActions(this, "TZelLemmaQueryFrame", LemmaActions(), ZelToolbarPictures());
    ShowTextFound = actions[0];
    CaseSensitive = actions[1];
    Multiwords = actions[2];
    for (QAction* action : actions) {
        // The shortcuts (Ctrl+T, Ctrl+P) fire only while the focus is inside this frame.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        auto* button = new QToolButton;
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setFixedSize(26, 26);
        switches->addWidget(button);
    }
    switches->addStretch();
    auto* switchPanel = new QWidget;
    switchPanel->setFixedWidth(30);
    switchPanel->setLayout(switches);
    middle->addWidget(switchPanel);
    middle->addWidget(ScrollBox(), 1);
    outer->addLayout(middle, 1);
    // Checked before the toggled connection is made, so this first check reaches no query.
    ShowTextFound->setChecked(true);
    connect(ShowTextFound, &QAction::toggled, this, [this](bool on) {
        // With no dictionary yet, the query setting is skipped, but the entry view is still told.
        if (Query().GetDic())
            LemmaQuery().SetShowTextFound(on);
        if (OnShowTextFoundChanged)
            OnShowTextFoundChanged();
    });
    connect(CaseSensitive, &QAction::toggled, this,
            [this](bool on) { LemmaQuery().SetCaseSensitive(on); });
    connect(Multiwords, &QAction::toggled, this,
            [this](bool on) { LemmaQuery().SetQueryMultiwords(on); });
    connect(Chooser, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        // Filling is set while SetDictionaries, SelectDictionary and Rebuild move the chooser
        // themselves. The empty name comes from clear().
        if (Filling || name.isEmpty())
            return;
        int index = Chooser->currentIndex();
        if (index >= 0 && index < int(Offered.size()))
            Query().SetDic(Offered[size_t(index)]);
        Rebuild();
    });
    Initialize();
}

// LemmaQuery's static_cast relies on this factory returning a TZelLemmaQuery.
std::unique_ptr<TZelLXQuery> TZelLemmaQueryFrame::CreateQuery() {
    return std::make_unique<TZelLemmaQuery>();
}

void TZelLemmaQueryFrame::SetDictionaries(IZelDicList* list) {
    Filling = true;
    Chooser->clear();
    Names.clear();
    Offered.clear();
    // A null list leaves the chooser empty. A dictionary is offered only if it has a headword list
    // and at least one query field.
    for (int32_t i = 0; list && i < list->GetCount(); ++i) {
        ZelRef<IZelDic> dic = list->GetDic(i);
        if (!dic || !dic->HasLuList() || !dic->GetQueryFields() ||
            dic->GetQueryFields()->GetCount() == 0)
            continue;
        QString name = ZelQString(dic->GetName());
        Names.append(name);
        Offered.push_back(dic);
        Chooser->addItem(ZelGuiTranslate(name));
    }
    Filling = false;
    // One dictionary offered: the row stays hidden; two or more: it is shown.
    TopPanel->setVisible(Chooser->count() > 1);
    // When none is offered, the query keeps whatever dictionary it had.
    if (!Names.isEmpty()) {
        Query().SetDic(Offered.front()); // the list's own, installed or not
        // While hidden, show-text-found stays off, as hideEvent left it.
        if (isVisible())
            LemmaQuery().SetShowTextFound(ShowTextFound->isChecked());
        Rebuild();
    }
}

bool TZelLemmaQueryFrame::SelectDictionary(const std::u16string& name) {
    // Looks up the dictionaries' own names, not the translated chooser texts.
    qsizetype index = Names.indexOf(ZelQString(name));
    if (index < 0)
        return false;
    // If it is already the query's dictionary, nothing is rebuilt, but the result is still true.
    if (Query().GetDic() != Offered[size_t(index)]) {
        Query().SetDic(Offered[size_t(index)]);
        Filling = true;
        Chooser->setCurrentIndex(int(index));
        Filling = false;
        Rebuild();
    }
    return true;
}

void TZelLemmaQueryFrame::Rebuild() {
    if (!Query().GetDic())
        return;
    TZelLXQueryFrame::Rebuild();
    // The index is -1 when the query's dictionary is not among Names, which leaves the chooser
    // with no current row.
    int index = Names.indexOf(ZelQString(Query().GetDic()->GetName()));
    Filling = true;
    Chooser->setCurrentIndex(index);
    Filling = false;
    // Hidden for dictionaries without a multi-word filter. The check follows the query, and the
    // toggled handler writes that same value back.
    Multiwords->setVisible(Query().GetDic()->HasMultiwordFilter());
    Multiwords->setChecked(LemmaQuery().GetQueryMultiwords());
}

void TZelLemmaQueryFrame::showEvent(QShowEvent* event) {
    TZelLXQueryFrame::showEvent(event);
    if (Query().GetDic())
        LemmaQuery().SetShowTextFound(ShowTextFound->isChecked());
}

void TZelLemmaQueryFrame::hideEvent(QHideEvent* event) {
    TZelLXQueryFrame::hideEvent(event);
    if (Query().GetDic())
        LemmaQuery().SetShowTextFound(false); // text found is marked only while searching
}
