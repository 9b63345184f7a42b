// One file of 1,000,000 AGD66 points (formatted text, separated degrees,
// minutes and seconds, all inside the national grid) transformed to GDA94:
// by MELTRO_FileTran called directly, by `meltro file` with its messages on a
// pipe, and by `meltro file` drawing its progress bar on a terminal.  The
// three times should lie within a few percent of each other.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "meltro.h"
#include "run_tool.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPoints = 1'000'000;

// Owns the temporary folder and the input file that all three benchmarks read. The process number
// in the folder's name keeps two benches running at once apart.
struct BenchFiles {
    fs::path folder;
    std::string input;
    std::string grid = MELTRO_BUNDLED_GRID;

    BenchFiles() {
        folder = fs::temp_directory_path() / ("meltro-cli-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        input = (folder / "points.dat").string();
        write_points();
    }
    ~BenchFiles() {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Points scattered around marks in every state, inside the grid.
    void write_points() const {
        const double centres[][2] = {{-27.47, 153.03}, {-33.86, 151.21}, {-37.81, 144.96}, {-42.88, 147.33},
                                     {-34.93, 138.60}, {-31.95, 115.86}, {-12.46, 130.84}, {-35.28, 149.13}};
        std::ofstream out(input, std::ios::binary);
        // The seed is fixed, so each run of the bench transforms the same points. It must not be
        // zero: the shifts and exclusive-ors below would then give zero for ever.
        std::uint64_t seed = 88172645463325252ull;
        auto next = [&] {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            // Gives a multiple of one millionth, from 0 to 0.999999.
            return static_cast<double>(seed % 1000000) / 1000000.0;
        };
        char line[128];
        for (int i = 0; i < kPoints; ++i) {
            // Consecutive points go round the eight marks, so points 0 and 8 share the first one.
            // Each coordinate moves by at most 0.2 degrees: around -27.47 the latitude lies
            // between -27.67 and -27.27.
            const double* c = centres[i % 8];
            const double latitude = c[0] + (next() - 0.5) * 0.4;
            const double longitude = c[1] + (next() - 0.5) * 0.4;
            // Splits the absolute value and puts the sign back as text. For -27.47 the degrees are
            // 27, the remaining 0.47 gives 28.2 minutes, and the 0.2 left over gives 12 seconds:
            // "-27 28 12.000".
            auto dms = [](double v, char* text, std::size_t size) {
                const double a = std::fabs(v);
                const int d = static_cast<int>(a);
                const int m = static_cast<int>((a - d) * 60);
                const double s = ((a - d) * 60 - m) * 60;
                std::snprintf(text, size, "%s%d %02d %06.3f", v < 0 ? "-" : "", d, m, s);
            };
            char lat[32], lon[32];
            dms(latitude, lat, sizeof lat);
            dms(longitude, lon, sizeof lon);
            // The widths make fixed columns: each angle is padded on the left to 16 characters,
            // and the number fills 9 after "PT". A record takes 86 characters with its line end,
            // which fits the buffer.
            std::snprintf(line, sizeof line, "PT%-9d%16s%16s%9s%3d AGD%26s\n", i, lat, lon, "PM", 0, "benchmark");
            out << line;
        }
    }
};

// The input is written on the first call and removed when the process exits. Callers fetch it
// before their timing loop, so the writing is not counted in any result.
BenchFiles& files() {
    static BenchFiles instance;
    return instance;
}

void copy(char* field, std::size_t size, const std::string& text) {
    // A text as long as the field is refused too, since the closing zero needs a byte: a field of
    // 10 takes at most 9 characters. Throwing avoids a silently shortened path.
    if (text.size() >= size) throw std::runtime_error("path too long: " + text);
    std::memcpy(field, text.c_str(), text.size() + 1);
}

void FileTranAlone(benchmark::State& state) {
    BenchFiles& f = files();
    const std::string output = (f.folder / "direct.dat").string();
    const std::string log = (f.folder / "direct.log").string();
    for (auto _ : state) {
        // Starts zeroed for each run, so the count checked below cannot be left over from an
        // earlier one.
        FileTranRecord record{};
        copy(record.program_title, sizeof record.program_title, "Meltro Datum Transformations");
        copy(record.input_file, sizeof record.input_file, f.input);
        copy(record.input_type, sizeof record.input_type, "dat");
        copy(record.output_file, sizeof record.output_file, output);
        copy(record.output_type, sizeof record.output_type, "dat");
        copy(record.log_file, sizeof record.log_file, log);
        copy(record.log_mode, sizeof record.log_mode, "a");
        record.output_datum = MELTRO_GDA94;
        record.parameters = {-117.763, -51.51, 139.061, -0.292, -0.443, -0.277, -0.191};
        MELTRO_SetFileTranHeader(0);
        MELTRO_SetByteOffset();
        const int32_t result = MELTRO_FileTran(f.grid.c_str(), "gsb", &record);
        // The count is checked besides the result, because a run that left points out would do
        // less work and its time could not be compared.
        if (result != 1 || record.points_transformed != kPoints) state.SkipWithError("the engine did not transform every point");
    }
    // A rate counter is divided by the elapsed time: one iteration taking 2 seconds shows 500,000
    // points/s.
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(kPoints) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

// Times the tool as a whole, so starting the process counts as well as the transformation. The two
// modes differ in the error stream's setting and in the name of the output file; input, grid and
// log are shared.
void run_tool(benchmark::State& state, bool on_terminal) {
    BenchFiles& f = files();
    const std::string output = (f.folder / (on_terminal ? "terminal.dat" : "piped.dat")).string();
    const std::string log = (f.folder / "tool.log").string();
    meltro::test::ToolSettings settings;
    settings.error_on_terminal = on_terminal;
    for (auto _ : state) {
        const meltro::test::ToolRun run = meltro::test::run_meltro({"file", "--grid", f.grid, "--log", log, f.input, output}, settings);
        // The tool's own error text goes into the message, as the exit status alone would not tell
        // what went wrong.
        if (run.exit_status != 0) state.SkipWithError(("meltro file failed: " + run.err).c_str());
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(kPoints) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

// BENCHMARK registers a function that takes only the state, so each mode needs a wrapper of its
// own.
void MeltroFilePiped(benchmark::State& state) { run_tool(state, false); }
void MeltroFileWithProgressBar(benchmark::State& state) { run_tool(state, true); }

}  // namespace

// The machine is shared: runs are repeated, interleaved at random (see
// main), and compared by their fastest and median times.
double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// Real time is needed because the tool works in another process, whose processor time is not
// charged to this one. One iteration means that each repetition transforms the file once, and
// "min" adds the fastest repetition to the library's own statistics, such as the median. Only
// these summaries are reported, not the single repetitions.
#define MELTRO_FILE_BENCH(name)                                                             \
    BENCHMARK(name)                                                                         \
        ->Unit(benchmark::kMillisecond)                                                     \
        ->UseRealTime()                                                                     \
        ->Iterations(1)                                                                     \
        ->ComputeStatistics("min", fastest)                                                 \
        ->ReportAggregatesOnly(true)

MELTRO_FILE_BENCH(FileTranAlone);
MELTRO_FILE_BENCH(MeltroFilePiped);
MELTRO_FILE_BENCH(MeltroFileWithProgressBar);

int main(int argc, char** argv) {
    // Interleaved repetitions: a busy moment of the machine falls on all
    // three alike.  Flags given on the command line come later and win.
    std::vector<char*> arguments(argv, argv + argc);
    // Kept in named strings because the argument list holds bare pointers into them, which must
    // stay valid while the library reads it.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string repetitions = "--benchmark_repetitions=9";
    // Placed right after the program name. With --benchmark_repetitions=3 on the command line, the
    // library reads 9 first and then 3, and runs three.
    arguments.insert(arguments.begin() + 1, {interleave.data(), repetitions.data()});
    int count = static_cast<int>(arguments.size());
    // Takes the flags it knows out of the list and lowers the count to match.
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
