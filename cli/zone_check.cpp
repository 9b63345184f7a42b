/*
 * Counts written points that lie far from the forced zone. The constructor picks a line layout
 * from the output type; add() joins the incoming bytes into lines, line() takes easting, northing
 * and zone out of each, and is_far_from_zone() converts them back to a longitude to judge the
 * distance. finish() must follow the last add(), as a final line without a line end is still
 * pending. far_ is never reset, so one object serves one output.
 */
#include "zone_check.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "coordinates.h"
#include "meltro.h"
#include "meltro_zone.h"
#include "paths.h"

namespace meltro::cli {
namespace {

// Longer lines than any writer writes hold no point of this run.
constexpr std::size_t kLineKept = 400;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Columns `first` to `last` (from 1) of a line, as far as it reaches.
std::string_view columns(std::string_view text, std::size_t first, std::size_t last) {
    // Without this, substr would throw on a line shorter than the column; a line that ends inside
    // the range gives what it has.
    if (first > text.size()) return {};
    return text.substr(first - 1, last - first + 1);
}

std::optional<double> number(std::string_view text) { return parse_number(trimmed(text)); }

}  // namespace

bool is_far_from_zone(double easting, double northing, int zone, int32_t datum) {
    TransformPoint p{};
    p.coordinate1 = easting;
    p.coordinate2 = northing;
    p.coordinate3 = zone;
    p.datum = datum;
    // Converts in place: coordinate2 holds the northing before the call and the longitude after
    // it.
    MELTRO_GridtoGeo(&p);
    // Zone 55 gives 6 * 55 - 183 = 147, so longitudes 138 to 156 count as near. The test below is
    // negated so that a longitude that is not a number counts as far.
    const double central_meridian = 6.0 * zone - 183.0;
    const double away = std::fabs(p.coordinate2 - central_meridian);
    // Zone N covers 3 degrees either side of its central meridian; its
    // neighbours 6 more.
    return !(away <= 9.0);
}

ZoneCheck::ZoneCheck(const std::string& output_type, int zone, int32_t datum) : zone_(zone), datum_(datum) {
    const std::string type = lower_case(output_type);
    // An invalid or unforced zone leaves the family at kNone, and add() then ignores all bytes.
    if (!meltro_is_output_zone(zone)) return;
    if (type == "dat" || type == "txt" || type == "prn") family_ = Family::kText;
    if (type == "csv") family_ = Family::kCsv;
    if (type == "res") family_ = Family::kRes;
}

void ZoneCheck::line(std::string_view text) {
    std::optional<double> easting, northing, zone;
    switch (family_) {
        case Family::kText:
            // Columns 12-27 and 28-43: easting and northing; 53-55: zone.
            easting = number(columns(text, 12, 27));
            northing = number(columns(text, 28, 43));
            zone = number(columns(text, 53, 55));
            break;
        case Family::kCsv: {
            // Identifier, easting, northing, short field, zone, ...
            std::string_view fields[5];
            std::size_t count = 0;
            std::size_t start = 0;
            while (count < 5) {
                const std::size_t comma = text.find(',', start);
                fields[count++] = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
                if (comma == std::string_view::npos) break;
                start = comma + 1;
            }
            // A fifth field that ends the line without a comma is still counted; only lines with
            // fewer fields are dropped.
            if (count < 5) return;
            easting = number(fields[1]);
            northing = number(fields[2]);
            zone = number(fields[4]);
            break;
        }
        case Family::kRes: {
            // Column 40 "A" or "U", 41-42 the zone, then easting and northing
            // to column 70.
            if (text.size() < 70 || (text[39] != 'A' && text[39] != 'U')) return;
            zone = number(columns(text, 41, 42));
            easting = number(columns(text, 43, 57));
            northing = number(columns(text, 58, 70));
            break;
        }
        case Family::kNone: return;
    }
    // Lines that are no point of the forced zone (a header) are passed over.
    if (!easting || !northing || !zone || *zone != zone_) return;
    // The zone has matched exactly by now, so only points written in the forced zone reach the
    // conversion.
    if (is_far_from_zone(*easting, *northing, zone_, datum_)) ++far_;
}

void ZoneCheck::add(std::string_view bytes) {
    if (!active()) return;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        if (!pending_cut_) {
            // Cannot wrap, as pending_ never grows past kLineKept. With 390 characters held, a
            // piece of 10 fits and one of 11 marks the whole line as cut.
            const std::size_t room = kLineKept - pending_.size();
            if (piece.size() > room) {
                pending_cut_ = true;
            } else {
                pending_.append(piece);
            }
        }
        // No line end yet: the start of the line stays in pending_ for the next call, so a point
        // split between two pieces is read whole.
        if (end == std::string_view::npos) return;
        if (!pending_cut_) line(pending_);
        pending_.clear();
        pending_cut_ = false;
        bytes.remove_prefix(end + 1);
    }
}

// Clearing pending_ keeps a second call from counting the last line again.
std::int64_t ZoneCheck::finish() {
    if (!pending_.empty() && !pending_cut_) line(pending_);
    pending_.clear();
    pending_cut_ = false;
    return far_;
}

std::optional<std::int64_t> ZoneCheck::count_file(const std::filesystem::path& file) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) return std::nullopt;
    std::vector<char> buffer(1 << 16);
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0)
        add(std::string_view(buffer.data(), got));
    // fread also returns 0 on an error; a count from part of the file would be too low, so none is
    // given.
    if (std::ferror(in.get())) return std::nullopt;
    return finish();
}

std::string far_points_text(std::int64_t count, int zone) {
    return std::to_string(count) + (count == 1 ? " point lies" : " points lie") +
           " more than one zone away from zone " + std::to_string(zone) + "; written in zone " +
           std::to_string(zone) + " as asked";
}

}  // namespace meltro::cli
