/*
 * Builds a read-only rich-text page from streamed fragments and paints two kinds of embedded
 * boxes. The form collects rich text, escaped plain text and paragraph marks in Buffer and hands
 * it to the control on Flush, before any embedded object or picture and at EndRender. CharPos
 * counts every character streamed, one per object or picture, so the positions handed to
 * OnCustomTag are page positions. BeginRender must open each render and EndRender must close it:
 * between them signals and painting are off and the wait cursor shows. LayoutPage then sizes the
 * control to its text within the background panel.
 */
#include "ZelDicRichViewUnit.h"

#include "ZelBaseDataModule.h"
#include "ZelCodePage.h"
#include "ZelErrors.h"
#include "ZelGradient.h"
#include "ZelLangConfig.h"
#include "ZelQtText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QScrollBar>

#include <unicode/uchar.h>

#include <cmath>

namespace {

constexpr int PageMargin = 8;
// Token boxes are drawn at this size times the zoom, whatever the view font's own size.
constexpr double TokenBoxPoints = 14; // 10 × 7 / 5
constexpr double MorphInfoPoints = 10;

QString FromWide(const std::u16string& text) {
    return ZelQString(text);
}

QString FromSystem(const std::string& bytes) {
    return ZelQStringFromSystem(bytes);
}

bool IsKnownReading(IZelSentenceItem& item) {
    return item.GetKind() == ZelItemReading && item.GetKnown() != 0;
}

// The reading part of a caption: the ordinal (when there is one), the lemma, the category.
QString ReadingText(IZelSentenceItem& item) {
    // An ordinal of 0 or less adds nothing: ordinal 2, lemma "bank" gives "2bank" followed by the
    // category suffix.
    QString ordinal = item.GetOrdinal() > 0 ? QString::number(item.GetOrdinal()) : QString();
    return ordinal + FromWide(item.GetLemma()) + FromSystem(item.GetCatSuffix());
}

QFont ScaledFont(QFont font, double points) {
    font.setPointSizeF(points);
    return font;
}

// A character code whose low byte is that of "#", "%", "&" or "@" is a symbol even when
// Unicode calls it punctuation.
bool LooksLikeSymbol(UChar32 c) {
    // Only the low byte is compared, so any code point whose low byte is one of these four also
    // counts as a symbol.
    int low = c & 0xFF;
    return low == 0x23 || low == 0x25 || low == 0x26 || low == 0x40;
}

// Counts the characters of a fragment and hands its custom tags over with their positions.
class TTagCounter : public TZelRtfCounter {
public:
    using THandler = std::function<void(const std::string&, const std::vector<std::string>&, int)>;
    TTagCounter(int base, THandler handler) : Base(base), Handler(std::move(handler)) {}
    void CustomTag(const std::string& name, const std::vector<std::string>& parameters) override {
        // Count is the number of characters read so far in this fragment, so adding Base turns it
        // into a position on the whole page.
        Handler(name, parameters, Base + Count);
    }

private:
    // The page position at which the fragment starts (the form's CharPos when the counter is
    // built).
    int Base;
    THandler Handler;
};

} // namespace

QString ZelTokenBoxCaption(IZelSentenceItem& item) {
    if (IsKnownReading(item)) {
        QString reading = ReadingText(item);
        std::u16string form = item.GetWordForm();
        // For example, form "banks" with reading "bank" gives "banks: bank"; with no form, only
        // the reading.
        return form.empty() ? reading : FromWide(form) + ": " + reading;
    }
    std::u16string form = item.GetWordForm();
    // An unknown token must have a form: its first code point decides the caption.
    ZEL_ASSERT(!form.empty());
    size_t at = 0;
    UChar32 first;
    // Reads one whole code point, so a letter outside the BMP, written as a surrogate pair, is
    // classified as one character.
    U16_NEXT(form.data(), at, form.size(), first);
    QString text;
    if (u_isalpha(first))
        text = QCoreApplication::translate("TZelDicRichViewForm", "%1: word not found");
    else if (u_isdigit(first))
        text = QCoreApplication::translate("TZelDicRichViewForm", "%1: number");
    else if (u_ispunct(first) && !LooksLikeSymbol(first))
        text = QCoreApplication::translate("TZelDicRichViewForm", "%1: punctuation");
    else
        text = QCoreApplication::translate("TZelDicRichViewForm", "%1: symbol");
    return text.arg(FromWide(form));
}

// --- Token box ---------------------------------------------------------------------------

TZelTokenBox::TZelTokenBox(IZelSentenceItem& item, const QFont& viewFont, const QPalette& palette,
                           bool gradient)
    : ItemShown(&item), Caption(ZelTokenBoxCaption(item)),
      Font(ScaledFont(viewFont, TokenBoxPoints)), Color(palette.color(QPalette::Button)),
      WindowColor(palette.color(QPalette::Base)), TextColor(palette.color(QPalette::ButtonText)),
      Gradient(gradient) {
    Font.setBold(true);
    QFontMetricsF metrics(Font);
    // The 8 and 4 pixels of padding match Paint's 4-pixel left and 2-pixel top offsets at zoom 1.
    // Size multiplies this by the zoom, so it is measured only once.
    NaturalSize = QSizeF(std::ceil(metrics.horizontalAdvance(Caption)) + 8, metrics.height() + 4);
}

QSizeF TZelTokenBox::Size(double zoom) const {
    return NaturalSize * zoom;
}

void TZelTokenBox::Paint(QPainter& painter, const QRectF& rect, double zoom) const {
    QRect area = rect.toAlignedRect();
    // The gradient spans at most 128 pixels, so a wide box is only shaded at its left end.
    ZelPaintGradient(painter, area, Color, WindowColor, Qt::Horizontal, std::min(area.width(), 128),
                     !Gradient);
    // The font is scaled again on every paint, so the text grows with the zoom in step with Size.
    QFont font = ScaledFont(Font, TokenBoxPoints * zoom);
    painter.setPen(TextColor);
    painter.setFont(font);
    QFontMetricsF metrics(font);
    QPointF at(rect.left() + 4 * zoom, rect.top() + 2 * zoom + metrics.ascent());
    // Each piece is drawn at the running pen position, which then moves right by the piece's
    // advance in its own font, so pieces in different sizes join without gaps.
    auto draw = [&](const QString& text, const QFont& with) {
        painter.setFont(with);
        painter.drawText(at, text);
        at.rx() += QFontMetricsF(with).horizontalAdvance(text);
    };
    IZelSentenceItem& item = *ItemShown;
    if (!IsKnownReading(item)) {
        draw(Caption, font);
        return;
    }
    if (!item.GetWordForm().empty())
        draw(FromWide(item.GetWordForm()) + ": ", font);
    if (item.GetOrdinal() > 0)
        draw(QString::number(item.GetOrdinal()), ScaledFont(font, font.pointSizeF() * 3 / 5));
    draw(FromWide(item.GetLemma()) + FromSystem(item.GetCatSuffix()), font);
}

// --- Morph-info box ----------------------------------------------------------------------

TZelMorphInfoBox::TZelMorphInfoBox(const QString& caption, const QFont& viewFont)
    : Caption(caption), Font(ScaledFont(viewFont, MorphInfoPoints)) {
    // The large rectangle lets the text keep its own line breaks, so the box is as tall as all of
    // the caption's lines.
    QRectF text = QFontMetricsF(Font).boundingRect(QRectF(0, 0, 10000, 10000), 0, Caption);
    // 16 pixels of width give 8 on each side (Paint indents by 8 × zoom); 8 pixels of height leave
    // room around the vertically centred text.
    NaturalSize = QSizeF(std::ceil(text.width()) + 16, std::ceil(text.height()) + 8);
}

QSizeF TZelMorphInfoBox::Size(double zoom) const {
    return NaturalSize * zoom;
}

void TZelMorphInfoBox::Paint(QPainter& painter, const QRectF& rect, double zoom) const {
    painter.fillRect(rect, QColor(255, 255, 204));
    painter.setFont(ScaledFont(Font, MorphInfoPoints * zoom));
    painter.setPen(Qt::black);
    painter.drawText(rect.adjusted(8 * zoom, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Caption);
}

// --- Rich view ---------------------------------------------------------------------------

TZelDicRichViewForm::TZelDicRichViewForm(const QString& defaultName, QWidget* parent)
    : TZelDicViewForm(defaultName, parent), Edit(new TZelRichEdit(BackgroundPanel())) {
    BackgroundPanel()->setObjectName("DicPageGradientPanel");
    Edit->setObjectName("DicPageEdit");
    // A screen reader names the page after its view ("Dictionary", "Grammar notes"...).
    Edit->setAccessibleName(tr("Entry"));
    // The accessible name follows every later change of the window title.
    connect(this, &QWidget::windowTitleChanged, Edit,
            [this](const QString& title) { Edit->setAccessibleName(title); });
    Edit->setReadOnly(true);
    Edit->setFrameStyle(QFrame::NoFrame);
    Edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The page stays hidden until SetContentVisible shows it.
    Edit->hide();
    // Resizes of the panel reach eventFilter, which lays the page out again.
    BackgroundPanel()->installEventFilter(this);
}

TZelDicRichViewForm::~TZelDicRichViewForm() {
    // A render still open when the form is destroyed would otherwise leave the application's wait
    // cursor on.
    if (WaitCursor)
        QApplication::restoreOverrideCursor();
}

void TZelDicRichViewForm::SetViewConfig(TZelDicViewConfig* config) {
    TZelDicViewForm::SetViewConfig(config);
    FixedLines = config && config->HorzScrollbar;
    Edit->setLineWrapMode(FixedLines ? QTextEdit::FixedPixelWidth : QTextEdit::WidgetWidth);
    Qt::ScrollBarPolicy bars = FixedLines ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    Edit->setHorizontalScrollBarPolicy(bars);
    Edit->setVerticalScrollBarPolicy(bars);
}

void TZelDicRichViewForm::BeginRender() {
    if (!WaitCursor) {
        // The flag keeps a repeated BeginRender from stacking a second override cursor that the
        // single restore in EndRender would not remove.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        WaitCursor = true;
    }
    Rendering = true;
    // Signals and painting stay off while the page is cleared and filled, and CharPos restarts at
    // 0 with an empty buffer.
    Edit->blockSignals(true);
    Edit->setUpdatesEnabled(false);
    Edit->Clear();
    UpdateZoom();
    Buffer.clear();
    CharPos = 0;
}

void TZelDicRichViewForm::EndRender() {
    // The last buffered text must reach the control before the caret is reset and the page is
    // measured.
    Flush();
    Edit->SetCaretPosition(0);
    Edit->setUpdatesEnabled(true);
    Edit->blockSignals(false);
    Rendering = false;
    // Rendering must be false first; otherwise the layout would run on a page still being filled.
    LayoutPage();
    if (WaitCursor) {
        QApplication::restoreOverrideCursor();
        WaitCursor = false;
    }
}

// A page of fixed lines is rendered again: its line width follows the zoom.
void TZelDicRichViewForm::ApplySettings() {
    UpdateZoom();
    if (FixedLines)
        Refresh();
    LayoutPage();
}

void TZelDicRichViewForm::SetDockedState(bool docked) {
    TZelDicViewForm::SetDockedState(docked);
    Refresh();
}

void TZelDicRichViewForm::SetContentVisible(bool visible) {
    Edit->setVisible(visible);
}

void TZelDicRichViewForm::UpdateZoom() {
    QFont text = ZelDefaultTextFont();
    // A font sized in pixels reports a point size of -1; 10, equal to the second argument, is then
    // used.
    Edit->SetZoom(text.pointSize() > 0 ? text.pointSize() : 10, 10);
}

void TZelDicRichViewForm::CloseOpenGroups() {
    int open = 0;
    // A backslash skips the next character, so "\{" and "\}" are not counted. For example, "{\rtf1
    // {\b x" leaves two groups open and gets "}}" appended.
    for (size_t i = 0; i < Buffer.size(); ++i) {
        if (Buffer[i] == '\\')
            ++i; // an escaped brace is text
        else if (Buffer[i] == '{')
            ++open;
        else if (Buffer[i] == '}' && open > 0)
            --open;
    }
    Buffer.append(size_t(open), '}');
}

void TZelDicRichViewForm::Flush() {
    // Groups are closed first; an empty buffer has none, so it stays empty and nothing is
    // inserted.
    CloseOpenGroups();
    if (Buffer.empty())
        return;
    Edit->InsertRtf(Buffer, ZelGetSystemCodePage());
    Buffer.clear();
}

void TZelDicRichViewForm::AppendRtf(IZelDic* dic, const std::string& rtf) {
    // Text already buffered must be in the control first, so that CharPos and the control agree
    // before the fragment is counted.
    Flush();
    // The tags are handed over before anything is inserted, so that a tag that fails leaves
    // the page as it was.
    TTagCounter counter(CharPos,
                        [&](const std::string& name, const std::vector<std::string>& parameters,
                            int position) { OnCustomTag(dic, name, parameters, position); });
    ZelReadRtf(rtf, ZelGetSystemCodePage(), counter);
    Buffer = rtf;
    // The fragment's characters are added only after its tags went out, so each tag saw the
    // position at which the fragment starts.
    CharPos += counter.Count;
    Flush();
    // After the insert, the caret sits at the end of the page; any difference means the counter
    // and the control read the fragment differently.
    if (Edit->CaretPosition() != CharPos)
        ZelAssertFailed(__FILE__, __LINE__,
                        QCoreApplication::translate("TZelDicRichViewForm",
                                                    "%1 characters counted, the page holds %2")
                            .arg(CharPos)
                            .arg(Edit->CaretPosition())
                            .toStdString());
}

void TZelDicRichViewForm::AppendText(const std::u16string& text) {
    if (Buffer.empty())
        Buffer = "{\\rtf1\\ansi ";
    for (char16_t c : text) {
        if (ZelRtfLeavesOut(c))
            continue;
        if (c == u'\\' || c == u'{' || c == u'}')
            Buffer += '\\', Buffer += char(c);
        else if (c == u'\t')
            Buffer += "\\tab ";
        else if (c >= 0x20 && c < 0x7F)
            Buffer += char(c);
        else
            Buffer += "\\u" + std::to_string(int16_t(c)) + "?";
        // One count per UTF-16 unit, so each half of a surrogate pair is one character.
        ++CharPos;
    }
}

void TZelDicRichViewForm::AppendParagraph() {
    if (Buffer.empty())
        Buffer = "{\\rtf1\\ansi ";
    // A paragraph mark is one character of the page.
    Buffer += "\\par ";
    ++CharPos;
}

bool TZelDicRichViewForm::HasLines() const {
    return CharPos > 0;
}

void TZelDicRichViewForm::InsertObject(std::unique_ptr<TZelTextObject> object) {
    // Buffered text goes in before the object, so the object lands after it and takes one
    // position.
    Flush();
    Edit->InsertObject(std::move(object));
    ++CharPos;
}

void TZelDicRichViewForm::AppendTokenBox(IZelSentenceItem& item) {
    // A token box starts a new line, except at the top of an empty page.
    if (HasLines())
        AppendParagraph();
    InsertObject(
        std::make_unique<TZelTokenBox>(item, font(), palette(), ZelCanShowGradients(this)));
}

void TZelDicRichViewForm::AppendMorphInfo(IZelSentenceItem& item) {
    std::string descriptions = item.GetDescription();
    if (descriptions.empty())
        return;
    QString caption = FromSystem(descriptions);
    // Descriptions separated by carriage returns are put one per line in the box.
    caption.replace('\r', '\n');
    AppendParagraph();
    InsertObject(std::make_unique<TZelMorphInfoBox>(caption, font()));
}

void TZelDicRichViewForm::InsertPicture(const QString& fileName) {
    QImageReader reader(fileName);
    QImage image = reader.read();
    // The file is read before anything is flushed, so a picture that cannot be read throws with
    // the page and the count untouched.
    if (image.isNull())
        throw EZelError(
            QCoreApplication::translate("TZelDicRichViewForm", "Cannot show the picture %1: %2")
                .arg(QFileInfo(fileName).fileName(), reader.errorString())
                .toStdString());
    Flush();
    Edit->InsertPicture(image);
    ++CharPos;
}

bool TZelDicRichViewForm::IsWordCharacter(QChar c) {
    // Apostrophe and hyphen join words such as "don't" and "well-known".
    if (c == '\'' || c == '-')
        return true;
    if (!u_isalpha(c.unicode()))
        return false;
    // A letter the system code page can write.
    std::string byte;
    char16_t unit = c.unicode();
    // A letter the system code page cannot encode is treated as a word break.
    return ZelTryWideToCodePage(std::u16string_view(&unit, 1), ZelGetSystemCodePage(), byte);
}

void TZelDicRichViewForm::WordAt(int position, int& start, int& end) const {
    ZEL_ASSERT(position >= 0);
    start = end = position;
    // A position on a non-word character leaves start and end equal, an empty range.
    if (!IsWordCharacter(Edit->CharacterAt(position)))
        return;
    while (start > 0 && IsWordCharacter(Edit->CharacterAt(start - 1)))
        --start;
    // A leading hyphen is dropped: in " -known", the word starts at "k".
    if (Edit->CharacterAt(start) == '-')
        ++start;
    // The scan forward starts after the position itself, which is known to be a word character.
    end = position + 1;
    while (IsWordCharacter(Edit->CharacterAt(end)))
        ++end;
}

void TZelDicRichViewForm::OnCustomTag(IZelDic*, const std::string&, const std::vector<std::string>&,
                                      int) {}

bool TZelDicRichViewForm::eventFilter(QObject* watched, QEvent* event) {
    // A resize while a render is under way is skipped; EndRender lays the page out itself.
    if (watched == BackgroundPanel() && event->type() == QEvent::Resize && !Rendering)
        LayoutPage();
    return TZelDicViewForm::eventFilter(watched, event);
}

// The page sits in the panel with a margin, as high as its text asks for, no higher than
// the panel: a short entry leaves the panel's gradient and logo in sight.
void TZelDicRichViewForm::LayoutPage() {
    QWidget* panel = BackgroundPanel();
    int width = std::max(panel->width() - 2 * PageMargin, 1);
    int available = std::max(panel->height() - 2 * PageMargin, 1);
    // The control first gets the full available height, so its viewport width is right before the
    // text is measured.
    Edit->setGeometry(PageMargin, PageMargin, width, available);
    QTextDocument* document = Edit->document();
    if (FixedLines)
        Edit->setLineWrapColumnOrWidth(TargetLineWidth());
    else
        document->setTextWidth(Edit->viewport()->width());
    // For example, 100 pixels of text with a 1-pixel frame ask for 102; in a 400-pixel panel, 384
    // are available, so the page is 102 pixels high.
    RequestedHeight = int(std::ceil(document->size().height())) + 2 * Edit->frameWidth();
    if (FixedLines)
        RequestedHeight += Edit->horizontalScrollBar()->sizeHint().height();
    // A long entry is held to the available height and scrolls inside the control.
    Edit->setGeometry(PageMargin, PageMargin, width, std::min(RequestedHeight, available));
}

// Lines of fixed width wrap at the control's width less its vertical scroll bar and 100
// twips at the zoom, so that only what cannot wrap (a picture, a long token) scrolls.
int TZelDicRichViewForm::TargetLineWidth() const {
    constexpr double MarginTwips = 100, TwipsPerInch = 1440;
    // At 96 DPI and zoom 1, 100 twips come to about 6.7 pixels, rounded to 7.
    double margin = MarginTwips * Edit->logicalDpiX() / TwipsPerInch * Edit->Zoom();
    int bar = Edit->verticalScrollBar()->sizeHint().width();
    // For example, 500 − 2 × 1 (frame) − 17 (bar) − 7 (margin) = 474 pixels; the result never
    // drops below 1.
    int width = Edit->width() - 2 * Edit->frameWidth() - bar - int(std::lround(margin));
    return std::max(width, 1);
}

int TZelDicRichViewForm::LineWidth() const {
    return FixedLines ? Edit->lineWrapColumnOrWidth() : 0;
}
