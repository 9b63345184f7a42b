// The grid extraction program `pruvan`, which cuts the grid of a region out
// of a larger one. It is a program of its own: Brelka only finds it and
// starts it on the default grid.
#pragma once

#include <optional>
#include <string>

namespace brelka {

inline constexpr const char* kGridExtractorProgram = "pruvan";
// Its settings key (below SOFTWARE) and the value naming its folder.
inline constexpr const char* kGridExtractorKey = "Corvell/Grid Extractor";
inline constexpr const char* kGridExtractorPathValue = "Path";

// The extractor's executable: `pruvan` in `programFolder` (the folder of the
// running brelka) first, else the one named by the key's "Path" value in the
// machine-wide hive and then in the user's. "Path" names the folder that
// holds the program, as the installation writes it; a value naming the
// executable itself is taken as it is. Nothing when none of them is an
// executable file.
std::optional<std::string> locateGridExtractor(const std::string& programFolder);

// Starts the extractor detached, without a shell, with the grid as its one
// argument (none while no grid is chosen). False when it could not start.
bool startGridExtractor(const std::string& program, const std::string& gridPath);

}  // namespace brelka
