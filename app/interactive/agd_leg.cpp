/*
 * Carries a point over the AGD leg, by the distortion grid if it can and otherwise, with the
 * user's consent, by a 7-parameter set. AgdLeg::carry reaches the grid, the questions, the
 * parameters and the log through AgdLegServices, which programAgdLegServices ties to the real
 * program. Between calls the object remembers the last grid and set it warned about.
 */
#include "interactive/agd_leg.h"

#include <memory>

#include "grid/default_grid.h"
#include "grid/grid_engine.h"
#include "grid/parameter_sets.h"
#include "point_path.h"
#include "shell/message_service.h"
#include "shell/path_helpers.h"
#include "shell/status_messages.h"
#include "shell/text_format.h"
#include "shell/written_files.h"

namespace brelka {

// The functions hold the settings by reference: they see a later change of grid or set, and the
// settings must outlive them.
AgdLegServices programAgdLegServices(QWidget* owner, const UserSettings& settings) {
    AgdLegServices services;
    services.interpolate = [](TransformPoint& point) { interpolateInGrid(point); };
    services.gridFromSystem = [&settings]() -> std::optional<std::string> {
        auto record = std::make_unique<GridFileRecord>();
        if (reportGridProperties(settings.DistortionGrid, settings.GridType, *record) > 0) return std::nullopt;
        return std::string(record->SYSTEM_F);
    };
    services.agree = [owner](const std::string& question) {
        return MessageService::show(owner, question, "Compute", MessageIcon::Question, MessageButtons::OkCancel) ==
               MessageAnswer::Ok;
    };
    services.parameters = [owner, &settings] { return lookUpParameterSet(owner, settings.Current); };
    services.log = [&settings](const std::string& text) { writeTextFile(settings.LogFile, "a", text); };
    return services;
}

std::optional<AgdLegWay> AgdLeg::carry(TransformPoint& leg, int32_t from, const UserSettings& settings,
                                       const TypedInput& typed, const AgdLegServices& services) {
    StatusMessageRecord message;
    message.grid_path = settings.DistortionGrid;
    // Without a usable grid no interpolation is tried and nothing is logged yet; the question
    // explains the grid's own status instead.
    if (!gridUsable(settings.grid_status)) {
        leg.status = settings.grid_status;
        composeStatusMessage(message, settings.grid_status, settings.DistortionGrid);
    } else {
        services.interpolate(leg);
        if (leg.status == ST_OK) return AgdLegWay{"Via distortion grid", fileNameOf(settings.DistortionGrid)};
        // The log names the point as typed; the question does not.
        const std::string coordinates = settings.InputProj == 1
                                            ? format("%.3f  %.3f %.0f\n", typed.value1, typed.value2, typed.zone)
                                            : format("%.9f  %.9f\n", typed.value1, typed.value2);
        composeStatusMessage(message, leg.status, coordinates);
        services.log(message.message);
        // Composed a second time without the coordinates, for the question. The log call must stay
        // between the two, since both write the same message record.
        composeStatusMessage(message, leg.status);
    }
    const std::string question =
        setDatumWarningOnce(settings, services) +
        format("%sDo you wish to continue with a 7 Parameter Transformation only  \nusing the %s parameters?",
               message.message.c_str(), settings.Current.c_str());
    // A refusal returns no way at all, with the failure status still in the leg. The parameters
    // are fetched only after consent, so a message about a damaged set cannot come before the
    // question.
    if (!services.agree(question)) return std::nullopt;
    meltro::common::seven_parameter_leg(leg, services.parameters(), from);
    services.log(">> 7-Parameter Transformation performed.\n\n");
    return AgdLegWay{"Via 7-parameter set", settings.Current};
}

std::string AgdLeg::setDatumWarningOnce(const UserSettings& settings, const AgdLegServices& services) {
    if (!gridUsable(settings.grid_status)) return {};
    const std::optional<std::string> gridFrom = services.gridFromSystem();
    if (!gridFrom) return {};
    const std::string pair = settings.DistortionGrid + '\n' + settings.Current;
    // Only the latest warned pair is kept: after warnings for pair A and then pair B, going back
    // to A warns again.
    if (pair == warned_) return {};
    const auto warning = setDatumWarning(settings.Current, *gridFrom, fileNameOf(settings.DistortionGrid));
    if (!warning) return {};
    // Set only when a warning is really given, so a grid that could not be read now may still
    // bring one later.
    warned_ = pair;
    return *warning + "\n";
}

}  // namespace brelka
