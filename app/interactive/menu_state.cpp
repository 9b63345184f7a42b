#include "interactive/menu_state.h"

#include <QCoreApplication>

#include "grid/grid_extractor.h"
#include "meltro.h"
#include "resources/string_table.h"
#include "shell/path_helpers.h"

namespace brelka {

MenuState menuStateFor(const UserSettings& s) {
    MenuState state;
    state.agdToGda = s.InputDatum == 0 && s.OutputDatum != 0;
    state.gdaToAgd = s.InputDatum != 0 && s.OutputDatum == 0;
    state.gridProperties = s.grid_status <= 0;
    state.exportToAscii = equalsIgnoringCase(s.GridType, "gsb") && s.grid_status == 0;
    state.exportToBinary = equalsIgnoringCase(s.GridType, "asc") && s.grid_status == 0;
    if (s.OutputDatum == MELTRO_GDA2020) state.agdToGdaText = "AGD66/84 to GDA2020";
    if (s.InputDatum == MELTRO_GDA2020) state.gdaToAgdText = "GDA2020 to AGD66/84";
    return state;
}

bool commandAvailable(int commandId) {
    // The grid extractor is a program of its own, installed beside Brelka
    // or named by its settings key: its item is there only when it is.
    if (commandId == id::RunGridExtractor)
        return locateGridExtractor(QCoreApplication::applicationDirPath().toStdString()).has_value();
    return true;
}

}  // namespace brelka
