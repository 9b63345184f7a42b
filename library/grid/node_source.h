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

    // The values of the nodes `numbers` (from 1, row by row from the
    // south-east corner) of sub-grid s as the file holds them, each
    // latitude shift, longitude shift (positive west), latitude accuracy,
    // longitude accuracy, in the grid's units.  The four nodes of a cell
    // are read in one call.  False when a node cannot be read.
    virtual bool read(const SubGridRecord& s, const std::int64_t (&numbers)[4], float (&values)[4][4]) const = 0;

    // The status of a point whose nodes cannot be read from this file:
    // ST_BINARY_SHIFTS or ST_ASCII_SHIFTS.
    std::int32_t unreadable() const { return unreadable_; }

protected:
    explicit NodeSource(std::int32_t unreadable) : unreadable_(unreadable) {}

private:
    std::int32_t unreadable_;
};

// The node source of an open grid file, for the layout it was opened in.
// Both binary layouts hold the same 16-byte node records (they differ only
// in the headers), so they share one source; ASCII files have their own.
// The file must outlive the source.
std::unique_ptr<const NodeSource> node_source(GridFile& file);

}  // namespace meltro
