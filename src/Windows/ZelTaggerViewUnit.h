// The tagged text: a whole text, analysed sentence by sentence, shown as running lines
// with each word's chosen reading (lemma and category) in smaller grey type under it.
// Words with several readings are marked; a click, Enter or the menu key on one offers its
// readings, and the one chosen stays the word's reading until the text is tagged again.
// The tagged words can be written as a tab-separated file.
#pragma once

#include "ZelSentenceItem.h"

#include <QAbstractScrollArea>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QMenu;

// One reading of a tagged word. A reading that covers several parts (a segmentation)
// joins their lemmas and categories with "+".
struct TZelTaggedReading {
    QString Lemma;
    QString Category;    // the category's name ("n", "v"), empty when it has none
    QString Description; // the morphology's descriptions, one a line
};

// A word or a sign of the text, with its readings in the analysis's order (none for
// punctuation, none for a word the morphology does not know).
struct TZelTaggedToken {
    int Sentence = 0; // from 0
    int Start = 0;    // in the whole text
    int Length = 0;
    QString Form;
    bool IsWord = false;
    bool BlankBefore = true;  // a blank or a line break between it and the token before
    int LineBreaksBefore = 0; // line breaks between it and the token before
    std::vector<TZelTaggedReading> Readings;
    int Chosen = 0;

    bool IsAmbiguous() const { return Readings.size() > 1; }
    bool IsUnknown() const { return IsWord && Readings.empty(); }
    const TZelTaggedReading* ChosenReading() const {
        return Chosen >= 0 && size_t(Chosen) < Readings.size() ? &Readings[size_t(Chosen)]
                                                               : nullptr;
    }
};

// The tokens of a sentence's analysis, placed in the whole text by the sentence's start.
void ZelAppendTaggedTokens(IZelSentenceItem& analysis, const std::u16string& sentenceText,
                           int sentence, int sentenceStart, std::vector<TZelTaggedToken>& out);
// Marks each token with what the text holds between it and the token before.
void ZelMarkTokenGaps(std::vector<TZelTaggedToken>& tokens, const std::u16string& text);
// What a reading line says: "lemma cat." ("?" for an unknown word, nothing for a sign).
QString ZelTaggedReadingLine(const TZelTaggedToken& token);
// What a menu item of a reading says: "lemma [cat] — description; description".
QString ZelTaggedReadingCaption(const TZelTaggedReading& reading);
// The words as UTF-8 tab-separated values: a header line, then one line per word
// (sentence from 1, form, lemma, category, descriptions joined by "; ", ambiguous).
std::string ZelTaggedTextTsv(const std::vector<TZelTaggedToken>& tokens);

class TZelTaggerView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TZelTaggerView(QWidget* parent = nullptr);
    ~TZelTaggerView() override;

    // Shows tokens (the whole text's, in order); none shows the placeholder.
    void SetTokens(std::vector<TZelTaggedToken> tokens);
    void Clear() { SetTokens({}); }
    const std::vector<TZelTaggedToken>& Tokens() const { return Items; }
    bool IsEmpty() const { return Items.empty(); }
    // The number of words (tokens that are no sign), and their indexes in Tokens().
    int WordCount() const;
    const std::vector<int>& WordTokens() const { return Words; }
    // Makes a reading the word's; false when the token or reading does not exist.
    bool ChooseReading(int token, int reading);
    // The word the keys move (an index of Tokens(), -1 for none).
    int CurrentToken() const { return Current; }
    void SetCurrentToken(int token);
    // Where a token is drawn, in the viewport's coordinates (empty for none): the form and
    // its reading line, each, and both.
    QRect FormRect(int token) const;
    QRect ReadingRect(int token) const;
    QRect TokenRect(int token) const;
    // The token under a point of the viewport (-1 for none).
    int TokenAt(const QPoint& point) const;
    // The menu of a word's readings, made when it opens; tests choose in it.
    std::function<void(QMenu& menu)> OnMenuShown;
    void SetPlaceholderText(const QString& text);
    void SetTextFont(const QFont& font);
    // The accessible text of a token: its form, lemma and category.
    QString AccessibleText(int token) const;
    // The accessibility interface of a word, made when first asked for.
    unsigned AccessibleWordId(int token) const;

signals:
    // A word was given another of its readings.
    void ReadingChosen(int token);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct TCell {
        QRect Form;    // the form's box, in the document
        QRect Reading; // the reading line's box
        int Line = 0;
    };
    void Measure(int token = -1);
    void Relayout();
    QFont SmallFont() const;
    int LineHeight() const;
    void PaintToken(QPainter& painter, int index, const QPoint& offset);
    void ShowReadingsMenu(int token, const QPoint& at);
    void MoveCurrent(int key);
    int NearestWordInLine(int line, int x) const;
    void EnsureVisible(int token);
    void NotifyFocus();
    void DropAccessibleWords();

    std::vector<TZelTaggedToken> Items;
    std::vector<int> Words;
    std::vector<int> FormWidths;
    std::vector<int> ReadingWidths;
    std::vector<TCell> Cells;
    int Current = -1;
    int DocumentHeight = 0;
    QString Placeholder;
    mutable std::map<int, unsigned> WordIds;
};
