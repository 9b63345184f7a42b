// The sample stations of data/samples as the tool's tests use them.  The
// samples end with a mark at Honiara, inside the areas of use of AGD66 and
// of GDA94 and GDA2020 but outside every sub-grid of the national grid: the
// one point of the file that the 7-parameter set moves, and, in zone 57,
// the third point far from zone 55 after Perth and Darwin.
#pragma once

#include <string>

#include "support/test_files.h"

namespace meltro::test {

// "agd66_stations.dat", "agd66_stations.csv" or "amg66_marks.csv", checked
// to end with the station at Honiara.
std::string sample_stations(const std::string& sample);

// The same written to `name` in `dir` (the sample's own name when empty);
// returns the path.
std::string write_sample_stations(const TempDir& dir, const std::string& sample, const std::string& name = {});

}  // namespace meltro::test
