// How freed memory goes back to the system. glibc serves a block above its
// mmap threshold from a mapping of its own, returned at free, but raises
// the threshold to the size of every such block freed: after a few
// pictures have been decoded and let go, picture-sized blocks come from the
// heap, which keeps them once freed. A screen's pages, the decoded pictures
// and the kept frame would then stay resident after the screen is gone.
#pragma once

namespace platform::desktop {

// Keeps the threshold where it starts (large blocks are always mapped and
// returned at free). Call before anything is allocated in earnest.
void returnLargeBlocksAtFree();

}  // namespace platform::desktop
