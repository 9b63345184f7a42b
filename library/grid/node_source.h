// Where the interpolation takes the four values of a grid node from: one
// source for each way the nodes are written in a file, all read alike.
#pragma once

#include <cstdint>
#include <memory>

#include "meltro.h"

namespace meltro {

class GridFile;

class NodeSource {
public:
    virtual ~NodeSource() = default;

    // The values of node `number` (from 1, row by row from the south-east
    // corner) of sub-grid s as the file holds them: latitude shift,
    // longitude shift (positive west), latitude accuracy, longitude
    // accuracy, in the grid's units.  False when the node cannot be read.
    virtual bool read(const SubGridRecord& s, std::int64_t number, float (&values)[4]) const = 0;

    // The status of a point whose nodes cannot be read from this file:
    // ST_BINARY_SHIFTS or ST_ASCII_SHIFTS.
    virtual std::int32_t unreadable() const = 0;
};

// The node source of an open grid file, for the layout it was opened in.
// Both binary layouts hold the same 16-byte node records (they differ only
// in the headers), so they share one source; ASCII files have their own.
// The file must outlive the source.
std::unique_ptr<const NodeSource> node_source(GridFile& file);

}  // namespace meltro
