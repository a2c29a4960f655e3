#include "platform/renderer_probe.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace kirinuma::platform {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

void WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

// In the child: SDL's accelerated renderer on a hidden window, and what GL
// says it is. The answer is two lines: the renderer's name, GL_RENDERER.
[[noreturn]] void AnswerInChild(int fd) {
  // The driver's complaints are not ours to print.
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  std::string answer;
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
      answer = std::string(info.name) + "\n";
      using GetString = const unsigned char* (*)(unsigned);
      auto get_string = reinterpret_cast<GetString>(
          SDL_GL_GetCurrentContext() ? SDL_GL_GetProcAddress("glGetString") : nullptr);
      const unsigned char* gl = get_string ? get_string(kGlRenderer) : nullptr;
      if (gl) answer += reinterpret_cast<const char*>(gl);
      answer += "\n";
    } else {
      answer = "\n\n";  // no accelerated renderer at all
    }
  }
  WriteAll(fd, answer);
  _exit(0);  // nothing of the parent's (buffers, handlers) runs here
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view gl_renderer) {
  std::string lower(gl_renderer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swr "})
    if (lower.find(name) != std::string::npos) return true;
  return lower == "swr";
}

bool RendererProbe::Start() {
  Abandon();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    AnswerInChild(fds[1]);
  }
  close(fds[1]);
  pid_ = pid;
  fd_ = fds[0];
  return true;
}

RendererAnswer RendererProbe::Finish(int timeout_ms) {
  RendererAnswer answer;
  if (!running()) return answer;
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool ended = false;
  while (!ended) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else {
      ended = n == 0;  // the child closed its end: the whole answer is here
      if (n < 0) break;
    }
  }
  const size_t first = text.find('\n');
  const size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
  if (ended && second != std::string::npos) {
    answer.known = true;
    answer.renderer = text.substr(0, first);
    answer.gl_renderer = text.substr(first + 1, second - first - 1);
  }
  Abandon();
  return answer;
}

void RendererProbe::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (pid_ > 0) {
    // A child that has answered is gone already; one that has not never will.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

}  // namespace kirinuma::platform
