// The kinds of file the transformation engine knows, from the type text a
// caller gives (normally the extension without its dot).
#pragma once

#include <string_view>

namespace meltro {

// The numbers are those the engine has always used for the types.
enum class FileType : int {
    Unknown = -1,
    AsciiGrid = 0,      // "asc"
    BinaryGrid = 1,     // "gsb"
    FormattedText = 2,  // "txt", "dat", "prn"
    Csv = 3,            // "csv"
    Kif = 4,            // "kif", cadastral interchange file
    Man = 5,            // "man", survey-control database export
    Asd = 6,            // "asd", read as nothing
    Res = 7,            // "res", adjustment result file
};

// Letter case is ignored.
FileType classify_file_type(std::string_view type);

// Formatted text and CSV outputs get the output header and their records.
constexpr bool has_output_header(FileType type) {
    return type == FileType::FormattedText || type == FileType::Csv;
}

}  // namespace meltro
