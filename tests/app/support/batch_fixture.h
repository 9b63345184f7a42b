// The main window on the real national AGD66 grid, with the settings key
// installed (so the 7-parameter sets are read without a question) and a
// temporary folder for points files, for the tests of the batch dialogs.
#pragma once

#include <QLineEdit>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "shell/registry.h"
#include "shell/settings_installer.h"
#include "support/main_window_fixture.h"

namespace brelka::test {

// Stations of the national grid's area, AGD66, degrees minutes seconds in
// separated fields (positive north, so south is negative).
inline const std::string kStations =
    "PM45102       -27 28 12.345   153 01 40.123       PM 56 AGD     Brisbane GPO precinct\n"
    "SSM21877      -33 51 35.912   151 12 16.710      SSM 56 AGD   Sydney Observatory Hill\n"
    "PM113004      -37 48 37.210   144 57 21.350       PM 55 AGD       Melbourne Flagstaff\n";

// A points file that is a named pipe: the engine reads what the test feeds
// it and then waits for the rest, which comes only with end(). A file is so
// certainly still running when Cancel is pressed, however fast the machine.
class EndlessPointsFile {
public:
    explicit EndlessPointsFile(const std::string& path) : path_(path) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    }
    ~EndlessPointsFile() { end(); }

    // Feeds `records` over and over, `bytes` in all, once the engine opens
    // the file.
    void feed(const std::string& records, std::size_t bytes) {
        writer_ = std::thread([this, records, bytes] { write(records, bytes); });
    }
    // True once the engine is reading it: more than the pipe holds has
    // been written into it.
    bool beingRead() const { return fed_.load(); }
    // The end of the input: an engine still reading it reads to its end.
    void end() {
        ending_.store(true);
        if (writer_.joinable()) writer_.join();
    }

private:
    void write(const std::string& records, std::size_t bytes) {
        // An engine ended while it reads makes the writes fail, not this
        // process.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        int out = -1;
        while (out < 0 && !ending_.load()) {
            out = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // none while no one reads
            if (out < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::size_t written = 0;
        const std::size_t held = static_cast<std::size_t>(out >= 0 ? ::fcntl(out, F_GETPIPE_SZ) : 0);
        while (out >= 0 && written < bytes && !ending_.load()) {
            pollfd ready{out, POLLOUT, 0};
            if (::poll(&ready, 1, 20) <= 0) continue;
            const std::size_t at = written % records.size();
            const ssize_t n = ::write(out, records.data() + at, records.size() - at);
            if (n < 0 && errno != EAGAIN) break;  // the engine has gone
            if (n > 0) written += static_cast<std::size_t>(n);
            if (written > held + records.size()) fed_.store(true);
        }
        while (out >= 0 && !ending_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (out >= 0) ::close(out);
    }

    std::string path_;
    std::thread writer_;
    std::atomic<bool> fed_{false};
    std::atomic<bool> ending_{false};
};

class BatchTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        grid = meltro::test::shared_grid("A66_National_13_09_01.gsb");
        settings.DistortionGrid = grid;
        settings.GridType = "gsb";
        ASSERT_TRUE(installSettingsKey(registryKeyFile(Hive::CurrentUser), xdg.dataHome()).ok);
        // The file engine's process, as the build made it: the tests run
        // from a folder of their own, not from Brelka's.
        setenv("BRELKA_FILE_WORKER", BRELKA_FILE_WORKER_BUILT, 1);
    }

    // Writes a file under the work folder (creating its folders); its path.
    std::string write(const std::string& name, const std::string& contents) {
        const std::filesystem::path path = work.path() / name;
        std::filesystem::create_directories(path.parent_path());
        meltro::test::write_file(path, contents);
        return path.string();
    }
    std::string path(const std::string& name) const { return work.file(name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(work.path() / name); }
    static int lineCount(const std::string& text) {
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    static void setText(QDialog& dialog, int controlId, const std::string& text) {
        control<QLineEdit>(&dialog, controlId)->setText(QString::fromStdString(text));
    }

    std::string grid;
    meltro::test::TempDir work;
};

}  // namespace brelka::test
