/*
 * Makes the shared "C" locale on first use and never frees it.
 */
#include "c_numbers.h"

namespace meltro::common {

locale_t c_numeric_locale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

}  // namespace meltro::common
