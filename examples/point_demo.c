/*
 * A short tour of the library's C interface: a typed point converted between
 * angle formats, projected to the map grid, and moved from AGD84 to GDA94 by
 * the national 7-parameter set.
 */
#include <stdio.h>

#include "meltro.h"

static void print_angle(const char *label, double degrees) {
    char dms[50];
    char dmin[50];
    MELTRO_FormatDMS_String(dms, (int32_t)sizeof dms, MELTRO_DegtoDms(degrees), 0);
    MELTRO_FormatDMS_String(dmin, (int32_t)sizeof dmin, MELTRO_DegtoDmin(degrees), 1);
    printf("  %-10s %16.9f  %s  %s\n", label, degrees, dms, dmin);
}

int main(void) {
    /* "AGD84 - GDA94 (National)" */
    const DatumParameters national_agd84 = {-117.763, -51.51, 139.061, -0.292, -0.443, -0.277, -0.191};
    /* Typed in HP notation (d.mmss): 27 30 15.5 S, 153 01 02.25 E. */
    const double typed_latitude = -27.301550;
    const double typed_longitude = 153.010225;
    TransformPoint point = {0};
    TransformPoint grid = {0};

    printf("Typed point (HP notation %.6f, %.6f) on AGD84\n", typed_latitude, typed_longitude);
    point.coordinate1 = MELTRO_DmstoDeg(typed_latitude);
    point.coordinate2 = MELTRO_DmstoDeg(typed_longitude);
    point.datum = MELTRO_AGD;
    printf("  %-10s %16s  %17s  %17s\n", "", "decimal degrees", "d mm ss.sssss", "d mm.mmmmmmm");
    print_angle("latitude", point.coordinate1);
    print_angle("longitude", point.coordinate2);

    grid = point;
    grid.coordinate3 = 0; /* the point's own zone */
    MELTRO_GeotoGrid(&grid);
    printf("\nAustralian Map Grid (AMG84)\n  zone %.0f  easting %.3f  northing %.3f\n",
           grid.coordinate3, grid.coordinate1, grid.coordinate2);

    /* AGD84 -> GDA94: geographic -> Cartesian -> 7 parameters -> geographic. */
    point.coordinate3 = 0.0;
    MELTRO_GeotoCart(&point);
    MELTRO_DatumTran(&point, &national_agd84);
    point.datum = MELTRO_GDA94;
    MELTRO_CarttoGeo(&point);
    printf("\nGDA94 by the 7-parameter set \"AGD84 - GDA94 (National)\"\n");
    print_angle("latitude", point.coordinate1);
    print_angle("longitude", point.coordinate2);

    grid = point;
    grid.coordinate3 = 0;
    MELTRO_GeotoGrid(&grid);
    printf("\nMap Grid of Australia (MGA94)\n  zone %.0f  easting %.3f  northing %.3f\n",
           grid.coordinate3, grid.coordinate1, grid.coordinate2);
    return 0;
}
