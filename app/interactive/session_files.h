// The interactive output file and the log start afresh at each start of the
// program; the previous session's files are never lost on the way: one that
// holds results is set aside beside the new one, under a name with the date
// and time it was last written ("Brelka-20261216-092301.out").
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "shell/user_settings.h"

namespace brelka {

// The dated name beside `path` for a file last written at `when` (local
// time); "-2", "-3"... follow the time when that name is taken.
std::string setAsideName(const std::string& path, std::time_t when);

// Whether a file's first bytes and its size show results worth keeping: an
// output file with a record after its column heading, a log with anything
// after the start's own lines. A file that is not ours (no heading where
// ours has one) is always kept.
bool outputHoldsResults(const std::string& head, std::uintmax_t size);
bool logHoldsResults(const std::string& head, std::uintmax_t size);

struct SetAside {
    std::optional<std::string> keptAs;  // where the previous file now is
    bool failed = false;  // it holds results but could not be moved: append, never replace
};

// Moves the previous session's file aside when `holdsResults` says so.
SetAside setAsidePreviousSession(const std::string& path,
                                 bool (*holdsResults)(const std::string& head, std::uintmax_t size));

// The log's first text: the user's header, and a blank line after it unless
// the header is 498 characters or longer.
std::string logHeading(const std::string& headerInfo);

// Begins the session's log with its heading, the previous session's log set
// aside when it holds results (added to when it cannot be moved).
void beginSessionLog(const UserSettings& settings);
// Begins the session's interactive output file with its header, the
// previous one set aside when it holds results; one that cannot be moved
// aside is added to, never replaced.
void beginSessionOutput(const std::string& outputPath);

}  // namespace brelka
