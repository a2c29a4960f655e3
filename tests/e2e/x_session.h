// An X server of the test's own (Xvfb, on a display number it picks itself)
// with a small window manager (evilwm), for tests of real windows.
#pragma once

#include <gtest/gtest.h>

// Include after gtest and our own headers: Xlib's macros (None, Bool) would
// break them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace kirinuma::e2e {

using Clock = std::chrono::steady_clock;

inline bool OnPath(const char* program) {
  const std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

inline pid_t Spawn(const std::vector<std::string>& argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    // Servers end with the test, however it ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Quiet children; the test reports what matters.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

inline void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// Runs an xdotool command on our display; true when it succeeded.
inline bool Xdotool(const std::string& args) {
  const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Xvfb on a display number it picks itself (-displayfd), so parallel test
// runs never collide, and evilwm on it.
class XSession {
 public:
  static inline XSession* current = nullptr;

  // "" when the session is up, else why not.
  std::string Start() {
    if (!OnPath("Xvfb")) return "Xvfb is not installed (Debian package xvfb)";
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x720x24",
                   "-nolisten", "tcp", "-noreset"});
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
      if (poll(&p, 1, 100) > 0) {
        char buf[16];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
      }
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
      Stop(xvfb_);
      return "Xvfb did not start";
    }
    display_name_ = ":" + number.substr(0, number.find('\n'));
    setenv("DISPLAY", display_name_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    x_ = XOpenDisplay(display_name_.c_str());
    if (x_ == nullptr) {
      Stop(xvfb_);
      return "cannot connect to Xvfb on " + display_name_;
    }
    fcntl(ConnectionNumber(x_), F_SETFD, FD_CLOEXEC);
    // Our connection may ask about a window before the program's connection
    // has sent its creation: such errors just mean "not yet".
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    return "";
  }

  // "" once evilwm manages the screen.
  std::string StartWindowManager() {
    if (!OnPath("evilwm")) return "evilwm is not installed (Debian package evilwm)";
    wm_ = Spawn({"evilwm", "--fn", "fixed"});  // Xvfb has few fonts
    const Atom check = XInternAtom(x_, "_NET_SUPPORTING_WM_CHECK", False);
    for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
      Atom type;
      int format;
      unsigned long count, after;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(x_, DefaultRootWindow(x_), check, 0, 1, False, XA_WINDOW, &type,
                             &format, &count, &after, &data) == Success &&
          data) {
        XFree(data);
        if (count == 1) return "";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "evilwm did not take the screen";
  }

  void Shutdown() {
    if (x_) XCloseDisplay(x_);
    x_ = nullptr;
    Stop(wm_);
    Stop(xvfb_);
  }

  Display* x() const { return x_; }
  const std::string& display_name() const { return display_name_; }

 private:
  pid_t xvfb_ = -1, wm_ = -1;
  std::string display_name_;
  Display* x_ = nullptr;
};

// A test suite on one session: started before its first test, shut down
// after its last. A test skips on skip_reason_ (no X server here) and fails
// on wm_error_.
class SessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static XSession session;
    skip_reason_ = session.Start();
    if (skip_reason_.empty()) {
      wm_error_ = session.StartWindowManager();
      XSession::current = &session;
    }
  }
  static void TearDownTestSuite() {
    if (XSession::current) XSession::current->Shutdown();
    XSession::current = nullptr;
  }

  static inline std::string skip_reason_, wm_error_;
};

}  // namespace kirinuma::e2e
