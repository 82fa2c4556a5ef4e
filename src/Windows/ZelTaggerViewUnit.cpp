/*
 * Turns a sentence analysis tree into a flat list of tagged tokens and shows them in a wrapping,
 * vertically scrolling view, with each word's chosen reading in a smaller line beneath it.
 * ZelAppendTaggedTokens builds the tokens for each sentence, ZelMarkTokenGaps then marks the
 * blanks and line breaks between them from the whole text, and SetTokens gives the list to
 * TZelTaggerView. The view measures text widths only when the tokens, font or a reading change
 * (Measure) and places tokens into Cells on every resize (Relayout). Painting, hit testing,
 * keyboard movement and accessibility all read Cells. Each word is exposed to assistive technology
 * as a list item whose interface is registered on first request and dropped whenever the tokens
 * are replaced.
 */
#include "ZelTaggerViewUnit.h"

#include "ZelQtText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <map>

namespace {

// Space around the content and the left edge of every line. Relayout also keeps it free on the
// right.
constexpr int Margin = 8;
constexpr int GluedGap = 4; // between the reading lines of two words written together
constexpr int LineGap = 8;  // between one line of words and the next
// Added to the reading line of an ambiguous word. Measure counts its width, and PaintToken draws
// it trimmed, right-aligned and in the link colour.
const QString MenuMark = QStringLiteral(" \u25BE");

// Where an item's leaves lie in its sentence: [start, end).
void Extent(IZelSentenceItem& item, int& start, int& end) {
    // Only readings carry positions; every other kind takes the union of its descendants. Callers
    // therefore seed start with INT_MAX and end with 0, and an item with no reading anywhere below
    // it leaves both as seeded.
    if (item.GetKind() == ZelItemReading) {
        start = std::min(start, int(item.GetStart()));
        end = std::max(end, int(item.GetStart() + item.GetLength()));
        return;
    }
    for (int32_t i = 0; i < item.GetCount(); ++i)
        if (ZelRef<IZelSentenceItem> child = item.GetItem(i))
            Extent(*child, start, end);
}

// Follows the first child at each level down to a reading. If any node on that path has no
// children, the result is null.
ZelRef<IZelSentenceItem> FirstLeaf(const ZelRef<IZelSentenceItem>& item) {
    ZelRef<IZelSentenceItem> leaf = item;
    while (leaf && leaf->GetKind() != ZelItemReading)
        leaf = leaf->GetCount() > 0 ? leaf->GetItem(0) : nullptr;
    return leaf;
}

// The category of a reading without its brackets (" [n]" is "n").
QString CategoryName(IZelSentenceItem& reading) {
    std::string suffix = reading.GetCatSuffix();
    // Drops a two-character prefix and the last character: for " [n]" the size is 4, and substr(2,
    // 1) gives "n". A suffix of three characters or fewer gives an empty category.
    return suffix.size() > 3 ? ZelQStringFromSystem(suffix.substr(2, suffix.size() - 3))
                             : QString();
}

QString Descriptions(IZelSentenceItem& reading) {
    QString text = ZelQStringFromSystem(reading.GetDescription());
    // CRLF is replaced first so that it becomes a single break, then any lone CR is replaced.
    // Later code splits descriptions on '\n' only.
    text.replace("\r\n", "\n").replace('\r', '\n');
    return text;
}

// A reading of a word: one lemma, or the parts of a segmentation joined with "+".
TZelTaggedReading ReadingOf(IZelSentenceItem& item) {
    if (item.GetKind() == ZelItemReading)
        return {ZelQString(item.GetLemma()), CategoryName(item), Descriptions(item)};
    TZelTaggedReading joined;
    for (int32_t i = 0; i < item.GetCount(); ++i) {
        ZelRef<IZelSentenceItem> part = item.GetItem(i);
        // Inside a segmentation, an alternatives node counts only by its first choice.
        if (part && part->GetKind() == ZelItemAlternatives)
            part = part->GetCount() > 0 ? part->GetItem(0) : nullptr;
        if (!part)
            continue;
        TZelTaggedReading reading = ReadingOf(*part);
        // A part without a lemma is left out of all three joined fields.
        if (reading.Lemma.isEmpty())
            continue;
        auto join = [](QString& to, const QString& more, const QString& separator) {
            // The separator goes only between two non-empty pieces. Lemmas "a" and "b" with
            // categories "n" and "" give the lemma "a+b" and the category "n".
            to += (to.isEmpty() || more.isEmpty() ? QString() : separator) + more;
        };
        join(joined.Lemma, reading.Lemma, "+");
        join(joined.Category, reading.Category, "+");
        join(joined.Description, reading.Description, "\n");
    }
    return joined;
}

bool IsKnown(IZelSentenceItem& item) {
    ZelRef<IZelSentenceItem> leaf = FirstLeaf(ZelRef<IZelSentenceItem>(&item));
    // A word counts as known only when its first reading says so and has a lemma. For an
    // alternatives node, that is the first leaf of its first alternative.
    return leaf && leaf->GetKnown() && !leaf->GetLemma().empty();
}

bool IsSign(IZelSentenceItem& item) {
    ZelRef<IZelSentenceItem> leaf = FirstLeaf(ZelRef<IZelSentenceItem>(&item));
    // Anything ZelIsWordItem rejects counts as a sign, and so does a word whose first reading has
    // the category "pun".
    return !ZelIsWordItem(item) || (leaf && CategoryName(*leaf) == "pun");
}

TZelTaggedToken TokenOf(IZelSentenceItem& item, const std::u16string& text) {
    TZelTaggedToken token;
    int start = INT_MAX, end = 0;
    Extent(item, start, end);
    // Clamped to the sentence text. An item with no reading (start still INT_MAX) becomes an empty
    // span at the text's end, its Form is empty, and ZelAppendTaggedTokens drops it.
    start = std::clamp(start, 0, int(text.size()));
    end = std::clamp(end, start, int(text.size()));
    token.Start = start;
    token.Length = end - start;
    ZelRef<IZelSentenceItem> leaf = FirstLeaf(ZelRef<IZelSentenceItem>(&item));
    // A single reading, or alternatives whose first entry is a reading, takes the analyser's word
    // form. A segmentation shows the slice of text it spans instead.
    bool oneLeaf = item.GetKind() == ZelItemReading ||
                   (item.GetKind() == ZelItemAlternatives && item.GetCount() > 0 &&
                    item.GetItem(0) && item.GetItem(0)->GetKind() == ZelItemReading);
    token.Form =
        oneLeaf && leaf
            ? ZelQString(leaf->GetWordForm())
            : ZelQString(std::u16string_view(text).substr(size_t(start), size_t(end - start)));
    token.IsWord = !IsSign(item);
    // Signs and unknown words get no readings. ZelTaggedReadingLine later shows nothing for a sign
    // and "?" for an unknown word.
    if (!token.IsWord || !IsKnown(item))
        return token;
    if (item.GetKind() == ZelItemAlternatives) {
        // Each known alternative becomes one reading to choose from; unknown alternatives are
        // skipped.
        for (int32_t i = 0; i < item.GetCount(); ++i)
            if (ZelRef<IZelSentenceItem> child = item.GetItem(i); child && IsKnown(*child))
                token.Readings.push_back(ReadingOf(*child));
    } else {
        token.Readings.push_back(ReadingOf(item));
    }
    return token;
}

QColor Blend(const QColor& a, const QColor& b, double share) {
    // Mixes each channel separately: share 1 gives a, share 0 gives b. Alpha is not mixed, so the
    // result is opaque.
    return QColor::fromRgbF(float(a.redF() * share + b.redF() * (1 - share)),
                            float(a.greenF() * share + b.greenF() * (1 - share)),
                            float(a.blueF() * share + b.blueF() * (1 - share)));
}

// --- Accessibility ----------------------------------------------------------------------

// A word of the view, as assistive technology reads it.
class TWordAccessible : public QAccessibleInterface {
public:
    // Holds a token index and a guarded pointer to the view rather than a reference to a token. It
    // reports itself invalid once the view is destroyed or the index lies past the current token
    // list.
    TWordAccessible(TZelTaggerView* view, int token) : View(view), Word(token) {}
    int Token() const { return Word; }

    bool isValid() const override { return View && size_t(Word) < View->Tokens().size(); }
    // Not backed by a QObject. Qt reaches it through the id that AccessibleWordId registered.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return View ? View->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return View ? QAccessible::queryAccessibleInterface(View.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        if (!isValid() || kind != QAccessible::Name)
            return {};
        return View->AccessibleText(Word);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // TokenRect is in scrolled viewport coordinates, but assistive technology expects screen
        // coordinates.
        QRect local = View->TokenRect(Word);
        return QRect(View->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.focusable = true;
        state.selectable = true;
        state.selected = View->CurrentToken() == Word;
        state.focused = state.selected && View->hasFocus();
        state.invisible = !View->isVisible();
        // A word scrolled out of the viewport is reported as offscreen.
        state.offscreen = !View->viewport()->rect().intersects(View->TokenRect(Word));
        // An ambiguous word has a popup, matching the readings menu that click and keys open on
        // it.
        state.hasPopup = View->Tokens()[size_t(Word)].IsAmbiguous();
        return state;
    }

private:
    QPointer<TZelTaggerView> View;
    int Word;
};

// The view: a list of its words.
class TTaggerAccessible : public QAccessibleWidget {
public:
    explicit TTaggerAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::List) {}

    // Only words are children, and signs are skipped. Child i is the i-th entry of WordTokens, not
    // token i.
    int childCount() const override { return int(View()->WordTokens().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<int>& words = View()->WordTokens();
        if (index < 0 || size_t(index) >= words.size())
            return nullptr;
        return Child(words[size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        auto* word = dynamic_cast<const TWordAccessible*>(child);
        const std::vector<int>& words = View()->WordTokens();
        auto found =
            word ? std::lower_bound(words.begin(), words.end(), word->Token()) : words.end();
        return found != words.end() && *found == word->Token() ? int(found - words.begin()) : -1;
    }
    QAccessibleInterface* focusChild() const override {
        int current = View()->CurrentToken();
        return current >= 0 && View()->hasFocus() ? Child(current) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Assistive technology passes screen coordinates, and TokenAt expects viewport
        // coordinates.
        int token = View()->TokenAt(View()->viewport()->mapFromGlobal(QPoint(x, y)));
        return token >= 0 && View()->Tokens()[size_t(token)].IsWord ? Child(token) : nullptr;
    }

    QAccessibleInterface* Child(int token) const {
        // Going through the registered id reuses one interface per token until the tokens change.
        return QAccessible::accessibleInterface(View()->AccessibleWordId(token));
    }

private:
    TZelTaggerView* View() const { return static_cast<TZelTaggerView*>(widget()); }
};

QAccessibleInterface* TaggerAccessibleFactory(const QString& className, QObject* object) {
    // Matches by class name, so only this view gets the list interface. Any other object returns
    // null and is left to other factories.
    if (className == QLatin1String("TZelTaggerView") && object && object->isWidgetType())
        return new TTaggerAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

// Registers a word interface on first request and caches its id per token, so repeated queries
// return the same object. Registration needs a non-const view pointer, hence the const_cast.
unsigned TZelTaggerView::AccessibleWordId(int token) const {
    auto found = WordIds.find(token);
    if (found != WordIds.end())
        return found->second;
    auto* self = const_cast<TZelTaggerView*>(this);
    QAccessible::Id id = QAccessible::registerAccessibleInterface(new TWordAccessible(self, token));
    WordIds.emplace(token, id);
    return id;
}

// Unregistering an id deletes its interface. This must happen before token indices change meaning,
// which is why SetTokens and the destructor call it.
void TZelTaggerView::DropAccessibleWords() {
    for (const auto& [token, id] : WordIds)
        QAccessible::deleteAccessibleInterface(id);
    WordIds.clear();
}

// ---------------------------------------------------------------------------------------
// Tokens

void ZelAppendTaggedTokens(IZelSentenceItem& analysis, const std::u16string& sentenceText,
                           int sentence, int sentenceStart, std::vector<TZelTaggedToken>& out) {
    // Each item becomes one token, and a token with an empty form is dropped. Start is shifted
    // from the sentence's own text into the whole text, and Sentence is recorded for the TSV
    // export.
    auto add = [&](IZelSentenceItem& item) {
        TZelTaggedToken token = TokenOf(item, sentenceText);
        if (token.Form.isEmpty())
            return;
        token.Sentence = sentence;
        token.Start += sentenceStart;
        out.push_back(std::move(token));
    };
    // An analysis that is not a sequence gives one token; a sequence gives one token per child.
    if (analysis.GetKind() != ZelItemSequence) {
        add(analysis);
        return;
    }
    for (int32_t i = 0; i < analysis.GetCount(); ++i)
        if (ZelRef<IZelSentenceItem> item = analysis.GetItem(i))
            add(*item);
}

// Expects tokens in text order, with Start counted in the same text. For each token it looks at
// the characters between the end of the tokens before it and its own start.
void ZelMarkTokenGaps(std::vector<TZelTaggedToken>& tokens, const std::u16string& text) {
    int from = 0;
    for (TZelTaggedToken& token : tokens) {
        // A token that starts before the previous end gets an empty gap rather than a negative
        // one.
        int to = std::clamp(token.Start, from, int(text.size()));
        int breaks = 0;
        // The first token always counts as following a blank, so it starts a group of its own in
        // Relayout.
        bool blank = from == 0 && &token == &tokens.front();
        for (int i = from; i < to; ++i) {
            char16_t c = text[size_t(i)];
            // A CRLF counts as one break, because a CR counts only when no LF follows it inside
            // the gap. U+2028 and U+2029 count as well. For example, "a\r\n\r\nb" gives 2 breaks,
            // which Relayout turns into a new line plus a half-line gap.
            if (c == u'\n' || (c == u'\r' && (i + 1 >= to || text[size_t(i) + 1] != u'\n')) ||
                c == u'\u2029' || c == u'\u2028')
                ++breaks;
            if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u00A0' ||
                c == u'\u2028' || c == u'\u2029' || c == u'\u3000')
                blank = true;
        }
        token.BlankBefore = blank;
        token.LineBreaksBefore = breaks;
        // The max keeps from from moving back when a token lies inside the previous one.
        from = std::max(from, std::min(token.Start + token.Length, int(text.size())));
    }
}

QString ZelTaggedReadingLine(const TZelTaggedToken& token) {
    if (!token.IsWord)
        return {};
    // With no reading (an unknown word), "?" is shown.
    const TZelTaggedReading* reading = token.ChosenReading();
    if (!reading)
        return QStringLiteral("?");
    // A category wins over a description and gives "lemma cat.". Otherwise the first description
    // line is shown in parentheses, or the lemma alone.
    if (!reading->Category.isEmpty())
        return reading->Lemma + ' ' + reading->Category + '.';
    QString description = reading->Description.section('\n', 0, 0);
    return description.isEmpty() ? reading->Lemma : reading->Lemma + " (" + description + ')';
}

QString ZelTaggedReadingCaption(const TZelTaggedReading& reading) {
    QString caption = reading.Lemma;
    if (!reading.Category.isEmpty())
        caption += " [" + reading.Category + ']';
    // The description is copied first, because replace works in place.
    QString description = QString(reading.Description).replace('\n', "; ");
    if (!description.isEmpty())
        caption += QString::fromUtf8(" \u2014 ") + description;
    return caption;
}

std::string ZelTaggedTextTsv(const std::vector<TZelTaggedToken>& tokens) {
    // A field never holds a tab or a line break: they would end it.
    auto field = [](QString text) {
        text.replace("\r\n", "; ").replace('\r', "; ").replace('\n', "; ").replace('\t', ' ');
        return text;
    };
    // Columns: sentence (counted from 1), form, lemma, category, description and yes/no for
    // ambiguous. Only words are written, one per row.
    QString out = "sentence\tform\tlemma\tcategory\tdescription\tambiguous\n";
    for (const TZelTaggedToken& token : tokens) {
        if (!token.IsWord)
            continue;
        const TZelTaggedReading* reading = token.ChosenReading();
        // An unknown word has no chosen reading, so its lemma, category and description fields are
        // left empty.
        QStringList fields = {QString::number(token.Sentence + 1),
                              field(token.Form),
                              reading ? field(reading->Lemma) : QString(),
                              reading ? field(reading->Category) : QString(),
                              reading ? field(reading->Description) : QString(),
                              token.IsAmbiguous() ? "yes" : "no"};
        out += fields.join('\t') + '\n';
    }
    // toStdString encodes the text as UTF-8.
    return out.toStdString();
}

// ---------------------------------------------------------------------------------------
// The view

TZelTaggerView::TZelTaggerView(QWidget* parent) : QAbstractScrollArea(parent) {
    // The factory serves every view, so it is installed only once, by the first view constructed.
    static bool factoryInstalled = false;
    if (!factoryInstalled) {
        QAccessible::installFactory(TaggerAccessibleFactory);
        factoryInstalled = true;
    }
    setObjectName("TaggerView");
    setFocusPolicy(Qt::StrongFocus);
    // Lines wrap to the viewport width, so only vertical scrolling is ever needed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    // Mouse tracking lets mouseMoveEvent change the cursor over ambiguous words without a button
    // held down.
    viewport()->setMouseTracking(true);
}

TZelTaggerView::~TZelTaggerView() {
    DropAccessibleWords();
}

// Drops the old accessible words first, because their ids map indices of the old list. Words is
// rebuilt in increasing order, which indexOfChild relies on. The first word becomes current, or -1
// when there are none. Then comes a full Measure and Relayout, starting from the top.
void TZelTaggerView::SetTokens(std::vector<TZelTaggedToken> tokens) {
    DropAccessibleWords();
    Items = std::move(tokens);
    Words.clear();
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].IsWord)
            Words.push_back(int(i));
    Current = Words.empty() ? -1 : Words.front();
    Measure();
    verticalScrollBar()->setValue(0);
    Relayout();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

int TZelTaggerView::WordCount() const {
    return int(Words.size());
}

// An out-of-range token or reading returns false. Choosing the reading that is already chosen
// returns true and does nothing else. Only this token is measured again, but every token is placed
// again, because its new width can move the tokens after it.
bool TZelTaggerView::ChooseReading(int token, int reading) {
    if (token < 0 || size_t(token) >= Items.size() || reading < 0 ||
        size_t(reading) >= Items[size_t(token)].Readings.size())
        return false;
    if (Items[size_t(token)].Chosen != reading) {
        Items[size_t(token)].Chosen = reading;
        Measure(token);
        Relayout();
        emit ReadingChosen(token);
        if (QAccessible::isActive()) {
            auto* view =
                static_cast<TTaggerAccessible*>(QAccessible::queryAccessibleInterface(this));
            QAccessibleEvent event(view->Child(token), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
    return true;
}

// Only a word can be current. Signs, out-of-range indices and the current token itself are
// ignored, so nothing is scrolled, repainted or announced.
void TZelTaggerView::SetCurrentToken(int token) {
    if (token < 0 || size_t(token) >= Items.size() || !Items[size_t(token)].IsWord ||
        token == Current)
        return;
    Current = token;
    EnsureVisible(token);
    viewport()->update();
    NotifyFocus();
}

void TZelTaggerView::NotifyFocus() {
    // Focus events go out only when assistive technology is active, the view has focus and a word
    // is current.
    if (!QAccessible::isActive() || !hasFocus() || Current < 0)
        return;
    auto* view = static_cast<TTaggerAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (QAccessibleInterface* word = view ? view->Child(Current) : nullptr) {
        QAccessibleEvent event(word, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

QRect TZelTaggerView::FormRect(int token) const {
    if (token < 0 || size_t(token) >= Cells.size())
        return {};
    // Cells are stored in document coordinates, so subtracting the scroll value gives viewport
    // coordinates.
    return Cells[size_t(token)].Form.translated(0, -verticalScrollBar()->value());
}

QRect TZelTaggerView::ReadingRect(int token) const {
    // A token without a reading line (a sign) gives an empty rect.
    if (token < 0 || size_t(token) >= Cells.size() || Cells[size_t(token)].Reading.isEmpty())
        return {};
    return Cells[size_t(token)].Reading.translated(0, -verticalScrollBar()->value());
}

QRect TZelTaggerView::TokenRect(int token) const {
    QRect reading = ReadingRect(token);
    return reading.isEmpty() ? FormRect(token) : FormRect(token).united(reading);
}

// A sign written against a word lies beside the word's reading line: the form and the
// reading line are looked at each, not the box around both.
int TZelTaggerView::TokenAt(const QPoint& point) const {
    // Two passes: a hit on any form wins over any reading line. One pixel of slack on each side
    // also catches points on a rect's edge.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < Cells.size(); ++i) {
            QRect rect = pass == 0 ? FormRect(int(i)) : ReadingRect(int(i));
            if (!rect.isEmpty() && rect.adjusted(-1, -1, 1, 1).contains(point))
                return int(i);
        }
    return -1;
}

void TZelTaggerView::SetPlaceholderText(const QString& text) {
    Placeholder = text;
    viewport()->update();
}

void TZelTaggerView::SetTextFont(const QFont& font) {
    // setFont raises a FontChange, and changeEvent answers it with Measure and Relayout.
    setFont(font);
}

QString TZelTaggerView::AccessibleText(int token) const {
    if (token < 0 || size_t(token) >= Items.size())
        return {};
    const TZelTaggedToken& item = Items[size_t(token)];
    if (!item.IsWord)
        return item.Form;
    const TZelTaggedReading* reading = item.ChosenReading();
    if (!reading)
        return tr("%1: unknown word").arg(item.Form);
    QString text = reading->Category.isEmpty()
                       ? tr("%1: %2").arg(item.Form, reading->Lemma)
                       : tr("%1: %2, %3").arg(item.Form, reading->Lemma, reading->Category);
    if (item.IsAmbiguous())
        text += tr(" (%n readings)", nullptr, int(item.Readings.size()));
    return text;
}

QFont TZelTaggerView::SmallFont() const {
    QFont small = font();
    // Reading lines use 80% of the text font's point size.
    small.setPointSizeF(font().pointSizeF() * 0.8);
    return small;
}

int TZelTaggerView::LineHeight() const {
    // A line holds one row of forms, one row of reading lines, and LineGap below them.
    return fontMetrics().height() + QFontMetrics(SmallFont()).height() + LineGap;
}

// The widths of the tokens' forms and reading lines: of every token, or of one whose
// reading changed. Measuring text is what laying out costs; a resize only places.
void TZelTaggerView::Measure(int token) {
    QFontMetrics metrics = fontMetrics();
    QFontMetrics small(SmallFont());
    auto readingWidth = [&](const TZelTaggedToken& item) {
        QString line = ZelTaggedReadingLine(item);
        return line.isEmpty()
                   ? 0
                   : small.horizontalAdvance(line + (item.IsAmbiguous() ? MenuMark : QString()));
    };
    // This single-token path runs only when the width lists already match the tokens; otherwise
    // every width is measured. A form's width never depends on its reading, so only ReadingWidths
    // changes.
    if (token >= 0 && size_t(token) < Items.size() && FormWidths.size() == Items.size()) {
        ReadingWidths[size_t(token)] = readingWidth(Items[size_t(token)]);
        return;
    }
    FormWidths.clear();
    ReadingWidths.clear();
    for (const TZelTaggedToken& item : Items) {
        FormWidths.push_back(metrics.horizontalAdvance(item.Form));
        ReadingWidths.push_back(readingWidth(item));
    }
}

// Places the tokens in lines as wide as the viewport. Words break into lines only where
// the text has a blank; a sign written against a word stays with it, under the word's
// reading line; a line break of the text starts a new line, an empty line leaves a gap.
void TZelTaggerView::Relayout() {
    QFontMetrics metrics = fontMetrics();
    QFontMetrics small(SmallFont());
    // The usable right edge stays at least 40 px past the left margin, so a very narrow viewport
    // still gets a layout.
    int right = std::max(viewport()->width() - Margin, Margin + 40);
    // Wider than a blank: each word stands apart with its reading.
    int space = std::max(2 * metrics.horizontalAdvance(' '), 10);
    Cells.assign(Items.size(), {});
    if (FormWidths.size() != Items.size())
        Measure();
    // A word wider than the line (an address) takes the line and is cut short when drawn.
    std::vector<int> formWidths = FormWidths, readingWidths = ReadingWidths;
    for (int& width : formWidths)
        width = std::min(width, right - Margin);
    for (int& width : readingWidths)
        width = std::min(width, right - Margin);
    struct TRun {
        int FormEnd = Margin;
        int ReadingEnd = Margin;
        bool Empty = true;
    };
    // Where a token goes on the line so far; the line then ends after it.
    auto place = [&](size_t k, bool blank, TRun& run) {
        int x = Margin;
        if (!run.Empty && blank)
            x = std::max(run.FormEnd, run.ReadingEnd) + space;
        else if (!run.Empty)
            x = readingWidths[k] > 0 ? std::max(run.FormEnd, run.ReadingEnd + GluedGap)
                                     : run.FormEnd;
        run.FormEnd = x + formWidths[k];
        run.ReadingEnd = std::max(run.ReadingEnd, x + readingWidths[k]);
        run.Empty = false;
        return x;
    };
    TRun run;
    int line = 0, y = Margin;
    for (size_t i = 0; i < Items.size();) {
        // A group: this token and those written against it.
        size_t end = i + 1;
        while (end < Items.size() && !Items[end].BlankBefore)
            ++end;
        // The group is placed on a copy first to test whether all of it fits, because a group
        // never splits across lines.
        TRun trial = run;
        for (size_t k = i; k < end; ++k)
            place(k, k == i, trial);
        bool overflows = std::max(trial.FormEnd, trial.ReadingEnd) > right;
        // A new line starts only when the current one already holds something. A group too wide
        // for an empty line therefore stays there and relies on the width clipping above. Two or
        // more breaks add an extra half line.
        if (!run.Empty && (Items[i].LineBreaksBefore > 0 || overflows)) {
            ++line;
            y += LineHeight() + (Items[i].LineBreaksBefore > 1 ? LineHeight() / 2 : 0);
            run = TRun();
        }
        for (size_t k = i; k < end; ++k) {
            int x = place(k, k == i, run);
            TCell& cell = Cells[k];
            cell.Line = line;
            cell.Form = QRect(x, y, formWidths[k], metrics.height());
            if (readingWidths[k] > 0)
                cell.Reading = QRect(x, y + metrics.height(), readingWidths[k], small.height());
        }
        i = end;
    }
    // The document height is the last line's top plus one line height and the margin. The scroll
    // range covers whatever does not fit in the viewport.
    DocumentHeight = Items.empty() ? 0 : y + LineHeight() + Margin;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, DocumentHeight - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(LineHeight());
    viewport()->update();
}

void TZelTaggerView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A resize only places tokens again; the widths measured earlier still hold.
    Relayout();
}

void TZelTaggerView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // A font or style change alters text metrics, so every width is measured again before placing.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        Measure();
        Relayout();
    }
}

void TZelTaggerView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPalette& colours = palette();
    // The placeholder is shown only while there are no tokens.
    if (Items.empty()) {
        painter.setPen(colours.color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect().adjusted(Margin, Margin, -Margin, -Margin),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Placeholder);
    }
    QPoint offset(0, -verticalScrollBar()->value());
    for (size_t i = 0; i < Items.size(); ++i)
        if (TokenRect(int(i)).adjusted(-3, -3, 3, 3).intersects(event->rect()))
            PaintToken(painter, int(i), offset);
    if (hasFocus() && (Items.empty() || Current < 0)) {
        // Nothing to highlight: the frame says where the keys go.
        painter.setPen(QPen(colours.color(QPalette::Highlight), 2));
        painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
    }
}

void TZelTaggerView::PaintToken(QPainter& painter, int index, const QPoint& offset) {
    const TZelTaggedToken& token = Items[size_t(index)];
    const TCell& cell = Cells[size_t(index)];
    const QPalette& colours = palette();
    QColor text = colours.color(QPalette::Text);
    QColor grey = Blend(text, colours.color(QPalette::Base), 0.55);
    QColor link = colours.color(QPalette::Link);
    QRect form = cell.Form.translated(offset);
    QRect reading = cell.Reading.translated(offset);
    if (index == Current) {
        QRect box = (reading.isEmpty() ? form : form.united(reading)).adjusted(-3, -1, 3, 1);
        if (hasFocus()) {
            painter.fillRect(box, colours.color(QPalette::Highlight));
            // On the highlight, every text colour becomes HighlightedText so the text stays
            // readable.
            text = grey = link = colours.color(QPalette::HighlightedText);
        } else {
            painter.setPen(colours.color(QPalette::Mid));
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
    }
    painter.setFont(font());
    painter.setPen(text);
    // Only a word the line was too narrow for is cut short.
    bool cut = FormWidths.size() == Items.size() && FormWidths[size_t(index)] > form.width();
    painter.drawText(form, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     cut ? fontMetrics().elidedText(token.Form, Qt::ElideMiddle, form.width())
                         : token.Form);
    if (reading.isEmpty())
        return;
    if (token.IsAmbiguous()) {
        // A dotted line under the word: it has other readings to choose from.
        QPen dots(link, 1, Qt::DotLine);
        painter.setPen(dots);
        int y = form.bottom();
        painter.drawLine(form.left(), y, form.right(), y);
    }
    painter.setFont(SmallFont());
    QFontMetrics small(SmallFont());
    int markWidth = token.IsAmbiguous() ? small.horizontalAdvance(MenuMark) : 0;
    QString line = ZelTaggedReadingLine(token);
    if (ReadingWidths.size() == Items.size() && ReadingWidths[size_t(index)] > reading.width())
        line = small.elidedText(line, Qt::ElideRight, reading.width() - markWidth);
    painter.setPen(grey);
    painter.drawText(reading, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
    if (token.IsAmbiguous()) {
        painter.setPen(link);
        painter.drawText(reading, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                         MenuMark.trimmed());
    }
}

void TZelTaggerView::mousePressEvent(QMouseEvent* event) {
    int token = TokenAt(event->position().toPoint());
    // A click on a sign or on empty space goes to the base class. A left click on an ambiguous
    // word also opens its menu just below the word.
    if (token < 0 || !Items[size_t(token)].IsWord) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    SetCurrentToken(token);
    if (event->button() == Qt::LeftButton && Items[size_t(token)].IsAmbiguous())
        ShowReadingsMenu(token, viewport()->mapToGlobal(TokenRect(token).bottomLeft()));
}

void TZelTaggerView::mouseMoveEvent(QMouseEvent* event) {
    int token = TokenAt(event->position().toPoint());
    if (token >= 0 && Items[size_t(token)].IsAmbiguous())
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    QAbstractScrollArea::mouseMoveEvent(event);
}

void TZelTaggerView::contextMenuEvent(QContextMenuEvent* event) {
    // A mouse request uses the word under the pointer; a keyboard request uses the current word. A
    // target without readings ignores the event, so a parent widget may handle it.
    int token = event->reason() == QContextMenuEvent::Mouse
                    ? TokenAt(viewport()->mapFrom(this, event->pos()))
                    : Current;
    if (token < 0 || !Items[size_t(token)].IsWord || Items[size_t(token)].Readings.empty()) {
        event->ignore();
        return;
    }
    SetCurrentToken(token);
    ShowReadingsMenu(token, event->reason() == QContextMenuEvent::Mouse
                                ? event->globalPos()
                                : viewport()->mapToGlobal(TokenRect(token).bottomLeft()));
}

void TZelTaggerView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Any modifier except the keypad flag leaves the key to the base class.
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        MoveCurrent(event->key());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Menu:
        // The menu keys open the readings menu below the current word when it has readings;
        // otherwise the key goes to the base class.
        if (Current >= 0 && !Items[size_t(Current)].Readings.empty()) {
            ShowReadingsMenu(Current, viewport()->mapToGlobal(TokenRect(Current).bottomLeft()));
            return;
        }
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TZelTaggerView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (Current >= 0)
        EnsureVisible(Current);
    viewport()->update();
    NotifyFocus();
}

void TZelTaggerView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TZelTaggerView::MoveCurrent(int key) {
    if (Current < 0)
        return;
    // step walks from a position in one direction to the next word and returns the starting
    // position when none is left. Starting from -1 or from the token count finds the first or last
    // word.
    auto step = [this](int from, int direction) {
        for (int i = from + direction; i >= 0 && size_t(i) < Items.size(); i += direction)
            if (Items[size_t(i)].IsWord)
                return i;
        return from;
    };
    int next = Current;
    const TCell& cell = Cells[size_t(Current)];
    switch (key) {
    case Qt::Key_Left:
        next = step(Current, -1);
        break;
    case Qt::Key_Right:
        next = step(Current, 1);
        break;
    case Qt::Key_Home:
        next = step(-1, 1) >= 0 ? step(-1, 1) : Current;
        break;
    case Qt::Key_End:
        next = step(int(Items.size()), -1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        int line = cell.Line + (key == Qt::Key_Up ? -1 : 1);
        // Up and Down go to the word on the neighbouring line whose form centre is nearest to the
        // current word's. On the first or last line nothing moves.
        int found = NearestWordInLine(line, cell.Form.center().x());
        if (found >= 0)
            next = found;
        break;
    }
    default:
        break;
    }
    if (next >= 0 && size_t(next) < Items.size())
        SetCurrentToken(next);
}

// The word of a line nearest to a position across (-1 when the line has none).
int TZelTaggerView::NearestWordInLine(int line, int x) const {
    int best = -1, distance = INT_MAX;
    for (size_t i = 0; i < Items.size(); ++i) {
        if (Cells[i].Line != line || !Items[i].IsWord)
            continue;
        int d = std::abs(Cells[i].Form.center().x() - x);
        // The strict comparison lets the earlier token win a tie.
        if (d < distance) {
            best = int(i);
            distance = d;
        }
    }
    return best;
}

void TZelTaggerView::EnsureVisible(int token) {
    if (token < 0 || size_t(token) >= Cells.size())
        return;
    const TCell& cell = Cells[size_t(token)];
    int top = cell.Form.top() - Margin;
    // Scrolls only as far as needed to show the form and reading line with Margin to spare.
    int bottom = (cell.Reading.isEmpty() ? cell.Form : cell.Reading).bottom() + Margin;
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

void TZelTaggerView::ShowReadingsMenu(int token, const QPoint& at) {
    const TZelTaggedToken& item = Items[size_t(token)];
    // A local menu: each reading is a checkable action, made exclusive by the group, with the
    // chosen reading checked. Triggering an action calls ChooseReading with the captured indices.
    QMenu menu(this);
    menu.setObjectName("TaggerReadingsMenu");
    auto* group = new QActionGroup(&menu);
    for (size_t r = 0; r < item.Readings.size(); ++r) {
        QAction* action = menu.addAction(ZelTaggedReadingCaption(item.Readings[r]));
        action->setCheckable(true);
        action->setChecked(int(r) == item.Chosen);
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, token, r] { ChooseReading(token, int(r)); });
    }
    // When OnMenuShown is set it runs instead of exec, so no modal loop starts. The menu and its
    // actions are destroyed when this method returns.
    if (OnMenuShown)
        OnMenuShown(menu);
    else
        menu.exec(at);
}
