#pragma once
// What the accelerated renderer really is. A GL renderer may be a CPU
// rasteriser (Mesa's llvmpipe on a desktop without a GPU), on which every
// present costs milliseconds of CPU and the driver tens of megabytes; SDL's
// software renderer is then far cheaper. Asking GL means making a context,
// which loads the driver for good, so a child process asks and tells us.

#include <string>
#include <string_view>

namespace kirinuma::platform {

// True for the GL_RENDERER strings of rasterisers that run on the CPU.
bool IsSoftwareRasteriser(std::string_view gl_renderer);

struct RendererAnswer {
  bool known = false;       // the child answered in time
  std::string renderer;     // SDL's name for the accelerated renderer, "" when there is none
  std::string gl_renderer;  // GL_RENDERER, "" when the renderer is not GL
  // An accelerated renderer that draws on the CPU after all.
  bool software() const { return known && IsSoftwareRasteriser(gl_renderer); }
};

// One question to a child process. Start it before SDL is initialised (the
// child makes its own window and renderer); Finish collects the answer.
class RendererProbe {
 public:
  RendererProbe() = default;
  RendererProbe(const RendererProbe&) = delete;
  RendererProbe& operator=(const RendererProbe&) = delete;
  ~RendererProbe() { Abandon(); }

  // False when no child could be started.
  bool Start();
  // Waits up to timeout_ms for the answer; a child that has not answered by
  // then is ended and the answer is unknown.
  RendererAnswer Finish(int timeout_ms);
  // Ends the child without waiting for its answer.
  void Abandon();
  bool running() const { return pid_ > 0; }

 private:
  int pid_ = -1;
  int fd_ = -1;
};

}  // namespace kirinuma::platform
