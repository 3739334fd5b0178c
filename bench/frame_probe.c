/* Preloaded into the game program by bench_game: tells standard error when each of the first frames was
   shown and, after that, how many frames a second the program shows. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

static double sNow(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
}

void SDL_GL_SwapWindow(void* window) {
  static void (*swap)(void*);
  static long frames, counted;
  static double since;
  if (!swap) swap = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  if (swap) swap(window);
  const double now = sNow();
  if (++frames == 1) {
    fprintf(stderr, "PROBE first_frame %.3f\n", now);
    since = now;
    return;
  }
  ++counted;
  if (now - since >= 1000) {
    fprintf(stderr, "PROBE fps %.3f\n", (double)counted * 1000 / (now - since));
    counted = 0;
    since = now;
  }
}
