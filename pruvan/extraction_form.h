// The rules of the extractor's window, without widgets: the four typed
// limits, the frame on which sub-grids and the region are drawn, and the
// texts that describe the grid that would be written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "extraction_plan.h"
#include "grid_headers.h"
#include "region.h"

namespace pruvan {

using meltro::extract::ExtractionPlan;
using meltro::extract::GridHeaders;
using meltro::extract::OutputLayout;
using meltro::extract::Region;

struct LimitTexts {
    std::string north, south, west, east;
};

// The region the four texts give, or the reason they give none.
std::variant<Region, std::string> read_limits(const LimitTexts& texts);

// A region's limits as degrees, minutes and seconds.
LimitTexts limit_texts(const Region& region);

// A longitude/latitude rectangle in degrees (longitudes positive east).
struct Frame {
    double west = 0, east = 0, south = 0, north = 0;
};

// The envelope of every sub-grid, with a margin of a tenth around it; a
// grid without sub-grids gets a frame of one degree around 0, 0.
Frame frame_of(const GridHeaders& headers);

// The block of a sub-grid that a crop writes, in degrees.
Frame written_block(const meltro::extract::SubGridHeader& sub_grid, const meltro::extract::SubGridCrop& crop);

// The frame zoomed by `factor` (below 1 zooms in) about the point at
// `longitude`, `latitude`, which stays where it is in the view.  Never
// narrower than a hundredth of a degree nor wider than the whole Earth.
Frame zoomed(const Frame& frame, double longitude, double latitude, double factor);

// The frame drawn into a view of `width` by `height` pixels: equal scales
// in longitude and latitude (a plain plate carrée), centred.
class FrameView {
public:
    FrameView(const Frame& frame, double width, double height);
    double x_of(double longitude) const { return x0_ + (longitude - frame_.west) * scale_; }
    double y_of(double latitude) const { return y0_ + (frame_.north - latitude) * scale_; }
    double longitude_of(double x) const { return frame_.west + (x - x0_) / scale_; }
    double latitude_of(double y) const { return frame_.north - (y - y0_) / scale_; }
    double scale() const { return scale_; }  // pixels per degree

    // The region between two corners of a drag, or none for a drag too
    // small to mean one.
    std::optional<Region> region_between(double x0, double y0, double x1, double y1) const;

private:
    Frame frame_;
    double scale_ = 1, x0_ = 0, y0_ = 0;
};

// The spacing of graticule lines for a frame: 1, 2, 5, 10 or 20 degrees,
// whichever gives about four to ten lines across.
double graticule_spacing(const Frame& frame);

// "3.2 MB (3,374,912 bytes)"; kilobytes below a megabyte.
std::string size_text(std::int64_t bytes);

// What the plan keeps: "2 sub-grids, 12,345 nodes: VIC_0601, MEL_0601 (in VIC_0601)",
// or "The region meets no sub-grid." for an empty plan.
std::string plan_text(const GridHeaders& headers, const ExtractionPlan& plan);

// What the output layout promises, when it promises less than the binary
// layout: the ASCII layout carries values to six decimals.
std::string layout_note(meltro::extract::SourceLayout source, OutputLayout output);

// The output file name proposed for a source: its name with "_region" and
// the layout's extension.
std::string proposed_output(const std::string& source, OutputLayout layout);

}  // namespace pruvan
