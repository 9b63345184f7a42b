/*
 * Meltro - the header of transformed text and CSV files, for callers of the
 * library.
 *
 * With MELTRO_SetFileTranHeader(1) the file engine starts a formatted text
 * or CSV output with a header: a banner of "/" with the program's title,
 * the date, the input and output files with their coordinate systems and
 * the grid, then a rule of 90 "/".  A file that starts so was written by
 * the engine, and is often read again (back to the other datum, or on to
 * GDA2020): its header lines are no point records, and the engine passes
 * over them.  They are known line by line, each line by its fixed text; a
 * file whose first lines only begin like a header has none, and its lines
 * are records as usual.
 */
#ifndef MELTRO_OUTPUT_HEADER_H
#define MELTRO_OUTPUT_HEADER_H

#include <stddef.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Lines of the header, from the banner to the closing rule; the two empty
 * lines after the rule are blank lines like any other. */
#define MELTRO_OUTPUT_HEADER_LINES 12

/* 1 when `text` (a line without its line end, `length` characters) can be
 * line `index` (0 to MELTRO_OUTPUT_HEADER_LINES - 1) of the header;
 * 0 otherwise. */
static inline int meltro_is_output_header_line(int index, const char *text, size_t length) {
    /* What each line starts with; the banner and the rule are patterns of
     * their own. */
    static const char *const starts[MELTRO_OUTPUT_HEADER_LINES] = {
        0, "", "\tCreated:  ", "", "\tInput File:     ", "\tCoordinates:    ", "",
        "\tOutput File:    ", "\tCoordinates:    ", "", "\tGrid File:      ", 0};
    size_t i;
    if (index < 0 || index >= MELTRO_OUTPUT_HEADER_LINES) return 0;
    if (index == 0) /* 93 characters, the title over the middle */
        return length == 93 && text[0] == '/' && text[length - 1] == '/';
    if (index == MELTRO_OUTPUT_HEADER_LINES - 1) {
        if (length != 90) return 0;
        for (i = 0; i < length; ++i)
            if (text[i] != '/') return 0;
        return 1;
    }
    if (starts[index][0] == '\0') return length == 0;
    return length >= strlen(starts[index]) && memcmp(text, starts[index], strlen(starts[index])) == 0;
}

#ifdef __cplusplus
}
#endif

#endif /* MELTRO_OUTPUT_HEADER_H */
