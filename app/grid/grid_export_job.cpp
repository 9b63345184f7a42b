/*
 * Chooses the library's export call by the target layout, and words the reasons for which an
 * export must not begin.
 */
#include "grid/grid_export_job.h"

#include "meltro.h"
#include "shell/path_helpers.h"
#include "shell/text_format.h"

namespace brelka {

int32_t GridExportJob::run() const {
    int32_t status = ST_OK;
    // The source type follows from the target, not from the file's extension: an ASCII export
    // reads its source as "gsb", a binary one as "asc". The target must therefore be the layout
    // the grid does not have.
    if (target == GridLayout::Ascii)
        MELTRO_ExportToAscii(grid.c_str(), "gsb", output.c_str(), &status);
    else
        MELTRO_ExportToBinary(grid.c_str(), "asc", output.c_str(), &status);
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
