// The AGD leg of a point typed in the main window. It goes through the grid
// in force; where the grid cannot take it (there is no usable grid, or the
// point lies outside it) the user is asked whether to take the chosen
// 7-parameter set instead, and told first, once for each grid and set, when
// the set moves another AGD datum than the grid does. What the leg writes
// to the log and what it asks are decided here; the grid, the question, the
// set and the log are reached through the services the caller hands in.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "interactive/typed_point.h"
#include "meltro.h"
#include "shell/user_settings.h"

class QWidget;

namespace brelka {

// What the leg reaches outside itself.
struct AgdLegServices {
    // Interpolates the point in the open grid, setting its status.
    std::function<void(TransformPoint&)> interpolate;
    // The datum the grid moves from (its SYSTEM_F); none when its
    // properties cannot be read.
    std::function<std::optional<std::string>()> gridFromSystem;
    // Puts the question; true when the user goes on with the set.
    std::function<bool(const std::string& question)> agree;
    // The 7-parameter set in force.
    std::function<DatumParameters()> parameters;
    // Appends a text to the log.
    std::function<void(const std::string&)> log;
};

// The services of the running program: the grid engine, a question box
// over `owner`, the settings key's sets and the log file of `settings`.
AgdLegServices programAgdLegServices(QWidget* owner, const UserSettings& settings);

// Which way a leg went, as the main window shows it beside the result.
struct AgdLegWay {
    std::string text;  // "Via distortion grid" or "Via 7-parameter set"
    std::string tip;   // the grid's file name, or the set's name
};

class AgdLeg {
public:
    // Carries `leg` (status 0, on datum `from`) to the other datum. The way
    // it went; none when the user declined the set, the status then saying
    // why the grid could not take it.
    std::optional<AgdLegWay> carry(TransformPoint& leg, int32_t from, const UserSettings& settings,
                                   const TypedInput& typed, const AgdLegServices& services);

private:
    // The warning of a set that moves another AGD datum than the grid,
    // the first time it applies for this grid and set; else empty.
    std::string setDatumWarningOnce(const UserSettings& settings, const AgdLegServices& services);

    // The grid and set whose disagreement the user was last told of.
    std::string warned_;
};

}  // namespace brelka
