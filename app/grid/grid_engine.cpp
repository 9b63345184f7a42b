#include "grid/grid_engine.h"

// TEMPORARY, until the library's grid engine is merged: the grid functions
// are declared but not yet defined, so they are referenced weakly and a
// missing one behaves as "no grid". Remove with the merge.
#pragma weak MELTRO_CreateGridIndex
#pragma weak MELTRO_BiLinearTransformation
#pragma weak MELTRO_ReportGridProperties

namespace brelka {

namespace {
template <typename F>
bool present(F* function) {
    return reinterpret_cast<void*>(function) != nullptr;
}
}  // namespace

int createGridIndex(const std::string& path, const std::string& type) {
    int32_t status = ST_GRID_NOT_OPENED;
    if (!present(&MELTRO_CreateGridIndex)) return status;
    MELTRO_CreateGridIndex(path.c_str(), type.c_str(), &status);
    return status;
}

void interpolateInGrid(TransformPoint& point) {
    if (!present(&MELTRO_BiLinearTransformation)) {
        point.status = ST_NO_GRID;
        return;
    }
    MELTRO_BiLinearTransformation(&point);
}

int reportGridProperties(const std::string& path, const std::string& type, GridFileRecord& record) {
    int32_t status = ST_GRID_NOT_OPENED;
    if (!present(&MELTRO_ReportGridProperties)) return status;
    MELTRO_ReportGridProperties(path.c_str(), type.c_str(), &record, &status);
    return status;
}

}  // namespace brelka
