/*
 * Loads a station sample and checks that it holds its expected Honiara record as a full line
 * ending. sample_stations picks that record by the sample's name, since the layouts differ, and
 * write_sample_stations puts the checked text into a test's folder.
 */
#include "sample_stations.h"

#include <stdexcept>

namespace meltro::test {
namespace {

// Honiara, -9 25 48, 159 57 00 on AGD66 (zone 57 of the AMG), in each
// sample's layout.
std::string honiara(const std::string& sample) {
    if (sample == "agd66_stations.dat")
        return "HN0001         -9 25 48.000   159 57 00.000       TS 57 AGD      Honiara (Solomon Is)";
    if (sample == "agd66_stations.csv") return "HN0001,-9,25,48.000,159,57,0.000,TS,57,AGD,Honiara (Solomon Is)";
    if (sample == "amg66_marks.csv") return "HN0001,604296.988,8957462.391,TS,57,AMG,Honiara (Solomon Is)";
    throw std::invalid_argument("no stations sample " + sample);
}

}  // namespace

std::string sample_stations(const std::string& sample) {
    // A name without a known layout throws here, before the file is read.
    const std::string station = honiara(sample);
    const std::string text = read_file(std::string(MELTRO_SAMPLES_DIR) + "/" + sample);
    // The tests want their one point outside the grid.
    if (text.find(station + "\n") == std::string::npos)
        throw std::invalid_argument("the sample " + sample + " lacks its station at Honiara");
    return text;
}

std::string write_sample_stations(const TempDir& dir, const std::string& sample, const std::string& name) {
    const std::string path = dir.file(name.empty() ? sample : name);
    // The text is loaded and checked before write_file is called, so a sample that fails leaves no
    // file behind.
    write_file(path, sample_stations(sample));
    return path;
}

}  // namespace meltro::test
