#pragma once
// The lines of a VisiCalc save file. A line holds at most 132 characters: a
// longer one is cut there and its remainder comes as a further line. A line
// feed, a carriage return, or the two together end a line; a last line
// without an end is read too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "translators/translator_io.h"

namespace zel::translators {

class VisicalcLineReader {
public:
    static constexpr std::size_t kLineMax = 132;

    explicit VisicalcLineReader(ByteReader& in) : in_(in) {}
    // The next line without its end; false when the input is used up.
    bool next(std::string& line);

private:
    // Takes a line end (CR, LF or CR LF) when one comes next.
    void take_line_end();

    ByteReader& in_;
};

}  // namespace zel::translators
