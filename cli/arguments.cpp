/*
 * Turns the argument list of a command line into a checked Invocation, or throws a UsageError
 * carrying the help topic that fits the command. The work runs in stages: read_tokens splits words
 * from options, choose_command reads the leading words, read_options stores the values for the
 * chosen command, and the checks of combinations, operands and region come last. One option table
 * drives the lookup, the spelling suggestion and the rule of which command takes which option. The
 * order matters, because options may be typed before the command and the later checks need the
 * options read and both datums settled.
 */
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
    // One bit for each command, so that a table row can name several commands at once and
    // read_options can test membership with a single AND. For example kFilesScope is 2 | 4 = 6,
    // which overlaps kFolderScope (4) but not kPointScope (1).
    kPointScope = 1u << 0,
    kFileScope = 1u << 1,
    kFolderScope = 1u << 2,
    kGridInfoScope = 1u << 3,
    kGridExportScope = 1u << 4,
    kGridExtractScope = 1u << 5,
    kTransformScope = kPointScope | kFileScope | kFolderScope,
    kFilesScope = kFileScope | kFolderScope,
};

// A new option needs an enumerator here, a row in kOptions with the array size raised to match,
// and a case in read_option.
enum class Option {
    kFrom, kTo, kInCoords, kOutCoords, kInFormat, kOutFormat, kInHp, kOutHp, kZone, kParams, kGrid, kGrid2,
    kLog, kHeader, kBlankLine, kRecursive, kType, kOutputType, kGridCoords, kHelp, kVersion,
    kNorth, kSouth, kWest, kEast,
};

struct OptionEntry {
    std::string_view name;
    Option option;
    // Decides in read_tokens whether the following argument is consumed as this option's value or
    // read as a token of its own.
    bool takes_value;
    // The Scope bits of the commands that accept the option; with zero, read_options refuses it
    // for whichever command was chosen.
    unsigned scope;
};

// ParsedOption keeps pointers to these rows, which stay valid because the table lasts as long as
// the program. Row order shows in one place: among equally near names, the suggestion for a
// misspelt option takes the earliest.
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

// Gives the single bit of a command that takes options. The default of 0 overlaps no row; help and
// version requests leave parse_arguments before it could matter.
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

// The three grid commands share one help page, so their errors all point to "grid". The names
// returned here are the same ones read_help_command accepts after "help".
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
    // One row of the distance table is enough: row[j] holds the cost of turning the part of a read
    // so far into the first j characters of b. It starts at 0, 1, 2 and so on, the insertions
    // needed to build b from nothing.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value at j - 1, which the loop below is about to overwrite and
        // still needs for the substitution cost.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // The cheapest of a deletion, an insertion and a substitution, the last being free
            // when the characters match. For "ab" against "b" the row goes from {0, 1} to {1, 1}
            // to {2, 1}, so the distance is 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// An exact, case-sensitive search; null means the name is unknown and leaves the caller to build
// the message.
const OptionEntry* find_option(std::string_view name) {
    for (const OptionEntry& entry : kOptions)
        if (entry.name == name) return &entry;
    return nullptr;
}

// Adds a suggestion when a known name lies within two edits. "--form" is two substitutions from
// "--from", below the starting limit of 3, so --from is suggested; at a distance of 3 the message
// ends after the unknown name.
std::string unknown_option_message(std::string_view name) {
    std::string message = "unknown option '" + std::string(name) + "'";
    const OptionEntry* nearest = nullptr;
    std::size_t best = 3;  // suggest only near misses
    for (const OptionEntry& entry : kOptions) {
        const std::size_t d = distance(name, entry.name);
        // Strictly smaller, so a later row at the same distance does not displace an earlier one.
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
    // "-37.5" and "-.5" count as numbers. A lone "-" is too short to pass and has its own test in
    // read_tokens.
    return token.size() >= 2 && token[0] == '-' &&
           ((token[1] >= '0' && token[1] <= '9') || token[1] == '.');
}

// Reads a datum name in either case. AGD66 and AGD84 both become MELTRO_AGD, so the name that was
// meant survives only in agd_named, which is left untouched for every other value. Plain "gda" is
// read as GDA94.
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
    // Returns the user's own spelling and not the lowered copy, so that the conflict message can
    // quote the command line as it was typed.
    const std::string v = lower_case(value);
    return v == "agd66" || v == "agd84" ? std::string(value) : std::string();
}

// Changes the ASCII letters a to z only, whatever the locale; digits pass through, so "agd66"
// becomes "AGD66".
std::string upper_case(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// True stands for map-grid coordinates and false for geographic ones, which is the sense of
// input_grid and output_grid.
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
    // from_chars takes no leading space or plus sign, and stops at the first character that is no
    // digit. Comparing end with the end of the text therefore refuses "55x", which would otherwise
    // pass as 55; a number too large for int comes back as an error.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), zone);
    if (error != std::errc() || end != value.data() + value.size() || !meltro_is_output_zone(zone))
        throw UsageError("--zone '" + std::string(value) + "': Specify a zone between 47 and 58", topic);
    return zone;
}

std::string parse_type(std::string_view value, std::string_view option, const std::string& topic) {
    // One leading point is dropped, so ".CSV" and "csv" both give "csv". The test for an empty
    // value comes after this, so that a lone "." is refused as well.
    if (!value.empty() && value.front() == '.') value.remove_prefix(1);
    if (value.empty()) throw UsageError(std::string(option) + " needs a file type such as dat or csv", topic);
    return lower_case(value);
}

// A region limit as typed: decimal degrees or degrees, minutes and seconds.
double parse_limit(std::string_view value, std::string_view option, extract::AngleKind kind,
                   const std::string& topic) {
    // An empty optional means that the text is no angle of this kind. The kind also picks the word
    // and the sample values in the message, so that a bad longitude is answered with a longitude.
    if (const std::optional<double> degrees = extract::parse_angle(value, kind)) return *degrees;
    const bool latitude = kind == extract::AngleKind::Latitude;
    throw UsageError(std::string(option) + " '" + std::string(value) + "' is no " +
                         (latitude ? "latitude" : "longitude") +
                         ": give decimal degrees or degrees, minutes and seconds (" +
                         (latitude ? "-37.5 or \"37 30 00 S\")" : "144.75 or \"144 45 00 E\")"),
                     topic);
}

// Never returns null: an unknown name throws, with the name and alias of each set listed so that
// the user can choose from the message.
const ParameterSet* parse_parameters(std::string_view value, const std::string& topic) {
    if (const ParameterSet* set = find_parameter_set(value)) return set;
    std::string message = "--params: there is no 7-parameter set '" + std::string(value) + "'; the sets are:";
    for (const ParameterSet& set : parameter_sets())
        message += "\n  \"" + std::string(set.name) + "\" (or " + std::string(set.alias) + ")";
    throw UsageError(message, topic);
}

struct ParsedOption {
    // Never null, since read_tokens stores only options it found in the table; the later steps
    // follow this pointer without a test.
    const OptionEntry* entry;
    // Empty for an option that takes no value, and also when the value was typed empty, as in
    // "--grid=".
    std::string value;
};

// The command line as typed: the words (the command, its subcommand and
// operands) apart from the options and their values.
struct Tokens {
    std::vector<std::string> words;
    std::vector<ParsedOption> options;
    // The first option that could not be read; reported once the command is
    // known, so that the message points to that command's help.
    std::optional<std::string> bad_option;

    bool has(Option option) const {
        return std::any_of(options.begin(), options.end(),
                           [option](const ParsedOption& o) { return o.entry->option == option; });
    }
};

// Makes one pass over the arguments and throws nothing itself. Words and options may be mixed in
// any order, and both keep the order in which they were typed.
Tokens read_tokens(const std::vector<std::string>& arguments) {
    Tokens tokens;
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& token = arguments[i];
        // An empty argument is kept as a word so that check_operands can reject it by name. A lone
        // "-" is a word because it stands for standard input or output.
        if (options_ended || token.empty() || token[0] != '-' || token == "-" || is_number_like(token)) {
            tokens.words.push_back(token);
            continue;
        }
        // The first "--" is dropped and makes everything after it a word, which lets an operand
        // begin with "-". A second "--" is then itself a word.
        if (token == "--") {
            options_ended = true;
            continue;
        }
        if (token == "-h") {
            tokens.options.push_back({find_option("--help"), {}});
            continue;
        }
        // Without "=", find gives npos and substr returns the whole token. Only the first "="
        // splits, so a value may contain further ones: "--log=a=b" gives the value "a=b".
        const std::size_t equals = token.find('=');
        const std::string name = token.substr(0, equals);
        const OptionEntry* entry = find_option(name);
        if (entry == nullptr) {
            // Reading goes on after an unknown option. Whether it takes a value cannot be known,
            // so a value typed as a separate argument ends up among the words.
            if (!tokens.bad_option) tokens.bad_option = unknown_option_message(name);
            continue;
        }
        std::string value;
        if (entry->takes_value) {
            // The attached form is tested first, so "--grid=" gives an empty value and does not
            // swallow the next argument.
            if (equals != std::string::npos) {
                value = token.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken whatever it looks like, and the increment keeps the
                // loop from reading it again. This is how "--south -43.5" or a value starting with
                // "--" gets through.
                value = arguments[++i];
            } else if (!tokens.bad_option) {
                tokens.bad_option = "option " + name + " needs a value";
            }
        } else if (equals != std::string::npos && !tokens.bad_option) {
            tokens.bad_option = "option " + name + " takes no value";
        }
        // The option is stored even when its value is missing or unwanted. That does no harm,
        // because bad_option is then set and parse_arguments throws before any value is read.
        tokens.options.push_back({entry, value});
    }
    return tokens;
}

// What the first words ask for: a command, with the index of its first
// operand, or help or the version, which is all there is to read
// (`finished`).
struct CommandChoice {
    Command command = Command::kHelp;
    std::string help_topic;
    bool finished = false;
    std::size_t operands_from = 0;
};

// For requests that are complete without options or operands; parse_arguments returns as soon as
// it sees the flag.
CommandChoice finished(Command command, std::string help_topic = {}) {
    CommandChoice choice;
    choice.command = command;
    choice.help_topic = std::move(help_topic);
    choice.finished = true;
    return choice;
}

CommandChoice command_at(Command command, std::size_t operands_from) {
    CommandChoice choice;
    choice.command = command;
    choice.operands_from = operands_from;
    return choice;
}

// No command word: only --version or --help stand alone.
CommandChoice read_without_command(const Tokens& tokens) {
    // Reported before "no command given", since a misspelt option is the more useful thing to tell
    // the user.
    if (tokens.bad_option) throw UsageError(*tokens.bad_option, "");
    if (tokens.has(Option::kVersion)) return finished(Command::kVersion);
    if (tokens.has(Option::kHelp)) return finished(Command::kHelp);
    throw UsageError("no command given", "");
}

// meltro help [COMMAND]
CommandChoice read_help_command(const Tokens& tokens) {
    if (tokens.bad_option) throw UsageError(*tokens.bad_option, "");
    // Only the first word after "help" is looked at, so "help grid export" shows the page for
    // grid. An empty topic asks for the general help.
    const std::string topic = tokens.words.size() > 1 ? tokens.words[1] : "";
    if (!topic.empty() && topic != "point" && topic != "file" && topic != "folder" && topic != "grid")
        throw UsageError("there is no command '" + topic + "'", "");
    return finished(Command::kHelp, topic);
}

// meltro grid SUBCOMMAND: its second word names the command.  Without one,
// --help is the help for the grid commands.
CommandChoice read_grid_command(const Tokens& tokens) {
    if (tokens.words.size() < 2) {
        // Here --help wins over an option that could not be read, unlike in parse_arguments, where
        // the bad option is reported first.
        if (tokens.has(Option::kHelp)) return finished(Command::kHelp, "grid");
        if (tokens.bad_option) throw UsageError(*tokens.bad_option, "grid");
        throw UsageError("grid needs a subcommand: info, export or extract", "grid");
    }
    const std::string& sub = tokens.words[1];
    // The operands start at word 2, after "grid" and the subcommand.
    if (sub == "info") return command_at(Command::kGridInfo, 2);
    if (sub == "export") return command_at(Command::kGridExport, 2);
    if (sub == "extract") return command_at(Command::kGridExtract, 2);
    if (tokens.bad_option) throw UsageError(*tokens.bad_option, "grid");
    throw UsageError("grid has the subcommands info, export and extract, not '" + sub + "'", "grid");
}

// The first word decides, wherever the options stand around it: "--from agd66 point" still finds
// "point", because agd66 was consumed as a value.
CommandChoice choose_command(const Tokens& tokens) {
    if (tokens.words.empty()) return read_without_command(tokens);
    const std::string& word = tokens.words.front();
    if (word == "help") return read_help_command(tokens);
    if (word == "grid") return read_grid_command(tokens);
    if (word == "point") return command_at(Command::kPoint, 1);
    if (word == "file") return command_at(Command::kFile, 1);
    if (word == "folder") return command_at(Command::kFolder, 1);
    // The bad option comes first because it may be the cause. In "--form agd66 point" the unknown
    // option leaves agd66 as the first word, and complaining of a command "agd66" would mislead.
    if (tokens.bad_option) throw UsageError(*tokens.bad_option, "");
    throw UsageError("there is no command '" + word + "'", "");
}

// What the options named beyond the values they set, for the checks of
// their combinations once every option is read.
struct OptionsNamed {
    bool from = false;
    bool to = false;
    bool zone = false;
    // Both flags are needed because --header and --blank-line write the same header_mode, which
    // would remember only the later one.
    bool header = false;
    bool blank_line = false;
    // The AGD datums named on each side, as typed ("agd66"), when named
    // more closely than "agd".
    std::string from_agd;
    std::string to_agd;
};

// --from or --to: the datum, and the AGD datum as named.
int32_t read_datum_option(const ParsedOption& o, TransformOptions& t, std::string& agd_as_typed,
                          const std::string& topic) {
    const std::string name(o.entry->name);
    const int32_t datum = parse_datum(o.value, name, topic, t.agd_named);
    if (!t.agd_named.empty() && t.agd_option.empty()) t.agd_option = name + " " + o.value;
    // Set afresh each time, so a repeated option leaves the state of its last use: gda94 after
    // agd66 on the same side empties the name again.
    agd_as_typed = agd_datum_named(o.value);
    return datum;
}

// The value of an option that names a file, which cannot be left empty.
std::string file_value(const ParsedOption& o, const char* what, const std::string& topic) {
    // An empty value can come from "--grid=" or from an empty quoted argument, often a shell
    // variable that was not set.
    if (o.value.empty()) throw UsageError(std::string(o.entry->name) + " needs " + what, topic);
    return o.value;
}

// Stores one option in the invocation. Where options share a field the last one typed wins, as
// with a repeated --from. What such a field cannot show afterwards goes into named, for
// complete_datums and check_option_conflicts.
void read_option(const ParsedOption& o, Invocation& invocation, OptionsNamed& named, const std::string& topic) {
    TransformOptions& t = invocation.transform;
    const std::string name(o.entry->name);
    switch (o.entry->option) {
        case Option::kFrom:
            t.input_datum = read_datum_option(o, t, named.from_agd, topic);
            named.from = true;
            break;
        case Option::kTo:
            t.output_datum = read_datum_option(o, t, named.to_agd, topic);
            named.to = true;
            break;
        case Option::kInCoords: t.input_grid = parse_coordinate_type(o.value, name, topic); break;
        case Option::kOutCoords: t.output_grid = parse_coordinate_type(o.value, name, topic); break;
        case Option::kInFormat: t.input_format = parse_format(o.value, name, topic); break;
        case Option::kOutFormat: t.output_format = parse_format(o.value, name, topic); break;
        case Option::kInHp: t.input_hp = true; break;
        case Option::kOutHp: t.output_hp = true; break;
        case Option::kZone:
            t.zone = parse_zone(o.value, topic);
            named.zone = true;
            break;
        case Option::kParams: t.parameters = parse_parameters(o.value, topic); break;
        case Option::kGrid: t.grid = file_value(o, "a grid file", topic); break;
        case Option::kGrid2: t.grid2 = file_value(o, "a grid file", topic); break;
        case Option::kLog:
            // "-" stands for standard input or output among the operands; as
            // a log it would quietly make a file of that name.
            if (o.value == "-")
                throw UsageError("--log needs a file: '-' stands for standard input or output only as INPUT or OUTPUT",
                                 topic);
            t.log = file_value(o, "a file", topic);
            break;
        case Option::kHeader:
            t.header_mode = kHeader;
            named.header = true;
            break;
        case Option::kBlankLine:
            t.header_mode = kBlankLine;
            named.blank_line = true;
            break;
        case Option::kRecursive: invocation.recursive = true; break;
        case Option::kType:
            invocation.input_type = parse_type(o.value, name, topic);
            invocation.input_type_given = true;
            break;
        case Option::kOutputType: invocation.output_type = parse_type(o.value, name, topic); break;
        // The same field as --in-coords grid, so for a point either spelling makes operand_rule
        // ask for easting, northing and zone.
        case Option::kGridCoords: t.input_grid = true; break;
        case Option::kNorth: invocation.north = parse_limit(o.value, name, extract::AngleKind::Latitude, topic); break;
        case Option::kSouth: invocation.south = parse_limit(o.value, name, extract::AngleKind::Latitude, topic); break;
        case Option::kWest: invocation.west = parse_limit(o.value, name, extract::AngleKind::Longitude, topic); break;
        case Option::kEast: invocation.east = parse_limit(o.value, name, extract::AngleKind::Longitude, topic); break;
        // Neither should arrive here: parse_arguments returns on --help before options are read,
        // and the zero scope of --version is refused in read_options. The cases keep the switch
        // complete.
        case Option::kHelp:
        case Option::kVersion: break;
    }
}

// The options in the order typed, each checked against the command it was
// given to.
OptionsNamed read_options(const std::vector<ParsedOption>& options, Invocation& invocation, const std::string& topic) {
    OptionsNamed named;
    const unsigned scope = scope_of(invocation.command);
    for (const ParsedOption& o : options) {
        // Checked before the value is read, so an option foreign to the command is reported as
        // such even when its value is also wrong.
        if ((o.entry->scope & scope) == 0)
            throw UsageError("option " + std::string(o.entry->name) + " does not apply to " +
                                 command_name(invocation.command),
                             topic);
        read_option(o, invocation, named, topic);
    }
    return named;
}

// One datum named: the other side is the other datum - AGD for either GDA
// datum, GDA94 for AGD - so that --to gda2020 alone reads AGD.
void complete_datums(TransformOptions& t, const OptionsNamed& named) {
    // With --from gda94 alone the output becomes AGD, and with --from agd66 alone it becomes
    // GDA94. When both sides or neither were named, both lines are skipped and the datums stay as
    // they are.
    if (named.from && !named.to) t.output_datum = t.input_datum == MELTRO_AGD ? MELTRO_GDA94 : MELTRO_AGD;
    if (named.to && !named.from) t.input_datum = t.output_datum == MELTRO_AGD ? MELTRO_GDA94 : MELTRO_AGD;
}

// Options that each make sense alone but not together.
void check_option_conflicts(const TransformOptions& t, const OptionsNamed& named, const std::string& topic) {
    // AGD66 and AGD84 are one datum to the grid and the 7-parameter sets,
    // which go from either to GDA94: between the two there is nothing here
    // to move a point by, and an unchanged point is no AGD84 position.
    if (!named.from_agd.empty() && !named.to_agd.empty() && lower_case(named.from_agd) != lower_case(named.to_agd))
        throw UsageError("--from " + named.from_agd + " --to " + named.to_agd +
                             ": there is no transformation between " + upper_case(named.from_agd) + " and " +
                             upper_case(named.to_agd) +
                             " here; meltro transforms AGD66 and AGD84 to and from GDA94 and GDA2020",
                         topic);
    if (named.header && named.blank_line)
        throw UsageError("--header and --blank-line exclude each other: the output starts with one or the other",
                         topic);
    // Tested after all options are read, so that --zone may be typed before --out-coords grid.
    if (named.zone && !t.output_grid)
        throw UsageError("--zone sets the zone of map-grid output; add --out-coords grid", topic);
    // Depends on complete_datums having run: with --to gda2020 alone the input datum is filled in
    // there, and the message names both sides.
    if (t.grid2 && !involves_gda2020(t))
        throw UsageError("--grid2 names the GDA94 -> GDA2020 grid, for runs to or from GDA2020 "
                         "(--from gda2020 or --to gda2020); this run goes from " +
                             datum_name(t.input_datum) + " to " + datum_name(t.output_datum),
                         topic);
}

// The operands a command takes: at most `most`, at least `fewest` (fewer
// for a command whose last operand may be left out), as its usage line has
// them.
struct OperandRule {
    std::size_t most = 0;
    std::size_t fewest = 0;
    std::string usage;
};

// The operand count of point depends on how its input is given, so this can be asked only once the
// options are read. The default rule allows no operands.
OperandRule operand_rule(Command command, bool grid_coordinates) {
    switch (command) {
        case Command::kPoint:
            return grid_coordinates ? OperandRule{3, 3, "point --grid-coords EASTING NORTHING ZONE"}
                                    : OperandRule{2, 2, "point LATITUDE LONGITUDE"};
        case Command::kFile: return {2, 2, "file INPUT OUTPUT"};
        case Command::kFolder: return {2, 2, "folder INPUT_DIR OUTPUT_DIR"};
        case Command::kGridInfo: return {1, 0, "grid info [GRID]"};  // without a grid: the bundled one
        case Command::kGridExport: return {2, 2, "grid export GRID OUTPUT"};
        case Command::kGridExtract:
            return {2, 2, "grid extract --north LAT --south LAT --west LON --east LON GRID OUTPUT"};
        default: return {};
    }
}

void check_operands(const Invocation& invocation, const std::string& topic) {
    const OperandRule rule = operand_rule(invocation.command, invocation.transform.input_grid);
    const std::size_t given = invocation.operands.size();
    // The usage line covers too many and too few alike. For "point -37.8" the rule is {2, 2}, and
    // the message ends in "(1 operand given)".
    if (given > rule.most || given < rule.fewest)
        throw UsageError("usage: meltro " + rule.usage + " (" + std::to_string(given) +
                             (given == 1 ? " operand" : " operands") + " given)",
                         topic);
    for (const std::string& operand : invocation.operands)
        if (operand.empty()) throw UsageError("an empty operand: usage: meltro " + rule.usage, topic);
}

// grid extract: the region's four limits, and a region they can bound.
void check_region(const Invocation& invocation, const std::string& topic) {
    std::string missing;
    // The pairs hold pointers to the optionals, so the test below asks whether a limit was given
    // and not whether it is zero; the equator is a valid limit.
    for (const auto& [limit, option] :
         {std::pair{&invocation.north, "--north"}, std::pair{&invocation.south, "--south"},
          std::pair{&invocation.west, "--west"}, std::pair{&invocation.east, "--east"}})
        if (!*limit) missing += (missing.empty() ? "" : ", ") + std::string(option);
    if (!missing.empty()) throw UsageError("grid extract needs the region's four limits; missing " + missing, topic);
    // The four optionals may be dereferenced only because the throw above has ruled out a missing
    // one.
    const extract::Region region{*invocation.north, *invocation.south, *invocation.west, *invocation.east};
    if (const std::optional<std::string> problem = extract::region_problem(region)) throw UsageError(*problem, topic);
}

}  // namespace

// The name as typed on the command line, used in messages; the default covers the help command.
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

// The entry point of the parser. The steps must keep their order: the command gives the scope and
// the help topic for option errors, the options settle the operand rule, and check_region needs
// the limits read.
Invocation parse_arguments(const std::vector<std::string>& arguments) {
    const Tokens tokens = read_tokens(arguments);
    const CommandChoice choice = choose_command(tokens);
    Invocation invocation;
    invocation.command = choice.command;
    invocation.help_topic = choice.help_topic;
    if (choice.finished) return invocation;
    const std::string topic = help_topic_of(invocation.command);
    // A command known: what was wrong with its options, or its help.
    if (tokens.bad_option) throw UsageError(*tokens.bad_option, topic);
    if (tokens.has(Option::kHelp)) {
        invocation.help_topic = topic;
        invocation.command = Command::kHelp;
        return invocation;
    }
    // The offset cannot pass the end, because choose_command has already read the one or two words
    // that it skips.
    invocation.operands.assign(tokens.words.begin() + static_cast<std::ptrdiff_t>(choice.operands_from),
                               tokens.words.end());
    const OptionsNamed named = read_options(tokens.options, invocation, topic);
    complete_datums(invocation.transform, named);
    check_option_conflicts(invocation.transform, named, topic);
    check_operands(invocation, topic);
    if (invocation.command == Command::kGridExtract) check_region(invocation, topic);
    return invocation;
}

}  // namespace meltro::cli
