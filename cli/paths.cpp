/*
 * Compares and takes apart paths for the rest of the tool.
 */
#include "paths.h"

#include <algorithm>
#include <system_error>

#include "bundled_grid.h"

namespace meltro::cli {
namespace fs = std::filesystem;

std::string lower_case(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        // Only A to Z change, whatever the locale; the bytes of UTF-8 letters stay as they are.
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return lower;
}

std::string file_type(const fs::path& path) {
    const std::string extension = path.filename().extension().string();
    // A name ending in a dot has the extension ".", which counts as none.
    if (extension.size() < 2) return {};
    return lower_case(std::string_view(extension).substr(1));
}

bool is_within(const fs::path& inner, const fs::path& outer) {
    const fs::path in = common::resolved_path(inner);
    const fs::path out = common::resolved_path(outer);
    auto i = in.begin();
    for (auto o = out.begin(); o != out.end(); ++o, ++i) {
        if (o->empty() && std::next(o) == out.end()) break;  // a trailing separator
        // Whole components are compared, so /data/grids2 is not within /data/grids.
        if (i == in.end() || *i != *o) return false;
    }
    return true;
}

std::optional<fs::path> executable_folder() { return common::executable_folder(); }

}  // namespace meltro::cli
