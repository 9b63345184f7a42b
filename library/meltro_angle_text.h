/*
 * Meltro - packed angles as they are written, for callers of the library.
 *
 * A packed angle (HP notation: d.mmss, or d.mm) written with a fixed number
 * of decimals is rounded there, and rounding can reach 60: 153 35' 59.9999999"
 * written with nine decimals is "153.596000000", which names no angle (and
 * which the library rightly refuses when it reads it back).  The seconds
 * must carry into the minutes, and the minutes into the degrees, as a
 * surveyor would write the angle: "154.000000000".  The carry is done on the
 * written digits, so that it agrees with the rounding of whatever formatter
 * wrote them.
 */
#ifndef MELTRO_ANGLE_TEXT_H
#define MELTRO_ANGLE_TEXT_H

#include <stddef.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Carries, in place, the packed angle `text` (a zero-terminated number in
 * fixed notation, as "%.9f" writes it, in a buffer of `size` bytes): seconds
 * digits of 60 or more (d.mmss, `minutes_only` 0) become a minute more, and
 * minutes digits of 60 or more a degree more.  Text with fewer decimals than
 * the minutes (and seconds) need, or no decimal point (inf, nan), is left as
 * it is.  Returns the length of the text, or 0 when a degree more needs one
 * character more than the buffer holds (the text is then unchanged). */
static inline size_t meltro_carry_packed_text(char *text, size_t size, int minutes_only) {
    size_t length = strlen(text);
    char *point = strchr(text, '.');
    char *digits;
    int minutes, seconds = 0;
    char *units;
    if (point == 0) return length;
    digits = point + 1;
    if (strlen(digits) < (minutes_only ? 2u : 4u)) return length;
    minutes = (digits[0] - '0') * 10 + (digits[1] - '0');
    if (!minutes_only) seconds = (digits[2] - '0') * 10 + (digits[3] - '0');
    if (minutes < 60 && seconds < 60) return length;
    if (!minutes_only && seconds >= 60) {
        seconds -= 60;
        ++minutes;
    }
    if (minutes >= 60) {
        /* One degree more: the units digit up, nines before it to zeros; a
         * text of nines alone ("99", "-9") grows by a leading 1. */
        units = point;
        while (units > text && units[-1] == '9') *--units = '0';
        if (units > text && units[-1] >= '0' && units[-1] <= '8') {
            ++units[-1];
        } else {
            if (length + 2 > size) {
                /* Put the nines back: the caller keeps its text. */
                while (units < point) *units++ = '9';
                return 0;
            }
            memmove(units + 1, units, length - (size_t)(units - text) + 1);
            *units = '1';
            ++length;
            ++point;
            digits = point + 1;
        }
        minutes -= 60;
    }
    digits[0] = (char)('0' + minutes / 10);
    digits[1] = (char)('0' + minutes % 10);
    if (!minutes_only) {
        digits[2] = (char)('0' + seconds / 10);
        digits[3] = (char)('0' + seconds % 10);
    }
    return length;
}

#ifdef __cplusplus
}
#endif

#endif /* MELTRO_ANGLE_TEXT_H */
