/*
 * Turns typed limits into a checked region and back, works out rectangles in degrees for drawing,
 * and words the texts about the grid to be written. Headers hold arc-seconds with longitudes
 * positive west while Frame holds degrees positive east, so frame_of and written_block divide by
 * 3600 and negate longitudes. FrameView fixes its scale and offsets when it is made, so a changed
 * frame or view size needs a new one. Typed and dragged regions both pass region_problem before
 * they are returned.
 */
#include "extraction_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pruvan {

using meltro::extract::AngleKind;

// Stops at the first text that cannot be read, so a message names one limit. region_problem then
// judges the four values together.
std::variant<Region, std::string> read_limits(const LimitTexts& texts) {
    struct Field {
        const std::string& text;
        AngleKind kind;
        const char* name;
    };
    const Field fields[] = {{texts.north, AngleKind::Latitude, "north"},
                            {texts.south, AngleKind::Latitude, "south"},
                            {texts.west, AngleKind::Longitude, "west"},
                            {texts.east, AngleKind::Longitude, "east"}};
    double values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> angle = meltro::extract::parse_angle(fields[i].text, fields[i].kind);
        if (!angle)
            return std::string("The ") + fields[i].name + " limit is no " +
                   (fields[i].kind == AngleKind::Latitude ? "latitude" : "longitude") +
                   ": type decimal degrees or degrees, minutes and seconds.";
        values[i] = *angle;
    }
    // Filled by position: the order of `fields` must stay that of Region's members.
    const Region region{values[0], values[1], values[2], values[3]};
    if (const std::optional<std::string> problem = meltro::extract::region_problem(region)) return *problem;
    return region;
}

LimitTexts limit_texts(const Region& r) {
    return {meltro::extract::angle_text(r.north, AngleKind::Latitude),
            meltro::extract::angle_text(r.south, AngleKind::Latitude),
            meltro::extract::angle_text(r.west, AngleKind::Longitude),
            meltro::extract::angle_text(r.east, AngleKind::Longitude)};
}

Frame frame_of(const GridHeaders& headers) {
    if (headers.sub_grids.empty()) return {-1, 1, -1, 1};
    // The infinities let the first sub-grid set all four limits.
    Frame f{HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
    for (const auto& s : headers.sub_grids) {
        // Arc-seconds, longitudes positive west.
        f.west = std::min(f.west, -s.seconds[meltro::extract::kWest] / 3600.0);
        // A stored east limit of -522000 becomes 522000 / 3600 = 145 degrees east.
        f.east = std::max(f.east, -s.seconds[meltro::extract::kEast] / 3600.0);
        f.south = std::min(f.south, s.seconds[meltro::extract::kSouth] / 3600.0);
        f.north = std::max(f.north, s.seconds[meltro::extract::kNorth] / 3600.0);
    }
    // A tenth of the larger side goes on all four edges: 3 by 2 degrees gets 0.3 around it.
    const double margin = std::max({(f.east - f.west) / 10.0, (f.north - f.south) / 10.0, 0.01});
    return {f.west - margin, f.east + margin, f.south - margin, f.north + margin};
}

Frame written_block(const meltro::extract::SubGridHeader& s, const meltro::extract::SubGridCrop& crop) {
    using namespace meltro::extract;
    // Arc-seconds, longitudes positive west, as the sub-grid holds them.
    const double south = s.seconds[kSouth] + crop.first_row * s.seconds[kLatitudeSpacing];
    // Rows count north from the south limit, columns west from the east limit. There is one
    // interval fewer than nodes: 5 rows spaced 300 seconds reach 4 * 300 = 1200 seconds.
    const double north = south + (crop.rows - 1) * s.seconds[kLatitudeSpacing];
    const double east = s.seconds[kEast] + crop.first_column * s.seconds[kLongitudeSpacing];
    const double west = east + (crop.columns - 1) * s.seconds[kLongitudeSpacing];
    return {-west / 3600.0, -east / 3600.0, south / 3600.0, north / 3600.0};
}

Frame zoomed(const Frame& f, double longitude, double latitude, double factor) {
    const double width = f.east - f.west, height = f.north - f.south;
    // Limiting the factor instead of the resulting sides keeps the frame's shape. A frame of 4 by
    // 2 degrees allows factors from 0.005 to 90.
    factor = std::clamp(factor, 0.01 / std::min(width, height), 360.0 / std::max(width, height));
    // With edges at 140 and 150, the point at 142 and a factor of 0.5, the new edges are 141 and
    // 146: the point still lies a fifth of the way across.
    return {longitude - (longitude - f.west) * factor, longitude + (f.east - longitude) * factor,
            latitude - (latitude - f.south) * factor, latitude + (f.north - latitude) * factor};
}

FrameView::FrameView(const Frame& frame, double width, double height) : frame_(frame) {
    const double span_x = std::max(frame.east - frame.west, 1e-9);
    const double span_y = std::max(frame.north - frame.south, 1e-9);
    // The smaller ratio fits the whole frame: 4 by 2 degrees in 800 by 600 pixels gives 200 pixels
    // per degree, x0_ 0 and y0_ 100. The floors of 1e-9 prevent a division by zero for an empty
    // frame or a view without size.
    scale_ = std::max(std::min(width / span_x, height / span_y), 1e-9);
    x0_ = (width - span_x * scale_) / 2.0;
    y0_ = (height - span_y * scale_) / 2.0;
}

std::optional<Region> FrameView::region_between(double x0, double y0, double x1, double y1) const {
    if (std::fabs(x1 - x0) < 3 || std::fabs(y1 - y0) < 3) return std::nullopt;
    // Pixel y grows downwards, so the smaller y gives the north limit.
    Region r{latitude_of(std::min(y0, y1)), latitude_of(std::max(y0, y1)), longitude_of(std::min(x0, x1)),
             longitude_of(std::max(x0, x1))};
    r.north = std::clamp(r.north, -90.0, 90.0);
    r.south = std::clamp(r.south, -90.0, 90.0);
    r.west = std::clamp(r.west, -180.0, 180.0);
    r.east = std::clamp(r.east, -180.0, 180.0);
    // Clamping can make two limits equal, as for a drag wholly beyond a pole, so this check has to
    // follow it.
    if (meltro::extract::region_problem(r)) return std::nullopt;
    return r;
}

double graticule_spacing(const Frame& frame) {
    const double span = std::max(frame.east - frame.west, frame.north - frame.south);
    // The first spacing with at most ten steps wins: 1.2 degrees takes 12 steps of 0.1 but 6 of
    // 0.2, so 0.2 is used. Spans above 200 degrees get 30.
    for (double spacing : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0})
        if (span / spacing <= 10.0) return spacing;
    return 30.0;
}

namespace {

std::string with_thousands(std::int64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: 1234567 gets one at i = 1 and
        // i = 4. The test for '-' keeps -123456 from starting with "-,".
        if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-') grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace

std::string size_text(std::int64_t bytes) {
    char text[64];
    if (bytes >= 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    else
        std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024.0);
    return std::string(text) + " (" + with_thousands(bytes) + " bytes)";
}

std::string plan_text(const GridHeaders& headers, const ExtractionPlan& plan) {
    if (plan.empty()) return "The region meets no sub-grid.";
    std::int64_t nodes = 0;
    std::string names;
    for (const auto& crop : plan.sub_grids) {
        nodes += crop.gs_count();
        // crop.source is an index, so the headers must be those the plan was made from.
        const auto& s = headers.sub_grids[crop.source];
        if (!names.empty()) names += ", ";
        names += meltro::extract::trimmed(s.name);
        if (!s.is_top_level()) names += " (in " + meltro::extract::trimmed(s.parent) + ")";
    }
    return std::to_string(plan.sub_grids.size()) + (plan.sub_grids.size() == 1 ? " sub-grid, " : " sub-grids, ") +
           with_thousands(nodes) + " nodes: " + names;
}

std::string layout_note(meltro::extract::SourceLayout source, OutputLayout output) {
    if (output != OutputLayout::Ascii || source == meltro::extract::SourceLayout::Ascii) return {};
    return "The ASCII layout carries the limits and shifts to six decimals: points inside the region agree with "
           "the source grid to about a millionth of an arc-second, not bit for bit. Choose the binary layout for "
           "identical results.";
}

std::string proposed_output(const std::string& source, OutputLayout layout) {
    const auto slash = source.find_last_of('/');
    const auto dot = source.find_last_of('.');
    // A dot before the last slash belongs to a directory: /data/v1.2/grid becomes
    // /data/v1.2/grid_region.gsb.
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? source.substr(0, dot)
                                 : source;
    return stem + "_region" + (layout == OutputLayout::Ascii ? ".asc" : ".gsb");
}

}  // namespace pruvan
