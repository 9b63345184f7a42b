// Points written in a forced zone (--zone N) that lie more than one zone
// away from it.  The run writes them as asked; the tool counts them from the
// map-grid coordinates the run wrote, as they stream to standard output or,
// for an output file, by reading the file once the run is done (only when a
// zone is forced: other runs never read their output).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace meltro::cli {

// True when a point at `easting`, `northing` in zone `zone` of the map grid
// of `datum` lies in a zone more than one away from `zone` (its longitude is
// more than 9 degrees from the zone's central meridian).
bool is_far_from_zone(double easting, double northing, int zone, int32_t datum);

class ZoneCheck {
public:
    // For output of type `output_type` ("dat", "csv", ...) in forced zone
    // `zone` on `datum`.  Output types whose points carry no forced zone (man
    // files are written in each point's own zone) or that are not read here
    // (KIF) make an inactive check.
    ZoneCheck(const std::string& output_type, int zone, int32_t datum);

    bool active() const { return family_ != Family::kNone; }
    // The written output, in pieces of any size.
    void add(std::string_view bytes);
    // The count of points far from the zone, once every byte has been added.
    std::int64_t finish();

    // The points far from the zone in an output file; none when it cannot be read.
    std::optional<std::int64_t> count_file(const std::filesystem::path& file);

private:
    enum class Family { kNone, kText, kCsv, kRes };
    void line(std::string_view text);

    Family family_ = Family::kNone;
    int zone_;
    int32_t datum_;
    std::string pending_;  // the line being read, at most kLineKept characters
    bool pending_cut_ = false;
    std::int64_t far_ = 0;
};

// The warning of a run: "3 points lie more than one zone away from zone 55".
std::string far_points_text(std::int64_t count, int zone);

}  // namespace meltro::cli
