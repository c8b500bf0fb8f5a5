/*
 * Reads or writes one host file at a time through a single buffer, with writing_ telling the two
 * directions apart. Reading refills the buffer through fill_buffer whenever pos_ reaches used_;
 * writing goes through file_write_bytes and flush_buffer to write_out. Finishing and closing a
 * created file both end in commit, which syncs, closes and renames in that order. Opening or
 * creating first abandons whatever was open, so a created file must be finished or closed before
 * the next one is started.
 */
#include "files/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/restart.h"
#include "platform/disk.h"

namespace zel {

namespace {

constexpr std::size_t kHostBufferSize = 128 * kFileBlockSize;  // 16 KiB
constexpr std::uint8_t kEndMark = 0x1A;
constexpr std::uint8_t kReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;

// Failures of an open or create that mean "this file cannot be had" rather
// than a fault of the disk.
bool plain_refusal(int e) {
    switch (e) {
        case ENOENT: case ENOTDIR: case EACCES: case EPERM: case ELOOP: case ENAMETOOLONG:
        case EISDIR: case EMFILE: case ENFILE: case EEXIST: case EBUSY: case ETXTBSY:
            return true;
        default:
            return false;
    }
}

}  // namespace

HostWriteCalls HostWriteCalls::standard() { return {&::write, &::fsync}; }

OpenFile::OpenFile(const Disk& disk, HostWriteCalls calls)
    : disk_(disk), calls_(calls), buffer_(kHostBufferSize) {}

OpenFile::~OpenFile() { file_abandon(); }

// Only forgets the file: closing the descriptor and removing the temporary file are up to the
// caller. temp_serial_ is left out on purpose, so later temporary names still differ from earlier
// ones.
void OpenFile::reset() noexcept {
    fd_ = -1;
    writing_ = false;
    path_.clear();
    temp_path_.clear();
    used_ = 0;
    pos_ = 0;
    written_ = 0;
    after_return_ = false;
}

bool OpenFile::file_exists(const DiskName& name) const { return locate_file(disk_, name).exists; }

// ---- reading ----

void OpenFile::file_open_read(const DiskName& name) {
    // The old file goes even when the new name turns out not to exist; one being created is
    // dropped, not put in place.
    file_abandon();
    const HostFile file = locate_file(disk_, name);
    if (!file.exists) raise_error(Error::FileDoesNotExist);
    file_open_read_path(file.path);
}

void OpenFile::file_open_read_path(const std::string& host_path) {
    file_abandon();
    // Non-blocking only while opening, so that a pipe of that name cannot hang us.
    const int fd = open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (plain_refusal(errno)) raise_error(Error::FileDoesNotExist);
        disk_.critical_error(errno, false);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int e = errno;
        close(fd);
        disk_.critical_error(e, false);
    }
    // The host lets a directory be opened for reading, so the open above succeeds and the type has
    // to be checked here.
    if (S_ISDIR(st.st_mode)) {
        close(fd);
        raise_error(Error::FileDoesNotExist);
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        disk_.raise_fault(DiskFault::NotADisk);
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) (void)fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    writing_ = false;
    path_ = host_path;
}

bool OpenFile::fill_buffer() {
    used_ = 0;
    pos_ = 0;
    // With no file open, or one being written, this counts as the end of the data, so the read
    // methods raise their ordinary error.
    if (fd_ < 0 || writing_) return false;
    while (used_ < buffer_.size()) {
        const ssize_t n = read(fd_, buffer_.data() + used_, buffer_.size() - used_);
        if (n < 0) {
            if (errno == EINTR) continue;
            disk_.critical_error(errno, false);
        }
        if (n == 0) break;
        used_ += static_cast<std::size_t>(n);
    }
    return used_ > 0;
}

std::uint8_t OpenFile::file_read_byte() {
    if (pos_ == used_ && !fill_buffer()) raise_error(Error::PartOfFileMissing);
    return buffer_[pos_++];
}

void OpenFile::file_read_bytes(std::uint8_t* buf, std::size_t count) {
    // A request may be larger than the buffer: each round copies what is there and refills. If the
    // data ends midway, the bytes already copied stay in buf.
    while (count) {
        if (pos_ == used_ && !fill_buffer()) raise_error(Error::PartOfFileMissing);
        const std::size_t n = std::min(count, used_ - pos_);
        std::memcpy(buf, buffer_.data() + pos_, n);
        pos_ += n;
        buf += n;
        count -= n;
    }
}

void OpenFile::skip(std::size_t n) {
    while (n) {
        if (pos_ == used_ && !fill_buffer()) raise_error(Error::PartOfFileMissing);
        const std::size_t step = std::min(n, used_ - pos_);
        pos_ += step;
        n -= step;
    }
}

LineEnd OpenFile::file_read_line(std::string& line, DataEndIs at_end) {
    line.clear();
    for (;;) {
        if (pos_ == used_ && !fill_buffer()) {
            after_return_ = false;
            if (at_end == DataEndIs::Missing) raise_error(Error::PartOfFileMissing);
            line.push_back(static_cast<char>(kEndMark));
            return LineEnd::DataEnd;
        }
        // Bit 7 is cleared before the comparisons, so 0x8D also ends a line and 0x9A counts as the
        // end mark.
        const std::uint8_t b = buffer_[pos_++] & 0x7F;
        // The flag outlives the call: for A CR LF B CR the first call stops at the CR and the
        // second drops the LF before taking B. Without it each CR LF would add an empty line.
        const bool follows_return = after_return_;
        after_return_ = false;
        if (b == kLineFeed) {
            if (follows_return) continue;  // the second half of CR LF
            line.push_back(static_cast<char>(kReturn));
            return LineEnd::Return;
        }
        if (b == kReturn) {
            line.push_back(static_cast<char>(kReturn));
            after_return_ = true;
            return LineEnd::Return;
        }
        if (b == kEndMark) {
            line.push_back(static_cast<char>(kEndMark));
            return LineEnd::EndMark;
        }
        // Tested after the line enders, so 240 characters and their carriage return pass, and the
        // 241st ordinary character raises the error.
        if (line.size() == kInputLineMax) raise_error(Error::InputLineTooLong);
        line.push_back(static_cast<char>(b));
    }
}

// ---- writing ----

std::string OpenFile::temporary_name(const std::string& target) {
    // The same directory keeps both names on one file system, which rename needs. The process id
    // and serial keep names apart: the third one made for NOTES by process 812 is .~NOTES.812.3.
    return join_host_path(host_directory_of(target), ".~" + host_name_of(target) + "." + std::to_string(getpid()) + "." +
                                                    std::to_string(++temp_serial_));
}

void OpenFile::file_create(const DiskName& name) {
    file_abandon();
    if (name.has_wildcards()) raise_error(Error::CannotCreateFile);
    const HostFile target = locate_file(disk_, name);
    struct stat old {};
    const bool had_file = stat(target.path.c_str(), &old) == 0;
    if (had_file && !S_ISREG(old.st_mode)) raise_error(Error::CannotCreateFile);  // a directory of that name

    int fd = -1;
    std::string temp;
    // O_EXCL refuses a name that is already taken, so each round tries the next serial. Any other
    // error would not go away with a new name and ends the loop.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporary_name(target.path);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int e = errno;
        if (e == ENOSPC || e == EDQUOT) raise_error(Error::DiskFull);
        if (plain_refusal(e)) raise_error(Error::CannotCreateFile);
        disk_.critical_error(e, true);
    }
    // The umask has cut down the mode given to open; this gives the new file the permissions of
    // the one it will replace.
    if (had_file) (void)fchmod(fd, old.st_mode & 07777);
    fd_ = fd;
    writing_ = true;
    path_ = target.path;
    temp_path_ = std::move(temp);
    used_ = 0;
    written_ = 0;
}

void OpenFile::fail_write(int error_number) {
    // Must come first, since critical_error does not return. The error number was passed by value,
    // so close and unlink cannot change it.
    file_abandon();
    disk_.critical_error(error_number, true);
}

void OpenFile::write_out(const std::uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = calls_.write(fd_, bytes + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail_write(errno);
        }
        // Without this a write that takes nothing would be repeated forever; it is reported as a
        // full disk.
        if (n == 0) fail_write(ENOSPC);
        done += static_cast<std::size_t>(n);
    }
}

void OpenFile::flush_buffer() {
    write_out(buffer_.data(), used_);
    used_ = 0;
}

void OpenFile::file_write_bytes(const std::uint8_t* buf, std::size_t count) {
    if (!is_writing()) raise_error(Error::DiskError);
    // Whole buffers' worth go to the host straight from the caller's bytes,
    // once what is buffered has gone before them.
    if (count >= buffer_.size()) {
        flush_buffer();
        // Of 40000 bytes, 32768 (two buffers) go out directly and the other 7232 are copied into
        // the emptied buffer.
        const std::size_t direct = count - count % buffer_.size();
        write_out(buf, direct);
        written_ += direct;
        buf += direct;
        count -= direct;
    }
    while (count) {
        const std::size_t n = std::min(count, buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, buf, n);
        used_ += n;
        written_ += n;
        buf += n;
        count -= n;
        if (used_ == buffer_.size()) flush_buffer();
    }
}

void OpenFile::file_write_byte(std::uint8_t b) { file_write_bytes(&b, 1); }

void OpenFile::file_finish() {
    if (!is_open()) return;
    if (!writing_) {
        file_close();
        return;
    }
    file_write_byte(kEndMark);
    static constexpr std::uint8_t kZeros[kFileBlockSize] = {};
    // The end mark is already counted: 127 bytes of data have become 128 and need no zeros, while
    // 128 have become 129 and get 127 zeros.
    const std::size_t partial = static_cast<std::size_t>(written_ % kFileBlockSize);
    if (partial) file_write_bytes(kZeros, kFileBlockSize - partial);
    commit();
}

void OpenFile::commit() {
    flush_buffer();
    // The data has to reach the disk before the rename, or a crash could leave the target's name
    // on incomplete contents. fd_ is still set here, so fail_write can close and remove the
    // temporary file.
    if (calls_.fsync(fd_) != 0) fail_write(errno);
    const int fd = fd_;
    // Given up before close, so that no later call closes it twice; the failure paths below remove
    // the temporary file themselves.
    fd_ = -1;
    const std::string temp = temp_path_;
    const std::string target = path_;
    if (close(fd) != 0 && errno != EINTR) {
        const int e = errno;
        unlink(temp.c_str());
        reset();
        if (e == ENOSPC || e == EDQUOT) raise_error(Error::DiskFull);
        raise_error(Error::FileCloseError);
    }
    if (rename(temp.c_str(), target.c_str()) != 0) {
        const int e = errno;
        unlink(temp.c_str());
        reset();
        if (e == EROFS) disk_.raise_fault(DiskFault::WriteProtected);
        raise_error(Error::FileCloseError);
    }
    sync_host_directory(host_directory_of(target));
    reset();
}

void OpenFile::file_close() {
    if (!is_open()) return;
    if (writing_) {
        commit();
        return;
    }
    const int fd = fd_;
    reset();
    if (close(fd) != 0 && errno != EINTR) raise_error(Error::FileCloseError);
}

void OpenFile::file_abandon() noexcept {
    if (fd_ >= 0) {
        close(fd_);
        // Only a created file is unlinked, and by its temporary name; path_ is never removed here.
        if (writing_ && !temp_path_.empty()) unlink(temp_path_.c_str());
    }
    reset();
}

// ---- deleting ----

void OpenFile::file_delete(const DiskName& name) {
    // Works by name alone: a file that is open stays open, and its buffer and position are
    // untouched.
    if (name.has_wildcards()) raise_error(Error::CannotDeleteFile);
    const HostFile file = locate_file(disk_, name);
    if (!file.exists) raise_error(Error::CannotDeleteFile);
    if (unlink(file.path.c_str()) != 0) {
        if (errno == EROFS) disk_.raise_fault(DiskFault::WriteProtected);
        if (plain_refusal(errno)) raise_error(Error::CannotDeleteFile);
        disk_.critical_error(errno, true);
    }
}

}  // namespace zel
