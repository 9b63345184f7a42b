/*
 * Meltro - where each datum is used, for callers of the library.
 *
 * A datum holds only for the region it was defined on.  A coordinate that
 * lies outside the published area of use of the datum it is said to be on
 * is not a position on that datum but a mistake of reading or typing (a
 * lost minus sign, d mm ss read as one packed number): it is refused, never
 * transformed.  The limits are those of the datums' EPSG records, in
 * decimal degrees, south and west negative:
 *
 *   AGD66, AGD84 (EPSG 4202, 4203)    47.2 S to 1.3 S,   109.23 E to 163.2 E
 *   GDA94, GDA2020 (EPSG 4283, 7844)  60.55 S to 8.47 S, 93.41 E to 173.34 E
 *
 * The limits belong to the datum chain (the file engine, the
 * command-line tool, the desktop program), not to the grid functions,
 * which serve any NTv2 grid anywhere.
 */
#ifndef MELTRO_AREA_OF_USE_H
#define MELTRO_AREA_OF_USE_H

#include "meltro.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The published area of use of a datum, decimal degrees. */
typedef struct MeltroAreaOfUse {
    double south;
    double north;
    double west;
    double east;
} MeltroAreaOfUse;

/* AGD66 and AGD84: EPSG 4202 and 4203. */
static const MeltroAreaOfUse MELTRO_AGD_AREA_OF_USE = {-47.2, -1.3, 109.23, 163.2};
/* GDA94 and GDA2020: EPSG 4283 and 7844. */
static const MeltroAreaOfUse MELTRO_GDA_AREA_OF_USE = {-60.55, -8.47, 93.41, 173.34};

/* The area of use of a datum number (MELTRO_AGD, MELTRO_GDA94,
 * MELTRO_GDA2020); null for any other number. */
static inline const MeltroAreaOfUse *meltro_area_of_use(int32_t datum) {
    if (datum == MELTRO_AGD) return &MELTRO_AGD_AREA_OF_USE;
    if (datum == MELTRO_GDA94 || datum == MELTRO_GDA2020) return &MELTRO_GDA_AREA_OF_USE;
    return 0;
}

/* Within this of a limit (degrees, 0.1 mm), a position is on it: a point
 * on a limit, written in another angle form and read back (-1.3 as
 * -1 18.000000000), may land a last bit beyond it. */
#define MELTRO_AREA_OF_USE_TOLERANCE 1e-9

/* 1 when latitude and longitude (decimal degrees) lie within the area of
 * use of `datum`, limits included; 0 otherwise, for a NaN and for a datum
 * the library does not know. */
static inline int meltro_is_within_area_of_use(int32_t datum, double latitude, double longitude) {
    const MeltroAreaOfUse *area = meltro_area_of_use(datum);
    if (area == 0) return 0;
    return latitude >= area->south - MELTRO_AREA_OF_USE_TOLERANCE &&
           latitude <= area->north + MELTRO_AREA_OF_USE_TOLERANCE &&
           longitude >= area->west - MELTRO_AREA_OF_USE_TOLERANCE &&
           longitude <= area->east + MELTRO_AREA_OF_USE_TOLERANCE;
}

#ifdef __cplusplus
}
#endif

#endif /* MELTRO_AREA_OF_USE_H */
