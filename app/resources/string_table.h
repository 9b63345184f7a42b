// The program's table of ids and texts: control ids (each widget carries its
// id in a "controlId" property; its object name says what it holds), menu
// command ids (carried the same way by the command's action), and the string
// table of tool tips, status-bar prompts and format names keyed by id.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

namespace brelka {

namespace id {
enum : int {
    // Buttons shared by the dialogs.
    OK = 1,
    Cancel = 2,
    Help = 57670,

    // Status bar indicator strings.
    PaneHelp = 101,
    PaneGrid = 100,
    PaneOutput = 102,
    PromptBlank = 103,

    // Main window.
    PointNumberGroup = 1075,
    PointNumberLabel = 1076,
    PointNumber = 1091,
    InputLabel1 = 1035,
    Input1 = 1038,
    InputLabel2 = 1036,
    Input2 = 1046,
    InputZoneLabel = 1037,
    InputZone = 1107,
    InputDatumLabel = 1019,
    InputTypeLabel = 1027,
    Compute = 1004,
    OutputLabel1 = 1069,
    Output1 = 1041,
    Accuracy1 = 1083,
    OutputLabel2 = 1070,
    Output2 = 1047,
    Accuracy2 = 1085,
    OutputZoneLabel = 1071,
    OutputZone = 1108,
    OutputDatumLabel = 1054,
    OutputTypeLabel = 1059,

    // Coordinate system dialog.
    InputDatumList = 1030,
    InputTypeList = 1033,
    InputFormatGroup = 1026,
    InputDms = 1024,
    InputDmin = 1022,
    InputDegrees = 1020,
    OutputDatumList = 1061,
    OutputTypeList = 1067,
    OutputFormatGroup = 1058,
    OutputDms = 1057,
    OutputDmin = 1056,
    OutputDegrees = 1055,
    PromptOutputZone = 1142,

    // Select Distortion Grid dialog.
    GridFileName = 1014,
    GridBrowse = 1013,
    NorthLimit = 1050,
    SouthLimit = 1094,
    WestLimit = 1105,
    EastLimit = 1008,
    ParameterSetList = 1072,

    // Distortion Grid Properties dialog.
    GridPropertiesFileName = 1011,
    GridPropertiesFileType = 1012,
    GridVersion = 1104,
    SubGridCount = 1053,
    SubGridList = 1097,
    SubGridNorth = 1052,
    SubGridSouth = 1095,
    SubGridWest = 1106,
    SubGridEast = 1010,
    SystemFrom = 1098,
    SystemTo = 1099,

    // Start-up reminder.
    ReminderIcon = 1132,
    DoNotRemind = 1144,

    // Output zone prompt and station name prompt.
    ZonePrompt = 1089,
    ZoneEdit = 1074,
    StationNameEdit = 1096,

    // Options sheet: the Apply button, and the View, Interactive Output and
    // Log File pages.
    Apply = 12321,
    ShowPointNumbering = 1077,
    AutoIncrementBox = 1002,
    StartAtLabel = 1111,
    StartAt = 1078,
    PositiveSouth = 1080,
    HemispherePrefix = 1079,
    DegreeSymbols = 1007,
    GeoPrecisionField = 1092,
    MetPrecisionField = 1048,
    OutputFileField = 1064,
    OutputFileChange = 1062,
    NewOutputAtStartUp = 1005,
    AddStationNames = 1001,
    PromptStationName = 1090,
    AutoNaming = 1003,
    DefaultNameLabel = 1109,
    DefaultStationName = 1006,
    LogFileField = 1043,
    LogFileChange = 1042,
    LogFileView = 1044,
    LogHeader = 1015,

    // Points File Transformation dialog (the format choices and the header
    // box are shared with the Folder Transformation dialog).
    InputFileEdit = 1031,
    InputBrowse = 1029,
    InputFormatLabel = 1016,
    InputSeparatedFields = 1034,
    InputHpNotation = 1032,
    OutputFileEdit = 1063,
    OutputSaveAs = 1060,
    OutputFormatLabel = 1018,
    OutputSeparatedFields = 1068,
    OutputHpNotation = 1066,
    WriteHeader = 1065,

    // Folder Transformation dialog.
    InputFolderEdit = 1121,
    LookIn = 1122,
    InputGeographicGroup = 1125,
    InputFileFormatGroup = 1126,
    InputTypeCombo = 1118,
    SearchSubfolders = 1129,
    OutputFolderEdit = 1124,
    SaveIn = 1123,
    OutputGeographicGroup = 1127,
    OutputFileFormatGroup = 1128,
    OutputTypeCombo = 1119,

    // Create-folder prompt: the question icon is 1132, as in the reminder.
    CreateMessage = 1133,
    CreateSeparator = 1143,
    CreateYes = 1134,
    CreateYesAll = 7,
    CreateNo = 1131,
    CreateNoAll = 8,

    // Progress window.
    ProgressFile = 1011,
    ProgressFrom = 1135,
    ProgressBar = 1136,

    // Strings: format names and main-window tool texts without a control.
    FormatDegrees = 1021,
    FormatDmin = 1023,
    FormatDms = 1025,
    TipLatitudeInput = 1039,
    TipEastingInput = 1008,
    TipLongitudeInput = 1017,
    TipNorthingInput = 1050,
    TipLatitudeOutput = 1040,
    TipEastingOutput = 1009,
    TipLongitudeOutput = 1045,
    TipNorthingOutput = 1051,
    TipLatitudeAccuracy = 1084,
    TipEastingAccuracy = 1082,
    TipLongitudeAccuracy = 1086,
    TipNorthingAccuracy = 1087,

    // Menu commands.
    ExportToAscii = 32773,
    ExportToBinary = 32774,
    RunGridExtractor = 32775,
    SelectGrid = 32776,
    GridProperties = 32777,
    NewOutputFile = 32779,
    TransformPointsFiles = 32780,
    ViewOutputFile = 32781,
    About = 32782,
    CoordinateSystem = 32783,
    Options = 32784,
    AgdToGda = 32785,
    GdaToAgd = 32786,
    TransformFolder = 32789,
    ViewLogFile = 32792,
    HelpSearch = 32794,
    HelpContents = 32797,
    HelpIndex = 57666,
    Exit = 2,
};
}  // namespace id

// The text of a string-table entry; empty for an unknown id.
QString loadString(int stringId);

// The dynamic property that carries a widget's control id or an action's
// command id; the .ui layouts set it as <property name="controlId" stdset="0">.
inline constexpr char kControlIdProperty[] = "controlId";

// The id an object carries; 0 when it carries none.
int controlIdOf(const QObject* object);
void setControlId(QObject* object, int controlId);

// The first object below root that is a `type` and carries the id, looked for
// in the order of QObject::findChild: root's own children, then each child's.
QObject* findControl(const QObject* root, int controlId, const QMetaObject& type);

// The widget (or action) of that id below root: how the code and the tests
// reach a control from the string table's side.
template <typename T>
T* control(const QWidget* root, int controlId) {
    return qobject_cast<T*>(findControl(root, controlId, T::staticMetaObject));
}

}  // namespace brelka
