// The rules of the coordinate system dialog, without widgets: the names its
// lists show, and how the user's choice is checked and stored.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

#include "shell/user_settings.h"

namespace brelka {

// The datums in the order of the lists, which is the order of their values:
// AGD66/84, GDA94, GDA2020.
QStringList datumNames();
QString datumName(int datum);
// The map grid of a datum: AMG on AGD, MGA94 on GDA94, MGA2020 on GDA2020.
QString mapGridName(int datum);

// What the dialog's controls hold: the list indexes, the checked format
// buttons and the zone prompt's check box.
struct CoordinateSystemChoice {
    int inputDatum = 0;
    int inputProj = 0;
    int inputDMS = 0;
    int outputDatum = 0;
    int outputProj = 0;
    int outputDMS = 0;
    bool promptOutputZone = false;
};

CoordinateSystemChoice choiceFrom(const UserSettings& settings);

// The refusal of a choice that selects nothing, or something no list holds.
std::optional<std::string> choiceProblem(const CoordinateSystemChoice& choice);

// Copies an accepted choice into the settings.
void storeChoice(const CoordinateSystemChoice& choice, UserSettings& settings);

}  // namespace brelka
