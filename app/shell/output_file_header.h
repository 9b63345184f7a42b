// The header and the column heading of the interactive output file: the
// main window starts the file with them, the Options sheet a new default
// output file, and the choice of an output file knows its own files by them.
#pragma once

#include <string>

namespace brelka {

std::string outputFileHeader();
std::string outputColumnHeading();

// Replaces the file with the header and the column heading.
void writeOutputHeader(const std::string& path);

}  // namespace brelka
