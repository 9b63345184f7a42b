#include "interactive/menu_state.h"

#include "meltro.h"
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

bool commandAvailable(int /*commandId*/) {
    // Every command of the menus has its window now.
    return true;
}

}  // namespace brelka
