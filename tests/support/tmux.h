#pragma once
// A program run on a real terminal: a tmux server of the test's own, on a
// socket in the test's directory, with one pane (80 x 25 unless the test
// says otherwise), which the test may resize. Tests that use it skip when
// tmux is not installed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zel::testing {

inline std::string run_shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

inline bool have_tmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// Polls `done` for up to ten seconds.
inline bool wait_for(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class TmuxPane {
public:
    explicit TmuxPane(const std::string& dir) : socket_(dir + "/tmux.sock") {}
    ~TmuxPane() { tmux("kill-server"); }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    std::string tmux(const std::string& args) const {
        return run_shell("LC_ALL=C.UTF-8 tmux -u -f /dev/null -S '" + socket_ + "' " + args + " 2>/dev/null");
    }
    // Runs `script` (a shell script's path) in a new pane of cols x rows.
    void start(const std::string& script, int cols = 80, int rows = 25) const {
        tmux("new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " -s pane \"sh '" +
             script + "'\"");
    }
    // The terminal is resized, as a user resizes a terminal window.
    void resize(int cols, int rows) const {
        tmux("resize-window -t pane -x " + std::to_string(cols) + " -y " + std::to_string(rows));
    }
    void keys(const std::string& k) const {
        tmux("send-keys -t pane " + k);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    std::string screen(bool attributes = false) const {
        return tmux(std::string("capture-pane -p") + (attributes ? " -e" : "") + " -t pane");
    }
    // The screen's lines (trailing blanks removed).
    std::vector<std::string> lines(bool attributes = false) const {
        std::vector<std::string> out;
        const std::string text = screen(attributes);
        std::size_t from = 0;
        while (from < text.size()) {
            std::size_t end = text.find('\n', from);
            if (end == std::string::npos) end = text.size();
            out.push_back(text.substr(from, end - from));
            from = end + 1;
        }
        return out;
    }
    bool wait_for_text(const std::string& text) const {
        return wait_for([&] { return screen().find(text) != std::string::npos; });
    }

private:
    std::string socket_;
};

}  // namespace zel::testing
