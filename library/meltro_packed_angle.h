/*
 * Meltro - which packed numbers are angles, for callers of the library.
 *
 * A packed angle (HP notation) carries degrees, minutes and seconds in one
 * number: d.mmss, or d.mm for degrees and decimal minutes.  Its minutes
 * digits, and for d.mmss its seconds digits, must each be below 60:
 * -33.8688 read as d.mmss would be 33 degrees 86 minutes 88 seconds, and
 * -33.6000 33 degrees 60 minutes.  Such a number is a typing slip or a
 * value in another form (decimal degrees read as d.mmss), never an angle;
 * converted anyway, it gives a plausible position kilometres away.  The
 * library's file engine refuses it, and so must every program that takes a
 * packed angle from a person or a file, with the same rule.
 *
 * The minutes are read as the library's conversions read them:
 * floor(c + 0.0001), where c is the fraction times 100, so that binary
 * rounding of a stored 27.3 still gives 30 minutes.  Seconds within 1e-9 of
 * 60 are taken for the 60 that binary rounding made of them (59.99999999
 * seconds is an angle, 60 is not), and seconds a hair below 0 (a whole
 * number of minutes stored a hair below itself) for 0.  The minutes of a
 * d.mm value carry a binary error of a few 1e-12 only, and files write them
 * to ten decimals (59.9999999999 minutes is an angle): within 1e-11 of 60
 * they are 60.  The sign is the angle's and plays no part.
 */
#ifndef MELTRO_PACKED_ANGLE_H
#define MELTRO_PACKED_ANGLE_H

#include <math.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Within this of 60, seconds are 60. */
#define MELTRO_PACKED_SIXTY_TOLERANCE 1e-9
/* Within this of 60, the minutes of a d.mm value are 60. */
#define MELTRO_PACKED_SIXTY_MINUTES_TOLERANCE 1e-11
/* Within this below 0, seconds are 0. */
#define MELTRO_PACKED_BELOW_ZERO_TOLERANCE 1e-8

/* 1 when `packed`, read as d.mmss, names an angle; 0 otherwise, and for a
 * NaN or an infinity. */
static inline int meltro_is_packed_dms(double packed) {
    const double a = fabs(packed);
    const double d = floor(a);
    const double c = (a - d) * 100.0;
    const double m = floor(c + 0.0001);
    const double s = (c - m) * 100.0;
    /* Written so that a NaN is no angle. */
    return m < 60.0 && s < 60.0 - MELTRO_PACKED_SIXTY_TOLERANCE && s > -MELTRO_PACKED_BELOW_ZERO_TOLERANCE;
}

/* 1 when `packed`, read as d.mm, names an angle; 0 otherwise, and for a
 * NaN or an infinity. */
static inline int meltro_is_packed_dmin(double packed) {
    const double a = fabs(packed);
    const double c = (a - floor(a)) * 100.0;
    return c < 60.0 - MELTRO_PACKED_SIXTY_MINUTES_TOLERANCE;
}

#ifdef __cplusplus
}
#endif

#endif /* MELTRO_PACKED_ANGLE_H */
