/*
 * Runs an entry point that writes a file, each time in a forked child, and checks from the parent
 * what is in the folder afterwards. The first run, with nothing in its way, supplies the bytes
 * that later successful runs must reproduce, so it has to come first. The other cases change the
 * umask, the earlier file's mode, the path to it, the room for writing or the permissions. A run
 * that fails must leave the earlier output as it was. Each case has a temporary folder of its own,
 * so nothing carries over between them.
 */
#include "support/output_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "support/test_files.h"

namespace meltro::test {
namespace {

namespace fs = std::filesystem;

// 19 bytes, fewer than the 64 the limited runs may write, and checked below to differ from the
// real output, so old and new content cannot be confused.
constexpr const char* kEarlier = "the earlier output\n";

enum class Limit { None, DiskFills, Killed };

// The defaults describe an ordinary run, so {} at a call means umask 022 and no limit on writing.
struct Conditions {
    mode_t umask = 022;
    Limit limit = Limit::None;
};

// What the child reported: success, a failure, or no report at all.
enum class Report { Success, Failure, NoReport };

// The umask, the size limit and the signal's handling belong to the whole process, so they are set
// in a child and vanish with it. The result comes back through the exit status alone.
Report run_in_child(const OutputEntryPoint& entry, const std::string& output, const Conditions& conditions) {
    const pid_t child = ::fork();
    if (child < 0) return Report::NoReport;
    if (child == 0) {
        ::umask(conditions.umask);
        // 64 bytes is the most a file may reach, so the limited cases need an entry point whose
        // output is longer than that.
        if (conditions.limit != Limit::None) {
            // A write past this size fails as on a full disk (EFBIG), or,
            // with the signal left to its default, ends the process there.
            const rlimit limit{64, 64};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, conditions.limit == Limit::DiskFills ? SIG_IGN : SIG_DFL);
        }
        ::_exit(entry.write(output) ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return Report::NoReport;
    // A child ended by a signal has no exit status. It counts as NoReport, apart from an entry
    // point that returned and said it had failed.
    if (!WIFEXITED(status)) return Report::NoReport;
    return WEXITSTATUS(status) == 0 ? Report::Success : Report::Failure;
}

// Lists whatever is in the folder, so a temporary file left behind shows up beside the output.
// Sorted, because a directory is read in no fixed order.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The mask drops the file type and keeps the permission bits. A missing file gives 0, which is
// none of the modes expected below.
mode_t mode_of(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

// True when `folder` can hold a file with no name, which a killed process
// leaves nothing of.
bool takes_unnamed_files(const fs::path& folder) {
    // O_TMPFILE is Linux's and not every file system supports it, so it is tried on the folder
    // itself. The file has no name and is gone once closed.
    const int descriptor = ::open(folder.c_str(), O_WRONLY | O_TMPFILE, 0600);
    if (descriptor < 0) return false;
    ::close(descriptor);
    return true;
}

bool superuser() { return ::geteuid() == 0; }

}  // namespace

void expect_shared_replacement_policy(const OutputEntryPoint& entry) {
    SCOPED_TRACE(entry.name);
    // What the entry point writes when nothing stands in its way.
    std::string expected;
    {
        TempDir dir;
        const std::string output = dir.file(entry.output_name);
        ASSERT_EQ(run_in_child(entry, output, {}), Report::Success);
        expected = read_file(output);
        ASSERT_FALSE(expected.empty());
        ASSERT_NE(expected, kEarlier);
    }

    struct NewOutput {
        const char* name;
        mode_t umask;
        mode_t mode;
    };
    // A new file gets 0666 less the umask: 0666 without 022 is 0644, without 077 is 0600, without
    // 002 is 0664. An output first written privately with mode 0600 must be given this mode before
    // it takes its place.
    for (const NewOutput& c : {NewOutput{"umask 022", 022, 0644}, NewOutput{"umask 077", 077, 0600},
                               NewOutput{"umask 002", 002, 0664}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string output = dir.file(entry.output_name);
        Conditions conditions;
        conditions.umask = c.umask;
        EXPECT_EQ(run_in_child(entry, output, conditions), Report::Success);
        EXPECT_EQ(read_file(output), expected);
        EXPECT_EQ(mode_of(output), c.mode);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{entry.output_name});
    }

    // Under the default umask a new file would be 0644, which is none of these, so the mode can
    // only have come from the earlier file.
    for (const mode_t earlier_mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}}) {
        // to_string writes the mode in decimal: 0600 shows as 384, 0640 as 416 and 0664 as 436.
        SCOPED_TRACE("replacing a file of mode " + std::to_string(earlier_mode));
        TempDir dir;
        const std::string output = dir.file(entry.output_name);
        write_file(output, kEarlier);
        ::chmod(output.c_str(), earlier_mode);
        EXPECT_EQ(run_in_child(entry, output, {}), Report::Success);
        EXPECT_EQ(read_file(output), expected);
        EXPECT_EQ(mode_of(output), earlier_mode);
    }

    {
        SCOPED_TRACE("a symbolic link");
        TempDir dir;
        fs::create_directory(dir.path() / "kept");
        // The real file lies in another folder than the link, so the new content has to reach that
        // folder. Renaming over the link itself would leave this file old and turn the link into a
        // plain file.
        const std::string target = dir.file("kept/real");
        write_file(target, kEarlier);
        ::chmod(target.c_str(), 0640);
        const std::string link = dir.file(entry.output_name);
        fs::create_symlink(target, link);
        EXPECT_EQ(run_in_child(entry, link, {}), Report::Success);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(read_file(target), expected);
        EXPECT_EQ(mode_of(target), 0640u);
    }

    for (const Limit limit : {Limit::DiskFills, Limit::Killed}) {
        SCOPED_TRACE(limit == Limit::DiskFills ? "the disk fills" : "the process is killed");
        TempDir dir;
        const std::string output = dir.file(entry.output_name);
        write_file(output, kEarlier);
        Conditions conditions;
        conditions.limit = limit;
        // The full disk should give Failure and the kill NoReport, so the check is only that
        // neither claims success.
        EXPECT_NE(run_in_child(entry, output, conditions), Report::Success);
        EXPECT_EQ(read_file(output), kEarlier);
        // A killed process cannot tidy up: only a file with no name goes
        // with it.
        if (limit == Limit::DiskFills || takes_unnamed_files(dir.path()))
            EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{entry.output_name});
    }

    if (superuser()) return;  // the superuser writes protected files and folders alike
    {
        SCOPED_TRACE("a write-protected output");
        TempDir dir;
        const std::string output = dir.file(entry.output_name);
        write_file(output, kEarlier);
        ::chmod(output.c_str(), 0444);
        // The folder is writable, so a rename over the file would be allowed despite its mode
        // 0444; the entry point has to respect the file's own protection.
        EXPECT_EQ(run_in_child(entry, output, {}), Report::Failure);
        EXPECT_EQ(read_file(output), kEarlier);
        EXPECT_EQ(mode_of(output), 0444u);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{entry.output_name});
    }
    {
        SCOPED_TRACE("a folder that takes no new file");
        TempDir dir;
        fs::create_directory(dir.path() / "closed");
        const std::string output = dir.file("closed/" + entry.output_name);
        write_file(output, kEarlier);
        ::chmod(dir.file("closed").c_str(), 0555);
        // The reverse case: the file may be written but its folder takes no new name. The entry
        // point must fail and not fall back to overwriting in place, where an interruption would
        // cost the earlier output. The folder is opened again afterwards so that its contents can
        // be deleted.
        EXPECT_EQ(run_in_child(entry, output, {}), Report::Failure);
        ::chmod(dir.file("closed").c_str(), 0755);
        EXPECT_EQ(read_file(output), kEarlier);
    }
}

}  // namespace meltro::test
