// The transformation log writer: one text per call, the file opened and
// closed each time so the log is complete on disk after every call.  The
// result says whether the text reached the file in full.
#include <cstdio>
#include <cstring>
#include <string>

#include "filetran/local_time_text.h"
#include "filetran/log_text.h"
#include "meltro.h"

namespace meltro {

std::string log_text(const char* text) {
    std::string body = text != nullptr ? text : "";
    // Only the first marker is replaced.
    const std::size_t marker = body.find(kDateMarker);
    if (marker != std::string::npos) body.replace(marker, std::strlen(kDateMarker), local_time_text(kLogDateFormat));
    return body;
}

}  // namespace meltro

extern "C" MELTRO_API int32_t MELTRO_PrintLogFile(const char* log_file, const char* mode,
                                                  const char* text) {
    if (log_file == nullptr || mode == nullptr) return 0;
    // Only plain append or replace: any other mode could read, update or
    // fail in ways the callers do not expect.
    if (std::strcmp(mode, "a") != 0 && std::strcmp(mode, "w") != 0) return 0;
    try {
        const std::string body = meltro::log_text(text);

        std::FILE* file = std::fopen(log_file, mode);
        if (file == nullptr) return 0;
        // A text that did not reach the file in full (a full disk) is not
        // written: the caller must not point anyone to it.
        const bool written = std::fwrite(body.data(), 1, body.size(), file) == body.size();
        const bool closed = std::fclose(file) == 0;
        return written && closed ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
