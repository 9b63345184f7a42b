#include "arguments.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "meltro_zone.h"
#include "paths.h"
#include "region.h"

namespace meltro::cli {
namespace {

// Which commands an option belongs to.
enum Scope : unsigned {
    kPointScope = 1u << 0,
    kFileScope = 1u << 1,
    kFolderScope = 1u << 2,
    kGridInfoScope = 1u << 3,
    kGridExportScope = 1u << 4,
    kGridExtractScope = 1u << 5,
    kTransformScope = kPointScope | kFileScope | kFolderScope,
    kFilesScope = kFileScope | kFolderScope,
};

enum class Option {
    kFrom, kTo, kInCoords, kOutCoords, kInFormat, kOutFormat, kInHp, kOutHp, kZone, kParams, kGrid, kGrid2,
    kLog, kHeader, kBlankLine, kRecursive, kType, kOutputType, kGridCoords, kHelp, kVersion,
    kNorth, kSouth, kWest, kEast,
};

struct OptionEntry {
    std::string_view name;
    Option option;
    bool takes_value;
    unsigned scope;
};

constexpr std::array<OptionEntry, 25> kOptions{{
    {"--from", Option::kFrom, true, kTransformScope},
    {"--to", Option::kTo, true, kTransformScope},
    {"--in-coords", Option::kInCoords, true, kTransformScope},
    {"--out-coords", Option::kOutCoords, true, kTransformScope},
    {"--in-format", Option::kInFormat, true, kTransformScope},
    {"--out-format", Option::kOutFormat, true, kTransformScope},
    {"--in-hp", Option::kInHp, false, kFilesScope},
    {"--out-hp", Option::kOutHp, false, kTransformScope},
    {"--zone", Option::kZone, true, kTransformScope},
    {"--params", Option::kParams, true, kTransformScope},
    {"--grid", Option::kGrid, true, kTransformScope},
    {"--grid2", Option::kGrid2, true, kTransformScope},
    {"--log", Option::kLog, true, kTransformScope | kGridExportScope},
    {"--header", Option::kHeader, false, kFilesScope},
    {"--blank-line", Option::kBlankLine, false, kFilesScope},
    {"--recursive", Option::kRecursive, false, kFolderScope},
    {"--type", Option::kType, true, kFilesScope},
    {"--output-type", Option::kOutputType, true, kFilesScope},
    {"--grid-coords", Option::kGridCoords, false, kPointScope},
    {"--help", Option::kHelp, false, ~0u},
    {"--version", Option::kVersion, false, 0},
    {"--north", Option::kNorth, true, kGridExtractScope},
    {"--south", Option::kSouth, true, kGridExtractScope},
    {"--west", Option::kWest, true, kGridExtractScope},
    {"--east", Option::kEast, true, kGridExtractScope},
}};

unsigned scope_of(Command command) {
    switch (command) {
        case Command::kPoint: return kPointScope;
        case Command::kFile: return kFileScope;
        case Command::kFolder: return kFolderScope;
        case Command::kGridInfo: return kGridInfoScope;
        case Command::kGridExport: return kGridExportScope;
        case Command::kGridExtract: return kGridExtractScope;
        default: return 0;
    }
}

std::string help_topic_of(Command command) {
    switch (command) {
        case Command::kPoint: return "point";
        case Command::kFile: return "file";
        case Command::kFolder: return "folder";
        case Command::kGridInfo:
        case Command::kGridExport:
        case Command::kGridExtract: return "grid";
        default: return "";
    }
}

// Edit distance, for suggesting the option a typing slip meant.
std::size_t distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

const OptionEntry* find_option(std::string_view name) {
    for (const OptionEntry& entry : kOptions)
        if (entry.name == name) return &entry;
    return nullptr;
}

std::string unknown_option_message(std::string_view name) {
    std::string message = "unknown option '" + std::string(name) + "'";
    const OptionEntry* nearest = nullptr;
    std::size_t best = 3;  // suggest only near misses
    for (const OptionEntry& entry : kOptions) {
        const std::size_t d = distance(name, entry.name);
        if (d < best) {
            best = d;
            nearest = &entry;
        }
    }
    if (nearest != nullptr) message += "; did you mean '" + std::string(nearest->name) + "'?";
    return message;
}

// A leading "-" followed by a digit or a point is a negative number (a
// southern latitude, a western longitude), not an option.
bool is_number_like(std::string_view token) {
    return token.size() >= 2 && token[0] == '-' &&
           ((token[1] >= '0' && token[1] <= '9') || token[1] == '.');
}

int32_t parse_datum(std::string_view value, std::string_view option, const std::string& topic,
                    std::string& agd_named) {
    const std::string v = lower_case(value);
    if (v == "agd66" || v == "agd84") {
        agd_named = v == "agd66" ? "AGD66" : "AGD84";
        return MELTRO_AGD;
    }
    if (v == "agd") return MELTRO_AGD;
    if (v == "gda94" || v == "gda") return MELTRO_GDA94;
    if (v == "gda2020") return MELTRO_GDA2020;
    throw UsageError(std::string(option) + " takes agd, gda94 or gda2020, not '" + std::string(value) + "'", topic);
}

// "agd66" or "agd84" as typed, when the datum names one of them; empty
// for any other datum, and for "agd".
std::string agd_datum_named(std::string_view value) {
    const std::string v = lower_case(value);
    return v == "agd66" || v == "agd84" ? std::string(value) : std::string();
}

std::string upper_case(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool parse_coordinate_type(std::string_view value, std::string_view option, const std::string& topic) {
    const std::string v = lower_case(value);
    if (v == "geo" || v == "geographic") return false;
    if (v == "grid") return true;
    throw UsageError(std::string(option) + " takes geo or grid, not '" + std::string(value) + "'", topic);
}

int32_t parse_format(std::string_view value, std::string_view option, const std::string& topic) {
    const std::string v = lower_case(value);
    if (v == "dms") return kDms;
    if (v == "dmin") return kDmin;
    if (v == "deg") return kDegrees;
    throw UsageError(std::string(option) + " takes dms, dmin or deg, not '" + std::string(value) + "'", topic);
}

int32_t parse_zone(std::string_view value, const std::string& topic) {
    int zone = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), zone);
    if (error != std::errc() || end != value.data() + value.size() || !meltro_is_output_zone(zone))
        throw UsageError("--zone '" + std::string(value) + "': Specify a zone between 47 and 58", topic);
    return zone;
}

std::string parse_type(std::string_view value, std::string_view option, const std::string& topic) {
    if (!value.empty() && value.front() == '.') value.remove_prefix(1);
    if (value.empty()) throw UsageError(std::string(option) + " needs a file type such as dat or csv", topic);
    return lower_case(value);
}

// A region limit as typed: decimal degrees or degrees, minutes and seconds.
double parse_limit(std::string_view value, std::string_view option, extract::AngleKind kind,
                   const std::string& topic) {
    if (const std::optional<double> degrees = extract::parse_angle(value, kind)) return *degrees;
    const bool latitude = kind == extract::AngleKind::Latitude;
    throw UsageError(std::string(option) + " '" + std::string(value) + "' is no " +
                         (latitude ? "latitude" : "longitude") +
                         ": give decimal degrees or degrees, minutes and seconds (" +
                         (latitude ? "-37.5 or \"37 30 00 S\")" : "144.75 or \"144 45 00 E\")"),
                     topic);
}

const ParameterSet* parse_parameters(std::string_view value, const std::string& topic) {
    if (const ParameterSet* set = find_parameter_set(value)) return set;
    std::string message = "--params: there is no 7-parameter set '" + std::string(value) + "'; the sets are:";
    for (const ParameterSet& set : parameter_sets())
        message += "\n  \"" + std::string(set.name) + "\" (or " + std::string(set.alias) + ")";
    throw UsageError(message, topic);
}

struct ParsedOption {
    const OptionEntry* entry;
    std::string value;
};

}  // namespace

std::string command_name(Command command) {
    switch (command) {
        case Command::kPoint: return "point";
        case Command::kFile: return "file";
        case Command::kFolder: return "folder";
        case Command::kGridInfo: return "grid info";
        case Command::kGridExport: return "grid export";
        case Command::kGridExtract: return "grid extract";
        case Command::kVersion: return "--version";
        default: return "help";
    }
}

Invocation parse_arguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> words;
    std::vector<ParsedOption> options;
    std::optional<std::string> bad_option;  // reported once the command is known
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& token = arguments[i];
        if (options_ended || token.empty() || token[0] != '-' || token == "-" || is_number_like(token)) {
            words.push_back(token);
            continue;
        }
        if (token == "--") {
            options_ended = true;
            continue;
        }
        if (token == "-h") {
            options.push_back({find_option("--help"), {}});
            continue;
        }
        const std::size_t equals = token.find('=');
        const std::string name = token.substr(0, equals);
        const OptionEntry* entry = find_option(name);
        if (entry == nullptr) {
            if (!bad_option) bad_option = unknown_option_message(name);
            continue;
        }
        std::string value;
        if (entry->takes_value) {
            if (equals != std::string::npos) {
                value = token.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else if (!bad_option) {
                bad_option = "option " + name + " needs a value";
            }
        } else if (equals != std::string::npos && !bad_option) {
            bad_option = "option " + name + " takes no value";
        }
        options.push_back({entry, value});
    }

    Invocation invocation;
    const bool wants_help = std::any_of(options.begin(), options.end(),
                                        [](const ParsedOption& o) { return o.entry->option == Option::kHelp; });
    const bool wants_version = std::any_of(options.begin(), options.end(),
                                           [](const ParsedOption& o) { return o.entry->option == Option::kVersion; });

    // The command word, and the words after it.
    std::size_t next = 0;
    if (words.empty()) {
        if (bad_option) throw UsageError(*bad_option, "");
        if (wants_version) {
            invocation.command = Command::kVersion;
            return invocation;
        }
        if (wants_help) return invocation;
        throw UsageError("no command given", "");
    }
    const std::string& word = words[next++];
    if (word == "help") {
        if (bad_option) throw UsageError(*bad_option, "");
        invocation.help_topic = next < words.size() ? words[next] : "";
        if (!invocation.help_topic.empty() && invocation.help_topic != "point" && invocation.help_topic != "file" &&
            invocation.help_topic != "folder" && invocation.help_topic != "grid")
            throw UsageError("there is no command '" + invocation.help_topic + "'", "");
        return invocation;
    }
    if (word == "point") {
        invocation.command = Command::kPoint;
    } else if (word == "file") {
        invocation.command = Command::kFile;
    } else if (word == "folder") {
        invocation.command = Command::kFolder;
    } else if (word == "grid") {
        if (next >= words.size()) {
            if (wants_help) {
                invocation.help_topic = "grid";
                return invocation;
            }
            if (bad_option) throw UsageError(*bad_option, "grid");
            throw UsageError("grid needs a subcommand: info, export or extract", "grid");
        }
        const std::string& sub = words[next++];
        if (sub == "info") {
            invocation.command = Command::kGridInfo;
        } else if (sub == "export") {
            invocation.command = Command::kGridExport;
        } else if (sub == "extract") {
            invocation.command = Command::kGridExtract;
        } else {
            if (bad_option) throw UsageError(*bad_option, "grid");
            throw UsageError("grid has the subcommands info, export and extract, not '" + sub + "'", "grid");
        }
    } else {
        if (bad_option) throw UsageError(*bad_option, "");
        throw UsageError("there is no command '" + word + "'", "");
    }
    const std::string topic = help_topic_of(invocation.command);
    if (bad_option) throw UsageError(*bad_option, topic);
    if (wants_help) {
        invocation.help_topic = topic;
        invocation.command = Command::kHelp;
        return invocation;
    }
    invocation.operands.assign(words.begin() + static_cast<std::ptrdiff_t>(next), words.end());

    // Options, checked against the command they were given to.
    TransformOptions& t = invocation.transform;
    bool from_given = false;
    bool to_given = false;
    bool zone_given = false;
    bool header_given = false;
    bool blank_line_given = false;
    // The AGD datums named on each side, as typed ("agd66"), when named
    // more closely than "agd".
    std::string from_agd;
    std::string to_agd;
    const unsigned scope = scope_of(invocation.command);
    for (const ParsedOption& o : options) {
        const std::string name(o.entry->name);
        if ((o.entry->scope & scope) == 0)
            throw UsageError("option " + name + " does not apply to " + command_name(invocation.command), topic);
        switch (o.entry->option) {
            case Option::kFrom:
                t.input_datum = parse_datum(o.value, name, topic, t.agd_named);
                if (!t.agd_named.empty() && t.agd_option.empty()) t.agd_option = name + " " + o.value;
                from_agd = agd_datum_named(o.value);
                from_given = true;
                break;
            case Option::kTo:
                t.output_datum = parse_datum(o.value, name, topic, t.agd_named);
                if (!t.agd_named.empty() && t.agd_option.empty()) t.agd_option = name + " " + o.value;
                to_agd = agd_datum_named(o.value);
                to_given = true;
                break;
            case Option::kInCoords: t.input_grid = parse_coordinate_type(o.value, name, topic); break;
            case Option::kOutCoords: t.output_grid = parse_coordinate_type(o.value, name, topic); break;
            case Option::kInFormat: t.input_format = parse_format(o.value, name, topic); break;
            case Option::kOutFormat: t.output_format = parse_format(o.value, name, topic); break;
            case Option::kInHp: t.input_hp = true; break;
            case Option::kOutHp: t.output_hp = true; break;
            case Option::kZone:
                t.zone = parse_zone(o.value, topic);
                zone_given = true;
                break;
            case Option::kParams: t.parameters = parse_parameters(o.value, topic); break;
            case Option::kGrid:
                if (o.value.empty()) throw UsageError("--grid needs a grid file", topic);
                t.grid = o.value;
                break;
            case Option::kGrid2:
                if (o.value.empty()) throw UsageError("--grid2 needs a grid file", topic);
                t.grid2 = o.value;
                break;
            case Option::kLog:
                if (o.value.empty()) throw UsageError("--log needs a file", topic);
                t.log = o.value;
                break;
            case Option::kHeader:
                t.header_mode = kHeader;
                header_given = true;
                break;
            case Option::kBlankLine:
                t.header_mode = kBlankLine;
                blank_line_given = true;
                break;
            case Option::kRecursive: invocation.recursive = true; break;
            case Option::kType:
                invocation.input_type = parse_type(o.value, name, topic);
                invocation.input_type_given = true;
                break;
            case Option::kOutputType: invocation.output_type = parse_type(o.value, name, topic); break;
            case Option::kGridCoords: t.input_grid = true; break;
            case Option::kNorth: invocation.north = parse_limit(o.value, name, extract::AngleKind::Latitude, topic); break;
            case Option::kSouth: invocation.south = parse_limit(o.value, name, extract::AngleKind::Latitude, topic); break;
            case Option::kWest: invocation.west = parse_limit(o.value, name, extract::AngleKind::Longitude, topic); break;
            case Option::kEast: invocation.east = parse_limit(o.value, name, extract::AngleKind::Longitude, topic); break;
            case Option::kHelp:
            case Option::kVersion: break;
        }
    }
    // One datum named: the other side is the other datum - AGD for either
    // GDA datum, GDA94 for AGD - so that --to gda2020 alone reads AGD.
    if (from_given && !to_given) t.output_datum = t.input_datum == MELTRO_AGD ? MELTRO_GDA94 : MELTRO_AGD;
    if (to_given && !from_given) t.input_datum = t.output_datum == MELTRO_AGD ? MELTRO_GDA94 : MELTRO_AGD;
    // AGD66 and AGD84 are one datum to the grid and the 7-parameter sets,
    // which go from either to GDA94: between the two there is nothing here
    // to move a point by, and an unchanged point is no AGD84 position.
    if (!from_agd.empty() && !to_agd.empty() && lower_case(from_agd) != lower_case(to_agd))
        throw UsageError("--from " + from_agd + " --to " + to_agd + ": there is no transformation between " +
                             upper_case(from_agd) + " and " + upper_case(to_agd) +
                             " here; meltro transforms AGD66 and AGD84 to and from GDA94 and GDA2020",
                         topic);
    if (header_given && blank_line_given)
        throw UsageError("--header and --blank-line exclude each other: the output starts with one or the other",
                         topic);
    if (zone_given && !t.output_grid)
        throw UsageError("--zone sets the zone of map-grid output; add --out-coords grid", topic);
    if (t.grid2 && !involves_gda2020(t))
        throw UsageError("--grid2 names the GDA94 -> GDA2020 grid, for runs to or from GDA2020 "
                         "(--from gda2020 or --to gda2020); this run goes from " +
                             datum_name(t.input_datum) + " to " + datum_name(t.output_datum),
                         topic);

    // Operands.
    std::size_t wanted = 0;
    std::size_t fewest = 0;  // for commands whose last operand may be left out
    std::string usage;
    switch (invocation.command) {
        case Command::kPoint:
            wanted = t.input_grid ? 3 : 2;
            usage = t.input_grid ? "point --grid-coords EASTING NORTHING ZONE" : "point LATITUDE LONGITUDE";
            break;
        case Command::kFile:
            wanted = 2;
            usage = "file INPUT OUTPUT";
            break;
        case Command::kFolder:
            wanted = 2;
            usage = "folder INPUT_DIR OUTPUT_DIR";
            break;
        case Command::kGridInfo:
            wanted = 1;
            fewest = 0;  // without a grid: the bundled one
            usage = "grid info [GRID]";
            break;
        case Command::kGridExport:
            wanted = 2;
            usage = "grid export GRID OUTPUT";
            break;
        case Command::kGridExtract:
            wanted = 2;
            usage = "grid extract --north LAT --south LAT --west LON --east LON GRID OUTPUT";
            break;
        default: break;
    }
    if (invocation.command != Command::kGridInfo) fewest = wanted;
    if (invocation.operands.size() > wanted || invocation.operands.size() < fewest) {
        std::string message = "usage: meltro " + usage + " (" + std::to_string(invocation.operands.size()) +
                              (invocation.operands.size() == 1 ? " operand" : " operands") + " given)";
        throw UsageError(message, topic);
    }
    for (const std::string& operand : invocation.operands)
        if (operand.empty()) throw UsageError("an empty operand: usage: meltro " + usage, topic);
    if (invocation.command == Command::kGridExtract) {
        std::string missing;
        for (const auto& [limit, option] : {std::pair{&invocation.north, "--north"}, std::pair{&invocation.south, "--south"},
                                            std::pair{&invocation.west, "--west"}, std::pair{&invocation.east, "--east"}})
            if (!*limit) missing += (missing.empty() ? "" : ", ") + std::string(option);
        if (!missing.empty()) throw UsageError("grid extract needs the region's four limits; missing " + missing, topic);
        const extract::Region region{*invocation.north, *invocation.south, *invocation.west, *invocation.east};
        if (const std::optional<std::string> problem = extract::region_problem(region)) throw UsageError(*problem, topic);
    }
    return invocation;
}

}  // namespace meltro::cli
