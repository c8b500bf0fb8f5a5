#pragma once
// Files, byte streams and console messages of the translator programs. Every
// translator reads its input front to back through a ByteReader and writes
// through an Output; messages go to a Messages sink (the console in the
// programs, a string in tests and fuzz targets).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_stream.h"
#include "files/file_access.h"
#include "files/record_reader.h"

namespace zel::translators {

// Exit status of every translator.
enum ExitStatus : int {
    kConverted = 0,   // complete conversion, nothing reported
    kFailed = 1,      // a failure was reported
    kUsage = 2,       // the command line was wrong
};

// How a conversion ended. Only a conversion that reached its end leaves an
// output; one that stopped early leaves nothing, and an older file of the
// output's name stays as it was.
enum class Outcome {
    Converted,   // to the end, nothing reported
    Reported,    // to the end; what the output could not take was reported
    Failed,      // stopped before the end (damaged input, a failed write): no output
};
inline int exit_status(Outcome o) { return o == Outcome::Converted ? kConverted : kFailed; }

// Raw input bytes.
class Input {
public:
    virtual ~Input() = default;
    // Reads up to n bytes; fewer only at the end of the input or on a read error.
    virtual std::size_t read(std::uint8_t* buf, std::size_t n) = 0;
};

class SpanInput final : public Input {
public:
    explicit SpanInput(std::span<const std::uint8_t> data) : data_(data) {}
    explicit SpanInput(std::string_view text)
        : data_(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()) {}
    std::size_t read(std::uint8_t* buf, std::size_t n) override;

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

class FileInput final : public Input {
public:
    FileInput() = default;
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;
    ~FileInput() override;
    // Opens an existing file for reading; false when it cannot be opened.
    bool open(const std::string& path);
    std::size_t read(std::uint8_t* buf, std::size_t n) override;
    // Whether `path` names the file that is open here (the same file under
    // another name included).
    bool is_same_file(const std::string& path) const;

private:
    int fd_ = -1;
    std::uint64_t dev_ = 0, ino_ = 0;
};

// Buffered reading with one byte of look-ahead. The record reader reads
// worksheet files through it.
class ByteReader final : public RecordInput {
public:
    explicit ByteReader(Input& in) : in_(in) {}
    // The next byte, or -1 at the end of the input.
    int get() {
        if (pos_ == len_ && !refill()) return -1;
        return buf_[pos_++];
    }
    int peek() {
        if (pos_ == len_ && !refill()) return -1;
        return buf_[pos_];
    }
    // Reads up to n bytes; returns how many came.
    std::size_t read(std::uint8_t* out, std::size_t n) override;
    // Passes over up to n bytes; returns how many there were.
    std::size_t skip(std::size_t n) override;

private:
    bool refill();
    Input& in_;
    std::uint8_t buf_[65536];
    std::size_t pos_ = 0, len_ = 0;
    bool ended_ = false;
};

// Output bytes. A failed write is remembered: later writes are dropped and
// ok() answers false from then on.
class Output : public ByteSink {
public:
    void write(const std::uint8_t* buf, std::size_t n) override;
    bool put(const void* buf, std::size_t n) {
        write(static_cast<const std::uint8_t*>(buf), n);
        return ok();
    }
    bool ok() const { return ok_; }
    // Whether write_at can reach bytes already written.
    virtual bool rewritable() const = 0;
    // Pushes everything written so far out; false after any failure.
    bool flush();
    // Flushes, then overwrites n bytes at `offset` from the start; false on failure.
    bool write_at(std::uint64_t offset, const std::uint8_t* buf, std::size_t n);

protected:
    // Delivers bytes to the destination; false on failure.
    virtual bool deliver(const std::uint8_t* buf, std::size_t n) = 0;
    virtual bool deliver_at(std::uint64_t offset, const std::uint8_t* buf, std::size_t n) = 0;
    void fail() { ok_ = false; }

private:
    std::vector<std::uint8_t> pending_;
    bool ok_ = true;
};

// A file being written. A regular file, or a name not taken yet, is written
// to a hidden temporary file in the same directory, which takes the name
// only when commit() is called after the last byte: until then, and when
// anything fails, a file of that name stays as it was. Anything else of
// that name (a device, a pipe) is written to directly.
class FileOutput final : public Output {
public:
    explicit FileOutput(HostWriteCalls calls = HostWriteCalls::standard()) : calls_(calls) {}
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;
    ~FileOutput() override;   // an output not committed is discarded
    // Starts the output for `path`; false when it cannot be made.
    bool create(const std::string& path);
    // Flushes and puts the output in place (the temporary file renamed over
    // the name); false when anything written failed, and then as discard().
    bool commit();
    // Drops the output: the temporary file goes, the old file stays.
    void discard() noexcept;
    bool rewritable() const override { return fd_ >= 0 && !temp_.empty(); }

protected:
    bool deliver(const std::uint8_t* buf, std::size_t n) override;
    bool deliver_at(std::uint64_t offset, const std::uint8_t* buf, std::size_t n) override;

private:
    bool write_all(const std::uint8_t* buf, std::size_t n);
    HostWriteCalls calls_;
    int fd_ = -1;
    std::string target_;   // the name the output takes
    std::string temp_;     // where it is written until then; empty when written directly
    unsigned serial_ = 0;   // tells this output's temporary names apart
};

// Collects the bytes in memory. For tests, it can be told to fail once a
// number of bytes has been delivered, or on every write_at, or to stand for
// an output that cannot be rewritten (a pipe).
class MemoryOutput final : public Output {
public:
    std::vector<std::uint8_t> bytes;
    std::size_t fail_after = SIZE_MAX;
    bool fail_rewrite = false;
    bool can_rewrite = true;
    bool rewritable() const override { return can_rewrite; }

protected:
    bool deliver(const std::uint8_t* buf, std::size_t n) override;
    bool deliver_at(std::uint64_t offset, const std::uint8_t* buf, std::size_t n) override;
};

// One-line messages; each line gets a line feed.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void line(std::string_view text) = 0;
};

class ConsoleMessages final : public Messages {
public:
    explicit ConsoleMessages(std::FILE* stream) : stream_(stream) {}
    void line(std::string_view text) override;

private:
    std::FILE* stream_;
};

class StringMessages final : public Messages {
public:
    void line(std::string_view t) override {
        text.append(t);
        text.push_back('\n');
    }
    std::string text;
};

// printf-style text.
std::string format_text(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The program's arguments after its name.
std::vector<std::string> arguments(int argc, char** argv);

}  // namespace zel::translators
