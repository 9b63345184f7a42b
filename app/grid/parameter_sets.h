// The 7-parameter (Helmert) sets used where a point lies outside the
// distortion grid: their names, where the settings key keeps them, and the
// one set built into the program.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "meltro.h"

class QWidget;

namespace brelka {

// A published set as the installation stores it: translations in metres,
// rotations in arc-seconds (coordinate-frame convention), scale in ppm.
struct PublishedParameterSet {
    const char* name;     // as the user sees it
    const char* subKey;   // below Application/TransformationParameters
    std::array<std::pair<const char*, const char*>, 7> values;  // DX ... SC as texts
};

// The six sets, in the order the selection list shows them.
const std::array<PublishedParameterSet, 6>& publishedParameterSets();

// "Application/TransformationParameters/<sub-key>" for a set name; any name
// not in the list reads the National AGD84 set.
std::string parameterSubKey(const std::string& setName);

// "AGD84 - GDA94 (National)", the only set the program carries itself.
DatumParameters builtInParameters();

// Reads the named set from the settings key (machine-wide, then the user's).
// Without the key - or with a set whose values are incomplete - the built-in
// set is used and the user is told so.
DatumParameters lookUpParameterSet(QWidget* owner, const std::string& setName);

}  // namespace brelka
