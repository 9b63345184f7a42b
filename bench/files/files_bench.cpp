// The file transformations measured as a user meets them: each run is a
// process of its own (the library loaded into a small driver, or the tool
// itself), timed from start to exit, with its processor time and its peak
// resident memory from the kernel.  With a reference build (an earlier
// commit built in another folder) every run is made with both builds in
// turn, so that a busy moment of the shared machine falls on both alike,
// and the outputs and logs of the two are compared byte for byte.
//
//   files_bench [--reference BUILD] [--repeat N] [--only WORD]
//
// BUILD is a build folder holding library/libmeltro.so and cli/meltro
// (also MELTRO_REFERENCE_BUILD).  Without one, the figures of the committed
// baseline (baseline.txt, measured on the project's build machine) stand in
// for the reference.  --only runs the rows whose key contains WORD.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "meltro.h"
#include "support/national_grid.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPoints = 1'000'000;
constexpr int kFolderFiles = 10'000;
constexpr int kPointsPerFolderFile = 20;
const std::string& kGrid = bench::kNationalGrid;

// ---------------------------------------------------------------------------
// The input files, written once per bench run.

using bench::inside_grid_both_ways;

std::string dms_text(double value) {
    // In whole thousandths of a second first, so that no second reads 60.
    const long long thousandths = std::llround(std::fabs(value) * 3600.0 * 1000.0);
    const long long d = thousandths / 3600000;
    const long long m = thousandths / 60000 % 60;
    const double s = static_cast<double>(thousandths % 60000) / 1000.0;
    char text[48];
    std::snprintf(text, sizeof text, "%s%lld %02lld %06.3f", value < 0 ? "-" : "", d, m, s);
    return text;
}

struct Inputs {
    fs::path folder;
    std::string csv, text, failing, outside;
    fs::path small_files;

    explicit Inputs(const fs::path& root) : folder(root / "inputs") {
        fs::create_directories(folder);
        csv = (folder / "points.csv").string();
        text = (folder / "points.dat").string();
        failing = (folder / "failing.csv").string();
        outside = (folder / "outside.csv").string();
        small_files = folder / "small";
        fs::create_directories(small_files);

        std::ofstream csv_out(csv, std::ios::binary), text_out(text, std::ios::binary),
            failing_out(failing, std::ios::binary);
        std::ofstream small_out;
        // Random points over the mainland and Tasmania, kept where the grid
        // transforms them both ways, so no point falls back to the
        // 7-parameter set.
        std::mt19937_64 random(20010824);
        std::uniform_real_distribution<double> latitude(-43.5, -10.5);
        std::uniform_real_distribution<double> longitude(113.5, 153.5);
        char line[160];
        for (int written = 0; written < kPoints;) {
            const double lat = latitude(random);
            const double lon = longitude(random);
            if (!inside_grid_both_ways(lat, lon)) continue;
            ++written;
            std::snprintf(line, sizeof line, "PT%07d,%.9f,%.9f,BM,0,AGD,Benchmark control mark\n", written, lat, lon);
            csv_out << line;
            std::snprintf(line, sizeof line, "PT%-9d%16s%16s%9s%3d AGD%26s\n", written, dms_text(lat).c_str(),
                          dms_text(lon).c_str(), "PM", 0, "benchmark");
            text_out << line;
            const int small = (written - 1) / kPointsPerFolderFile;
            if (small < kFolderFiles) {
                if ((written - 1) % kPointsPerFolderFile == 0) {
                    char name[32];
                    std::snprintf(name, sizeof name, "job%05d.dat", small);
                    small_out.close();
                    small_out.open(small_files / name, std::ios::binary);
                }
                small_out << line;
            }
            // Every record of this file fails (too few fields), and each
            // failure is written to the log.
            std::snprintf(line, sizeof line, "PT%07d,%.9f\n", written, lat);
            failing_out << line;
        }
        // Points in the Coral Sea, on AGD66 but beyond every sub-grid of the
        // national grid: each one takes the 7-parameter set.
        std::ofstream outside_out(outside, std::ios::binary);
        std::uniform_real_distribution<double> sea_latitude(-25.8, -14.1), sea_longitude(159.4, 163.1);
        for (int written = 1; written <= kPoints; ++written) {
            std::snprintf(line, sizeof line, "SEA%07d,%.9f,%.9f,BM,0,AGD,Benchmark sea mark\n", written,
                          sea_latitude(random), sea_longitude(random));
            outside_out << line;
        }
    }
};

// ---------------------------------------------------------------------------
// One measured process.

struct Measure {
    double wall = 0;       // seconds
    double processor = 0;  // user and system seconds
    double peak_mib = 0;
    int exit_status = -1;
};

Measure run_process(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // As a script runs it: no terminal on any stream, so the tool draws
        // no progress bar whether or not the bench itself runs in one.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Measure m;
    m.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    m.processor = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    m.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    m.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

// A build under test: its library and its tool.
struct Build {
    std::string name;
    std::string library;
    std::string tool;
};

// What a row runs, in the folder `out` of one build.
struct Row {
    std::string key;
    std::string title;
    // The arguments of the process, given the build and its output folder.
    std::vector<std::string> (*arguments)(const Build&, const fs::path& out, const Inputs&);
    std::vector<std::string> compared;  // files (or a folder) in `out` compared between builds
    double target;                      // new / reference at most
    std::string library_twin;           // the library row this tool row is held to (1.1 x)
};

std::vector<std::string> library_arguments(const Build& b, const fs::path& out, const std::string& input,
                                           const char* type, int from, int angles, int to = -1) {
    std::vector<std::string> a{MELTRO_DRIVER_BINARY,
                               b.library,
                               kGrid,
                               input,
                               type,
                               (out / (std::string("output.") + type)).string(),
                               (out / "library.log").string(),
                               std::to_string(from),
                               std::to_string(angles)};
    if (to >= 0) a.push_back(std::to_string(to));
    return a;
}

std::vector<std::string> tool_file_arguments(const Build& b, const fs::path& out, const std::string& input,
                                             const char* type, bool reverse, bool degrees) {
    std::vector<std::string> a{b.tool, "file", "--grid", kGrid, "--log", (out / "tool.log").string()};
    if (reverse) a.insert(a.end(), {"--from", "gda94"});
    if (degrees) a.insert(a.end(), {"--in-format", "deg", "--out-format", "deg"});
    a.insert(a.end(), {input, (out / (std::string("tool_output.") + type)).string()});
    return a;
}

const std::vector<Row>& rows() {
    static const std::vector<Row> all{
        {"library-csv-forward", "library: CSV degrees, AGD66 -> GDA94",
         [](const Build& b, const fs::path& out, const Inputs& in) {
             return library_arguments(b, out, in.csv, "csv", 0, 2);
         },
         {"output.csv", "library.log"}, 0.5, ""},
        {"library-csv-reverse", "library: CSV degrees, GDA94 -> AGD66",
         [](const Build& b, const fs::path& out, const Inputs& in) {
             return library_arguments(b, out, in.csv, "csv", 1, 2);
         },
         {"output.csv", "library.log"}, 0.5, ""},
        {"library-text-forward", "library: text d m s, AGD66 -> GDA94",
         [](const Build& b, const fs::path& out, const Inputs& in) {
             return library_arguments(b, out, in.text, "dat", 0, 0);
         },
         {"output.dat", "library.log"}, 0.5, ""},
        // GDA2020 through the published similarity: from AGD66 after the
        // grid, from GDA94 alone and back; and the 7-parameter set for
        // points beyond the grid.
        {"library-csv-gda2020", "library: CSV degrees, AGD66 -> GDA2020",
         [](const Build& b, const fs::path& out, const Inputs& in) {
             return library_arguments(b, out, in.csv, "csv", 0, 2, MELTRO_GDA2020);
         },
         {"output.csv", "library.log"}, 0.1, ""},
        {"library-csv-gda94-gda2020", "library: CSV degrees, GDA94 -> GDA2020",
         [](const Build& b, const fs::path& out, const Inputs& in) {
             return library_arguments(b, out, in.csv, "csv", MELTRO_GDA94, 2, MELTRO_GDA2020);
         },
         {"output.csv", "library.log"}, 0.1, ""},
        {"library-csv-gda2020-gda94", "library: CSV degrees, GDA2020 -> GDA94",
         [](const Build& b, const fs::path& out, const Inputs& in) {
             return library_arguments(b, out, in.csv, "csv", MELTRO_GDA2020, 2, MELTRO_GDA94);
         },
         {"output.csv", "library.log"}, 0.1, ""},
        {"library-csv-outside", "library: CSV beyond the grid, 7-parameter",
         [](const Build& b, const fs::path& out, const Inputs& in) {
             return library_arguments(b, out, in.outside, "csv", 0, 2);
         },
         {"output.csv", "library.log"}, 0.1, ""},
        {"library-failing-logged", "library: every record fails, logged",
         [](const Build& b, const fs::path& out, const Inputs& in) {
             return library_arguments(b, out, in.failing, "csv", 0, 2);
         },
         {"output.csv", "library.log"}, 0.1, ""},
        {"tool-csv-forward", "meltro file: CSV degrees, forward",
         [](const Build& b, const fs::path& out, const Inputs& in) {
             return tool_file_arguments(b, out, in.csv, "csv", false, true);
         },
         {"tool_output.csv"}, 0.5, "library-csv-forward"},
        {"tool-csv-reverse", "meltro file: CSV degrees, reverse",
         [](const Build& b, const fs::path& out, const Inputs& in) {
             return tool_file_arguments(b, out, in.csv, "csv", true, true);
         },
         {"tool_output.csv"}, 0.5, "library-csv-reverse"},
        {"tool-text-forward", "meltro file: text d m s, forward",
         [](const Build& b, const fs::path& out, const Inputs& in) {
             return tool_file_arguments(b, out, in.text, "dat", false, false);
         },
         {"tool_output.dat"}, 0.5, "library-text-forward"},
        {"tool-folder", "meltro folder: 10,000 files of 20 points",
         [](const Build& b, const fs::path& out, const Inputs& in) {
             return std::vector<std::string>{b.tool, "folder", "--grid", kGrid, "--log", (out / "folder.log").string(),
                                             in.small_files.string(), (out / "folder").string()};
         },
         {"folder"}, 0.5, ""},
    };
    return all;
}

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text with every mention of `folder` (a build's output folder, which
// the log names) replaced by one word.
std::string without_folder(std::string text, const std::string& folder) {
    for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
        text.replace(at, folder.size(), "<folder>");
    return text;
}

// True when the file (or every file of the folder) is the same in both,
// the names of their own folders aside.
bool same_bytes(const fs::path& a, const fs::path& b, const std::string& a_folder, const std::string& b_folder) {
    if (fs::is_directory(a) != fs::is_directory(b)) return false;
    if (!fs::is_directory(a))
        return fs::exists(a) == fs::exists(b) &&
               without_folder(file_bytes(a), a_folder) == without_folder(file_bytes(b), b_folder);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(a)) {
        ++files;
        if (!same_bytes(entry.path(), b / entry.path().filename(), a_folder, b_folder)) return false;
    }
    return files == static_cast<std::size_t>(std::distance(fs::directory_iterator(b), fs::directory_iterator()));
}

void clear(const fs::path& out) {
    std::error_code ignored;
    fs::remove_all(out, ignored);
    fs::create_directories(out);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double fastest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

struct Figures {
    std::vector<double> wall, processor;
    double peak_mib = 0;
    bool failed = false;
};

// key -> (wall seconds, peak MiB) of the reference, measured earlier.
std::map<std::string, std::pair<double, double>> read_baseline() {
    std::map<std::string, std::pair<double, double>> baseline;
    std::ifstream in(MELTRO_BASELINE_FILE);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string key;
        double wall = 0, peak = 0;
        if (fields >> key >> wall >> peak) baseline[key] = {wall, peak};
    }
    return baseline;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> reference;
    if (const char* from_environment = std::getenv("MELTRO_REFERENCE_BUILD")) reference = from_environment;
    int repeat = 3;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--reference" && i + 1 < argc) reference = argv[++i];
        else if (a == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else {
            std::fprintf(stderr, "usage: files_bench [--reference BUILD] [--repeat N] [--only WORD]\n");
            return 2;
        }
    }
    if (!fs::exists(kGrid)) {
        std::fprintf(stderr, "missing grid %s\n", kGrid.c_str());
        return 1;
    }

    std::vector<Build> builds{{"new", MELTRO_LIBRARY_FILE, MELTRO_CLI_BINARY}};
    if (reference) {
        const fs::path r = fs::absolute(*reference);
        builds.push_back({"reference", (r / "library/libmeltro.so").string(), (r / "cli/meltro").string()});
        for (const std::string& file : {builds[1].library, builds[1].tool})
            if (!fs::exists(file)) {
                std::fprintf(stderr, "no %s in the reference build\n", file.c_str());
                return 1;
            }
    }

    const fs::path root = fs::temp_directory_path() / ("meltro-files-bench-" + std::to_string(::getpid()));
    std::printf("Writing the input files in %s ...\n", root.c_str());
    std::fflush(stdout);
    const Inputs inputs(root);

    std::map<std::string, std::map<std::string, Figures>> figures;  // row -> build -> figures
    std::map<std::string, bool> identical;
    std::vector<const Row*> chosen;
    for (const Row& row : rows())
        if (only.empty() || row.key.find(only) != std::string::npos) chosen.push_back(&row);
    // Each tool row is measured straight after the library row it is held
    // to, so that the two meet the machine in much the same state.
    auto is_chosen = [&](const std::string& key) {
        return std::any_of(chosen.begin(), chosen.end(), [&](const Row* row) { return row->key == key; });
    };
    std::vector<const Row*> order;
    for (const Row* row : chosen) {
        if (!row->library_twin.empty() && is_chosen(row->library_twin)) continue;  // goes after its twin
        order.push_back(row);
        for (const Row* tool : chosen)
            if (tool->library_twin == row->key) order.push_back(tool);
    }
    // Round after round of every row, so that a slow spell of the shared
    // machine falls on all rows alike, and the tool and the library it is
    // compared with are measured minutes, not quarters of an hour, apart.
    for (int round = 0; round < repeat; ++round) {
        for (const Row* row : order) {
            // Alternate which build goes first.
            for (std::size_t k = 0; k < builds.size(); ++k) {
                const Build& b = builds[(k + static_cast<std::size_t>(round)) % builds.size()];
                const fs::path out = root / b.name / row->key;
                clear(out);
                // What the runs before wrote (a hundred megabytes and more
                // each) and the files just removed are put on disk first:
                // their write-back would otherwise take the processors from
                // under whichever run came next.
                ::sync();
                const Measure m = run_process(row->arguments(b, out, inputs));
                Figures& f = figures[row->key][b.name];
                // The tool says 1 when some records were not transformed.
                if (m.exit_status != 0 && !(row->key == "library-failing-logged" && m.exit_status == 1))
                    f.failed = true;
                f.wall.push_back(m.wall);
                f.processor.push_back(m.processor);
                f.peak_mib = std::max(f.peak_mib, m.peak_mib);
            }
        }
        std::printf("  round %d of %d done\n", round + 1, repeat);
        std::fflush(stdout);
    }
    if (builds.size() > 1) {
        for (const Row* row : chosen) {
            bool same = true;
            for (const std::string& file : row->compared)
                same = same && same_bytes(root / "new" / row->key / file, root / "reference" / row->key / file,
                                          (root / "new" / row->key).string(), (root / "reference" / row->key).string());
            identical[row->key] = same;
        }
    }

    const auto baseline = read_baseline();
    std::printf("\n%d runs of each; times are the fastest run (median in brackets), in seconds.\n", repeat);
    std::printf("Reference: %s\n\n", reference ? reference->c_str() : "the committed baseline (bench/files/baseline.txt)");
    std::printf("%-40s %18s %18s %7s %7s %8s %8s %6s %s\n", "run", "reference", "new", "new/ref", "target", "ref MiB",
                "new MiB", "same", "note");
    for (const Row& row : rows()) {
        if (!figures.count(row.key)) continue;
        const Figures& n = figures[row.key]["new"];
        double ref_wall = 0, ref_median = 0, ref_peak = 0;
        if (reference) {
            const Figures& r = figures[row.key]["reference"];
            ref_wall = fastest(r.wall);
            ref_median = median(r.wall);
            ref_peak = r.peak_mib;
        } else if (auto found = baseline.find(row.key); found != baseline.end()) {
            ref_wall = ref_median = found->second.first;
            ref_peak = found->second.second;
        }
        const double new_wall = fastest(n.wall);
        char ref_text[32], new_text[32];
        std::snprintf(ref_text, sizeof ref_text, "%7.3f (%7.3f)", ref_wall, ref_median);
        std::snprintf(new_text, sizeof new_text, "%7.3f (%7.3f)", new_wall, median(n.wall));
        std::string note;
        if (n.failed) note += "RUN FAILED ";
        if (!row.library_twin.empty() && figures.count(row.library_twin)) {
            const double alone = fastest(figures[row.library_twin]["new"].wall);
            char text[64];
            std::snprintf(text, sizeof text, "tool/library %.2f (target 1.10) ", new_wall / alone);
            note += text;
        }
        if (row.key == "library-csv-outside") {
            char text[64];
            std::snprintf(text, sizeof text, "%.2f us/point cpu ", fastest(n.processor) / kPoints * 1e6);
            note += text;
        }
        if (row.key == "tool-folder") {
            char text[64];
            std::snprintf(text, sizeof text, "%.0f files/s (reference %.0f) ", kFolderFiles / new_wall,
                          ref_wall > 0 ? kFolderFiles / ref_wall : 0.0);
            note += text;
        }
        char cpu[64];
        std::snprintf(cpu, sizeof cpu, "cpu %.3f", fastest(n.processor));
        note += cpu;
        if (reference) {
            std::snprintf(cpu, sizeof cpu, " (ref %.3f)", fastest(figures[row.key]["reference"].processor));
            note += cpu;
        }
        std::printf("%-40s %18s %18s %7.2f %7.2f %8.1f %8.1f %6s %s\n", row.title.c_str(), ref_text, new_text,
                    ref_wall > 0 ? new_wall / ref_wall : 0.0, row.target, ref_peak, n.peak_mib,
                    !reference ? "-" : (identical[row.key] ? "yes" : "NO"), note.c_str());
    }
    // Outputs that differ are kept for a look.
    bool all_same = true;
    for (const auto& [key, same] : identical) all_same = all_same && same;
    if (!all_same) {
        std::printf("\nThe outputs of the two builds differ; they are kept in %s\n", root.c_str());
        return 1;
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
