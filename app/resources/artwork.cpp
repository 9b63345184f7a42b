/*
 * Paints the program's pictures at run time from one drawing whose coordinates are fractions of
 * the square's side, so the same code serves each size. The icon collects that drawing at several
 * sizes, and the bitmaps add the name in a second square to the right. QPixmap needs the
 * QGuiApplication to exist first. Registering the compiled-in resources is separate from the
 * drawing.
 */
#include "resources/artwork.h"

#include <QPainter>
#include <QPainterPath>

// Stays outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope.
static void initialiseBrelkaQrc() { Q_INIT_RESOURCE(brelka); }

namespace brelka {

namespace {

// A survey mark: a graticule over the continent's outline, drawn to scale of
// the given square.
QPixmap surveyMark(int size, bool withTitle) {
    QPixmap pixmap(withTitle ? size * 2 : size, size);
    // A new pixmap has undefined content, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    painter.setPen(QPen(QColor(30, 70, 130), s / 32));
    painter.setBrush(QColor(225, 236, 248));
    painter.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    painter.setPen(QPen(QColor(120, 150, 190), s / 64));
    // The lines fall at 0.28, 0.50 and 0.72 of the side, evenly spaced about the centre.
    for (int i = 1; i < 4; ++i) {
        painter.drawLine(QPointF(s * (0.06 + 0.22 * i), s * 0.1), QPointF(s * (0.06 + 0.22 * i), s * 0.9));
        painter.drawLine(QPointF(s * 0.1, s * (0.06 + 0.22 * i)), QPointF(s * 0.9, s * (0.06 + 0.22 * i)));
    }
    // Each curve starts where the last one ended, its third point being the end; closing adds the
    // straight edge back to the start.
    QPainterPath land;
    land.moveTo(s * 0.22, s * 0.45);
    land.cubicTo(s * 0.30, s * 0.28, s * 0.50, s * 0.30, s * 0.58, s * 0.24);
    land.cubicTo(s * 0.66, s * 0.30, s * 0.72, s * 0.34, s * 0.80, s * 0.50);
    land.cubicTo(s * 0.78, s * 0.64, s * 0.70, s * 0.72, s * 0.60, s * 0.70);
    land.cubicTo(s * 0.48, s * 0.62, s * 0.34, s * 0.66, s * 0.24, s * 0.62);
    land.closeSubpath();
    painter.setPen(QPen(QColor(150, 90, 30), s / 48));
    painter.setBrush(QColor(220, 170, 90));
    painter.drawPath(land);
    painter.setPen(QPen(QColor(180, 30, 30), s / 24));
    painter.drawLine(QPointF(s * 0.62, s * 0.46), QPointF(s * 0.70, s * 0.54));
    painter.drawLine(QPointF(s * 0.70, s * 0.46), QPointF(s * 0.62, s * 0.54));
    if (withTitle) {
        QFont font = painter.font();
        // Cut to whole pixels: 17 for a side of 64, 13 for 48.
        font.setPixelSize(int(s * 0.28));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(30, 70, 130));
        painter.drawText(QRectF(s, 0, s, s), Qt::AlignCenter, QStringLiteral("Brelka"));
    }
    return pixmap;
}

}  // namespace

QIcon brelkaIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addPixmap(surveyMark(size, false));
    return icon;
}

// 155 gives 128 by 64 pixels; any other id gives 96 by 48.
QPixmap brelkaBitmap(int resourceId) {
    return resourceId == 155 ? surveyMark(64, true) : surveyMark(48, true);
}

void initialiseResources() {
    // The static's initialiser runs once, so repeated calls do nothing more.
    static const bool done = [] {
        initialiseBrelkaQrc();
        return true;
    }();
    (void)done;
}

}  // namespace brelka
