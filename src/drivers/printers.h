#pragma once
// The printers: `file PATH` appends every printed byte to PATH; `pipe
// COMMAND` runs COMMAND with /bin/sh -c and writes the bytes to its standard
// input (its own output is discarded; it may redirect it itself).
//
// A print job begins at the first byte after `prepare` and ends at
// `end_job`, at the next `prepare` or at shutdown: the file is closed, the
// command's input is closed and the command is waited for. Bytes are
// buffered and written at each line end, form feed and full buffer; a
// failed write, a command that cannot be started, stops reading, stalls for
// kStallSeconds or exits with a status other than 0 is a printer failure.
#include <memory>
#include <string>
#include <vector>

#include "screen/driver.h"

namespace zel {

class BufferedPrinter : public PrinterDriver {
public:
    bool init() override { return true; }
    bool prepare(int interface, int baud_index) override;
    bool print_char(std::uint8_t ch) override { return put(ch); }
    bool send_setup(std::uint8_t byte) override { return put(byte); }
    bool end_job() override;
    void shutdown() override { end_job(); }

protected:
    virtual bool open_job() = 0;
    virtual bool write_bytes(const std::uint8_t* data, std::size_t n) = 0;
    virtual bool close_job() = 0;  // false: the job failed after all

private:
    static constexpr std::size_t kBufferSize = 4096;
    bool put(std::uint8_t b);
    bool flush();

    std::vector<std::uint8_t> buffer_;
    bool open_ = false;
    bool failed_ = false;  // the job failed; no more bytes are taken
};

class FilePrinter final : public BufferedPrinter {
public:
    explicit FilePrinter(std::string path) : path_(std::move(path)) {}
    ~FilePrinter() override;

protected:
    bool open_job() override;
    bool write_bytes(const std::uint8_t* data, std::size_t n) override;
    bool close_job() override;

private:
    std::string path_;
    int fd_ = -1;
};

class PipePrinter final : public BufferedPrinter {
public:
    static constexpr int kStallSeconds = 30;     // a command not reading for this long fails
    static constexpr int kExitWaitSeconds = 10;  // then its exit status is not waited for

    explicit PipePrinter(std::string command) : command_(std::move(command)) {}
    ~PipePrinter() override;

protected:
    bool open_job() override;
    bool write_bytes(const std::uint8_t* data, std::size_t n) override;
    bool close_job() override;

private:
    std::string command_;
    int fd_ = -1;
    int pid_ = -1;
};

}  // namespace zel
