#pragma once
// A program run on a real terminal: a tmux server of the test's own, on a
// socket in the test's directory, with one 80 x 25 pane. Tests that use it
// skip when tmux is not installed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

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
    // Runs `script` (a shell script's path) in a new 80 x 25 pane.
    void start(const std::string& script) const {
        tmux("new-session -d -x 80 -y 25 -s pane \"sh '" + script + "'\"");
    }
    void keys(const std::string& k) const {
        tmux("send-keys -t pane " + k);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    std::string screen(bool attributes = false) const {
        return tmux(std::string("capture-pane -p") + (attributes ? " -e" : "") + " -t pane");
    }
    bool wait_for_text(const std::string& text) const {
        return wait_for([&] { return screen().find(text) != std::string::npos; });
    }

private:
    std::string socket_;
};

}  // namespace zel::testing
