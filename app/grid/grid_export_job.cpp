#include "grid/grid_export_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "meltro.h"
#include "shell/path_helpers.h"
#include "shell/text_format.h"

namespace brelka {

namespace fs = std::filesystem;

namespace {

// The file an overwrite changes: a symbolic link's target rather than the link.
fs::path fileToReplace(const std::string& output) {
    std::error_code error;
    if (fs::is_symlink(output, error)) {
        fs::path target = fs::weakly_canonical(output, error);
        if (!error) return target;
    }
    return output;
}

// Creates an empty file of a fresh name in `folder`, with the permissions a
// newly created output would get (or those of the file it will replace), and
// returns its path; empty when the folder cannot be written.
std::string createTemporaryBeside(const fs::path& final) {
    fs::path folder = final.parent_path();
    if (folder.empty()) folder = ".";
    std::random_device seed;
    std::mt19937_64 random(seed());
    struct stat existing{};
    const bool replacing = ::stat(final.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = format(".brelka-%012llx.part", static_cast<unsigned long long>(random() >> 16));
        const std::string path = (folder / name).string();
        // O_EXCL: never an existing file, nor a symbolic link planted under the name.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        if (replacing) (void)::fchmod(fd, existing.st_mode & 07777);
        ::close(fd);
        return path;
    }
    return {};
}

}  // namespace

int32_t GridExportJob::run() const {
    const fs::path final = fileToReplace(output);
    // A file the user may not write keeps out an export, as it would if the
    // export wrote into it directly; moving a new file over it would not.
    if (::access(final.c_str(), F_OK) == 0 && ::access(final.c_str(), W_OK) != 0) return ST_OUTPUT_NOT_CREATED;
    const std::string temporary = createTemporaryBeside(final);
    if (temporary.empty()) return ST_OUTPUT_NOT_CREATED;

    int32_t status = ST_OK;
    if (target == GridLayout::Ascii)
        MELTRO_ExportToAscii(grid.c_str(), "gsb", temporary.c_str(), &status);
    else
        MELTRO_ExportToBinary(grid.c_str(), "asc", temporary.c_str(), &status);

    std::error_code error;
    if (status == ST_OK) {
        fs::rename(temporary, final, error);
        if (!error) return ST_OK;
        status = ST_OUTPUT_NOT_CREATED;
    }
    fs::remove(temporary, error);
    return status;
}

std::optional<std::string> exportRefusal(const std::string& grid, const std::string& output,
                                         const std::string& logFile) {
    if (sameFile(grid, output))
        return format("Brelka cannot export the grid file onto itself:\n%s\n\n", output.c_str());
    if (sameFile(logFile, output))
        return format("Brelka cannot export the grid file onto the transformation log:\n%s\n\n", output.c_str());
    return std::nullopt;
}

}  // namespace brelka
