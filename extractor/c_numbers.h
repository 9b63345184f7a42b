// Numbers in grid files always use the decimal point, whatever locale the
// program runs in: a desktop program takes the user's locale, and a grid
// written with a decimal comma could not be read back anywhere.
#pragma once

#include <locale.h>

namespace meltro::extract {

locale_t c_numeric_locale();

// For its lifetime the calling thread formats and reads numbers in the "C"
// locale; its previous locale comes back at the end.
class CNumbers {
public:
    CNumbers() : previous_(uselocale(c_numeric_locale())) {}
    ~CNumbers() { uselocale(previous_); }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    locale_t previous_;
};

}  // namespace meltro::extract
