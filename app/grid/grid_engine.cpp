/*
 * Turns the library's status out-parameters into return values, preset to ST_GRID_NOT_OPENED so
 * that a call which leaves the status untouched is not taken for success.
 */
#include "grid/grid_engine.h"

namespace brelka {

int createGridIndex(const std::string& path, const std::string& type) {
    int32_t status = ST_GRID_NOT_OPENED;
    MELTRO_CreateGridIndex(path.c_str(), type.c_str(), &status);
    return status;
}

void interpolateInGrid(TransformPoint& point) { MELTRO_BiLinearTransformation(&point); }

int reportGridProperties(const std::string& path, const std::string& type, GridFileRecord& record) {
    int32_t status = ST_GRID_NOT_OPENED;
    MELTRO_ReportGridProperties(path.c_str(), type.c_str(), &record, &status);
    return status;
}

}  // namespace brelka
