// A computed point (decimal degrees on the output datum) in the output
// coordinate system: projected or packed, printed with the chosen precision,
// and its accuracies in the order the output fields show them.
#pragma once

#include <QString>

#include <optional>

#include "meltro.h"
#include "no_accuracy.h"
#include "shell/user_settings.h"

namespace brelka {

inline constexpr double kNoAccuracy = meltro::common::kNoAccuracy;

struct OutputForm {
    TransformPoint point{};  // in output form: easting/northing/zone or packed angles
    int precision = 0;
    QString coordinate1;     // "%.*f" of each coordinate, before the display form
    QString coordinate2;
    QString zone;            // "%.0f" of the zone for map-grid output, else empty
    QString accuracy1;       // shown beside coordinate 1
    QString accuracy2;
};

// `chosenZone` is the zone given at the output zone prompt (47 to 58);
// without one the point's longitude chooses the zone.
OutputForm toOutputForm(const TransformPoint& degrees, const UserSettings& settings,
                        std::optional<int> chosenZone);

// The output zone prompt of the main window: "Specify the MGA94 output
// zone", "Specify the MGA2020 output zone" or "Specify the AMG output zone".
QString outputZonePrompt(int32_t outputDatum);

// An accuracy as shown: "%.2f" metres, or "  ----" when there is none.
QString accuracyText(double metres);

}  // namespace brelka
