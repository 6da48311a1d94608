// The live window for real: `corvane view` on a virtual X display (Xvfb)
// drawn by the software rasteriser, with key presses injected through the X
// server (xdotool), so they come in by the same path as a real keyboard's.
// Every wait has a generous timeout and the checks are on outcomes (the
// scenario saved when the window closes), never on timings.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "host/text.h"
#include "host_fixture.h"

extern char** environ;

namespace {

const int kTimeout = 90; // s for any one wait

// A child process started with posix_spawn, its output into a file.
struct Child {
    pid_t pid = -1;
    ~Child() { stop(); }
    void stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    // Waits for the child to end by itself; its exit status, or -1 when it
    // had not ended after `seconds` (it is stopped then).
    int wait(int seconds) {
        for (int i = 0; i < seconds * 10; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        stop();
        return -1;
    }
};

bool spawn(Child& child, const std::vector<std::string>& args, const std::string& outputFile, int extraFd = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (extraFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int failed = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        child.pid = -1;
    return !failed;
}

// Runs xdotool with the arguments (under a time limit); what it printed.
std::string xdotool(const std::string& arguments, int* status = nullptr) {
    std::string command = "timeout " + std::to_string(kTimeout) + " '" XDOTOOL "' " + arguments + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    char buf[256];
    size_t n;
    while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int s = p ? pclose(p) : -1;
    if (status)
        *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return out;
}

// Waits until a window's title matches the pattern; false on time-out.
bool waitForTitle(const std::string& pattern) {
    int status = 0;
    xdotool("search --sync --name '" + pattern + "'", &status);
    return status == 0;
}

// The words of a vessel's line starting with `key` in a saved scenario.
std::vector<std::string> vesselItem(const std::string& saved, const std::string& vessel, const std::string& key) {
    bool inside = false;
    for (const std::string& line : host::splitLines(saved)) {
        std::vector<std::string> w = host::words(line);
        if (w.size() >= 2 && w[0] == "VESSEL")
            inside = w[1] == vessel;
        else if (inside && !w.empty() && w[0] == key)
            return w;
    }
    return {};
}

std::string focusOf(const std::string& saved) {
    for (const std::string& line : host::splitLines(saved)) {
        std::vector<std::string> w = host::words(line);
        if (w.size() == 2 && w[0] == "FOCUS")
            return w[1];
    }
    return "";
}

class LiveWindowTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Xvfb picks a free display number and writes it to the pipe.
        const bool started =
            spawn(xvfb, {XVFB, "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                  root() + "/xvfb.txt", fds[1]);
        close(fds[1]);
        ASSERT_TRUE(started) << "cannot start " XVFB;
        pollfd pfd{fds[0], POLLIN, 0};
        std::string number;
        char c;
        while (poll(&pfd, 1, kTimeout * 1000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb reported no display";
        setenv("DISPLAY", (":" + number).c_str(), 1);
        // The software rasteriser, whatever the machine has.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }
    void TearDown() override {
        view.stop();
        xvfb.stop();
        unsetenv("DISPLAY");
        HostFixture::TearDown();
    }
    Child xvfb, view;
};

TEST_F(LiveWindowTest, KeysDriveTheFocusCarMoveTheFocusAndAnswerTheInputBox) {
    writeFile("live.scn", "DESCRIPTION Live window test\n"
                          "BODY Earth 6371000 5.972e24\n"
                          "FOCUS Car\n"
                          "VESSEL Car RoverkinCar\n  POS -80.6 28.6\n  HEADING 0\nEND\n"
                          "VESSEL Cam Watchpod\n  POS -80.6 28.5995\n  TARGET Car\nEND\n"
                          "VESSEL Rocket Rocket\n  POS -80.601 28.6\nEND\n");
    const std::string saved = root() + "/saved.scn";
    ASSERT_TRUE(spawn(view,
                      {CORVANE_BINARY_DIR "/corvane", "view", root() + "/live.scn", "--root",
                       CORVANE_SOURCE_DIR "/examples", "--modules", CORVANE_MODULE_DIR, "--log",
                       root() + "/corvane.log", "--size", "640x480", "--save", saved},
                      root() + "/view.txt"));
    auto output = [&] { return host::readFile(root() + "/view.txt"); };

    ASSERT_TRUE(waitForTitle("corvane view.* - focus Car$")) << output();
    const std::string window = host::trim(xdotool("search --name 'corvane view'"));
    ASSERT_FALSE(window.empty());
    xdotool("windowfocus --sync " + window);

    // Keypad 8 held for three seconds of real time: the car drives off.
    xdotool("keydown KP_Up"); // the keypad's 8 key
    std::this_thread::sleep_for(std::chrono::seconds(3));
    xdotool("keyup KP_Up");

    // The focus key: the camera, next in the scenario, takes the keyboard.
    xdotool("key F2");
    ASSERT_TRUE(waitForTitle("focus Cam$")) << output();

    // The camera's Ctrl+R opens its input box; typed in the window, the
    // answer becomes its target.
    xdotool("key ctrl+r");
    ASSERT_TRUE(waitForTitle("Reference Vessel")) << output();
    xdotool("type --delay 50 Rocket");
    xdotool("key Return");
    ASSERT_TRUE(waitForTitle("focus Cam$")) << "the box stays open\n" << output();

    xdotool("key Escape");
    ASSERT_EQ(view.wait(kTimeout), 0) << output();

    const std::string text = host::readFile(saved);
    EXPECT_EQ(focusOf(text), "Cam") << text;
    std::vector<std::string> target = vesselItem(text, "Cam", "TARGET");
    ASSERT_EQ(target.size(), 2u) << text;
    EXPECT_EQ(target[1], "Rocket");
    std::vector<std::string> pos = vesselItem(text, "Car", "POS");
    ASSERT_EQ(pos.size(), 3u) << text;
    // Metres from where the car started, on a 6371 km sphere.
    const double r = 6371000.0, deg = M_PI / 180.0;
    const double east = (std::stod(pos[1]) + 80.6) * deg * r * std::cos(28.6 * deg);
    const double north = (std::stod(pos[2]) - 28.6) * deg * r;
    EXPECT_GT(std::hypot(east, north), 1.0) << "the car did not move: " << pos[1] << " " << pos[2];
}

// Without a display the window is refused at once with a message (no
// window that nobody could see or close), and bad options before anything
// is opened.
TEST(LiveWindowRefusals, NoDisplayOrBadOptionsEndWithAMessage) {
    struct Case {
        const char* options;
        int status;
        const char* message;
    };
    const Case cases[] = {
        // options                     status  message
        {"", 1, "no display to open a window on"},
        {"--size 10x10", 2, "--size: expected WxH"},
        {"--size 800", 2, "--size: expected WxH"},
        {"--camera sideways", 2, "--camera"},
        {"--warp 0", 2, "--warp"},
    };
    for (const Case& c : cases) {
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout " +
                                    std::to_string(kTimeout) + " '" CORVANE_BINARY_DIR "/corvane' view '" +
                                    CORVANE_SOURCE_DIR "/examples/Scenarios/demo.scn' --log /dev/null " +
                                    c.options + " 2>&1";
        FILE* p = popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[256];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        const int s = pclose(p);
        EXPECT_EQ(WIFEXITED(s) ? WEXITSTATUS(s) : -1, c.status) << c.options << "\n" << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.options << "\n" << out;
    }
}

} // namespace
