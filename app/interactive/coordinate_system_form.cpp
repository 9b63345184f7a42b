/*
 * Holds the coordinate system form's rules apart from its widgets: the names to list, the copying
 * between settings and choice, and the test a choice must pass. storeChoice checks nothing itself,
 * so choiceProblem should come first.
 */
#include "interactive/coordinate_system_form.h"

#include "meltro.h"

namespace brelka {

QStringList datumNames() {
    // Each name must stand at the position equal to its datum code, because the dialog takes the
    // combo index as the datum.
    return {datumName(MELTRO_AGD), datumName(MELTRO_GDA94), datumName(MELTRO_GDA2020)};
}

QString datumName(int datum) {
    switch (datum) {
        case MELTRO_GDA94: return QStringLiteral("Geocentric Datum of Australia (GDA)");
        case MELTRO_GDA2020: return QStringLiteral("Geocentric Datum of Australia 2020 (GDA2020)");
        default: return QStringLiteral("Australian Geodetic Datum (AGD)");
    }
}

QString mapGridName(int datum) {
    // A datum matching neither case, such as -1 from a combo without a selection, gets the AGD
    // grid's name.
    switch (datum) {
        case MELTRO_GDA94: return QStringLiteral("Map Grid of Australia (MGA 94)");
        case MELTRO_GDA2020: return QStringLiteral("Map Grid of Australia (MGA 2020)");
        default: return QStringLiteral("Australian Map Grid (AMG 84/66)");
    }
}

CoordinateSystemChoice choiceFrom(const UserSettings& s) {
    return CoordinateSystemChoice{s.InputDatum, s.InputProj,  s.InputDMS,
                                  s.OutputDatum, s.OutputProj, s.OutputDMS,
                                  s.PromptOutputZone != 0};
}

std::optional<std::string> choiceProblem(const CoordinateSystemChoice& c) {
    // Relies on the datum codes being consecutive from MELTRO_AGD to MELTRO_GDA2020. A list with
    // no current row gives -1, which the type test below refuses.
    const auto datum = [](int index) { return index >= MELTRO_AGD && index <= MELTRO_GDA2020; };
    const auto type = [](int index) { return index == 0 || index == 1; };
    const auto format = [](int value) { return value >= 0 && value <= 2; };
    if (!datum(c.inputDatum) || !type(c.inputProj) || !datum(c.outputDatum) || !type(c.outputProj) ||
        !format(c.inputDMS) || !format(c.outputDMS))
        return std::string("Please make a unique selection from the list");
    return std::nullopt;
}

void storeChoice(const CoordinateSystemChoice& c, UserSettings& s) {
    s.InputDatum = c.inputDatum;
    s.InputProj = c.inputProj;
    s.InputDMS = c.inputDMS;
    s.OutputDatum = c.outputDatum;
    s.OutputProj = c.outputProj;
    s.OutputDMS = c.outputDMS;
    // The setting is a number: a stored 5 reads as true in choiceFrom and comes back as 1.
    s.PromptOutputZone = c.promptOutputZone ? 1 : 0;
}

}  // namespace brelka
