/*
 * Meltro - the step between GDA94 and GDA2020, for callers of the library.
 *
 * The published similarity EPSG 8048 "GDA94 to GDA2020 (1)" (0.01 m),
 * coordinate-frame rotations, applied with the library's own Cartesian and
 * 7-parameter functions: forward as stated, back by its exact inverse.
 * Heights are carried through the Cartesian step; only latitude and
 * longitude change meaningfully.
 */
#ifndef MELTRO_GDA2020_H
#define MELTRO_GDA2020_H

#include "meltro.h"

#ifdef __cplusplus
extern "C" {
#endif

/* tx, ty, tz (m); rx, ry, rz (arc-seconds); scale (ppm). */
static const DatumParameters MELTRO_GDA94_TO_GDA2020 = {
    0.06155, -0.01087, -0.04019, -0.0394924, -0.0327221, -0.0328979, -0.009994};

/* A geographic point (degrees, height) with datum 1 comes out on GDA2020
 * (datum 2). */
static inline void meltro_gda94_to_gda2020(TransformPoint *point) {
    point->datum = MELTRO_GDA94;
    MELTRO_GeotoCart(point);
    point->datum = MELTRO_AGD; /* "as stated" for the 7-parameter function */
    MELTRO_DatumTran(point, &MELTRO_GDA94_TO_GDA2020);
    point->datum = MELTRO_GDA2020;
    MELTRO_CarttoGeo(point);
}

/* A geographic point with datum 2 comes out on GDA94 (datum 1). */
static inline void meltro_gda2020_to_gda94(TransformPoint *point) {
    point->datum = MELTRO_GDA2020;
    MELTRO_GeotoCart(point);
    MELTRO_DatumTran(point, &MELTRO_GDA94_TO_GDA2020);
    point->datum = MELTRO_GDA94;
    MELTRO_CarttoGeo(point);
}

#ifdef __cplusplus
}
#endif

#endif /* MELTRO_GDA2020_H */
