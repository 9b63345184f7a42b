#include "shell/output_file_header.h"

#include "shell/written_files.h"

namespace brelka {

std::string outputFileHeader() {
    return "///////////            Brelka Interactive Output File             ////////////////\n\n"
           "Created:  << Date >> \n\n" +
           std::string(80, '/') + "\n\n";
}

std::string outputColumnHeading() {
    return "\nPoint No   Input Lat/East       Long/North  Datum  Zone  Output Lat/East       Long/North  "
           "Datum  Zone  Station Name                Accuracy\n" +
           std::string(142, '_') + "\n";
}

void writeOutputHeader(const std::string& path) {
    // The folder is made when missing; a file that still cannot be written
    // is reported once, not at every point.
    writeTextFile(path, "w", outputFileHeader());
    writeTextFile(path, "a", outputColumnHeading());
}

}  // namespace brelka
