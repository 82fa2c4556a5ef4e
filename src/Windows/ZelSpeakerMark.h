// The mark that stands for a recorded pronunciation in an entry: a small loudspeaker drawn
// in the colour of the text it replaces, as high as a line of that text, so it needs no
// font that holds a loudspeaker character.
#pragma once

#include "ZelRichEdit.h"

#include <QColor>

class TZelSpeakerMark : public TZelTextObject {
public:
    // points: the natural size of the text the mark stands in.
    TZelSpeakerMark(double points, const QColor& color);

    QSizeF Size(double zoom) const override;
    void Paint(QPainter& painter, const QRectF& rect, double zoom) const override;
    QString Text() const override;

private:
    double Points;
    QColor Color;
};
