/*
 * Meltro - datum transformation between AGD66/AGD84, GDA94 and GDA2020.
 *
 * The exported C interface of the library: the records that cross its
 * boundary, the status codes and the 24 functions.  Usable from C (C99 and
 * later) and C++.  Records use natural alignment; their sizes are checked at
 * compile time on 64-bit targets so that the layout cannot drift.
 */
#ifndef MELTRO_H
#define MELTRO_H

#include <stdint.h>

#if defined(_WIN32)
#  define MELTRO_API
#elif defined(MELTRO_BUILDING_LIBRARY)
#  define MELTRO_API __attribute__((visibility("default")))
#else
#  define MELTRO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------------------
 * Status codes.  0 is success; 1 to 24 are the library's failures and
 * warnings.  -1 means
 * no grid is open (or chosen); -2 means a grid in the obsolete 12-byte binary
 * layout was accepted and is open.
 *
 * ST_LOG_NOT_WRITTEN: a points-file run could not write the whole
 * transformation log (a full disk, a log that cannot be opened or written).
 * The output was written and committed and the counts hold, but the log
 * lacks reports: MELTRO_FileTran returns 0 with this status, so that the
 * caller says so rather than point the user to an incomplete log.
 *
 * ST_TEXT_CUT: a warning of one record, like ST_OUTSIDE_GRID in text and
 * CSV files: the point was transformed and written, but a carried text
 * (station name, short or long field) was longer than its columns in a
 * fixed-column output and was cut to them.  Each such record is logged
 * with this code, so that marks whose names now read alike can be found.
 * ------------------------------------------------------------------------- */
enum MeltroStatus {
    ST_OBSOLETE_GRID = -2,
    ST_NO_GRID = -1,
    ST_OK = 0,
    ST_GRID_NOT_OPENED = 1,
    ST_GRID_TYPE = 2,
    ST_GRID_ERROR = 3,
    ST_INPUT_NOT_OPENED = 4,
    ST_OUTPUT_NOT_CREATED = 5,
    ST_INPUT_TYPE = 6,
    ST_OUTPUT_TYPE = 7,
    ST_NO_DATA = 8,
    ST_RECORD_SHORT = 9,
    ST_NOT_NUMERIC = 10,
    ST_NOT_EXTRACTED = 11,
    ST_ZONE_INVALID = 12,
    ST_OUTSIDE_GRID = 13,
    ST_SUBGRID_AMBIGUOUS = 14,
    ST_ASCII_SHIFTS = 15,
    ST_BINARY_SHIFTS = 16,
    ST_CSV_FIELDS = 17,
    ST_KIF_MISMATCH = 18,
    ST_KIF_UNKNOWN = 19,
    ST_DCDB_EMPTY = 20,
    ST_RES_MISMATCH = 21,
    ST_RES_UNSUPPORTED = 22,
    ST_LOG_NOT_WRITTEN = 23,
    ST_TEXT_CUT = 24
};

/* Datum numbers of TransformPoint.datum and of the file record. */
enum MeltroDatum {
    MELTRO_AGD = 0,    /* AGD66/AGD84, Australian National Spheroid */
    MELTRO_GDA94 = 1,  /* GDA94, GRS80 */
    MELTRO_GDA2020 = 2 /* GDA2020, GRS80; reached from GDA94 by the published
                          similarity (EPSG 8048) or a GDA94-to-GDA2020 grid */
};

/* ---------------------------------------------------------------------------
 * Records
 * ------------------------------------------------------------------------- */

/* One point, carried into and out of every coordinate function.
 * coordinate1: latitude (deg, +north) | easting (m) | Cartesian X (m)
 * coordinate2: longitude (deg, +east) | northing (m) | Cartesian Y (m)
 * coordinate3: ellipsoidal height (m) | zone number  | Cartesian Z (m)
 * Accuracies are in metres, -1000 when none is available. */
typedef struct TransformPoint {
    double coordinate1;
    double coordinate2;
    double coordinate3;
    double latitude_accuracy;
    double longitude_accuracy;
    int32_t datum;
    int32_t status;
} TransformPoint;

/* A 7-parameter (Helmert) set, stated for AGD to GDA94: translations in
 * metres, rotations in arc-seconds (coordinate-frame convention), scale
 * change in parts per million. */
typedef struct DatumParameters {
    double dx;
    double dy;
    double dz;
    double rx;
    double ry;
    double rz;
    double scale;
} DatumParameters;

/* Yearly rates of the seven parameters, same order and units, and the years
 * elapsed since the parameters' reference epoch. */
typedef struct DatumParameterRates {
    double dx;
    double dy;
    double dz;
    double rx;
    double ry;
    double rz;
    double scale;
    double years;
} DatumParameterRates;

/* One sub-grid of the open NTv2 grid.  Limits and spacings in arc-seconds,
 * longitudes positive west. */
typedef struct SubGridRecord {
    char SUB_NAME[9];
    char PARENT[9];
    char CREATED[9];
    char UPDATED[9];
    double S_LAT;
    double N_LAT;
    double E_LONG;
    double W_LONG;
    double LAT_INC;
    double LONG_INC;
    int32_t GS_COUNT;
    int32_t node_offset;    /* binary files: byte offset of the first node */
    int64_t node_position;  /* ASCII files: file position of the first node line */
} SubGridRecord;

/* The open NTv2 grid: overview header, counts and working values.
 * Note the in-memory axis order MAJOR_F, MAJOR_T, MINOR_F, MINOR_T. */
typedef struct GridFileRecord {
    SubGridRecord *sub_grids; /* NUM_FILE records, owned by the library */
    char file_name[601];
    char file_type[4];
    char GS_TYPE[9];
    char VERSION[9];
    char SYSTEM_F[9];
    char SYSTEM_T[9];
    double MAJOR_F;
    double MAJOR_T;
    double MINOR_F;
    double MINOR_T;
    double work_latitude;
    double work_latitude_accuracy;
    double work_longitude;
    double work_longitude_accuracy;
    int32_t NUM_OREC;
    int32_t NUM_SREC;
    int32_t NUM_FILE;
    int32_t position_case;
    int32_t sub_grid_index;
} GridFileRecord;

/* One points-file transformation: filled by the caller, counts and status
 * written by MELTRO_FileTran. */
typedef struct FileTranRecord {
    char program_title[31];      /* title of the output header, <= 30 chars */
    char input_file[601];
    char input_type[4];          /* normally the extension without the dot */
    char output_file[601];
    char output_type[4];
    char log_file[601];
    char log_mode[3];            /* "a" or "w" */
    int32_t input_hp;            /* 1: packed angles (HP notation) */
    int32_t input_angle_format;  /* 0 DMS, 1 DMin, 2 decimal degrees */
    int32_t input_datum;         /* 0 AGD66/84, 1 GDA94, 2 GDA2020 */
    int32_t input_coordinate_type; /* 0 geographic, 1 grid */
    int32_t output_hp;
    int32_t output_angle_format;
    int32_t output_datum;
    int32_t output_zone;         /* 0 geographic; 47-58 forced zone; else own zone */
    int32_t points_transformed;  /* out */
    int32_t points_read;         /* out */
    int32_t points_transformed_grid; /* out */
    DatumParameters parameters;  /* used outside the grid */
    int32_t status;              /* out */
} FileTranRecord;

/* Layout checks: the records are shared with callers compiled elsewhere. */
#if defined(__cplusplus)
#  define MELTRO_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#  define MELTRO_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#else
#  define MELTRO_CONCAT_(a, b) a##b
#  define MELTRO_CONCAT(a, b) MELTRO_CONCAT_(a, b)
#  define MELTRO_STATIC_ASSERT(cond, msg) \
      typedef char MELTRO_CONCAT(meltro_layout_check_, __LINE__)[(cond) ? 1 : -1]
#endif
#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
MELTRO_STATIC_ASSERT(sizeof(TransformPoint) == 48, "TransformPoint layout");
MELTRO_STATIC_ASSERT(sizeof(DatumParameters) == 56, "DatumParameters layout");
MELTRO_STATIC_ASSERT(sizeof(DatumParameterRates) == 64, "DatumParameterRates layout");
MELTRO_STATIC_ASSERT(sizeof(SubGridRecord) == 104, "SubGridRecord layout");
MELTRO_STATIC_ASSERT(sizeof(GridFileRecord) == 744, "GridFileRecord layout");
MELTRO_STATIC_ASSERT(sizeof(FileTranRecord) == 1960, "FileTranRecord layout");
#endif
#undef MELTRO_STATIC_ASSERT

/* ---------------------------------------------------------------------------
 * The 24 exported functions (ordinals in meltro.def)
 * ------------------------------------------------------------------------- */

/* 1  Interpolate a geographic point in the open grid; status -1 when none. */
MELTRO_API void MELTRO_BiLinearTransformation(TransformPoint *point);
/* 2  Cartesian X, Y, Z to latitude, longitude, height on the datum's ellipsoid. */
MELTRO_API void MELTRO_CarttoGeo(TransformPoint *point);
/* 3  Open (or reuse) a grid and build its index. */
MELTRO_API void MELTRO_CreateGridIndex(const char *grid_file, const char *file_type,
                                       int32_t *status);
/* 4  7-parameter transformation of X, Y, Z.  Datum 0 applies the set as
 *    stated (AGD to GDA94, or GDA94 to GDA2020 with that set); 1 goes back by
 *    the negated set, as the published AGD sets are used; 2 goes back by the
 *    exact inverse of the set (GDA2020 to GDA94).  The datum is not changed. */
MELTRO_API void MELTRO_DatumTran(TransformPoint *point, const DatumParameters *parameters);
/* 5-8  Decimal degrees to and from the packed d.mmss and d.mm forms. */
MELTRO_API double MELTRO_DegtoDms(double degrees);
MELTRO_API double MELTRO_DegtoDmin(double degrees);
MELTRO_API double MELTRO_DmstoDeg(double packed);
MELTRO_API double MELTRO_DmintoDeg(double packed);
/* 9-10  Grid export between the binary and ASCII layouts. */
MELTRO_API void MELTRO_ExportToAscii(const char *grid_file, const char *file_type,
                                     const char *output_file, int32_t *status);
MELTRO_API void MELTRO_ExportToBinary(const char *grid_file, const char *file_type,
                                      const char *output_file, int32_t *status);
/* 11  Transform one points file; 1 read to its end, 0 failed as a whole
 *     (or, with ST_LOG_NOT_WRITTEN, transformed and written but with an
 *     incomplete log).  A text, CSV, man or RES file longer than a batch (4,096 records, or
 *     half a megabyte of lines) is shared with helper threads, one for each
 *     further processor the process may use (three at most); the helpers
 *     end before the call returns, and the output, the log and the counts
 *     are those of one thread. */
MELTRO_API int32_t MELTRO_FileTran(const char *grid_file, const char *grid_type,
                                   FileTranRecord *record);
/* 12  Spaced text of a packed angle, right-aligned in 17 characters. */
MELTRO_API void MELTRO_FormatDMS_String(char *buffer, int32_t size, double packed,
                                        int32_t minutes_only);
/* 13-15  Geographic to Cartesian; Transverse Mercator forward and inverse. */
MELTRO_API void MELTRO_GeotoCart(TransformPoint *point);
MELTRO_API void MELTRO_GeotoGrid(TransformPoint *point);
MELTRO_API void MELTRO_GridtoGeo(TransformPoint *point);
/* 16  Open (or reuse) a grid by path and interpolate one point in it. */
MELTRO_API void MELTRO_PointTran(const char *grid_file, const char *file_type,
                                 TransformPoint *point);
/* 17  Write one text to a log file in mode "a" or "w"; 1 written in full,
 *     0 not (a refused mode, a file that cannot be opened, a full disk). */
MELTRO_API int32_t MELTRO_PrintLogFile(const char *log_file, const char *mode,
                                       const char *text);
/* 18  Open (or reuse) a grid and copy its GridFileRecord. */
MELTRO_API void MELTRO_ReportGridProperties(const char *grid_file, const char *file_type,
                                            GridFileRecord *record, int32_t *status);
/* 19  Interpolate a map-grid point (easting, northing, zone) in the open grid. */
MELTRO_API void MELTRO_MapGridTransformation(TransformPoint *point);
/* 20-23  Progress of the current long operation. */
MELTRO_API int32_t MELTRO_ReturnFileProgress(void);
MELTRO_API void MELTRO_SetFileTranHeader(int32_t header_mode);
MELTRO_API void MELTRO_SetByteOffset(void);
MELTRO_API int32_t MELTRO_GetByteOffset(void);
/* 24  7-parameter transformation with parameters propagated in time. */
MELTRO_API void MELTRO_DatumTranV(TransformPoint *point, const DatumParameters *parameters,
                                  const DatumParameterRates *rates);

#ifdef __cplusplus
}
#endif

#endif /* MELTRO_H */
