// The progress values a user-interface thread reads while a worker runs.
#include <gtest/gtest.h>

#include "grid/grid_state.h"
#include "meltro.h"

namespace {

TEST(Progress, NothingRunningReadsZero) {
    EXPECT_EQ(MELTRO_ReturnFileProgress(), 0);
}

// 42.999 reads 42 and not 43, so 100 appears only once the work has reached it. The state is
// shared by the whole process, hence the 0.0 at the end for the tests that follow.
TEST(Progress, PercentIsTruncatedTowardZero) {
    auto& state = meltro::grid_state();
    state.progress = 42.999;
    EXPECT_EQ(MELTRO_ReturnFileProgress(), 42);
    state.progress = 0.5;
    EXPECT_EQ(MELTRO_ReturnFileProgress(), 0);
    state.progress = 100.0;
    EXPECT_EQ(MELTRO_ReturnFileProgress(), 100);
    state.progress = 0.0;
}

TEST(Progress, ResetByteOffsetReadsZero) {
    meltro::grid_state().input_offset = 1234;
    EXPECT_EQ(MELTRO_GetByteOffset(), 1234);
    MELTRO_SetByteOffset();
    EXPECT_EQ(MELTRO_GetByteOffset(), 0);
}

// The mode is read back from the shared state, then set to 0 again for later tests.
TEST(Progress, HeaderSwitchIsKeptForLaterFileTransformations) {
    MELTRO_SetFileTranHeader(2);
    EXPECT_EQ(meltro::grid_state().file_header_mode.load(), 2);
    MELTRO_SetFileTranHeader(0);
    EXPECT_EQ(meltro::grid_state().file_header_mode.load(), 0);
}

}  // namespace
