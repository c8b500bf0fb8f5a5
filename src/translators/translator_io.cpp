#include "translators/translator_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace zel::translators {

namespace {
constexpr std::size_t kOutputBuffer = 65536;
}

std::size_t SpanInput::read(std::uint8_t* buf, std::size_t n) {
    const std::size_t left = data_.size() - pos_;
    if (n > left) n = left;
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
    if (ended_) return false;
    pos_ = 0;
    len_ = in_.read(buf_, sizeof buf_);
    if (len_ == 0) ended_ = true;
    return len_ != 0;
}

std::size_t ByteReader::read(std::uint8_t* out, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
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
        if (!deliver(pending_.data(), pending_.size())) ok_ = false;
        pending_.clear();
    }
    return ok_;
}

bool Output::write_at(std::uint64_t offset, const std::uint8_t* buf, std::size_t n) {
    if (!flush()) return false;
    if (!deliver_at(offset, buf, n)) ok_ = false;
    return ok_;
}

FileOutput::~FileOutput() {
    if (fd_ >= 0) close();
}

bool FileOutput::create(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

bool FileOutput::close() {
    if (fd_ < 0) return false;
    flush();
    if (::close(fd_) != 0) fail();
    fd_ = -1;
    return ok();
}

bool FileOutput::deliver(const std::uint8_t* buf, std::size_t n) {
    while (n) {
        const ssize_t w = ::write(fd_, buf, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        buf += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool FileOutput::deliver_at(std::uint64_t offset, const std::uint8_t* buf, std::size_t n) {
    while (n) {
        const ssize_t w = ::pwrite(fd_, buf, n, static_cast<off_t>(offset));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        buf += w;
        n -= static_cast<std::size_t>(w);
        offset += static_cast<std::uint64_t>(w);
    }
    return true;
}

bool MemoryOutput::deliver(const std::uint8_t* buf, std::size_t n) {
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
    const int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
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
