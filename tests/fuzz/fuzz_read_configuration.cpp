// Arbitrary bytes as a configuration file, read over the built-in settings.
// Whatever the bytes, every setting must end inside its range and both
// text fields must keep their terminator, else the target traps.
#include <cstddef>
#include <cstdint>

#include "files/configuration.h"
#include "base/restart.h"
#include "files/byte_stream.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

template <std::size_t N>
bool terminated(const std::array<char, N>& field) {
    for (char c : field)
        if (c == '\0') return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::DefaultSettings s;
    zel::MemorySource in({data, size});
    try {
        zel::read_configuration(in, s);
    } catch (const zel::Restart&) {
    }
    check(in.position() <= size);
    check(s.printer_interface <= 3 && s.baud_index <= 8);
    check(s.left_margin <= 240 && s.right_margin <= 240);
    check(s.top_margin <= 10 && s.bottom_margin <= 10);
    check(s.page_length >= 20 && s.page_length <= 100);
    check(s.auto_line_feed == 0 || s.auto_line_feed == 0xFF);
    check(s.wait_end_of_page == 0 || s.wait_end_of_page == 0xFF);
    check(terminated(s.setup_string) && terminated(s.startup_directory));
    return 0;
}
