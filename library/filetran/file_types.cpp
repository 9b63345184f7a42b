/*
 * Finds the file kind for a type text by comparing it with each row of a fixed table.
 */
#include "filetran/file_types.h"

#include <array>
#include <utility>

namespace meltro {
namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds A to Z only, whatever the locale; other bytes must be equal.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Keep the count equal to the rows: a spare entry would be an empty text with kind 0, AsciiGrid,
// and match an empty type.
constexpr std::array<std::pair<std::string_view, FileType>, 10> kTypes{{
    {"asc", FileType::AsciiGrid},
    {"gsb", FileType::BinaryGrid},
    {"txt", FileType::FormattedText},
    {"dat", FileType::FormattedText},
    {"prn", FileType::FormattedText},
    {"csv", FileType::Csv},
    {"kif", FileType::Kif},
    {"man", FileType::Man},
    {"asd", FileType::Asd},
    {"res", FileType::Res},
}};

}  // namespace

FileType classify_file_type(std::string_view type) {
    for (const auto& [text, kind] : kTypes)
        if (same_ignoring_case(type, text)) return kind;
    // Reached by an empty text or ".csv", since whole texts are compared.
    return FileType::Unknown;
}

}  // namespace meltro
