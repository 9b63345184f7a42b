// Numbers in the library's files and texts always use the decimal point,
// whatever locale the calling program has chosen: a desktop program that
// takes the user's locale may have a decimal comma, and a grid file or an
// angle text written with it could not be read back.
#pragma once

#include <locale.h>

namespace meltro {

// For its lifetime the calling thread reads and writes numbers in the "C"
// locale; the thread's previous locale comes back at the end.  Other
// threads are not affected.
class CNumberLocale {
public:
    CNumberLocale() : previous_(c_locale() != static_cast<locale_t>(0) ? uselocale(c_locale()) : nullptr) {}
    ~CNumberLocale() {
        if (previous_ != static_cast<locale_t>(0)) uselocale(previous_);
    }
    CNumberLocale(const CNumberLocale&) = delete;
    CNumberLocale& operator=(const CNumberLocale&) = delete;

private:
    static locale_t c_locale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return c;
    }
    locale_t previous_;
};

}  // namespace meltro
