#pragma once
// Scripted sessions: runs the real `zel` in a fresh directory with a dump
// display and a script keyboard, and reads back its screen snapshots.
#include <map>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace zel::testing {

struct Snapshot {
    int number = 0, beeps = 0, cursor_x = 0, cursor_y = 0;
    std::vector<std::string> lines;  // the screen's lines, trailing blanks removed
    std::vector<std::string> attrs;  // attribute digits per line (dump+attr), trailing zeros removed

    // Line `row`, or "" past the end.
    const std::string& line(int row) const;
    // Characters [col, col + n) of line `row`, padded with blanks.
    std::string text(int row, int col, int n) const;
    char attr(int row, int col) const;
    // The whole screen, one line per row, for failure messages.
    std::string dump() const;
};

// A program's exit status and what it wrote on its two output streams.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};

struct SessionResult {
    int exit_status = -1;
    std::string output;  // standard output and standard error
    std::vector<Snapshot> snaps;
    const Snapshot& last() const { return snaps.back(); }
};

class Session {
public:
    // A fresh directory holding the program's files (drive A:, where zel
    // starts) and a work directory mapped as drive B: (the startup directory).
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& home() const { return home_; }    // A:
    const std::string& work() const { return work_; }    // B:

    // Runs zelsetup in the home directory; the display is dump+attr to
    // S.TXT, the keyboard the script K.TXT, with ZEL.CNF unless `config` is false.
    void setup(const std::vector<std::string>& extra = {}, bool config = true);
    void write_file(const std::string& path, const std::string& bytes) const;  // relative to home
    std::string read_file(const std::string& path) const;

    // Writes the script and runs zel (time limit in seconds) with the
    // environment below plus `env`.
    SessionResult run(const std::string& script, const std::map<std::string, std::string>& env = {},
                      int seconds = 20);

    // Runs any program with arguments in `dir`, standard input empty, the
    // ZEL_ variables of the environment unset and `env` set, killed after
    // `seconds`; returns status and output. An exit by a signal is 128 plus
    // its number.
    static SessionResult run_program(const std::string& program, const std::vector<std::string>& args,
                                     const std::string& dir, const std::map<std::string, std::string>& env = {},
                                     int seconds = 20);
    // The same with standard output and standard error kept apart.
    static ProgramRun run_program_apart(const std::string& program, const std::vector<std::string>& args,
                                        const std::string& dir, const std::map<std::string, std::string>& env = {},
                                        int seconds = 20);

private:
    ScratchDir root_;
    std::string home_, work_;
};

std::vector<Snapshot> parse_snapshots(const std::string& dump_text);
std::string program_path(const std::string& name);  // in the build directory

}  // namespace zel::testing
