// Round trips through every screen of the game leave memory and the texture
// cache where the first round left them. Each round plays another letter
// and level, so the rounds go through every letter's pictures and sounds;
// the figures compared are those after the first and the last pass over
// the whole alphabet. BRIGHTPATH_ROUND_TRIPS sets the number of rounds
// (`make soak` runs 500), rounded up to whole passes; the figures are
// printed.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "engine/core/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "platform/headless/runner.h"
#include "platform/headless/virtual_clock.h"
#include "shell/globals.h"
#include "shell/screen_catalog.h"
#include "tests/support/test_runtime.h"

namespace {

using engine::Director;

constexpr int kLetters = 26;
constexpr int kLevels = 4;

// Whole passes over the alphabet, at least two.
int roundCount() {
  const char* asked = std::getenv("BRIGHTPATH_ROUND_TRIPS");
  const int rounds = std::max(2 * kLetters, asked ? std::atoi(asked) : 0);
  return (rounds + kLetters - 1) / kLetters * kLetters;
}

int pageUsers() {
  engine::render::TextureCache& cache = engine::render::textureCache();
  int users = 0;
  for (int page = 0; page < cache.pageCount(); ++page) users += cache.pageUsers(page);
  return users;
}

struct Figures {
  long residentKb = 0;
  long heapKb = 0;  // bytes the allocator hands out, in use
  int pages = 0;
  std::vector<int> pageUsers;  // at the end of each screen's second
};

Figures measure(std::vector<int> pageUsersPerScreen) {
  Figures f;
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  f.residentKb = resident * (::sysconf(_SC_PAGESIZE) / 1024);
  f.heapKb = long(::mallinfo2().uordblks / 1024);
  f.pages = engine::render::textureCache().pageCount();
  f.pageUsers = std::move(pageUsersPerScreen);
  return f;
}

std::string join(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : " ") + std::to_string(n);
  return text;
}

// The virtual clock makes every run pick the same pictures, so that what the
// caches hold depends only on the rounds played.
platform::headless::VirtualClock virtualClock(1767225600, 1);
long framesRun = 0;

void frames(int count) {
  for (int i = 0; i < count; ++i) {
    virtualClock.setElapsed(double(++framesRun) * platform::headless::kFrameSeconds);
    Director::instance().mainLoop(float(platform::headless::kFrameSeconds));
  }
}

// Each screen in turn, a second of it with a tap in the middle, then the
// next, for the round's letter and level. Returns the texture pages' users
// at the end of each screen.
std::vector<int> oneRound(int round) {
  which_alphabate_select = round % kLetters + 1;
  which_level = round % kLevels + 1;
  std::vector<int> users;
  for (std::string_view name : shell::knownScreens()) {
    Director::instance().replaceScene(shell::createSceneNamed(name));
    frames(30);
    engine::input::dispatcher().touchBegan(0, {512, 384});
    frames(1);
    engine::input::dispatcher().touchEnded(0, {512, 384});
    frames(29);
    users.push_back(pageUsers());
  }
  return users;
}

TEST(RoundTrips, EveryScreenAgainAndAgainLeavesMemoryAndTexturesFlat) {
  // Every frame drawn, through the counting device, as in a headless run.
  engine::render::Renderer counting;
  testing_support::TestRuntime runtime([&counting](engine::runtime::Services& s) {
    s.view = std::make_unique<engine::View>("Brightpath", engine::Size{1024, 768});
    s.clock = &virtualClock;
    s.renderer = &counting;
    s.drawsNothing = false;
  });
  AppDelegate delegate;
  ASSERT_TRUE(delegate.applicationDidFinishLaunching());
  frames(1);

  const int rounds = roundCount();
  std::vector<int> users;
  for (int round = 0; round < kLetters; ++round) users = oneRound(round);
  const Figures first = measure(users);  // the first pass fills the caches
  for (int round = kLetters; round < rounds; ++round) users = oneRound(round);
  const Figures last = measure(users);
  std::printf(
      "%d round trips through %zu screens: resident %ld -> %ld KiB, heap in use %ld -> %ld KiB, "
      "texture pages %d -> %d, page users per screen [%s] -> [%s]\n",
      rounds, shell::knownScreens().size(), first.residentKb, last.residentKb, first.heapKb,
      last.heapKb, first.pages, last.pages, join(first.pageUsers).c_str(),
      join(last.pageUsers).c_str());

  EXPECT_EQ(last.pages, first.pages);
  EXPECT_EQ(last.pageUsers, first.pageUsers);
#if !defined(__SANITIZE_ADDRESS__)
  // The sanitizer's quarantine holds freed memory; leaks are its own check.
  EXPECT_LE(last.heapKb - first.heapKb, 256) << "the heap grows with every round";
  EXPECT_LE(last.residentKb - first.residentKb, 2048) << "the process grows with every round";
#endif
  Director::destroy();
}

}  // namespace
