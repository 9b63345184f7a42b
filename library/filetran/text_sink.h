// Where the writers of a points file put their lines: the output file
// itself, or the text of a batch of records that a helper thread
// transforms, which the engine's thread writes out in the order of the
// input.
#pragma once

#include <string_view>

namespace meltro {

class TextSink {
public:
    virtual void write(std::string_view text) = 0;

protected:
    ~TextSink() = default;
};

}  // namespace meltro
