/*
 * A QTextEdit that embeds drawn objects, scales its text by a zoom ratio, reads RTF in and keeps
 * wrapping fast when a paragraph holds a long unbreakable run. Each embedded object is an
 * object-replacement character whose format carries an integer id; the control keeps the object in
 * its Objects map under that id, and the handler looks it up to size and paint it at the current
 * zoom. Zooming rescales every fragment from a natural size stored beside its point size, and the
 * default font from the control's font. Positions in the public methods are clamped to
 * CharacterCount, which excludes the document's final paragraph separator.
 */
#include "ZelRichEdit.h"

#include "ZelQtRtfSink.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextObjectInterface>

#include <vector>

// Lays out and draws the embedded objects of one control.
class TZelObjectHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // The handler is a child of the control, so Qt deletes it with the control; it reads the
    // control's objects and zoom through the reference.
    explicit TZelObjectHandler(TZelRichEdit& edit) : QObject(&edit), Edit(edit) {}

    // A format whose id is not in the map, as after Clear, lays out as an empty box instead of
    // failing.
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        const TZelTextObject* object = Find(format);
        return object ? object->Size(Edit.Zoom()) : QSizeF(0, 0);
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        if (const TZelTextObject* object = Find(format)) {
            // Saving and restoring keeps the object's pen, brush or transform changes from
            // reaching the rest of the page's painting.
            painter->save();
            object->Paint(*painter, rect, Edit.Zoom());
            painter->restore();
        }
    }

    const TZelTextObject* Find(const QTextFormat& format) const {
        auto found = Edit.Objects.find(format.intProperty(ZelObjectIdProperty));
        return found == Edit.Objects.end() ? nullptr : found->second.get();
    }

private:
    TZelRichEdit& Edit;
};

#include "ZelRichEdit.moc"

TZelRichEdit::TZelRichEdit(QWidget* parent)
    : QTextEdit(parent), Handler(new TZelObjectHandler(*this)) {
    document()->setUndoRedoEnabled(false);
    // From here on the layout sends every character whose format has ZelObjectType to Handler for
    // its size and painting.
    document()->documentLayout()->registerHandler(ZelObjectType, Handler);
    // Every edit of the document, typed, pasted or programmatic, reaches WatchLongRuns with its
    // position and its removed and added lengths.
    connect(document(), &QTextDocument::contentsChange, this, &TZelRichEdit::WatchLongRuns);
}

TZelRichEdit::~TZelRichEdit() = default;

namespace {

// Longer runs without a line-break opportunity make word wrapping slow: Qt looks for the
// end of the word again for every line it fills, so a run costs time quadratic in its
// length (a 500 KB token took 14 s to lay out, 1 MB 52 s).
constexpr qsizetype LongRunLimit = 1000;

// Texts of at most 1000 characters skip the boundary search. Example: 1500 letters "a" have no
// break inside, so the first gap is 1500 > 1000 and the answer is true; "parola " repeated has
// gaps of 7.
bool HasLongRun(const QString& text) {
    if (text.size() <= LongRunLimit)
        return false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype previous = 0;
    // Each gap between successive line-break boundaries is one run that cannot be broken.
    for (qsizetype next = breaks.toNextBoundary(); next != -1; next = breaks.toNextBoundary()) {
        if (next - previous > LongRunLimit)
            return true;
        previous = next;
    }
    return false;
}

} // namespace

// Keeps at most 30 marks in a row, counting a surrogate pair as one code point, and drops later
// ones in place; returns how many were dropped. Example: a letter followed by 35 marks keeps the
// letter and 30 marks and returns 5. Any character that is not a mark starts the count again.
int ZelCapCombiningMarks(QString& text) {
    constexpr int Limit = 30;
    int run = 0, leftOut = 0;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        // A lone surrogate is taken as a single unit of width 1.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        run = QChar::combiningClass(c) != 0 || QChar::category(c) == QChar::Mark_NonSpacing
                  ? run + 1
                  : 0;
        if (run > Limit) {
            ++leftOut;
        } else {
            // The write index kept never passes the read index i, so compacting in place never
            // overwrites characters not yet read.
            for (qsizetype k = 0; k < width; ++k)
                text[kept++] = text.at(i + k);
        }
        i += width;
    }
    text.truncate(kept);
    return leftOut;
}

// Pasted and dropped text is kept as plain text when marks had to be left out of it.
void TZelRichEdit::insertFromMimeData(const QMimeData* source) {
    if (source && source->hasText()) {
        QString text = source->text();
        // Text that needs no cap goes through with the original mime data, so its formatting is
        // kept.
        if (int leftOut = ZelCapCombiningMarks(text)) {
            // Only the capped plain text is inserted; any rich formats of the source are dropped.
            QMimeData capped;
            capped.setText(text);
            QTextEdit::insertFromMimeData(&capped);
            emit CombiningMarksLeftOut(leftOut);
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

bool TZelRichEdit::DocumentHasLongRun(int from, int to) const {
    // The walk stops at the block holding to; if to lies past the end, findBlock gives an invalid
    // block and the walk runs to the last block.
    QTextBlock last = document()->findBlock(to);
    for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
        if (HasLongRun(block.text()))
            return true;
        if (block == last)
            break;
    }
    return false;
}

// A paragraph with a long run wraps anywhere, which lays it out in linear time; ordinary
// text goes on wrapping between words. The mode is the document's, so it changes back
// only when no long run is left anywhere.
void TZelRichEdit::WatchLongRuns(int position, int removed, int added) {
    // Only an insertion can switch to wrapping anywhere, and only a removal can switch back after
    // a scan of the whole document; other edits scan nothing or just the inserted range.
    bool anywhere = wordWrapMode() == QTextOption::WrapAnywhere;
    if (!anywhere && added > 0 && DocumentHasLongRun(position, position + added))
        setWordWrapMode(QTextOption::WrapAnywhere);
    else if (anywhere && removed > 0 && !DocumentHasLongRun(0, document()->characterCount()))
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void TZelRichEdit::Clear() {
    // Objects go with the document's text, so the map is emptied too; NextObjectId is not reset,
    // so ids are not reused.
    document()->clear();
    Objects.clear();
    HiddenSelection = QTextCursor();
    // Clearing may give the document a new layout; the objects' handler goes with it.
    document()->documentLayout()->registerHandler(ZelObjectType, Handler);
}

void TZelRichEdit::SetZoom(int numerator, int denominator) {
    // Non-positive parts are ignored, as is the same ratio; 2/4 after 1/2 still rescales, to the
    // same factor.
    if (numerator <= 0 || denominator <= 0 ||
        (numerator == Numerator && denominator == Denominator))
        return;
    double old = ZoomFactor;
    Numerator = numerator;
    Denominator = denominator;
    ZoomFactor = double(numerator) / denominator;
    // Fragments are collected first: changing a format while walking them would move them.
    struct TRun {
        int Start, End;
        double Natural;
    };
    std::vector<TRun> runs;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            // A fragment without a stored natural size gets one from its point size and the old
            // factor. Example: 15 pt at factor 1.5 is natural 10, drawn at 20 pt under factor 2. A
            // fragment with no point size gives 0 and is left to the default font.
            double natural = format.hasProperty(ZelNaturalSizeProperty)
                                 ? format.doubleProperty(ZelNaturalSizeProperty)
                                 : format.fontPointSize() / old;
            if (natural > 0)
                runs.push_back(
                    {fragment.position(), fragment.position() + fragment.length(), natural});
        }
    }
    QTextCursor cursor(document());
    for (const TRun& run : runs) {
        cursor.setPosition(run.Start);
        cursor.setPosition(run.End, QTextCursor::KeepAnchor);
        QTextCharFormat size;
        size.setFontPointSize(run.Natural * ZoomFactor);
        // Storing the natural size makes every later zoom start from it, so repeated zooms do not
        // pile up rounding.
        size.setProperty(ZelNaturalSizeProperty, run.Natural);
        cursor.mergeCharFormat(size);
    }
    // Without this the layout would keep the objects' sizes taken at the old zoom, since
    // intrinsicSize is asked again only for dirty content.
    ZoomDefaultFont();
    // The objects take their new size.
    document()->markContentsDirty(0, document()->characterCount());
}

// Text without a size of its own (typed, or pasted as plain text) is drawn in the
// document's default font: the control's font, zoomed.
void TZelRichEdit::ZoomDefaultFont() {
    QFont zoomed = font();
    // A font set in pixels reports a point size of -1 and is left unscaled.
    if (zoomed.pointSizeF() > 0)
        zoomed.setPointSizeF(zoomed.pointSizeF() * ZoomFactor);
    // Setting an equal default font would still lay the whole document out again.
    if (document()->defaultFont() != zoomed)
        document()->setDefaultFont(zoomed);
}

void TZelRichEdit::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event); // a new font of the control becomes the document's
    if (event->type() == QEvent::FontChange)
        ZoomDefaultFont();
}

int TZelRichEdit::InsertRtf(const std::string& rtf, int codePage,
                            const TCustomTagHandler& onCustomTag) {
    // One edit block makes the whole RTF a single change; images from the reader go through
    // InsertImage so each gets its own resource.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    TZelQtRtfSink sink(cursor, ZoomFactor, font(),
                       [this](QTextCursor& at, const QImage& image, const QSizeF& size) {
                           InsertImage(at, image, size);
                       });
    sink.OnCustomTag = onCustomTag;
    ZelReadRtf(rtf, codePage, sink);
    cursor.endEditBlock();
    // The caret moves to the end of the inserted text; the result is the sink's count of what it
    // inserted.
    setTextCursor(cursor);
    return sink.Inserted();
}

int TZelRichEdit::AddObject(std::unique_ptr<TZelTextObject> object) {
    // Ids only grow, so an id never names two objects of one control.
    int id = NextObjectId++;
    Objects[id] = std::move(object);
    return id;
}

void TZelRichEdit::InsertObject(std::unique_ptr<TZelTextObject> object) {
    QTextCharFormat format;
    format.setObjectType(ZelObjectType);
    format.setProperty(ZelObjectIdProperty, AddObject(std::move(object)));
    QTextCursor cursor = textCursor();
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    setTextCursor(cursor);
}

void TZelRichEdit::InsertImage(QTextCursor& cursor, const QImage& image, const QSizeF& size) {
    // A distinct name per image keeps a new picture from replacing an earlier one's resource.
    QString name = QStringLiteral("zel-picture:%1").arg(NextPictureId++);
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    cursor.insertImage(format);
}

void TZelRichEdit::InsertPicture(const QImage& image) {
    QTextCursor cursor = textCursor();
    InsertImage(cursor, image, image.size());
    setTextCursor(cursor);
}

void TZelRichEdit::ReplaceWithPicture(int position, const QImage& image) {
    QTextCursor cursor(document());
    cursor.setPosition(position);
    // The one character at position is selected, so the image replaces it.
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    InsertImage(cursor, image, image.size());
}

void TZelRichEdit::ReplaceWithObject(int position, std::unique_ptr<TZelTextObject> object) {
    QTextCursor cursor(document());
    // The cursor after the character gives that character's format, so the object keeps its
    // formatting, such as its language, and only gains the object type and id.
    cursor.setPosition(position + 1);
    QTextCharFormat format = cursor.charFormat();
    format.setObjectType(ZelObjectType);
    format.setProperty(ZelObjectIdProperty, AddObject(std::move(object)));
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

const TZelTextObject* TZelRichEdit::ObjectAt(int position) const {
    QTextCursor cursor(document());
    // The character at a position has the format of the cursor after it; the clamp keeps that
    // cursor inside the document.
    cursor.setPosition(std::clamp(position + 1, 0, CharacterCount()));
    return Handler->Find(cursor.charFormat());
}

int TZelRichEdit::CharacterCount() const {
    // Qt's count includes the final paragraph separator, which no caller can select or replace.
    return document()->characterCount() - 1;
}

int TZelRichEdit::CaretPosition() const {
    return textCursor().position();
}

void TZelRichEdit::SetCaretPosition(int position) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(position, 0, CharacterCount()));
    setTextCursor(cursor);
}

QChar TZelRichEdit::CharacterAt(int position) const {
    if (position < 0 || position >= CharacterCount())
        return QChar();
    return document()->characterAt(position);
}

int TZelRichEdit::CharacterAtPoint(const QPoint& point) const {
    // The point is in viewport coordinates; adding the scroll offsets turns it into document
    // coordinates.
    QPointF at(point.x() + horizontalScrollBar()->value(),
               point.y() + verticalScrollBar()->value());
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    // A fuzzy hit always finds the nearest position, so the lines below are checked to give -1 for
    // points beside or below the text.
    int near = layout->hitTest(at, Qt::FuzzyHit);
    if (near < 0)
        return -1;
    QTextBlock block = document()->findBlock(near);
    QPointF origin = layout->blockBoundingRect(block).topLeft();
    QTextLayout* lines = block.layout();
    for (int i = 0; i < lines->lineCount(); ++i) {
        QTextLine line = lines->lineAt(i);
        QRectF text = line.naturalTextRect().translated(origin);
        if (at.y() < text.top() || at.y() >= text.bottom())
            continue;
        if (at.x() < text.left() || at.x() >= text.right())
            return -1;
        // CursorOnCharacter picks the character under x rather than the nearest gap between
        // characters.
        int inBlock = line.xToCursor(at.x() - origin.x(), QTextLine::CursorOnCharacter);
        int position = block.position() + inBlock;
        // A hit on the final separator counts as no character.
        return position < CharacterCount() ? position : -1;
    }
    return -1;
}

QPoint TZelRichEdit::PointOfCharacter(int position) const {
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(position, 0, CharacterCount()));
    return cursorRect(cursor).topLeft();
}

QString TZelRichEdit::TextOfRange(int start, int end) const {
    int count = CharacterCount();
    start = std::clamp(start, 0, count);
    // The end is raised to at least the start, so a reversed range gives an empty text; paragraph
    // breaks come back as U+2029.
    end = std::clamp(end, start, count);
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

void TZelRichEdit::SetSelection(int start, int end) {
    int count = CharacterCount();
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(start, 0, count));
    cursor.setPosition(std::clamp(end, 0, count), QTextCursor::KeepAnchor);
    // While hidden, the range is kept aside and the visible cursor has only the caret at its end.
    if (SelectionHidden) {
        HiddenSelection = cursor;
        cursor.clearSelection();
    }
    setTextCursor(cursor);
}

QString TZelRichEdit::SelectedText() const {
    return SelectionHidden ? HiddenSelection.selectedText() : textCursor().selectedText();
}

// The format of the character at a position is the cursor's after it.
static QTextCharFormat FormatAt(const QTextDocument& document, int position) {
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(std::clamp(position + 1, 0, document.characterCount() - 1));
    return cursor.charFormat();
}

QColor TZelRichEdit::TextColor(int position) const {
    QTextCharFormat format = FormatAt(*document(), position);
    // Text with no colour of its own reports the palette's text colour, which is what it is drawn
    // in.
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                            : palette().color(QPalette::Text);
}

void TZelRichEdit::SetTextColor(int start, int end, const QColor& color) {
    int count = CharacterCount();
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(start, 0, count));
    cursor.setPosition(std::clamp(end, 0, count), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(color);
    cursor.mergeCharFormat(format);
}

double TZelRichEdit::NaturalPointSize(int position) const {
    QTextCharFormat format = FormatAt(*document(), position);
    if (format.hasProperty(ZelNaturalSizeProperty))
        return format.doubleProperty(ZelNaturalSizeProperty);
    double size = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                 : font().pointSizeF();
    // Example: 12 pt shown at zoom 1.5 has a natural size of 8.
    return size / ZoomFactor;
}

int TZelRichEdit::LanguageAt(int position) const {
    if (position < 0 || position >= CharacterCount())
        return 0;
    // Outside the text, and for text without a language property, the result is 0.
    return FormatAt(*document(), position).intProperty(ZelLanguageProperty);
}

void TZelRichEdit::SetSelectionHidden(bool hidden) {
    if (hidden == SelectionHidden)
        return;
    SelectionHidden = hidden;
    QTextCursor cursor = textCursor();
    // Showing restores the kept range only if one was kept; Clear drops it, so nothing comes back
    // after a Clear.
    if (hidden) {
        HiddenSelection = cursor;
        cursor.clearSelection();
        setTextCursor(cursor);
    } else if (!HiddenSelection.isNull()) {
        setTextCursor(HiddenSelection);
        HiddenSelection = QTextCursor();
    }
}
