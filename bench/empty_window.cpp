// The floor under the game's window memory: the desktop host's own SDL window and GL ES 3.0
// context, cleared and swapped a number of frames, then closed. bench/report runs it the same
// way as the game's window run and takes its maximum resident set off the game's.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/sdl/desktop_host.h"
#include "platform/render/gl/gl.h"

int main(int argc, char** argv) {
  eng::WindowOptions window;
  window.width = 720;
  window.height = 1280;
  window.fitToDisplay = false;
  window.fps = 60;
  int frames = 120;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--window") && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &window.width, &window.height) != 2) return 2;
    } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--window WxH] [--frames N]\n", argv[0]);
      return 2;
    }
  }
  eng::DesktopHost host;
  std::string why;
  if (!host.open(window, &why)) return 1;
  SDL_Window* shown = SDL_GL_GetCurrentWindow();
  // As the game paces its frames: vsync where there is one, else the cap.
  const Uint32 budgetMs = 1000 / 60;
  for (int f = 0; f < frames; ++f) {
    const Uint64 start = SDL_GetTicks64();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    SDL_GL_SwapWindow(shown);
    const Uint64 spent = SDL_GetTicks64() - start;
    if (spent < budgetMs) SDL_Delay(static_cast<Uint32>(budgetMs - spent));
  }
  host.close();
  return 0;
}
