/*
 * Carries bytes between the converters and files, memory or the console. Input bytes pass from an
 * Input into ByteReader's fixed buffer and from there to the caller; output bytes gather in
 * Output's pending_ and leave through deliver or deliver_at. One failure flag in Output is shared
 * by write, flush, write_at and commit, so a caller may write freely and check at the end. A
 * FileOutput needs create first, then the writes, then commit; without commit its destructor
 * removes the temporary file.
 */
#include "translators/translator_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "platform/disk.h"

namespace zel::translators {

namespace {
// A threshold, not a limit: write appends its bytes whole before it compares, so pending_ can grow
// past this.
constexpr std::size_t kOutputBuffer = 65536;
}

std::size_t SpanInput::read(std::uint8_t* buf, std::size_t n) {
    const std::size_t left = data_.size() - pos_;
    if (n > left) n = left;
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (n) std::memcpy(buf, data_.data() + pos_, n);
    pos_ += n;
    return n;
}

FileInput::~FileInput() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileInput::open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    // Opening a directory read-only succeeds, and its failing reads would then look like an empty
    // input, so it is refused here.
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    return true;
}

std::size_t FileInput::read(std::uint8_t* buf, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        // A pipe can give fewer bytes than asked, so the loop goes on until n have come.
        const ssize_t r = ::read(fd_, buf + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;  // end of file, or a read error: both end the input
        got += static_cast<std::size_t>(r);
    }
    return got;
}

bool FileInput::is_same_file(const std::string& path) const {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return st.st_dev == dev_ && st.st_ino == ino_;
}

bool ByteReader::refill() {
    // The end is remembered, so a source that has once given nothing is not asked again.
    if (ended_) return false;
    pos_ = 0;
    len_ = in_.read(buf_, sizeof buf_);
    if (len_ == 0) ended_ = true;
    return len_ != 0;
}

std::size_t ByteReader::read(std::uint8_t* out, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        // With 4 bytes buffered and 10 wanted, the loop copies 4, refills and copies 6 more.
        if (pos_ == len_ && !refill()) break;
        std::size_t take = len_ - pos_;
        if (take > n - got) take = n - got;
        std::memcpy(out + got, buf_ + pos_, take);
        pos_ += take;
        got += take;
    }
    return got;
}

std::size_t ByteReader::skip(std::size_t n) {
    std::size_t passed = 0;
    while (passed < n) {
        if (pos_ == len_ && !refill()) break;
        std::size_t take = len_ - pos_;
        if (take > n - passed) take = n - passed;
        pos_ += take;
        passed += take;
    }
    return passed;
}

void Output::write(const std::uint8_t* buf, std::size_t n) {
    if (!ok_ || n == 0) return;
    pending_.insert(pending_.end(), buf, buf + n);
    if (pending_.size() >= kOutputBuffer) flush();
}

bool Output::flush() {
    if (ok_ && !pending_.empty()) {
        // Part of the bytes may have gone out before the failure, so they are dropped, not tried
        // again.
        if (!deliver(pending_.data(), pending_.size())) ok_ = false;
        pending_.clear();
    }
    return ok_;
}

bool Output::write_at(std::uint64_t offset, const std::uint8_t* buf, std::size_t n) {
    // The bytes at `offset` may still be waiting in pending_, so they must be delivered before
    // they can be overwritten.
    if (!flush()) return false;
    if (!deliver_at(offset, buf, n)) ok_ = false;
    return ok_;
}

namespace {

// The file a name stands for: a symbolic link is followed, so that the
// file it points to is replaced and the link stays.
std::string file_behind(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    // With a null buffer realpath allocates the result, so it is freed below.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;   // a link to nothing: the link itself is replaced
    std::string target(real);
    std::free(real);
    return target;
}

}  // namespace

FileOutput::~FileOutput() { discard(); }

bool FileOutput::create(const std::string& path) {
    discard();
    const std::string target = file_behind(path);
    struct stat old {};
    const bool had_file = ::stat(target.c_str(), &old) == 0;
    if (had_file && S_ISDIR(old.st_mode)) return false;
    if (had_file && !S_ISREG(old.st_mode)) {
        // A device or a pipe is not replaced: the bytes go to it.
        fd_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) return false;
        target_ = target;
        return true;
    }
    // A file we may not write stays protected, though its directory would let us replace it.
    if (had_file && ::access(target.c_str(), W_OK) != 0) return false;
    const std::string dir = host_directory_of(target), name = host_name_of(target);
    // O_EXCL refuses a name that exists, so no other file is overwritten; each attempt raises
    // serial_ for a new name, and an error other than EEXIST ends the search.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        std::string temp = dir + "/.~" + name + "." + std::to_string(::getpid()) + "." + std::to_string(++serial_);
        fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd_ >= 0) temp_ = std::move(temp);
        else if (errno != EEXIST) break;
    }
    if (fd_ < 0) return false;
    // The owner comes before the mode, because changing the owner can clear the set-user-ID and
    // set-group-ID bits.
    if (had_file) {
        // The new file takes the old one's owner and permissions (as far as we may give them).
        (void)::fchown(fd_, old.st_uid, old.st_gid);
        (void)::fchmod(fd_, old.st_mode & 07777);
    }
    target_ = target;
    return true;
}

bool FileOutput::commit() {
    if (fd_ < 0) return false;
    if (!flush()) {
        discard();
        return false;
    }
    // fd_ is emptied before the close, so that a later discard cannot close the same descriptor
    // again.
    const int fd = fd_;
    fd_ = -1;
    if (temp_.empty()) {
        target_.clear();
        if (::close(fd) != 0 && errno != EINTR) fail();
        return ok();
    }
    // The data is synced before the rename; otherwise a crash could leave the name on a file whose
    // bytes never reached the disk.
    bool done = calls_.fsync(fd) == 0;
    if (::close(fd) != 0 && errno != EINTR) done = false;
    if (done && ::rename(temp_.c_str(), target_.c_str()) != 0) done = false;
    if (done) {
        sync_host_directory(host_directory_of(target_));
    } else {
        ::unlink(temp_.c_str());
        // Sets the flag for failures outside write too, so ok() agrees with the false returned
        // here.
        fail();
    }
    temp_.clear();
    target_.clear();
    return done;
}

void FileOutput::discard() noexcept {
    // May be called at any stage and repeatedly: with fd_ at -1 and temp_ empty there is nothing
    // to close or remove.
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
    fd_ = -1;
    temp_.clear();
    target_.clear();
}

bool FileOutput::write_all(const std::uint8_t* buf, std::size_t n) {
    while (n) {
        const ssize_t w = calls_.write(fd_, buf, n);
        if (w < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as a failure, or the loop could run forever.
        if (w <= 0) return false;
        buf += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool FileOutput::deliver(const std::uint8_t* buf, std::size_t n) { return fd_ >= 0 && write_all(buf, n); }

bool FileOutput::deliver_at(std::uint64_t offset, const std::uint8_t* buf, std::size_t n) {
    if (fd_ < 0 || ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
    const bool written = write_all(buf, n);
    // The position goes back to the end even after a failed write, because deliver appends
    // wherever it stands.
    return ::lseek(fd_, 0, SEEK_END) >= 0 && written;
}

bool MemoryOutput::deliver(const std::uint8_t* buf, std::size_t n) {
    // With fail_after 10 and 8 bytes held, a delivery of 5 keeps 2 and fails; a delivery of 2
    // still succeeds.
    const std::size_t room = bytes.size() < fail_after ? fail_after - bytes.size() : 0;
    bytes.insert(bytes.end(), buf, buf + (n < room ? n : room));
    return n <= room;
}

bool MemoryOutput::deliver_at(std::uint64_t offset, const std::uint8_t* buf, std::size_t n) {
    if (fail_rewrite) return false;
    if (offset + n > bytes.size()) bytes.resize(offset + n);
    std::memcpy(bytes.data() + offset, buf, n);
    return true;
}

void ConsoleMessages::line(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream_);
    std::fputc('\n', stream_);
    std::fflush(stream_);
}

std::string format_text(const char* fmt, ...) {
    char small[256];
    std::va_list ap;
    va_start(ap, fmt);
    // The result is the full length even when the text was cut, so 255 characters fit in `small`
    // and longer text is formatted again at its exact size.
    const int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    // The first vsnprintf used up the argument list, so it is started anew.
    va_start(ap, fmt);
    std::vsnprintf(big.data(), big.size(), fmt, ap);
    va_end(ap);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

std::vector<std::string> arguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

}  // namespace zel::translators
