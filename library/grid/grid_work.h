// The working values of a point's way through the grid: what the grid
// record shows a C caller of the last point transformed (its work_latitude,
// work_longitude, their accuracies, sub_grid_index and position_case).
#pragma once

#include <cstdint>

#include "meltro.h"

namespace meltro {

// Arc-seconds, longitudes positive west, as in the grid.
struct GridWork {
    // The given point; after an interpolation forward the shifts, and on
    // the way back the estimate of the last pass.
    double latitude = 0.0;
    double longitude = 0.0;
    // Of the last interpolation that succeeded (kept through a failure).
    double latitude_accuracy = 0.0;
    double longitude_accuracy = 0.0;
    // The last search's answer (SubGridHit).
    std::int32_t sub_grid_index = 0;
    std::int32_t position_case = 0;
};

// The working values a record shows.
inline GridWork working_values(const GridFileRecord& record) {
    return {record.work_latitude,          record.work_longitude, record.work_latitude_accuracy,
            record.work_longitude_accuracy, record.sub_grid_index, record.position_case};
}

// Shows `work` in the record, as the C functions leave it for the caller.
inline void show_working_values(const GridWork& work, GridFileRecord& record) {
    record.work_latitude = work.latitude;
    record.work_longitude = work.longitude;
    record.work_latitude_accuracy = work.latitude_accuracy;
    record.work_longitude_accuracy = work.longitude_accuracy;
    record.sub_grid_index = work.sub_grid_index;
    record.position_case = work.position_case;
}

}  // namespace meltro
