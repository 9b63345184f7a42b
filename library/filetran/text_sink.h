// Where the writers of a points file put their lines: the output file
// itself, or the text of a batch of records, written out later in the
// order of the input.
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
