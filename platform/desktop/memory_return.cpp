#include "platform/desktop/memory_return.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::desktop {
namespace {
constexpr int kLargeBlockBytes = 128 * 1024;  // glibc's own starting threshold
// Fixing the threshold also fixes the heap's trim threshold at twice it,
// which would hand back and fault in again the few pages that a frame's
// buffers take and free: the heap keeps this much free at its top instead.
constexpr int kHeapSlackBytes = 8 * 1024 * 1024;
}  // namespace

void returnLargeBlocksAtFree() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
  mallopt(M_TRIM_THRESHOLD, kHeapSlackBytes);
#endif
}

void returnFreePages() {
#if defined(__GLIBC__)
  // A pad of 0 trims the top as well; every arena's free pages are advised
  // away, not only the main heap's.
  malloc_trim(0);
#endif
}

void ReturnAfterSceneChange::frameEnded(const void* settledScene) {
  if (!settledScene) return;
  if (settledScene != lastScene_) {
    framesToGo_ = lastScene_ ? kFramesAfterChange : 0;
    lastScene_ = settledScene;
    return;
  }
  if (framesToGo_ > 0 && --framesToGo_ == 0 && giveBack_) giveBack_();
}

}  // namespace platform::desktop
