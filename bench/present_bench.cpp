// What showing a frame costs on the real window: the CPU of the whole
// process per PresentFrame (a GL driver that rasterises on the CPU draws on
// threads of its own), for a frame like the one before and for one that
// changed on every row, with the renderer the platform chooses and with
// SDL's GL renderer forced (the accelerated path). The yardstick, in the same
// run: SDL's own way, an RGB565 streaming texture updated whole, cleared,
// copied and presented every frame on the same renderer.
//
// Needs an X display and the game's cabinet picture: bench/idle_cpu.sh runs
// it in the game folder under an Xvfb of its own.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_platform.h"

namespace {

using kirinuma::platform::kBackScreen;
using kirinuma::platform::SdlPlatform;

constexpr const char* kCabinet = "./img/dai/nuvo/wak.bmp";
const char* const kRenderers[] = {"", "opengl"};  // "" the platform's own choice

void NameRenderer(int which) {
  if (*kRenderers[which] == '\0') {
    unsetenv("SDL_RENDER_DRIVER");
  } else {
    setenv("SDL_RENDER_DRIVER", kRenderers[which], 1);
  }
}

bool Usable(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no DISPLAY: run it through bench/idle_cpu.sh");
    return false;
  }
  return true;
}

// Arguments: renderer (0 chosen, 1 GL), frames that change (0 none, 1 every row).
void BM_PresentFrame(benchmark::State& state) {
  if (!Usable(state)) return;
  NameRenderer(static_cast<int>(state.range(0)));
  const bool changing = state.range(1) != 0;
  SdlPlatform p;
  p.SetWindowTitle("present");
  p.ChangeWindowMode(1);
  p.EnableAcceleratedScreen(1);
  if (p.StartLibrary() != 0) {
    state.SkipWithError(p.LastStartError());
    return;
  }
  const int cabinet = p.LoadImageFile(kCabinet);
  if (cabinet < 0) {
    state.SkipWithError("no cabinet picture: run it in the game folder");
    p.ShutDownLibrary();
    return;
  }
  p.SelectTargetScreen(kBackScreen);
  int frame = 0;
  for (auto _ : state) {
    // One pixel to the side changes every row of the picture.
    p.BlitImage(changing && (++frame & 1) ? 1 : 0, 0, cabinet, 0);
    p.PumpWindowMessages();
    p.PresentFrame();
    p.EraseTargetScreen();
  }
  state.SetLabel(p.RendererName());
  p.ShutDownLibrary();
}
BENCHMARK(BM_PresentFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"gl", "changing"})
    ->MeasureProcessCPUTime()
    ->Iterations(180)
    ->Unit(benchmark::kMicrosecond);

// SDL's own way on the same renderer: no pacing of ours, the texture
// converted and uploaded whole every frame.
void BM_SdlRgb565Texture(benchmark::State& state) {
  if (!Usable(state)) return;
  NameRenderer(static_cast<int>(state.range(0)));
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* window = SDL_CreateWindow("sdl", 0, 0, 640, 480, 0);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565,
                                                      SDL_TEXTUREACCESS_STREAMING, 640, 480)
                                  : nullptr;
  if (texture == nullptr) {
    state.SkipWithError(SDL_GetError());
  } else {
    std::vector<Uint16> screen(640 * 480);
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    for (auto _ : state) {
      for (size_t i = 0; i < screen.size(); ++i)
        screen[i] = static_cast<Uint16>(i + state.iterations());
      SDL_UpdateTexture(texture, nullptr, screen.data(), 640 * 2);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
    }
    state.SetLabel(info.name);
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
}
BENCHMARK(BM_SdlRgb565Texture)
    ->Arg(1)
    ->ArgName("gl")
    ->MeasureProcessCPUTime()
    ->Iterations(180)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
