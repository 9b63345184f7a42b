/*
 * Draws the grid, the blocks to be written and the region over a graticule, and turns drags into
 * regions and wheel turns into zoom. Painting and mouse handling both convert through view(),
 * built from frame_ and the widget's current size, so a pixel means the same place in both. A
 * finished drag is only emitted; it becomes region_ when the window answers with setRegion. The
 * headers are borrowed and must live until setGrid replaces them.
 */
#include "grid_frame_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <cmath>

namespace pruvan {

GridFrameWidget::GridFrameWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("gridFrame");
    setMinimumSize(320, 260);
    // Without tracking, move events arrive only while a button is held, which is all a drag needs.
    setMouseTracking(false);
    setCursor(Qt::CrossCursor);
    setToolTip(tr("Drag a rectangle to choose the region; the wheel zooms, a double click shows the whole grid"));
}

// kept_ is cleared because its indexes belong to the former grid's sub-grids; the next setRegion
// fills it again.
void GridFrameWidget::setGrid(const GridHeaders* headers) {
    headers_ = headers;
    frame_ = headers != nullptr ? frame_of(*headers) : Frame{-1, 1, -1, 1};
    kept_.clear();
    update();
}

void GridFrameWidget::setRegion(const std::optional<Region>& region, const std::vector<bool>& kept,
                                const std::vector<Frame>& written) {
    region_ = region;
    kept_ = kept;
    written_ = written;
    update();
}

void GridFrameWidget::closeUpOnRegion() {
    if (!region_) return;
    const double width = region_->east - region_->west, height = region_->north - region_->south;
    // Adds the region's own size on each side: 144.5 to 145.5 gives a frame from 143.5 to 146.5,
    // with the region in the middle third.
    frame_ = {region_->west - width, region_->east + width, region_->south - height, region_->north + height};
    update();
}

// Made anew on each call, so a resized widget needs no handling of its own.
FrameView GridFrameWidget::view() const { return FrameView(frame_, width(), height()); }

void GridFrameWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(250, 250, 247));
    painter.setRenderHint(QPainter::Antialiasing, true);
    const FrameView v = view();
    // The frame fits the view; the view shows what lies around it as well.
    const Frame shown{v.longitude_of(0), v.longitude_of(width()), v.latitude_of(height()), v.latitude_of(0)};

    // Graticule with degree labels.
    const double spacing = graticule_spacing(shown);
    QFont small = font();
    // pointSizeF is -1 for a font sized in pixels; the floor then gives 6 points.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    painter.setFont(small);
    // Starts at the first multiple of the spacing inside the view: from 143.3 with a spacing of
    // 0.5, ceil(286.6) * 0.5 = 143.5.
    for (double lon = std::ceil(shown.west / spacing) * spacing; lon <= shown.east; lon += spacing) {
        const double x = v.x_of(lon);
        painter.setPen(QPen(QColor(215, 215, 210), 1));
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
        painter.setPen(QColor(130, 130, 125));
        painter.drawText(QPointF(x + 2, height() - 4), QString::number(lon, 'g', 6) + QChar(0xB0));
    }
    for (double lat = std::ceil(shown.south / spacing) * spacing; lat <= shown.north; lat += spacing) {
        const double y = v.y_of(lat);
        painter.setPen(QPen(QColor(215, 215, 210), 1));
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
        painter.setPen(QColor(130, 130, 125));
        painter.drawText(QPointF(3, y - 2), QString::number(lat, 'g', 6) + QChar(0xB0));
    }

    // Sub-grids: top level first, then the children over them.
    if (headers_ != nullptr) {
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t i = 0; i < headers_->sub_grids.size(); ++i) {
                const auto& s = headers_->sub_grids[i];
                // The second pass takes every sub-grid that has a parent, whatever its depth, in
                // the order of the headers.
                if (s.is_top_level() != (pass == 0)) continue;
                const QRectF box(QPointF(v.x_of(-s.seconds[meltro::extract::kWest] / 3600.0),
                                         v.y_of(s.seconds[meltro::extract::kNorth] / 3600.0)),
                                 QPointF(v.x_of(-s.seconds[meltro::extract::kEast] / 3600.0),
                                         v.y_of(s.seconds[meltro::extract::kSouth] / 3600.0)));
                // kept_ is empty between setGrid and the next setRegion, so the index is checked
                // first.
                const bool kept = i < kept_.size() && kept_[i];
                const QColor line = pass == 0 ? QColor(40, 90, 160) : QColor(200, 110, 20);
                QColor fill = line;
                fill.setAlpha(kept ? 90 : 22);
                painter.setPen(QPen(line, kept ? 2 : 1));
                painter.setBrush(fill);
                painter.drawRect(box);
                const QString name = QString::fromStdString(meltro::extract::trimmed(s.name));
                // The name is drawn only where it fits the box, so small sub-grids stay
                // unlabelled.
                if (box.width() > painter.fontMetrics().horizontalAdvance(name) + 4 &&
                    box.height() > painter.fontMetrics().height() + 2) {
                    painter.setPen(line.darker(130));
                    painter.drawText(box.adjusted(3, 1, -1, -1), Qt::AlignLeft | Qt::AlignTop, name);
                }
            }
    }

    // The blocks that would be written.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(20, 130, 60), 1.5, Qt::DashLine));
    for (const Frame& block : written_)
        painter.drawRect(QRectF(QPointF(v.x_of(block.west), v.y_of(block.north)),
                                QPointF(v.x_of(block.east), v.y_of(block.south))));

    // The region, or the rectangle being dragged.
    QRectF region;
    // A drag in progress hides the current region. normalized() turns a drag to the left or
    // upwards, which has negative sides, into a proper rectangle.
    if (dragStart_) {
        region = QRectF(QPointF(*dragStart_), QPointF(dragNow_)).normalized();
    } else if (region_) {
        region = QRectF(QPointF(v.x_of(region_->west), v.y_of(region_->north)),
                        QPointF(v.x_of(region_->east), v.y_of(region_->south)));
    }
    // Null means both sides are zero: there is no region, or the button was pressed without
    // moving.
    if (!region.isNull()) {
        painter.setPen(QPen(QColor(190, 20, 30), 2, dragStart_ ? Qt::DashLine : Qt::SolidLine));
        painter.setBrush(QColor(220, 30, 40, 45));
        painter.drawRect(region);
    }
}

void GridFrameWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragStart_ = event->position().toPoint();
    // Set together with the start, so the first repaint does not stretch to the end of an earlier
    // drag.
    dragNow_ = *dragStart_;
    update();
}

void GridFrameWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!dragStart_) return;
    dragNow_ = event->position().toPoint();
    update();
}

void GridFrameWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragStart_ || event->button() != Qt::LeftButton) return;
    const QPoint start = *dragStart_;
    // Cleared before the signal, so the repaint that follows shows region_ and not the drag. A
    // drag too small for a region emits nothing, and the former region stays.
    dragStart_.reset();
    const QPoint end = event->position().toPoint();
    if (const std::optional<Region> region = view().region_between(start.x(), start.y(), end.x(), end.y()))
        emit regionDragged(*region);
    update();
}

}  // namespace pruvan

namespace pruvan {

// Returns to the whole grid and drops a drag that has begun; the region itself is kept.
void GridFrameWidget::mouseDoubleClickEvent(QMouseEvent*) {
    dragStart_.reset();
    frame_ = headers_ != nullptr ? frame_of(*headers_) : Frame{-1, 1, -1, 1};
    update();
}

void GridFrameWidget::wheelEvent(QWheelEvent* event) {
    const double steps = event->angleDelta().y() / 120.0;
    // A purely horizontal scroll has no vertical part and leaves the frame alone.
    if (steps == 0) return;
    const FrameView v = view();
    const QPointF at = event->position();
    // One wheel notch is 120 units: a notch forward scales the frame by 0.8, two by 0.64, and one
    // back by 1.25. The point under the cursor is taken from the view before the change, which is
    // what keeps it in place.
    frame_ = zoomed(frame_, v.longitude_of(at.x()), v.latitude_of(at.y()), std::pow(0.8, steps));
    update();
}

}  // namespace pruvan
