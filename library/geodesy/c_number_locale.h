// Numbers in the library's files and texts always use the decimal point,
// whatever locale the calling program has chosen (common/c_numbers.h).
#pragma once

#include "c_numbers.h"

namespace meltro {

// For its lifetime the calling thread reads and writes numbers in the "C"
// locale.
using CNumberLocale = common::CNumbers;

}  // namespace meltro
