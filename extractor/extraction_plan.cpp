#include "extraction_plan.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace meltro::extract {
namespace {

// Extra room against rounding in the tests below: far more than the
// rounding of any limit, far less than any spacing.
constexpr double kSlack = 1e-6;

// A box in arc-seconds as the search sees points: latitude positive north,
// longitude positive west.
struct Box {
    double south, north, east, west;
};

Box box_of(const Region& r) { return {r.south * 3600.0, r.north * 3600.0, r.east * -3600.0, r.west * -3600.0}; }

Box widened(const Box& b, double latitude, double longitude) {
    return {b.south - latitude, b.north + latitude, b.east - longitude, b.west + longitude};
}

// Whether the search could find sub-grid s for a point of the box: its
// limits, taken inclusive within the tolerance, reach into the box.
bool reaches(const SubGridHeader& s, const Box& b) {
    const auto& v = s.seconds;
    const double near = kLimitTolerance + kSlack;
    return v[kSouth] - near <= b.north && v[kNorth] + near >= b.south && v[kEast] - near <= b.west &&
           v[kWest] + near >= b.east;
}

// The sub-grids the search can reach for points of the box: those that
// reach into it and are top level or children of one kept.
std::vector<bool> reachable(const GridHeaders& g, const Box& b) {
    std::vector<bool> kept(g.sub_grids.size(), false);
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < g.sub_grids.size(); ++i) {
            const SubGridHeader& s = g.sub_grids[i];
            if (kept[i] || !reaches(s, b)) continue;
            bool parent_kept = s.is_top_level();
            for (std::size_t p = 0; p < g.sub_grids.size() && !parent_kept; ++p)
                parent_kept = kept[p] && g.sub_grids[p].name == s.parent;
            if (parent_kept) kept[i] = grew = true;
        }
    }
    return kept;
}

// A limit value as an interpolating reader holds it.
double as_read(double raw, bool radians) { return radians ? raw * kSecondsPerRadian : raw; }

// The reader places node line k at k * spacing + start.  True when a start
// of `start_raw` puts every line of the block exactly where the source puts
// line first + k.
bool places_lines_alike(double start_raw, const SubGridHeader& s, Limit start, Limit spacing, int first, int count,
                        bool radians) {
    const double source_start = s.seconds[start];
    const double increment = s.seconds[spacing];
    const double new_start = as_read(start_raw, radians);
    for (int k = 0; k < count; ++k) {
        const double here = static_cast<double>(k) * increment + new_start;
        const double there = static_cast<double>(k + first) * increment + source_start;
        if (here != there) return false;
    }
    return true;
}

// One axis of a crop: the first line and the count, and the limits written.
struct AxisCrop {
    int first = 0, count = 0;
    double start_raw = 0, end_raw = 0;
};

// Crops one axis of sub-grid s to the lines a point of (low, high) can read.
// `start`/`end` are the south/north or east/west limits, `lines` the rows or
// columns.
AxisCrop crop_axis(const SubGridHeader& s, Limit start, Limit end, Limit spacing, int lines, double low,
                   double high, OutputLayout layout, bool radians) {
    const double origin = s.seconds[start];
    const double increment = s.seconds[spacing];
    // A point at low reads line trunc((low - origin + 1e-5) / spacing); one
    // at high that line and the next.  Clamped to the lattice.
    auto line_at = [&](double value) {
        const double index = std::floor((value - origin + kLimitTolerance) / increment);
        return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(lines - 1)));
    };
    int first = low > origin ? line_at(low - kSlack) : 0;
    int last = std::min(line_at(high + kSlack) + 1, lines - 1);
    // At least one whole cell where the sub-grid has one.
    if (last == first && lines > 1) {
        if (last < lines - 1) ++last;
        else --first;
    }

    AxisCrop crop;
    crop.count = last - first + 1;
    const double start_raw = s.raw[start];
    const double spacing_raw = s.raw[spacing];
    if (layout == OutputLayout::Ascii) {
        crop.first = first;
        crop.start_raw = first == 0 ? start_raw : start_raw + first * spacing_raw;
    } else {
        // The first start, going back towards the source's own, that reads
        // back placing every line as the source does; the source's own
        // always does.
        crop.first = 0;
        crop.start_raw = start_raw;
        for (int f = first; f > 0 && crop.first == 0; --f) {
            // The nominal start, the start converted back from arc-seconds,
            // and their neighbours a few units in the last place away.
            const double nominal = start_raw + f * spacing_raw;
            const double converted = radians ? (origin + f * increment) / kSecondsPerRadian : nominal;
            for (double base : {nominal, converted}) {
                double tried = std::nextafter(std::nextafter(base, -HUGE_VAL), -HUGE_VAL);
                for (int step = 0; step < 5 && crop.first == 0; ++step, tried = std::nextafter(tried, HUGE_VAL))
                    if (places_lines_alike(tried, s, start, spacing, f, last - f + 1, radians)) {
                        crop.first = f;
                        crop.start_raw = tried;
                    }
            }
        }
        crop.count = last - crop.first + 1;
    }
    crop.end_raw = last == lines - 1 ? s.raw[end] : crop.start_raw + (crop.count - 1) * spacing_raw;
    return crop;
}

// One axis kept whole, with the source's own limits.
AxisCrop whole_axis(const SubGridHeader& s, Limit start, Limit end, int lines) {
    return {0, lines, s.raw[start], s.raw[end]};
}

SubGridCrop crop_of(std::size_t source, const SubGridHeader& s, const AxisCrop& rows, const AxisCrop& columns) {
    SubGridCrop crop;
    crop.source = source;
    crop.first_row = rows.first;
    crop.rows = rows.count;
    crop.first_column = columns.first;
    crop.columns = columns.count;
    crop.raw = {rows.start_raw, rows.end_raw, columns.start_raw, columns.end_raw, s.raw[kLatitudeSpacing],
                s.raw[kLongitudeSpacing]};
    return crop;
}

// True when a reader takes the crop's limits and spacings for the lattice
// its count fills, by the reader's own check.
bool reads_as_its_lattice(const SubGridCrop& crop, bool radians) {
    std::array<double, 6> seconds{};
    for (std::size_t k = 0; k < seconds.size(); ++k) seconds[k] = as_read(crop.raw[k], radians);
    const common::SubGridLimits limits{seconds[kSouth], seconds[kNorth], seconds[kEast], seconds[kWest],
                                       seconds[kLatitudeSpacing], seconds[kLongitudeSpacing]};
    common::Lattice lattice;
    return common::check_lattice(limits, crop.gs_count(), radians ? kSecondsPerRadian : 1.0, lattice) ==
               common::LatticeFault::kNone &&
           lattice.rows == crop.rows && lattice.columns == crop.columns;
}

}  // namespace

ExtractionPlan plan_extraction(const GridHeaders& g, const Region& region, OutputLayout layout) {
    ExtractionPlan plan;
    // Limits that make no region (reversed, out of range, not numbers) keep
    // nothing.
    if (region_problem(region)) return plan;
    const Box box = box_of(region);

    // Widen until the largest shift of the sub-grids reached no longer
    // grows: a reverse estimate then never leaves the widened box.  The
    // margin only grows, and at most once per sub-grid.
    std::vector<bool> kept = reachable(g, box);
    for (std::size_t round = 0; round <= g.sub_grids.size(); ++round) {
        double latitude = 0, longitude = 0;
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (kept[i]) {
                latitude = std::max(latitude, g.sub_grids[i].largest_latitude_shift);
                longitude = std::max(longitude, g.sub_grids[i].largest_longitude_shift);
            }
        // Room for a cell read just outside its limits, and for rounding.
        latitude = latitude * (1 + 1e-9) + 1e-3;
        longitude = longitude * (1 + 1e-9) + 1e-3;
        if (latitude <= plan.latitude_margin && longitude <= plan.longitude_margin) break;
        plan.latitude_margin = std::max(plan.latitude_margin, latitude);
        plan.longitude_margin = std::max(plan.longitude_margin, longitude);
        kept = reachable(g, widened(box, plan.latitude_margin, plan.longitude_margin));
    }
    const Box reach = widened(box, plan.latitude_margin, plan.longitude_margin);

    const bool radians = g.radians();
    for (std::size_t i = 0; i < g.sub_grids.size(); ++i) {
        if (!kept[i]) continue;
        const SubGridHeader& s = g.sub_grids[i];
        const AxisCrop rows = crop_axis(s, kSouth, kNorth, kLatitudeSpacing, s.rows, reach.south, reach.north, layout, radians);
        const AxisCrop columns = crop_axis(s, kEast, kWest, kLongitudeSpacing, s.columns, reach.east, reach.west, layout, radians);
        const AxisCrop all_rows = whole_axis(s, kSouth, kNorth, s.rows);
        const AxisCrop all_columns = whole_axis(s, kEast, kWest, s.columns);
        // A limit kept from the source may lie off its lattice by as much
        // as rounding explains for the source's count, which a smaller count
        // does not explain: the reader would refuse the crop.  Such an axis
        // is kept whole, as the source has it, which the reader took.
        SubGridCrop crop = crop_of(i, s, rows, columns);
        for (const auto& [r, c] : {std::pair{&all_rows, &columns}, std::pair{&rows, &all_columns},
                                   std::pair{&all_rows, &all_columns}}) {
            if (reads_as_its_lattice(crop, radians)) break;
            crop = crop_of(i, s, *r, *c);
        }
        plan.sub_grids.push_back(crop);
    }
    return plan;
}

}  // namespace meltro::extract
