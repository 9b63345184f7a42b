// The interactive output file: a plain text file with a header, a column
// heading and one fixed-width line per point computed in the main window.
// Every write goes through the library's text writer, which opens and closes
// the file each time.
#pragma once

#include <string>

#include "meltro.h"
#include "shell/output_file_header.h"
#include "shell/user_settings.h"

namespace brelka {

struct OutputRecord {
    int point_number = 0;
    double input1 = 0;      // as typed, before any change of sign or unit
    double input2 = 0;
    double input_zone = 0;
    TransformPoint output{};  // in output form (easting/northing/zone or packed angles)
};

// The record line, line end included.
std::string outputRecordLine(const OutputRecord& record, const UserSettings& settings);

void appendOutputRecord(const std::string& path, const OutputRecord& record,
                        const UserSettings& settings);

}  // namespace brelka
