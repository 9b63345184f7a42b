/*
 * Holds the program's fixed texts by number, and ties widgets to numbers of the same kind through
 * a property set on each object. A text is looked up in a hash built on first use, while a control
 * is found by walking the object tree below a given root and comparing the property. Ids must be
 * set with setControlId() before a search can find them. Neither lookup reports a failure: an
 * unknown string id gives an empty text, and an unknown control id gives null, so callers have to
 * allow for both.
 */
#include "resources/string_table.h"

#include <QHash>

namespace brelka {

namespace {

// The table is local to the function so that it is built at the first lookup, whichever code asks
// first, and not in an unspecified order among other globals at start-up. The language makes that
// first construction happen once even if two threads arrive together, and the table is const from
// then on.
const QHash<int, QString>& table() {
    // An id may stand here only once: a second entry under the same number would replace the first
    // without a warning. The order of entries has no effect on lookup. Blanks at the start or end
    // belong to the text and are returned as they stand, as in entry 100, so trimming them changes
    // what is shown. Texts with a degree sign go through fromUtf8, which needs this source kept in
    // UTF-8.
    static const QHash<int, QString> strings = {
        {101, QStringLiteral(" Press F1 for help")},
        {100, QStringLiteral("No grid file selected            ")},
        {102, QStringLiteral("Brelka Interactive Output.out   ")},
        {103, QStringLiteral(" ")},
        // Format names.
        {1021, QString::fromUtf8("d.dddd°")},
        {1023, QString::fromUtf8("d° mm.mm'")},
        {1025, QString::fromUtf8("d° mm' ss\"")},
        // Main window tool texts.
        {1004, QStringLiteral("Click here to transform the input coordinates")},
        {1091, QStringLiteral("Unique ID for each point in the interactive output file")},
        {1039, QStringLiteral("Latitude coordinate input")},
        {1008, QStringLiteral("Easting coordinate input")},
        {1017, QStringLiteral("Longitude coordinate input")},
        {1050, QStringLiteral("Northing coordinate input")},
        {1107, QStringLiteral("UTM Projection Zone")},
        {1040, QStringLiteral("Latitude coordinate output")},
        {1009, QStringLiteral("Easting coordinate output")},
        {1045, QStringLiteral("Longitude coordinate output")},
        {1051, QStringLiteral("Northing coordinate output")},
        {1108, QStringLiteral("UTM Projection Zone")},
        {1084, QStringLiteral("Latitude interpolation accuracy")},
        {1082, QStringLiteral("Easting interpolation accuracy")},
        {1086, QStringLiteral("Longitude interpolation accuracy")},
        {1087, QStringLiteral("Northing interpolation accuracy")},
        // Coordinate system dialog.
        {1030, QStringLiteral("Datum of input coordinates")},
        {1033, QStringLiteral("Input coordinate type (Geographic / UTM Projection)")},
        {1061, QStringLiteral("Datum of output coordinates")},
        {1067, QStringLiteral("Output coordinate type (Geographic / UTM Projection)")},
        // Select Distortion Grid dialog and the reminder.
        {1014, QStringLiteral("Default distortion grid filename")},
        {1013, QStringLiteral("Opens a new distortion grid")},
        {1072, QStringLiteral("Conformal transformation parameters (AGD66 / AGD84)")},
        {1144, QStringLiteral("Prompt when a grid file has not been selected each time Brelka is run.")},
        // Distortion Grid Properties dialog.
        {1011, QStringLiteral("Distortion grid filename")},
        {1012, QStringLiteral("Distortion grid filetype")},
        {1104, QStringLiteral("Release name / date (VERSION)")},
        {1053, QStringLiteral("Number of sub grids (NUM_FILE)")},
        {1097, QStringLiteral("Sub grid name (SUB_NAME)")},
        {1052, QStringLiteral("Northern latitude limit (N_LAT)")},
        {1095, QStringLiteral("Southern latitude limit (S_LAT)")},
        {1106, QStringLiteral("Western longitude limit (W_LONG)")},
        {1010, QStringLiteral("Eastern longitude limit (E_LONG)")},
        {1098, QStringLiteral("Local ellipsoid (SYSTEM_F)")},
        {1099, QStringLiteral("Geocentric ellipsoid (SYSTEM_T)")},
        // Prompts.
        {1074, QStringLiteral("UTM Projection zone for output coordinates")},
        {1096, QStringLiteral("Station name to be printed to the interactive output file")},
        // Options: the View, Interactive Output and Log File pages.
        {1077, QStringLiteral("Shows / hides the point numbering edit box")},
        {1002, QStringLiteral("Auto increments the point number on each transformation")},
        {1078, QStringLiteral("Starts auto increment of point numbers at...")},
        {1080, QStringLiteral("Forces all interactive input latitudes to be negative")},
        {1079, QStringLiteral("Adds an alpha prefix to the input coordinates")},
        {1007, QString::fromUtf8("Adds symbols to geographic coordinates - ie. dd° mm' ss.ss\"")},
        {1092, QStringLiteral("Specifies number of decimal places for output geographic coordinates")},
        {1048, QStringLiteral("Specifies number of decimal places for output projection coordinates")},
        {1064, QStringLiteral("Default interactive output file")},
        {1062, QStringLiteral("Changes the default interactive output file")},
        {1005, QStringLiteral("Creates a new interactive output file each time Brelka is started")},
        {1001, QStringLiteral("Adds a station name to every point in the interactive output file ")},
        {1090, QStringLiteral("Prompts for station name each time compute is pressed")},
        {1003, QStringLiteral("Automatically names every point with the default station name")},
        {1006, QStringLiteral("Default station name for every point in the interactive output file")},
        {1043, QStringLiteral("Default log file name")},
        {1042, QStringLiteral("Changes the default log file name")},
        {1044, QStringLiteral("Shows the current log file")},
        {1015, QStringLiteral("Prints the items in the text box to the log file as a standard header")},
        // Points file and folder transformation dialogs.
        {1031, QStringLiteral("Filepath for input coordinates")},
        {1029, QStringLiteral("Opens a new input file")},
        {1034, QStringLiteral("Format of input coordinates is:   d mm ss.ssss")},
        {1032, QStringLiteral("Format of input coordinates is:   d.mmssss")},
        {1063, QStringLiteral("Filepath for transformed output coordinates")},
        {1060, QStringLiteral("Saves the output file as...")},
        {1068, QStringLiteral("Format output coordinates as:   d mm ss.ssss")},
        {1066, QStringLiteral("Format output coordinates as:   d.mmssss")},
        {1065, QStringLiteral("Writes a header to all formatted text and CSV output files")},
        {1121, QStringLiteral("Folder containing coordinate files to be transformed")},
        {1122, QStringLiteral("Selects the input folder")},
        {1118, QStringLiteral("Search specified folder for files of type...")},
        {1129, QStringLiteral("Searches the specified folder and all its subfolders")},
        {1124, QStringLiteral("Output folder for transformed coordinate files")},
        {1123, QStringLiteral("Selects the output folder")},
        {1119, QStringLiteral("Save all output files as type...")},
        // Status-bar prompts of the menu commands.
        {32773, QStringLiteral(" Exports the Binary distortion grid to ASCII format")},
        {32774, QStringLiteral(" Exports the ASCII distortion grid to Binary format")},
        {32775, QStringLiteral(" Activates the grid extraction tool")},
        {32776, QStringLiteral(" Selects the default distortion grid filepath and conformal transformation parameters")},
        {32777, QStringLiteral(" Displays the default distortion grid's properties")},
        {32779, QStringLiteral(" Creates a new interactive output file")},
        {32780, QStringLiteral(" Transforms a file of coordinates")},
        {32781, QStringLiteral(" Shows the current interactive output file")},
        {32782, QStringLiteral(" Displays the program information")},
        {32783, QStringLiteral(" Changes the input and output datum, projection and coordinate format settings")},
        {32784, QStringLiteral(" Edits the view, interactive output and log file settings")},
        {32785, QStringLiteral(" Transfroms the input coordinates to GDA94 coordinates")},
        {32786, QStringLiteral(" Transfroms the input coordinates to AGD66/84 coordinates")},
        {32789, QStringLiteral(" Transforms a folder of coordinate files")},
        {32792, QStringLiteral(" Shows the current transformation log file")},
        {32794, QStringLiteral(" Searches the online documentation")},
        {32797, QStringLiteral(" Displays the table of contents for the online documentation")},
        {57666, QStringLiteral(" Displays the index to the online documentation")},
        {2, QStringLiteral(" Exits the application")},
    };
    // The reference stays good until the program's statics are destroyed.
    return strings;
}

}  // namespace

// value() returns an empty string for an id not in the table and adds no entry, whereas a missing
// text shows up only as a blank tooltip or label. For example, 1004 gives the transform button's
// hint and 1000 gives nothing.
QString loadString(int stringId) { return table().value(stringId); }

// An object that was never given an id has no such property, and the invalid variant converts to
// 0. So 0 means "no id" and must not be given to a control. The object itself must not be null.
int controlIdOf(const QObject* object) { return object->property(kControlIdProperty).toInt(); }

// Setting an id again replaces the earlier one. Nothing checks that the number is free, so two
// controls of one type under the same root can share it, and findControl() then returns whichever
// it meets first.
void setControlId(QObject* object, int controlId) { object->setProperty(kControlIdProperty, controlId); }

// Searches everything below root, but never root itself, for an object that has the id and is of
// the given type or derived from it. The type matters when objects of different classes share an
// id: those of the wrong class are passed over and the search goes on. Root must not be null. Do
// not search for 0, which matches the first object of the type without an id.
QObject* findControl(const QObject* root, int controlId, const QMetaObject& type) {
    const QObjectList& children = root->children();
    // The whole row of children is tested before any of them is entered. If root holds a group box
    // with a spin box 1092 inside, followed by its own spin box 1092, the second one is returned.
    for (QObject* child : children)
        if (type.cast(child) != nullptr && controlIdOf(child) == controlId) return child;
    // Each child's subtree is searched to the bottom before the next child's, so below the first
    // row the nearest match need not win: a match three levels down in the first child comes
    // before one two levels down in the second.
    for (QObject* child : children)
        if (QObject* found = findControl(child, controlId, type)) return found;
    // Also ends the recursion at an object without children, and the caller's loop then moves on
    // to the next branch.
    return nullptr;
}

}  // namespace brelka
