// How freed memory goes back to the system. glibc serves a block above its
// mmap threshold from a mapping of its own, returned at free, but raises
// the threshold to the size of every such block freed: after a few
// pictures have been decoded and let go, picture-sized blocks come from the
// heap, which keeps them once freed. A screen's pages, the decoded pictures
// and the kept frame would then stay resident after the screen is gone.
//
// Smaller blocks stay in the heap. A screen's own (its nodes, the sounds it
// decoded, the GL driver's state for its draws) are freed when it goes, but
// the pages they lay on stay resident wherever a block still in use sits
// above them, so the heap's resident size follows the highest screen seen
// so far. Once a screen has been left, its free pages are handed back.
#pragma once

#include <functional>
#include <utility>

namespace platform::desktop {

// Keeps the threshold where it starts (large blocks are always mapped and
// returned at free). Call before anything is allocated in earnest.
void returnLargeBlocksAtFree();

// Hands the free pages of every heap back to the system, those between
// blocks in use as well as those at the top. Nothing moves: a freed page
// reads as zeros when it is next used. Takes a millisecond or two.
void returnFreePages();

// Calls `giveBack` once, a few frames after a scene has taken the place of
// another (a transition's end, or a change without one): when the scene
// that was left has been destroyed and the renderer has let go of the
// textures no scene uses any more. The first scene has left nothing.
class ReturnAfterSceneChange {
 public:
  // The renderer releases unused pages two frames after a change and the
  // old scene's nodes die at the end of their frame: one more frame after.
  static constexpr int kFramesAfterChange = 3;

  explicit ReturnAfterSceneChange(std::function<void()> giveBack = returnFreePages)
      : giveBack_(std::move(giveBack)) {}

  // At the end of each frame, with the scene running now (any identity),
  // or null while a transition runs.
  void frameEnded(const void* settledScene);

 private:
  std::function<void()> giveBack_;
  const void* lastScene_ = nullptr;
  int framesToGo_ = 0;
};

}  // namespace platform::desktop
