/*
 * Sends print jobs to a file or to a command through a shared buffer. The base class opens a job
 * at its first byte, flushes at line ends, form feeds and a full buffer, and closes it in end_job;
 * the derived classes supply opening, writing and closing. A failure is remembered and refuses
 * further bytes until end_job reports it and resets the state.
 */
#include "drivers/printers.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace zel {

bool BufferedPrinter::prepare(int, int) {
    // Any interface and speed will do; a job still open is finished first.
    end_job();
    return true;
}

bool BufferedPrinter::put(std::uint8_t b) {
    if (failed_) return false;
    if (!open_) {
        // Opening waits for a byte, so a job that prints nothing creates no file and starts no
        // command.
        if (!open_job()) {
            failed_ = true;
            return false;
        }
        open_ = true;
    }
    buffer_.push_back(b);
    if (b == '\n' || b == '\f' || buffer_.size() >= kBufferSize) return flush();
    return true;
}

bool BufferedPrinter::flush() {
    if (buffer_.empty()) return true;
    const bool ok = write_bytes(buffer_.data(), buffer_.size());
    // The bytes are dropped even after a failed write; they are not sent again.
    buffer_.clear();
    if (!ok) failed_ = true;
    return ok;
}

bool BufferedPrinter::end_job() {
    // A failure already reported by put is reported once more here. The job is still closed in
    // that case, since the descriptor and the command have to be released, but the unsent bytes
    // are not flushed.
    bool ok = !failed_;
    if (open_) {
        if (!failed_ && !flush()) ok = false;
        if (!close_job()) ok = false;
        open_ = false;
    }
    buffer_.clear();
    failed_ = false;
    return ok;
}

namespace {

// Writes all of data to fd, retrying after interruptions and short writes.
bool write_all(int fd, const std::uint8_t* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

// The job is ended here and not in a base destructor, where calls to the virtual close_job would
// no longer reach this class.
FilePrinter::~FilePrinter() { end_job(); }

bool FilePrinter::open_job() {
    // O_APPEND puts each job after what the file already holds.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

bool FilePrinter::write_bytes(const std::uint8_t* data, std::size_t n) { return write_all(fd_, data, n); }

bool FilePrinter::close_job() {
    if (fd_ < 0) return true;
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
}

PipePrinter::~PipePrinter() { end_job(); }

bool PipePrinter::open_job() {
    int fds[2];
    // Both ends close on exec. If the command inherited the write end, it would not see the end of
    // its input when this process closes its own; the dup2 below gives it the read end as standard
    // input.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The command starts with default signal handling and nothing blocked.
    sigset_t defaults, none;
    // Ignored signals and the signal mask pass through exec, so both are set explicitly for the
    // command.
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGHUP);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    char sh[] = "/bin/sh", dash_c[] = "-c";
    char* argv[] = {sh, dash_c, command_.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(fds[0]);
    // posix_spawn returns its error number instead of setting errno. The read end is already
    // closed on both paths, as only the command needs it.
    if (rc != 0) {
        ::close(fds[1]);
        return false;
    }
    fd_ = fds[1];
    pid_ = pid;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    return true;
}

bool PipePrinter::write_bytes(const std::uint8_t* data, std::size_t n) {
    // A command that has stopped reading must not end this process with
    // SIGPIPE: the signal is blocked around the write and a pending one is
    // taken away again.
    sigset_t pipe_set, old_set;
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_set, &old_set);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE that was pending before the write belongs to someone else and is left in place.
    const bool was_pending = sigismember(&pending, SIGPIPE);

    bool ok = true;
    while (n > 0) {
        const ssize_t w = ::write(fd_, data, n);
        if (w >= 0) {
            data += w;
            n -= static_cast<std::size_t>(w);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // The pipe is full. The descriptor is non-blocking so that the wait can be limited
            // here; the limit starts anew with each wait, so a slow command that keeps reading
            // does not fail. If the reader has gone, poll returns too and the repeated write
            // reports the error.
            pollfd p{fd_, POLLOUT, 0};
            const int r = ::poll(&p, 1, kStallSeconds * 1000);
            if (r > 0 || (r < 0 && errno == EINTR)) continue;
        }
        ok = false;
        break;
    }

    if (!ok && !was_pending) {
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE)) {
            // A zero timeout takes the pending signal without waiting. This must come before the
            // old mask is restored, which would deliver it.
            const timespec zero{0, 0};
            ::sigtimedwait(&pipe_set, nullptr, &zero);
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &old_set, nullptr);
    return ok;
}

bool PipePrinter::close_job() {
    // The close comes before the wait because a command reading to the end of its input would
    // otherwise not exit.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pid_ < 0) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kExitWaitSeconds);
    int status = 0;
    for (;;) {
        // WNOHANG with a short sleep lets the deadline be checked; a plain waitpid would block for
        // as long as the command runs.
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) break;
        if (r < 0 && errno != EINTR) {
            pid_ = -1;
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            pid_ = -1;  // still running (a slow spooler): left to finish on its own
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    // A command ended by a signal counts as failed, as does a non-zero exit status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zel
