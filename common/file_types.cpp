/*
 * Decides which points file types can be made from which, ignoring letter case in type names. The
 * refusal check and the list of output types each spell out the same rule, so a change to one must
 * be matched in the other. Coordinate forms are compared separately.
 */
#include "file_types.h"

#include <cctype>

namespace meltro::common {

namespace {

bool same_type(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for a negative char other than EOF.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool is_text_type(std::string_view type) {
    return same_type(type, "dat") || same_type(type, "txt") || same_type(type, "prn") || same_type(type, "csv");
}

std::optional<std::string> type_pair_refusal(std::string_view input_type, std::string_view output_type) {
    const bool source_output = same_type(output_type, "kif") || same_type(output_type, "man") ||
                               same_type(output_type, "res");
    // Tested first so that txt to kif gets this text; the test below would refuse it in other
    // words.
    if (is_text_type(input_type) && source_output)
        return "The input file type does not contain sufficient data to create a valid ." + std::string(output_type) +
               " file.";
    const bool kif_in = same_type(input_type, "kif");
    const bool kif_out = same_type(output_type, "kif");
    // Here kif to txt is refused, while man to txt fails all three tests and passes.
    if (kif_in != kif_out || (same_type(input_type, "man") && same_type(output_type, "res")) ||
        (same_type(input_type, "res") && same_type(output_type, "man")))
        return "A ." + std::string(output_type) + " file can not be created from a ." + std::string(input_type) +
               " file.";
    return std::nullopt;
}

bool same_coordinates(const CoordinateForm& in, const CoordinateForm& out) {
    // Two grid forms match whatever their angle format and hp hold.
    return in.datum == out.datum && in.grid == out.grid &&
           (in.grid || (in.angle_format == out.angle_format && in.hp == out.hp));
}

std::vector<std::string> output_types_for(std::string_view input_type) {
    std::string type(input_type);
    // The == tests below are exact, and "MAN" is listed as "man".
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::vector<std::string> text{"dat", "txt", "prn", "csv"};
    if (is_text_type(type)) return text;
    if (type == "kif") return {"kif"};
    if (type == "man" || type == "res") {
        std::vector<std::string> types = text;
        types.push_back(type);
        return types;
    }
    return {};
}

}  // namespace meltro::common
