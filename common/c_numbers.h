// Numbers in grid files and the library's texts always use the decimal
// point, whatever locale the calling program runs in: a desktop program
// takes the user's locale, which may have a decimal comma, and a grid or an
// angle text written with it could not be read back anywhere.
#pragma once

#include <locale.h>

namespace meltro::common {

// The "C" locale, made once; (locale_t)0 should the system have none.
locale_t c_numeric_locale();

// For its lifetime the calling thread reads and writes numbers in the "C"
// locale; the thread's previous locale comes back at the end.  Other
// threads are not affected.
class CNumbers {
public:
    CNumbers() : previous_(c_numeric_locale() != static_cast<locale_t>(0) ? uselocale(c_numeric_locale()) : nullptr) {}
    ~CNumbers() {
        if (previous_ != static_cast<locale_t>(0)) uselocale(previous_);
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    locale_t previous_;
};

}  // namespace meltro::common
