/*
 * Keeps the parameter sets as text in a constant table and turns them into numbers on request. The
 * span and pointers handed out refer to that table, so they stay valid while the program runs.
 */
#include "published_sets.h"

#include <charconv>

namespace meltro::common {

namespace {

constexpr std::array<PublishedSet, 6> kSets{{
    {"AGD84 - GDA94 (National)", "National AGD84", "national-agd84",
     {"-117.763", "-51.510", "139.061", "-0.292", "-0.443", "-0.277", "-0.191"}},
    {"AGD66 - GDA94 (National)", "National AGD66", "national-agd66",
     {"-117.808", "-51.536", "137.784", "-0.303", "-0.446", "-0.234", "-0.290"}},
    {"AGD66 - GDA94 (Victoria/NSW)", "VIC/NSW AGD66", "vic-nsw",
     {"-119.353", "-48.301", "139.484", "-0.415", "-0.260", "-0.437", "-0.613"}},
    {"AGD66 - GDA94 (A.C.T.)", "ACT AGD66", "act",
     {"-129.193", "-41.212", "130.730", "-0.246", "-0.374", "-0.329", "-2.955"}},
    {"AGD66 - GDA94 (Tasmania)", "TAS AGD66", "tas",
     {"-120.271", "-64.543", "161.632", "-0.217", "0.067", "0.129", "2.499"}},
    {"AGD66 - GDA94 (N.T.)", "NT AGD66", "nt",
     {"-124.133", "-42.003", "137.400", "0.008", "-0.557", "-0.178", "-1.854"}},
}};

}  // namespace

std::span<const PublishedSet> published_sets() { return kSets; }

const PublishedSet* find_published_set(std::string_view name) {
    // Only the full display name matches, case included: the alias "act" finds nothing.
    for (const PublishedSet& set : kSets)
        if (set.name == name) return &set;
    return nullptr;
}

std::optional<double> parameter_value(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars reads a minus sign but not a plus, so " +0.067 " is stripped to "0.067" first.
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping before the end refuses "1.5x", and the error code refuses a number too large for a
    // double, such as "1e999".
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

DatumParameters parameters_of(const PublishedSet& set) {
    DatumParameters p{};
    // Listed in the order of PublishedSet::values, since the loop pairs them by index.
    double* fields[] = {&p.dx, &p.dy, &p.dz, &p.rx, &p.ry, &p.rz, &p.scale};
    // The published texts are numbers, every one.
    for (std::size_t i = 0; i < set.values.size(); ++i) *fields[i] = parameter_value(set.values[i]).value_or(0.0);
    return p;
}

}  // namespace meltro::common
