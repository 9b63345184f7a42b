#include "interactive/interactive_output.h"

#include <algorithm>

#include "interactive/output_form.h"
#include "shell/text_format.h"
#include "shell/written_files.h"

namespace brelka {

namespace {

const char* datumName(int datum) {
    switch (datum) {
        case MELTRO_GDA94: return "GDA94";
        case MELTRO_GDA2020: return "GDA2020";  // seven characters: the datum column's width
        default: return "AGD";
    }
}

std::string packedAngle(double value, int format) {
    char buffer[50] = {};
    MELTRO_FormatDMS_String(buffer, sizeof buffer, value, format);
    return buffer;
}

std::string coordinatePair(double a, double b, int projection, int angleFormat) {
    if (projection == 1) return format("%17.3f%17.3f", a, b);
    if (angleFormat == 2) return format("%17.9f%17.9f", a, b);
    return format("%17s%17s", packedAngle(a, angleFormat).c_str(), packedAngle(b, angleFormat).c_str());
}

// The text followed by blanks to `width` characters: a name with accented
// letters takes as many columns as its letters, not as its UTF-8 bytes.
std::string leftInColumn(const std::string& text, int width) {
    return text + std::string(static_cast<std::size_t>(std::max(0, width - characterCount(text))), ' ');
}

}  // namespace

std::string outputRecordLine(const OutputRecord& record, const UserSettings& s) {
    std::string line;
    line += s.ShowPtNum != 0 ? format("%-9d", record.point_number) : format("%9s", " ");
    line += coordinatePair(record.input1, record.input2, s.InputProj, s.InputDMS);
    // The datum starts under "Datum" and the zone, two digits wide, stands
    // under "Zone" a blank after it, so that "GDA2020" and its zone never
    // run together and every row keeps its columns whatever the datum.
    line += s.InputProj == 1
                ? format(" %-7s %2d  ", datumName(s.InputDatum), static_cast<int>(record.input_zone))
                : format(" %-7s     ", datumName(s.InputDatum));
    line += coordinatePair(record.output.coordinate1, record.output.coordinate2, s.OutputProj, s.OutputDMS);
    line += s.OutputProj == 1 ? format(" %-7s %2.0f   ", datumName(s.OutputDatum), record.output.coordinate3)
                              : format(" %-7s      ", datumName(s.OutputDatum));
    if (s.AddStationName != 0) {
        const std::string& name = s.AutoNameAllStations != 0 ? s.AutoStationName : s.station_name;
        line += leftInColumn(name, 25) + "   ";
    } else {
        line += format("%25s   ", " ");
    }
    line += record.output.latitude_accuracy != kNoAccuracy
                ? format("%.2f   ", record.output.latitude_accuracy)
                : std::string("---- ");
    line += record.output.longitude_accuracy != kNoAccuracy
                ? format("%.2f \n", record.output.longitude_accuracy)
                : std::string("  ----\n");
    return line;
}

void appendOutputRecord(const std::string& path, const OutputRecord& record, const UserSettings& settings) {
    writeTextFile(path, "a", outputRecordLine(record, settings));
}

}  // namespace brelka
