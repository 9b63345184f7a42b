/*
 * Builds the texts of --help and --version as plain strings and prints nothing itself. help_text
 * picks a page by its topic. The pages of point, file and folder are put together from the same
 * option blocks, so an option described there changes on all three at once. The blocks break off
 * in the middle of a list and rely on what is appended next, so their order matters. Only the list
 * of parameter sets is made from live data; the rest is fixed text that has to be kept in step
 * with the code by hand.
 */
#include "help_text.h"

#include "parameter_sets.h"

namespace meltro::cli {
namespace {

// Also the page for a topic that help_text does not know. The name of the bundled grid is typed
// out here and in grid_help and does not follow kBundledGridName, so another bundled grid means
// changing these texts too. The exit status paragraph is what scripts rely on; it has to agree
// with the values the commands return and with main, which returns 2 when standard output cannot
// be written.
const char* const kToolHelp =
    "Usage: meltro COMMAND [OPTIONS] ARGUMENTS\n"
    "\n"
    "Transforms coordinates between AGD66/AGD84 and GDA94 through an NTv2\n"
    "distortion grid, with a 7-parameter (Helmert) transformation where a point\n"
    "lies outside the grid, and on to GDA2020 through GDA94 by the published\n"
    "GDA94 - GDA2020 similarity (EPSG 8048) or a GDA94 -> GDA2020 grid.\n"
    "\n"
    "Commands:\n"
    "  point LATITUDE LONGITUDE           transform one point\n"
    "  point --grid-coords EASTING NORTHING ZONE\n"
    "  file INPUT OUTPUT                  transform one points file ('-': standard\n"
    "                                     input or output)\n"
    "  folder INPUT_DIR OUTPUT_DIR        transform every points file of a folder\n"
    "  grid info [GRID]                   show a grid's header and sub-grids (the\n"
    "                                     bundled grid's without GRID)\n"
    "  grid export GRID OUTPUT            convert a grid between .gsb and .asc\n"
    "  grid extract --north LAT --south LAT --west LON --east LON GRID OUTPUT\n"
    "                                     cut a small grid for one region\n"
    "  help [COMMAND]                     show this help, or a command's\n"
    "\n"
    "  --help, -h                         help for the tool or a command\n"
    "  --version                          the tool's version\n"
    "\n"
    "The default grid is the national AGD66 - GDA94 grid that comes with the\n"
    "tool (A66_National_13_09_01.gsb); --grid FILE names another, and --grid2 FILE\n"
    "a GDA94 -> GDA2020 grid for runs to or from GDA2020.\n"
    "\n"
    "Exit status: 0 every point was transformed; 1 some records or files were\n"
    "not (the log names them); 2 the run failed as a whole, the log could not\n"
    "be written in full, or the command line was wrong.\n";

// The --params entry must stay last: it ends in a colon, and each page appends
// parameter_set_list() right after it to supply the names. An option added below it would come
// between the colon and the list. The datum defaults given here depend on each other: without
// --to, input on agd goes to gda94, and input on gda94 or gda2020 goes to agd.
const char* const kTransformOptions =
    "Coordinate options:\n"
    "  --from agd|gda94|gda2020\n"
    "                          datum of the input (default agd: AGD66/AGD84;\n"
    "                          agd66 or agd84 is checked against the grid)\n"
    "  --to agd|gda94|gda2020  datum of the output (default: gda94 from agd, agd\n"
    "                          from either GDA datum)\n"
    "  --in-coords geo|grid    input latitude/longitude, or AMG/MGA94/MGA2020\n"
    "                          easting, northing and zone (default geo)\n"
    "  --out-coords geo|grid   output latitude/longitude, or map grid (default geo)\n"
    "  --in-format dms|dmin|deg   angles of geographic input: degrees minutes\n"
    "                          seconds, degrees and decimal minutes, or decimal\n"
    "                          degrees (default dms)\n"
    "  --out-format dms|dmin|deg  angles of geographic output (default dms)\n"
    "  --zone N                map-grid output in zone N (47 to 58) instead of\n"
    "                          each point's own zone; points more than one zone\n"
    "                          away are written all the same, and counted\n"
    "  --params NAME           the 7-parameter set for points outside the grid:\n";

// The --log entry must stay last, because file_options adds a line in brackets that continues it
// with the default log file. point_help adds no such line and goes straight on to its own options.
const char* const kGridLogOptions =
    "  --grid FILE             the AGD - GDA94 distortion grid (.gsb or .asc)\n"
    "  --grid2 FILE            a GDA94 -> GDA2020 grid (SYSTEM_F GDA94, SYSTEM_T\n"
    "                          GDA2020) for runs to or from GDA2020: it moves the\n"
    "                          points it covers, the similarity the others\n"
    "  --log FILE              the transformation log\n";

// Made from parameter_sets() at each call, so a set added to the table shows up in the help
// without a change here. An entry reads "AGD66 - GDA94 (National)"  or  national-agd66, with the
// name in quotes because its blanks would otherwise split it in a shell. The sub-key is accepted
// by find_parameter_set as well but is not listed. The name and alias are string views, which have
// to become strings before they can be joined with +.
std::string parameter_set_list() {
    std::string list;
    for (const ParameterSet& set : parameter_sets())
        list += "                            \"" + std::string(set.name) + "\"  or  " + std::string(set.alias) +
                "\n";
    // Describes the choice parameter_set_for_run makes when no set is asked for, so the two have
    // to change together.
    list += "                          default: the national set of the grid's from-datum\n"
            "                          (AGD66 for the bundled grid, otherwise AGD84)\n";
    return list;
}

// The warning about -33.8688 follows from how HP notation packs its digits: after the point come
// two digits of minutes, then the seconds, so the number reads as 33 degrees, 86 minutes and 88
// seconds, and both fields are over the limit of 60. The doubled backslash in the last example
// prints as one, which lets a user paste the command over two lines.
std::string point_help() {
    // The first text is made a std::string because kTransformOptions is a bare pointer, and two C
    // strings cannot be added.
    return std::string(
               "Usage: meltro point [OPTIONS] LATITUDE LONGITUDE\n"
               "       meltro point --grid-coords [OPTIONS] EASTING NORTHING ZONE\n"
               "\n"
               "Transforms one point and prints it with its accuracies and with what moved it:\n"
               "the distortion grid, or - for a point outside the grid - the 7-parameter set.\n"
               "\n"
               "Latitudes are negative in the south, longitudes negative in the west. In\n"
               "d mm ss format an angle is one number in HP notation (-27.301550 is\n"
               "27 30 15.50 S) or the separated fields in quotes (\"-27 30 15.5\"); in\n"
               "d mm.mm format likewise (-27.3025 or \"-27 30.25\"). Put -- before a\n"
               "negative first number if you like; it is read as a number either way.\n"
               "Minutes and seconds are below 60: -33.8688 is no angle in d.mmss. A point\n"
               "outside the published area of use of its datum (a lost minus sign, say) is\n"
               "refused, and so is a run between AGD66 and AGD84.\n"
               "\n") +
           kTransformOptions + parameter_set_list() + kGridLogOptions +
           "  --out-hp                print output angles as one number in HP notation\n"
           "  --grid-coords           input is EASTING NORTHING ZONE (same as --in-coords grid)\n"
           "\n"
           "Examples:\n"
           "  meltro point -27.301550 153.010225\n"
           "  meltro point --out-coords grid \"-37 48 00\" \"144 57 00\"\n"
           "  meltro point --grid-coords --out-coords grid 321000.000 5813000.000 55\n"
           "  meltro point --from gda94 --in-format deg --out-format deg -- -33.86 151.21\n"
           "  meltro point --to gda2020 --out-coords grid \"-37 48 00\" \"144 57 00\"\n"
           "  meltro point --from gda94 --to gda2020 --grid2 GDA94_GDA2020_conformal.gsb \\\n"
           "      --in-format deg -- -33.86 151.21\n";
}

// The options file and folder have in common. The first line after kGridLogOptions has no option
// name because it finishes the --log entry. --in-hp appears here and not in point_help, where
// either form of an angle is taken without an option.
std::string file_options() {
    return std::string(kTransformOptions) + parameter_set_list() + kGridLogOptions +
           "                          (default: meltro.log in the output folder)\n"
           "  --in-hp                 geographic input angles are one number each in\n"
           "                          HP notation, not separated fields\n"
           "  --out-hp                the same for the output\n"
           "  --header                start text and CSV output with a header\n"
           "  --blank-line            start text and CSV output with an empty line\n";
}

// The leading literal needs no std::string around it, since file_options() already returns one.
// The closing paragraph on --grid2 does not hold for point: transform_point has the library load a
// grid for each step, so a single point can go through the AGD grid and the GDA2020 grid in one
// run.
std::string file_help() {
    return "Usage: meltro file [OPTIONS] INPUT OUTPUT\n"
           "\n"
           "Transforms one points file. The file types come from the extensions:\n"
           "formatted text (.dat, .txt, .prn), CSV (.csv), KIF (.kif), man (.man) and\n"
           "RES (.res) files. Every line of a text or CSV file is a point record;\n"
           "records that cannot be transformed are written to the log. Prints the\n"
           "points read, transformed, and transformed with the distortion grid.\n"
           "\n"
           "INPUT '-' reads standard input and OUTPUT '-' writes standard output, as\n"
           "formatted text or CSV; the summary then goes to standard error.\n"
           "\n"
           "  --type EXT              the type of INPUT instead of its extension: dat,\n"
           "                          txt, prn, csv, kif, man or res (needed for '-')\n"
           "  --output-type EXT       the type of OUTPUT instead of its extension (for\n"
           "                          '-': the type of INPUT)\n"
           "\n" +
           file_options() +
           "\n"
           "Examples:\n"
           "  meltro file survey.dat survey_gda94.dat\n"
           "  meltro file --out-coords grid --header marks.csv marks_mga94.csv\n"
           "  meltro file --in-coords grid --out-coords grid --params vic-nsw amg.csv mga.csv\n"
           "  meltro file --type csv - - < marks.csv > marks_gda94.csv\n"
           "  meltro file --to gda2020 --out-coords grid survey.dat survey_mga2020.dat\n"
           "\n"
           "To or from GDA2020, --grid2 goes with GDA94 <-> GDA2020 runs only: the file\n"
           "engine takes one grid a run, so AGD <-> GDA2020 with a GDA94 -> GDA2020 grid\n"
           "is two runs through GDA94 (without --grid2 it is one).\n";
}

// --type means something else here than in file_help: it selects which files of the folder are
// taken, while there it replaces the extension of INPUT. The text before file_options() ends
// without an empty line, so that both parts print as one list of options.
std::string folder_help() {
    return "Usage: meltro folder [OPTIONS] INPUT_DIR OUTPUT_DIR\n"
           "\n"
           "Transforms every points file of one type in INPUT_DIR into OUTPUT_DIR, under\n"
           "the same names (with the output type's extension). When both are the same\n"
           "folder the outputs are named with an underscore in front (_a.dat), and the\n"
           "outputs of an earlier such run (_a.dat beside a.dat) are passed over. Missing\n"
           "output folders are created.\n"
           "\n"
           "  --type EXT              the files to transform: dat, txt, prn, csv, kif, man\n"
           "                          or res (default dat)\n"
           "  --output-type EXT       the type to write (default: the input type)\n"
           "  --recursive             also the files of every subfolder, into the same\n"
           "                          subfolders of OUTPUT_DIR\n" +
           file_options() +
           "\n"
           "Examples:\n"
           "  meltro folder jobs/agd66 jobs/gda94\n"
           "  meltro folder --recursive --type csv --output-type csv jobs jobs_gda94\n"
           "  meltro folder --to gda2020 jobs/agd66 jobs/gda2020\n";
}

// Uses none of the shared option blocks, because these commands take no datums or formats. The
// extract example mixes the accepted forms of a limit: "144 30 00 E" is 144.5 degrees, so the
// region is 1 degree wide up to 145.5, and 0.8 degrees high from -38.3 to -37.5. In the south the
// northern limit is the one nearer zero.
std::string grid_help() {
    return "Usage: meltro grid info [GRID]\n"
           "       meltro grid export [--log FILE] GRID OUTPUT\n"
           "       meltro grid extract --north LAT --south LAT --west LON --east LON GRID OUTPUT\n"
           "\n"
           "info    shows the grid's header (version, datums, layout) and every\n"
           "        sub-grid with its parent, dates, limits, spacing and nodes; without\n"
           "        GRID, those of the bundled national grid.\n"
           "export  writes the grid in the other NTv2 layout: a binary grid (.gsb) as\n"
           "        ASCII (.asc), or an ASCII grid as binary; the extensions say which.\n"
           "extract writes a small grid for the region between the four limits: every\n"
           "        sub-grid that meets it, cut to the cells the region needs, with its\n"
           "        nesting. Every point strictly inside the region transforms both ways\n"
           "        as with GRID, bit for bit when OUTPUT is binary (.gsb); an ASCII\n"
           "        OUTPUT (.asc) carries its values to six decimals. GRID may be in any\n"
           "        of the three layouts. Limits are decimal degrees or degrees, minutes\n"
           "        and seconds (quoted), north and east positive or with N S E W.\n"
           "\n"
           "Examples:\n"
           "  meltro grid info\n"
           "  meltro grid info data/grids/A66_National_13_09_01.gsb\n"
           "  meltro grid export A66_National_13_09_01.gsb A66_National_13_09_01.asc\n"
           "  meltro grid extract --north -37.5 --south -38.3 --west \"144 30 00 E\" --east 145.5 \\\n"
           "      A66_National_13_09_01.gsb melbourne.gsb\n";
}

}  // namespace

// The topic is compared exactly, letter case included. A new command needs its own line here;
// without one its help silently shows the page of the whole tool, as the empty topic does on
// purpose.
std::string help_text(const std::string& topic) {
    if (topic == "point") return point_help();
    if (topic == "file") return file_help();
    if (topic == "folder") return folder_help();
    if (topic == "grid") return grid_help();
    return kToolHelp;
}

std::string version_text() {
    // MELTRO_CLI_VERSION has to expand to a quoted string, since it is joined with the literals on
    // both sides; a bare number would not compile. The blank before it is needed too, or the name
    // would be read as a suffix of the literal.
    return "meltro " MELTRO_CLI_VERSION
           "\nDatum transformation between AGD66/AGD84, GDA94 and GDA2020 (NTv2 grids, 7-parameter sets).\n";
}

}  // namespace meltro::cli
