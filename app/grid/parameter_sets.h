// The 7-parameter (Helmert) sets used where a point lies outside the
// distortion grid: their names, where the settings key keeps them, and the
// published values the program carries itself.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "meltro.h"
#include "published_sets.h"

class QWidget;

namespace brelka {

// A published set: its name, the sub-key below
// Application/TransformationParameters that keeps it, and its seven values
// as published texts (the tool's table too).
using PublishedParameterSet = meltro::common::PublishedSet;

// The six sets, in the order the selection list shows them.
std::span<const PublishedParameterSet> publishedParameterSets();

// The published values of a set, by name; any name not in the list gives
// "AGD84 - GDA94 (National)".
DatumParameters builtInParameters(const std::string& setName);
// "AGD84 - GDA94 (National)", the set used when a stored set is damaged.
DatumParameters builtInParameters();

// The national set of the AGD datum a grid moves from (its SYSTEM_F), the
// set the grid dialog proposes for a grid just chosen; none for a grid of
// another datum.
std::optional<std::string> nationalSetFor(const std::string& gridFromSystem);

// The warning given when a set moves another AGD datum than the grid does
// (an AGD66 grid with the AGD84 set): points outside the grid would land
// about a metre from where the grid's neighbourhood puts them. None when
// they agree or either datum is unknown.
std::optional<std::string> setDatumWarning(const std::string& setName, const std::string& gridFromSystem,
                                           const std::string& gridFileName);

// The named set. A settings key (machine-wide, then the user's) holds the
// sets as the installation wrote them, and the set is read from there; a key
// whose set is missing or incomplete gives the National AGD84 set and the user
// is told so. Without a key (settings kept in Preferences.dat) the published
// values built into the program serve, without a message.
DatumParameters lookUpParameterSet(QWidget* owner, const std::string& setName);

}  // namespace brelka
