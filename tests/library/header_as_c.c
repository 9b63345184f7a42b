/* The interface header compiled as C: records, status names and a few calls. */
#include <stddef.h>
#include <stdio.h>

#include "meltro.h"
#include "meltro_gda2020.h"

/* Each failed check prints a line and adds one to the count, and the count is the exit status, so
   0 means that all of them held. */
int main(void) {
    TransformPoint point = {0};
    DatumParameters parameters = {-117.763, -51.51, 139.061, -0.292, -0.443, -0.277, -0.191};
    char text[50];
    int failures = 0;

    /* The offsets are fixed numbers, so a field added, resized or padded differently before these
       two fails here. */
    if (offsetof(GridFileRecord, MAJOR_F) != 656 || offsetof(FileTranRecord, parameters) != 1896) {
        puts("record layout differs");
        ++failures;
    }
    if (ST_RES_UNSUPPORTED != 22 || ST_OUTSIDE_GRID != 13 || ST_OK != 0) {
        puts("status codes differ");
        ++failures;
    }

    /* Geographic to cartesian, datum shift, and back. The caller sets the datum itself before the
       way back. The bounds allow 0.01 degree, about 1.1 km of latitude. */
    point.coordinate1 = -27.5;
    point.coordinate2 = 153.0;
    point.datum = MELTRO_AGD;
    MELTRO_GeotoCart(&point);
    MELTRO_DatumTran(&point, &parameters);
    point.datum = MELTRO_GDA94;
    MELTRO_CarttoGeo(&point);
    if (point.coordinate1 > -27.49 || point.coordinate1 < -27.51) {
        puts("datum transformation from C failed");
        ++failures;
    }

    /* The GDA2020 step and its inverse, as a C caller uses them. */
    point.coordinate1 = -27.5;
    point.coordinate2 = 153.0;
    point.coordinate3 = 0.0;
    meltro_gda94_to_gda2020(&point);
    if (point.datum != MELTRO_GDA2020 || point.coordinate1 == -27.5) {
        puts("GDA2020 step from C failed");
        ++failures;
    }
    meltro_gda2020_to_gda94(&point);
    /* 1e-11 degree of latitude is about a thousandth of a millimetre. */
    if (point.datum != MELTRO_GDA94 || point.coordinate1 + 27.5 > 1e-11 || point.coordinate1 + 27.5 < -1e-11) {
        puts("GDA2020 step back from C failed");
        ++failures;
    }

    /* -27.5 degrees becomes -27.30 in packed form. The text is 17 characters wide, so index 16 is
       the last decimal of the seconds. */
    MELTRO_FormatDMS_String(text, (int32_t)sizeof text, MELTRO_DegtoDms(-27.5), 0);
    if (text[16] != '0') {
        puts("formatting from C failed");
        ++failures;
    }
    return failures;
}
