#pragma once
// The one open file. Its contents are laid out in 128-byte blocks: a
// finished file ends with 0x1A and zero bytes up to a whole block. The host
// is read and written through one buffer in larger pieces. Errors are
// raised by number and do not return.
//
// Creating a file never loses the file it replaces: the new contents go to
// a hidden temporary file in the same directory, which takes the target's
// name only when the file is finished (or closed) after its last byte.
// A failure, or abandoning the file, removes the temporary file and leaves
// the old one as it was.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "files/byte_stream.h"
#include "files/disk_name.h"

namespace zel {

class Disk;

inline constexpr std::size_t kFileBlockSize = 128;
inline constexpr std::size_t kInputLineMax = 240;

// How file_read_line's line ended. The line's last character says the same
// for the file's contents: a carriage return or 0x1A.
enum class LineEnd : std::uint8_t {
    Return,    // a carriage return (a line feed without one before it counts as one)
    EndMark,   // the end-of-file byte 0x1A
    DataEnd,   // the data ran out without a 0x1A (only with DataEndIs::Reported)
};

// What file_read_line does when the data ends before a carriage return or 0x1A.
enum class DataEndIs : std::uint8_t {
    Missing,   // error "Part of file is missing"
    Reported,  // ends the line with 0x1A and returns LineEnd::DataEnd
};

// The host calls that write data out, so that tests can make them fail.
struct HostWriteCalls {
    ssize_t (*write)(int fd, const void* buf, size_t n);
    int (*fsync)(int fd);
    static HostWriteCalls standard();
};

class OpenFile final : public ByteSource, public ByteSink {
public:
    explicit OpenFile(const Disk& disk, HostWriteCalls calls = HostWriteCalls::standard());
    ~OpenFile() override;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // True while a file is open (read or being created); the error routine
    // then calls file_abandon.
    bool is_open() const { return fd_ >= 0; }
    bool is_writing() const { return fd_ >= 0 && writing_; }

    // True when a regular file of that name exists.
    bool file_exists(const DiskName& name) const;

    // Opens an existing file for reading: "File does not exist".
    void file_open_read(const DiskName& name);
    // The same for a host path (the help file, driver files).
    void file_open_read_path(const std::string& host_path);

    // Starts a new file of that name, to replace any old one when finished:
    // "Cannot create file". A name with wildcards cannot be created.
    void file_create(const DiskName& name);

    // Reading: "Part of file is missing" when no more data.
    std::uint8_t file_read_byte();
    void file_read_bytes(std::uint8_t* buf, std::size_t count);

    // One text line into `line`: bit 7 of every byte cleared, a line feed
    // after a carriage return dropped, a line feed on its own taken as a
    // carriage return; ends at a carriage return or 0x1A, which stays as the
    // line's last character. More than 240 other characters is "Input line
    // too long". At the end of the data see DataEndIs.
    LineEnd file_read_line(std::string& line, DataEndIs at_end = DataEndIs::Missing);

    // Writing: "Disk full" when a block cannot be written (the new file is
    // then dropped and any old one kept).
    void file_write_byte(std::uint8_t b);
    void file_write_bytes(const std::uint8_t* buf, std::size_t count);

    // For a file being written: 0x1A, then zero bytes to the end of the
    // 128-byte block; then closed and put in place. For a file being read:
    // closed. Nothing when no file is open.
    void file_finish();

    // Closes: a file being written is put in place as far as it was written.
    // "File close error".
    void file_close();

    // Closes without finishing: a file being written is dropped and any old
    // file kept. Never fails; what the error routine and the destructor do.
    void file_abandon() noexcept;

    // Deletes a file: "Cannot delete file" (also for a name with wildcards).
    void file_delete(const DiskName& name);

    // ByteSource and ByteSink, for the record reader and writer. Bytes
    // already in the buffer are taken at once.
    void read_exact(std::uint8_t* buf, std::size_t n) override {
        if (!writing_ && n <= used_ - pos_) {
            std::memcpy(buf, buffer_.data() + pos_, n);
            pos_ += n;
            return;
        }
        file_read_bytes(buf, n);
    }
    void skip(std::size_t n) override;
    void write(const std::uint8_t* buf, std::size_t n) override { file_write_bytes(buf, n); }

    // The file open now (the target name for a file being written).
    const std::string& host_path() const { return path_; }

private:
    bool fill_buffer();        // false at the end of the data
    void flush_buffer();       // writes the buffered bytes out
    void write_out(const std::uint8_t* bytes, std::size_t count);  // to the host, whole
    void commit();             // puts a created file in place
    [[noreturn]] void fail_write(int error_number);
    void reset() noexcept;
    std::string temporary_name(const std::string& target);

    const Disk& disk_;
    HostWriteCalls calls_;
    int fd_ = -1;
    bool writing_ = false;
    std::string path_;       // the file read, or the target of a created file
    std::string temp_path_;  // where a created file is written until it is complete
    std::vector<std::uint8_t> buffer_;
    std::size_t used_ = 0;   // bytes in the buffer (read: bytes valid)
    std::size_t pos_ = 0;    // read position in the buffer
    std::uint64_t written_ = 0;  // bytes given to a created file so far
    unsigned temp_serial_ = 0;
    bool after_return_ = false;  // the last byte a line ended on was a carriage return
};

}  // namespace zel
