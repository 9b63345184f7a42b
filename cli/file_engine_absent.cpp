// Built while the library does not define MELTRO_FileTran yet: the `file`
// and `folder` commands then stop with a message instead of failing to link.
#include "file_engine.h"

#include "run_failure.h"

namespace meltro::cli {

void require_file_engine() {
    throw RunFailure("this build's library has no file transformation engine (MELTRO_FileTran)");
}

int32_t run_file_engine(const char*, const char*, FileTranRecord&) {
    require_file_engine();
    return 0;
}

}  // namespace meltro::cli
