// Which points file can be made from which. A text or CSV file holds only a
// point's coordinates; a KIF, man or RES file also carries the observations
// and the layout it was read with, so it can be written only from a file of
// its own kind (and a man or RES file also as text). One rule for the tool
// and the desktop program; each says it in its own words around this text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meltro::common {

// dat, txt, prn and csv: coordinates and a name only (letter case ignored).
bool is_text_type(std::string_view type);

// Why a file of `output_type` cannot be made from one of `input_type`, as
// the types were typed (letter case ignored, kept in the text); none when it
// can. The text has no line end.
std::optional<std::string> type_pair_refusal(std::string_view input_type, std::string_view output_type);

// How a file's coordinates are written: datum, map grid or geographic, and
// for geographic ones the angle format and HP notation.
struct CoordinateForm {
    int datum = 0;
    bool grid = false;
    int angle_format = 0;
    int hp = 0;
};

// A run from `in` to `out` would change nothing ("The input and output
// coordinate parameters are the same."): same datum and kind, and for
// geographic coordinates the same angle format and notation.
bool same_coordinates(const CoordinateForm& in, const CoordinateForm& out);

// The types a folder of `input_type` files may be written as, in the order
// the desktop program lists them (dat, txt, prn, csv, then the input's own
// KIF, man or RES); empty for a type that is no points file. The input's
// own type is always among them and is the one proposed.
std::vector<std::string> output_types_for(std::string_view input_type);

}  // namespace meltro::common
