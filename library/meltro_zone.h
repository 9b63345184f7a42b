/*
 * Meltro - the zones of the map grids, for callers of the library.
 *
 * AMG, MGA94 and MGA2020 divide the Earth into 60 Transverse Mercator zones
 * of 6 degrees, numbered 1 to 60 from 180 W.  A zone is a whole number: a
 * typed "55.5" is a mistake, and projected as it stands it would put the
 * central meridian half a zone away and the point hundreds of kilometres
 * out.  Every reader of a zone, in files or typed, refuses anything else.
 */
#ifndef MELTRO_ZONE_H
#define MELTRO_ZONE_H

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when `zone` is a whole number from 1 to 60; 0 otherwise, NaN included. */
static inline int meltro_is_zone(double zone) {
    return zone >= 1.0 && zone <= 60.0 && zone == (double)(int)zone;
}

/* The zones over Australia and its territories that map-grid output may be
 * held to, 47 to 58.  Given any other zone, the projection puts each point in
 * the zone of its own longitude. */
#define MELTRO_FIRST_OUTPUT_ZONE 47
#define MELTRO_LAST_OUTPUT_ZONE 58

/* 1 when `zone` is one of the zones output may be held to. */
static inline int meltro_is_output_zone(double zone) {
    return zone >= MELTRO_FIRST_OUTPUT_ZONE && zone <= MELTRO_LAST_OUTPUT_ZONE;
}

#ifdef __cplusplus
}
#endif

#endif /* MELTRO_ZONE_H */
