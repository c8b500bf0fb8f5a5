#pragma once
// A printer driver for tests.
#include <string>

#include "screen/driver.h"

namespace zel::testing {

// A printer that keeps what it is sent; it can be made to fail.
class RecordingPrinter final : public PrinterDriver {
public:
    bool init() override { return true; }
    bool prepare(int interface, int baud) override {
        ++prepares;
        last_interface = interface;
        last_baud = baud;
        return !refuse_prepare;
    }
    bool print_char(std::uint8_t ch) override {
        if (fail_after >= 0 && static_cast<int>(printed.size()) >= fail_after) return false;
        printed.push_back(static_cast<char>(ch));
        everything.push_back(static_cast<char>(ch));
        return true;
    }
    bool send_setup(std::uint8_t b) override {
        setup.push_back(static_cast<char>(b));
        everything.push_back(static_cast<char>(b));
        return true;
    }
    bool end_job() override {
        ++jobs_ended;
        return !fail_end;
    }
    void set_page_length(int lines) override { page_length = lines; }
    void shutdown() override {}

    std::string printed, setup, everything;  // characters, setup bytes, both in order
    int prepares = 0, jobs_ended = 0, page_length = 0, last_interface = -1, last_baud = -1;
    int fail_after = -1;  // characters taken before it fails (-1: never)
    bool refuse_prepare = false, fail_end = false;
};

}  // namespace zel::testing
