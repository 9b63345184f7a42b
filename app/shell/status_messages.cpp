#include "shell/status_messages.h"

#include "meltro.h"
#include "shell/path_helpers.h"
#include "shell/text_format.h"

namespace brelka {

void composeStatusMessage(StatusMessageRecord& record, int code, const StatusArgument& argument) {
    const bool hasArgument = !std::holds_alternative<std::monostate>(argument);
    const std::string* text = std::get_if<std::string>(&argument);
    const char* recordText = text != nullptr ? text->c_str() : "";
    const char* grid = record.grid_path.c_str();
    std::string& m = record.message;

    switch (code) {
        case ST_NO_GRID: m = "A default grid file has not been selected.\n"; break;
        case ST_GRID_NOT_OPENED:
            m = hasArgument ? format("Brelka could not open the specified grid file:\n%s\n", grid)
                            : "The default grid file could not be opened.\n";
            break;
        case ST_GRID_TYPE:
            m = format("Brelka cannot read this type of grid file: %s\n\n",
                       extensionOf(record.grid_path).c_str());
            break;
        case ST_GRID_ERROR:
        case ST_SUBGRID_AMBIGUOUS:
            if (std::holds_alternative<NewGridMarker>(argument))
                m = "Brelka found an error in the selected grid file.\n";
            else if (hasArgument)
                m = format("Brelka found an error in the default grid file:\n%s\n\n", grid);
            else
                m = "Brelka found an error in the default grid file.\n";
            break;
        case ST_INPUT_NOT_OPENED:
            m = format("Brelka could not read from the specified input file:\n%s\n\n",
                       record.file_path.c_str());
            break;
        case ST_OUTPUT_NOT_CREATED:
            m = format("Brelka could not write to the specified output file:\n%s\n\n",
                       record.file_path.c_str());
            break;
        case ST_INPUT_TYPE:
            m = format("Brelka cannot read this type of input file: %s\n\n",
                       extensionOf(record.file_path).c_str());
            break;
        case ST_OUTPUT_TYPE:
            m = format("Brelka cannot produce this type of output file: %s\n\n",
                       extensionOf(record.file_path).c_str());
            break;
        case ST_NO_DATA: m = "No data was contained within the last input record.\n"; break;
        case ST_RECORD_SHORT:
            m = format("The following record is too short to contain valid data:\n>>    %s\n", recordText);
            break;
        case ST_NOT_NUMERIC:
            m = format("The following record does not contain valid numeric input:\n>>    %s\n",
                       recordText);
            break;
        case ST_NOT_EXTRACTED:
            m = format("The required data could not be extracted from the following record:\n>>    %s\n",
                       recordText);
            break;
        case ST_ZONE_INVALID: m = "The specified zone is invalid.\n"; break;
        case ST_OUTSIDE_GRID:
            m = hasArgument
                    ? format("The point lies outside the extents of the distortion grid:\n>>    %s", recordText)
                    : "The point lies outside the extents of the distortion grid.\n\n";
            break;
        // The shifts come from the grid: the message names it, never the
        // points file that was being read.
        case ST_ASCII_SHIFTS:
            m = format("The interpolation shifts could not be retrieved from the Ascii grid file:\n%s\n", grid);
            break;
        case ST_BINARY_SHIFTS:
            m = format("The interpolation shifts could not be retrieved from the Binary grid file:\n%s\n", grid);
            break;
        case ST_CSV_FIELDS:
            m = format("The following csv record does not contain sufficient records for the\n"
                       "selected input coordinate type.\n%s\n>>    ",
                       recordText);
            break;
        case ST_KIF_MISMATCH:
            m = "The coordinate system parameters do not match the format of the specified KIF file.\n";
            break;
        case ST_KIF_UNKNOWN:
            m = "The coordinate system parameters could not be determined from the specified KIF file.\n";
            break;
        case ST_DCDB_EMPTY:
            m = format("The DCDB extract \"%s\" contains no data. \n"
                       "The contents have been copied to the output file.\n",
                       fileNameOf(record.file_path).c_str());
            break;
        case ST_RES_MISMATCH:
            m = format("The specified coordinate system parameters do not match the following RES "
                       "file cordinates:\n>>    %s\n",
                       recordText);
            break;
        case ST_RES_UNSUPPORTED:
            m = format("Brelka cannot transform RES file coordinates of this type:\n>>    %s\n", recordText);
            break;
        case ST_LOG_NOT_WRITTEN:
            m = format("Brelka could not write the whole transformation log:\n%s\n\n"
                       "The points were transformed and the output file was written, but the log lacks reports "
                       "of records that were not transformed.\n",
                       record.file_path.c_str());
            break;
        case ST_TEXT_CUT:
            m = format("The text of the following record was cut to fit the columns of the output file:\n>>    %s\n",
                       recordText);
            break;
        default: m.clear(); break;
    }
}

std::string statusMessage(int code, const std::string& gridPath, const StatusArgument& argument) {
    StatusMessageRecord record;
    record.grid_path = gridPath;
    composeStatusMessage(record, code, argument);
    return record.message;
}

}  // namespace brelka
