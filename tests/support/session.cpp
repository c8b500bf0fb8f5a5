/*
 * Starts the programs under test as child processes and turns the screen dump they leave into
 * snapshots a test can query. A run goes from the script in K.TXT through the child to S.TXT,
 * which parse_snapshots splits at its header lines. Those two names are the ones setup gives
 * zelsetup, and run passes zel no arguments, so setup comes first. The two ways of running a
 * program share run_child and differ in whether the output streams go to one temporary file or
 * two.
 */
#include "support/session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace zel::testing {

namespace fs = std::filesystem;

const std::string& Snapshot::line(int row) const {
    // The result is a reference, so a row out of range needs a string that outlives the call.
    static const std::string empty;
    return row >= 0 && row < static_cast<int>(lines.size()) ? lines[row] : empty;
}

std::string Snapshot::text(int row, int col, int n) const {
    // Lines are UTF-8; this reads byte columns, so use it for ASCII screens.
    std::string l = line(row);
    // Grown where needed but not cut: substr throws for a col past the end. A 10-byte line with
    // col 75 and n 5 becomes 80 bytes and yields five blanks.
    l.resize(std::max<std::size_t>(l.size(), static_cast<std::size_t>(col + n)), ' ');
    return l.substr(col, n);
}

char Snapshot::attr(int row, int col) const {
    if (row < 0 || row >= static_cast<int>(attrs.size())) return '0';
    const std::string& a = attrs[row];
    // Trailing zeros are not stored, so a column past the end means attribute 0.
    return col < static_cast<int>(a.size()) ? a[col] : '0';
}

std::string Snapshot::dump() const {
    std::string s;
    for (const auto& l : lines) s += "|" + l + "\n";
    return s;
}

std::vector<Snapshot> parse_snapshots(const std::string& text) {
    std::vector<Snapshot> snaps;
    std::istringstream in(text);
    std::string l;
    std::vector<std::string> body;
    // Gives the lines gathered so far to the snapshot opened by the latest header, so it runs at
    // the next header and once more after the last line.
    auto finish = [&] {
        if (snaps.empty()) return;
        Snapshot& s = snaps.back();
        // With attributes the body holds 2H lines, the second half digits only.
        std::size_t n = body.size();
        if (n % 2 == 0 && n >= 2) {
            bool digits = true;
            // An empty line passes as digits, since a row whose attributes are all 0 has nothing
            // left once its trailing zeros are removed.
            for (std::size_t i = n / 2; i < n && digits; ++i)
                digits = body[i].find_first_not_of("0129") == std::string::npos;
            if (digits) {
                s.lines.assign(body.begin(), body.begin() + n / 2);
                s.attrs.assign(body.begin() + n / 2, body.end());
                body.clear();
                return;
            }
        }
        s.lines = body;
        body.clear();
    };
    while (std::getline(in, l)) {
        if (l.rfind("@@ screen ", 0) == 0) {
            finish();
            Snapshot s;
            std::sscanf(l.c_str(), "@@ screen %d beeps %d cursor %d,%d", &s.number, &s.beeps, &s.cursor_x,
                        &s.cursor_y);
            snaps.push_back(s);
        } else {
            body.push_back(l);
        }
    }
    finish();
    return snaps;
}

std::string program_path(const std::string& name) { return std::string(ZEL_BIN_DIR) + "/" + name; }

// root_ is declared before home_ and work_, so it is already built when make_dir is called here.
Session::Session() : home_(root_.make_dir("home")), work_(root_.make_dir("work")) {}

Session::~Session() = default;

void Session::write_file(const std::string& path, const std::string& bytes) const {
    std::ofstream out(home_ + "/" + path, std::ios::binary);
    out << bytes;
}

std::string Session::read_file(const std::string& path) const {
    std::ifstream in(home_ + "/" + path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Session::setup(const std::vector<std::string>& extra, bool config) {
    std::vector<std::string> args = {"--display", "dump+attr:S.TXT", "--keyboard", "script:K.TXT"};
    if (config) args.push_back("--config");
    args.insert(args.end(), extra.begin(), extra.end());
    SessionResult r = run_program(program_path("zelsetup"), args, home_);
    if (r.exit_status != 0) throw std::runtime_error("zelsetup failed: " + r.output);
}

SessionResult Session::run(const std::string& script, const std::map<std::string, std::string>& env,
                           int seconds) {
    write_file("K.TXT", script);
    std::error_code ec;
    // If zel ends before writing a dump, snaps then stays empty instead of holding the screens of
    // an earlier run. A test must know it is not empty before calling last().
    fs::remove(home_ + "/S.TXT", ec);
    std::map<std::string, std::string> e = {
        {"ZEL_DRIVE_A", home_}, {"ZEL_DRIVE_B", work_}, {"ZEL_TODAY", "2026-12-18"}};
    // Assigned after the defaults, so a test can replace any of them, such as ZEL_TODAY.
    for (const auto& [k, v] : env) e[k] = v;
    SessionResult r = run_program(program_path("zel"), {}, home_, e, seconds);
    r.snaps = parse_snapshots(read_file("S.TXT"));
    return r;
}

namespace {

// An unlinked file the child writes to, read back afterwards.
class OutputFile {
public:
    OutputFile() : f_(std::tmpfile()) {
        if (!f_) throw std::runtime_error("tmpfile failed");
    }
    ~OutputFile() { std::fclose(f_); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int fd() const { return fileno(f_); }
    std::string text() const {
        std::string s;
        char buf[4096];
        for (off_t at = 0;;) {
            // pread takes its own offset, so reading starts at 0 wherever the child's writes left
            // the file position the two processes share.
            const ssize_t n = pread(fd(), buf, sizeof buf, at);
            if (n <= 0) return s;
            s.append(buf, static_cast<std::size_t>(n));
            at += n;
        }
    }

private:
    std::FILE* f_;
};

struct Exit {
    int status = -1;
    bool timed_out = false;
};

Exit run_child(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
               const std::map<std::string, std::string>& env, int seconds, int out_fd, int err_fd) {
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Done before execv, so a relative program path is resolved from dir. Status 126 means the
        // directory could not be entered, 127 that the program could not be started. _exit keeps
        // the child from flushing stdio buffers copied from the parent.
        if (chdir(dir.c_str()) != 0) _exit(126);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        if (out_fd > 2) close(out_fd);
        // When both streams use one file, the line above has already closed the descriptor.
        if (err_fd > 2 && err_fd != out_fd) close(err_fd);
        int null_in = open("/dev/null", O_RDONLY);
        if (null_in >= 0) dup2(null_in, 0);
        // Cleared before env is applied, so values from the shell running the tests do not reach
        // the program. Only the child's environment changes.
        for (const char* v : {"ZEL_DRIVE_A", "ZEL_DRIVE_B", "ZEL_DRIVE_C", "ZEL_MEMORY", "ZEL_TODAY", "ZEL_HOME"})
            unsetenv(v);
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    Exit exit;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        // Asked before the deadline is looked at, so a child found finished is not reported as
        // timed out.
        pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // The killed child must still be reaped, or it would stay a zombie and status would
            // not be filled in.
            waitpid(pid, &status, 0);
            exit.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A normal exit with 3 gives 3; death by SIGKILL gives 128 + 9 = 137.
    exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exit;
}

}  // namespace

SessionResult Session::run_program(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& dir, const std::map<std::string, std::string>& env,
                                   int seconds) {
    const OutputFile output;
    // One descriptor for both streams means one shared file position, so each write lands after
    // the last instead of over it.
    const Exit exit = run_child(program, args, dir, env, seconds, output.fd(), output.fd());
    SessionResult result;
    result.exit_status = exit.status;
    result.output = (exit.timed_out ? "timed out\n" : "") + output.text();
    return result;
}

ProgramRun Session::run_program_apart(const std::string& program, const std::vector<std::string>& args,
                                      const std::string& dir, const std::map<std::string, std::string>& env,
                                      int seconds) {
    const OutputFile out, err;
    const Exit exit = run_child(program, args, dir, env, seconds, out.fd(), err.fd());
    ProgramRun run;
    run.status = exit.status;
    run.out = out.text();
    // The timeout note goes into err, so out holds just what the program wrote.
    run.err = (exit.timed_out ? "timed out\n" : "") + err.text();
    return run;
}

}  // namespace zel::testing
