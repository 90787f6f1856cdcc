#include "engine/render/frame_damage.h"

#include <algorithm>
#include <limits>

namespace engine::render {
namespace {
// Edits the bounded diff looks for before it gives up and counts every op
// between the common start and end as changed.
constexpr int kMaxEdits = 96;
// Pixels two rectangles may waste when merged into one.
constexpr int64_t kMergeSlack = 64 * 64;

int64_t mergeCost(const PixelBox& a, const PixelBox& b) {
  return a.unitedWith(b).area() - a.area() - b.area();
}

// Marks the ops of a[a0, a1) and b[b0, b1) that a shortest edit script
// keeps (Myers' greedy algorithm). False when it needs more than kMaxEdits.
bool markCommon(const FrameOpList& a, size_t a0, size_t a1, const FrameOpList& b, size_t b0,
                size_t b1, std::vector<bool>& keptA, std::vector<bool>& keptB) {
  const int n = int(a1 - a0), m = int(b1 - b0);
  const int offset = kMaxEdits + 1;
  std::vector<int> v(size_t(2 * offset + 1), 0);
  std::vector<std::vector<int>> trace;
  int found = -1;
  for (int d = 0; d <= kMaxEdits && found < 0; ++d) {
    trace.push_back(v);
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                  ? v[size_t(offset + k + 1)]
                  : v[size_t(offset + k - 1)] + 1;
      int y = x - k;
      while (x < n && y < m && a.same(a0 + size_t(x), b, b0 + size_t(y))) ++x, ++y;
      v[size_t(offset + k)] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return false;
  int x = n, y = m;
  for (int d = found; d >= 0; --d) {
    const std::vector<int>& prev = trace[size_t(d)];
    const int k = x - y;
    const bool down =
        k == -d || (k != d && prev[size_t(offset + k - 1)] < prev[size_t(offset + k + 1)]);
    const int prevK = down ? k + 1 : k - 1;
    const int prevX = d == 0 ? 0 : prev[size_t(offset + prevK)];
    const int prevY = d == 0 ? 0 : prevX - prevK;
    while (x > prevX && y > prevY) {
      --x, --y;
      // Each kept pair is checked again: a path that strays outside the
      // lists must not keep ops that differ.
      if (x >= n || y >= m || !a.same(a0 + size_t(x), b, b0 + size_t(y))) {
        std::fill(keptA.begin() + std::ptrdiff_t(a0), keptA.begin() + std::ptrdiff_t(a1), false);
        std::fill(keptB.begin() + std::ptrdiff_t(b0), keptB.begin() + std::ptrdiff_t(b1), false);
        return false;
      }
      keptA[a0 + size_t(x)] = true;
      keptB[b0 + size_t(y)] = true;
    }
    x = prevX, y = prevY;
  }
  return true;
}

// Where an unkept stencil clear changes pixels: the boxes of the colour
// ops after it that test its bits, up to the clear that resets them. False
// when an op both tests and writes those bits (the change would spread).
bool addClearReach(const FrameOpList& list, size_t clear, std::vector<PixelBox>& rects) {
  const auto& ops = list.ops();
  const uint8_t mask = ops[clear].content.clearMask;
  for (size_t i = clear + 1; i < ops.size(); ++i) {
    const FrameOpContent& c = ops[i].content;
    if (ops[i].kind() != FrameOpKind::kQuad) {
      if ((c.clearMask & mask) == mask) return true;
      continue;
    }
    const bool tests = c.stencilEnabled && StencilFunc(c.stencilFunc) == StencilFunc::kEqual &&
                       (c.stencilReadMask & mask) != 0;
    if (!tests) continue;
    if (c.stencilWriteMask != 0) return false;
    if (c.colorWrite) addDamage(rects, ops[i].box);
  }
  return true;
}

// Adds the boxes of the ops not kept; false when the damage is the whole screen.
bool addUnkept(const FrameOpList& list, const std::vector<bool>& kept,
               std::vector<PixelBox>& rects) {
  const auto& ops = list.ops();
  for (size_t i = 0; i < ops.size(); ++i) {
    if (kept[i]) continue;
    switch (ops[i].kind()) {
      case FrameOpKind::kQuad:
        addDamage(rects, ops[i].box);
        break;
      case FrameOpKind::kClearStencil:
        if (!addClearReach(list, i, rects)) return false;
        break;
      case FrameOpKind::kClearColor:
        return false;
    }
  }
  return true;
}
}  // namespace

int64_t FrameDamage::area() const {
  int64_t total = 0;
  for (const PixelBox& r : rects) total += r.area();
  return total;
}

void addDamage(std::vector<PixelBox>& rects, const PixelBox& box) {
  if (box.empty()) return;
  PixelBox merged = box;
  // Whatever the new box overlaps or nearly abuts joins it, until nothing does.
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < rects.size(); ++i) {
      if (rects[i].intersects(merged) || mergeCost(rects[i], merged) <= kMergeSlack) {
        merged = merged.unitedWith(rects[i]);
        rects.erase(rects.begin() + std::ptrdiff_t(i));
        joined = true;
        break;
      }
    }
  }
  rects.push_back(merged);
  while (rects.size() > size_t(kMaxDamageRects)) {
    // The cheapest pair goes together; the union may then overlap others.
    size_t bestI = 0, bestJ = 1;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < rects.size(); ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) {
        if (const int64_t cost = mergeCost(rects[i], rects[j]); cost < best) {
          best = cost, bestI = i, bestJ = j;
        }
      }
    }
    const PixelBox pair = rects[bestI].unitedWith(rects[bestJ]);
    rects.erase(rects.begin() + std::ptrdiff_t(bestJ));
    rects.erase(rects.begin() + std::ptrdiff_t(bestI));
    addDamage(rects, pair);
  }
}

FrameDamage damageBetween(const FrameOpList& before, const FrameOpList& now) {
  FrameDamage damage;
  if (before.width() != now.width() || before.height() != now.height()) {
    damage.whole = true;
    return damage;
  }
  const size_t n = before.ops().size(), m = now.ops().size();
  std::vector<bool> keptBefore(n, false), keptNow(m, false);
  size_t start = 0;
  while (start < n && start < m && before.same(start, now, start)) {
    keptBefore[start] = keptNow[start] = true;
    ++start;
  }
  size_t endBefore = n, endNow = m;
  while (endBefore > start && endNow > start && before.same(endBefore - 1, now, endNow - 1)) {
    keptBefore[--endBefore] = true;
    keptNow[--endNow] = true;
  }
  // Past the limit everything in between counts as changed: still exact,
  // only larger.
  markCommon(before, start, endBefore, now, start, endNow, keptBefore, keptNow);
  if (!addUnkept(before, keptBefore, damage.rects) || !addUnkept(now, keptNow, damage.rects)) {
    damage.rects.clear();
    damage.whole = true;
  }
  return damage;
}

}  // namespace engine::render
