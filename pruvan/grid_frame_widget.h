// The plain longitude/latitude frame: the source grid's sub-grids as
// rectangles (children drawn over their parents), those the region keeps
// shaded, and the region itself, which the user can drag out with the mouse.
// The wheel zooms about the pointer; a double click shows the whole grid.
#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>
#include <vector>

#include "extraction_form.h"

namespace pruvan {

class GridFrameWidget : public QWidget {
    Q_OBJECT
public:
    explicit GridFrameWidget(QWidget* parent = nullptr);

    void setGrid(const GridHeaders* headers);
    // The region, which sub-grids it keeps (by file order), and the blocks
    // of them that would be written.
    void setRegion(const std::optional<Region>& region, const std::vector<bool>& kept,
                   const std::vector<Frame>& written);
    // Shows the region with as much again around it on every side.
    void closeUpOnRegion();

    QSize sizeHint() const override { return {560, 460}; }

signals:
    // A region dragged out with the mouse.
    void regionDragged(const pruvan::Region& region);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    FrameView view() const;

    const GridHeaders* headers_ = nullptr;
    Frame frame_;
    std::optional<Region> region_;
    std::vector<bool> kept_;
    std::vector<Frame> written_;
    std::optional<QPoint> dragStart_;
    QPoint dragNow_;
};

}  // namespace pruvan
