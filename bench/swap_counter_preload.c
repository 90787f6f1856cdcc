/* Preloaded into a program under test (LD_PRELOAD) to time it from outside:
 * counts SDL_GL_SwapWindow calls and ends the process at once after
 * BRIGHTPATH_BENCH_SWAPS of them (default 1: start to first frame). With
 * more than 61, it first prints the CPU time per frame of the frames after
 * the 60th, the colour and stencil clears (glClear) per frame over them,
 * the resident size then and its peak, to standard error. With
 * BRIGHTPATH_BENCH_SWAP_FD set, it writes one byte to that descriptor once
 * that last swap has returned, so that a timer outside can stop there
 * rather than at the process's end. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;

enum { kWarmFrames = 60, kColorBufferBit = 0x4000, kStencilBufferBit = 0x400 };
static long swaps = 0;
static long colorClears = 0, stencilClears = 0; /* after the warm frames */

void glClear(unsigned mask) {
  static void (*real)(unsigned) = NULL;
  if (!real) {
    void* found = dlsym(RTLD_NEXT, "glClear");
    memcpy(&real, &found, sizeof real);
  }
  if (swaps >= kWarmFrames) {
    if (mask & kColorBufferBit) ++colorClears;
    if (mask & kStencilBufferBit) ++stencilClears;
  }
  if (real) real(mask);
}

/* The resident size now, in KiB (0 when unknown). */
static long residentKib(void) {
  long pages = 0, resident = 0;
  FILE* statm = fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  if (fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  fclose(statm);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

static double cpuSeconds(void) {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return (double)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         (double)(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
  static void (*real)(SDL_Window*) = NULL;
  static long limit = 0;
  static double cpuAtWarm = 0;
  if (!real) {
    /* POSIX guarantees a function's address survives the object pointer. */
    void* found = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    memcpy(&real, &found, sizeof real);
    const char* asked = getenv("BRIGHTPATH_BENCH_SWAPS");
    limit = asked ? atol(asked) : 1;
    if (limit < 1) limit = 1;
  }
  if (real) real(window);
  ++swaps;
  if (swaps == kWarmFrames) cpuAtWarm = cpuSeconds();
  if (swaps < limit) return;
  const char* told = getenv("BRIGHTPATH_BENCH_SWAP_FD");
  if (told) {
    const char done = 1;
    if (write(atoi(told), &done, 1) != 1) perror("swap counter: BRIGHTPATH_BENCH_SWAP_FD");
  }
  if (limit > kWarmFrames + 1) {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const double frames = (double)(limit - kWarmFrames);
    fprintf(stderr,
            "frames %d to %ld: CPU %.3f ms per frame, clears per frame: colour %.2f, stencil %.2f, "
            "resident %ld KiB, peak %ld KiB\n",
            kWarmFrames, limit, (cpuSeconds() - cpuAtWarm) * 1000 / frames,
            (double)colorClears / frames, (double)stencilClears / frames, residentKib(),
            usage.ru_maxrss);
  }
  fflush(stderr);
  _exit(0);
}
