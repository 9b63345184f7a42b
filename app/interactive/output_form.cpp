/*
 * Turns a computed point from decimal degrees into the texts of the output fields. The point is
 * copied, then projected to the map grid or packed into the chosen angle format, and only then
 * printed, so the returned point and its texts come from the same converted values.
 */
#include "interactive/output_form.h"

#include "shell/coordinate_text.h"
#include "shell/text_format.h"

namespace brelka {

QString outputZonePrompt(int32_t outputDatum) {
    switch (outputDatum) {
        case MELTRO_GDA94: return QStringLiteral("Specify the MGA94 output zone");
        case MELTRO_GDA2020: return QStringLiteral("Specify the MGA2020 output zone");
        default: return QStringLiteral("Specify the AMG output zone");
    }
}

QString accuracyText(double metres) {
    // The marker is a fixed constant and not a measured value, so an exact comparison is enough.
    if (metres == kNoAccuracy) return QStringLiteral("  ----");
    return QString::fromStdString(format("%.2f", metres));
}

OutputForm toOutputForm(const TransformPoint& degrees, const UserSettings& settings,
                        std::optional<int> chosenZone) {
    OutputForm form;
    TransformPoint& p = form.point;
    p = degrees;
    p.datum = settings.OutputDatum;
    // Outside 47 to 58, so that the projection takes the point's own zone.
    p.coordinate3 = 0;
    if (settings.OutputProj == 1) {
        if (chosenZone) p.coordinate3 = *chosenZone;
        MELTRO_GeotoGrid(&p);
        form.zone = QString::fromStdString(format("%.0f", p.coordinate3));
        form.precision = settings.MetPrecision;
        // Easting goes with the longitude's accuracy, northing with the latitude's.
        form.accuracy1 = accuracyText(p.longitude_accuracy);
        form.accuracy2 = accuracyText(p.latitude_accuracy);
    } else {
        if (settings.OutputDMS == 0) {
            p.coordinate1 = MELTRO_DegtoDms(p.coordinate1);
            p.coordinate2 = MELTRO_DegtoDms(p.coordinate2);
        } else if (settings.OutputDMS == 1) {
            p.coordinate1 = MELTRO_DegtoDmin(p.coordinate1);
            p.coordinate2 = MELTRO_DegtoDmin(p.coordinate2);
        }
        p.coordinate3 = 0;
        // Packed minutes and seconds take four decimals and packed minutes two, so GeoPrecision
        // counts the digits after them: with 2, d.mmss is printed with 6 decimals and d.mm with 4.
        // Decimal degrees get the same four extra as d.mmss.
        form.precision = settings.GeoPrecision + (settings.OutputDMS == 1 ? 2 : 4);
        form.accuracy1 = accuracyText(p.latitude_accuracy);
        form.accuracy2 = accuracyText(p.longitude_accuracy);
    }
    // Seconds that round to 60 are carried into the minutes and degrees.
    const int angleFormat = settings.OutputProj == 1 ? 2 : settings.OutputDMS;
    // Metres are passed as format 2, plain decimals, so that none of their digits are taken for
    // minutes or seconds.
    form.coordinate1 = QString::fromStdString(packedAngleText(p.coordinate1, angleFormat, form.precision));
    form.coordinate2 = QString::fromStdString(packedAngleText(p.coordinate2, angleFormat, form.precision));
    return form;
}

}  // namespace brelka
