/*
 * Draws the loudspeaker mark as a picture that scales. Its size comes from the given point size,
 * the zoom and the primary screen's logical DPI. Paint fits a 10 × 8 grid, centred, into whatever
 * rectangle the text layout gives it, and Text supplies the character that stands in for the mark
 * in copied text.
 */
#include "ZelSpeakerMark.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

// A point is 1/72 inch, so logical DPI divided by 72 gives pixels per point. With no primary
// screen, 96 DPI is assumed, which gives 1.333 pixels per point.
double PixelsPerPoint() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return (screen ? screen->logicalDotsPerInch() : 96.0) / 72.0;
}

} // namespace

// A zero or negative size falls back to 11 points, so the mark never collapses to nothing.
TZelSpeakerMark::TZelSpeakerMark(double points, const QColor& color)
    : Points(points > 0 ? points : 11), Color(color) {}

QSizeF TZelSpeakerMark::Size(double zoom) const {
    double height = Points * zoom * PixelsPerPoint();
    // The width is 1.25 × the height to match the 10 × 8 grid. At 12 points, zoom 1 and 96 DPI,
    // the height is 16 px and the width 20 px.
    return {height * 1.25, height};
}

// A box and a cone facing right, and two sound waves before it, on a grid of 10 × 8.
void TZelSpeakerMark::Paint(QPainter& painter, const QRectF& rect, double) const {
    painter.setRenderHint(QPainter::Antialiasing);
    // Takes the largest unit that fits both ways. The leftover space on the longer side is split
    // evenly, so a rect that is not in 10:8 proportion keeps the mark centred.
    double unit = std::min(rect.width() / 10.0, rect.height() / 8.0);
    QPointF origin(rect.left() + (rect.width() - 10 * unit) / 2,
                   rect.top() + (rect.height() - 8 * unit) / 2);
    auto at = [&](double x, double y) { return origin + QPointF(x * unit, y * unit); };
    QPainterPath speaker;
    speaker.moveTo(at(0.5, 3));
    speaker.lineTo(at(2.5, 3));
    speaker.lineTo(at(5, 0.8));
    speaker.lineTo(at(5, 7.2));
    speaker.lineTo(at(2.5, 5));
    speaker.lineTo(at(0.5, 5));
    speaker.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Color);
    painter.drawPath(speaker);
    QPen wave(Color, std::max(1.0, 0.8 * unit), Qt::SolidLine, Qt::RoundCap);
    painter.setPen(wave);
    painter.setBrush(Qt::NoBrush);
    for (double radius : {1.8, 3.4}) {
        QRectF circle(at(5 - radius, 4 - radius), at(5 + radius, 4 + radius));
        // Qt measures angles in sixteenths of a degree. Each arc starts at -45° and spans 90°, the
        // quarter facing right around the cone's mouth at grid point (5, 4).
        painter.drawArc(circle, -45 * 16, 90 * 16);
    }
}

QString TZelSpeakerMark::Text() const {
    return QString::fromUtf8("\xF0\x9F\x94\x8A"); // the loudspeaker of copied text
}
