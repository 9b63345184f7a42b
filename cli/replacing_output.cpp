#include "replacing_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "run_failure.h"

namespace meltro::cli {

ReplacingOutput::ReplacingOutput(std::string output)
    : output_(std::move(output)), temporary_(output_ + ".partial-XXXXXX") {
    const int descriptor = ::mkstemp(temporary_.data());
    if (descriptor < 0) return;
    reserved_ = true;
    // An earlier output keeps its permissions; a new one gets a file's usual
    // ones rather than mkstemp's private 0600.
    struct stat earlier {};
    ::fchmod(descriptor, ::stat(output_.c_str(), &earlier) == 0 ? (earlier.st_mode & 07777) : 0644);
    ::close(descriptor);
}

ReplacingOutput::~ReplacingOutput() {
    if (reserved_ && !committed_) ::unlink(temporary_.c_str());
}

void ReplacingOutput::commit() {
    if (std::rename(temporary_.c_str(), output_.c_str()) != 0)
        throw RunFailure("cannot write " + output_ + ": " + std::strerror(errno));
    committed_ = true;
}

}  // namespace meltro::cli
