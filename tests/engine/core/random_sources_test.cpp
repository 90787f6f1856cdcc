// The seedable generator gives the C library's rand() sequence for a seed,
// on every platform, whatever the seed.
#include "engine/core/random_sources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SequenceCase {
  unsigned seed;
  std::vector<int> first;  // the first draws after seeding
};

TEST(SeedableRandom, ASeedGivesTheCLibrarySequence) {
  const SequenceCase cases[] = {
      {1, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},
      {0, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},  // 0 counts as 1
      {12345, {383100999, 858300821, 357768173, 455528251, 133005921}},
      {1767225600, {575639922, 140812144, 1200143584, 1789523529, 270891516}},
      {2147483648u, {1336741213, 1210407648, 1447044896, 337392383, 82502902}},
      {4294967295u, {254925627, 1205188300, 366127624, 1401405153, 76053476}},
  };
  for (const SequenceCase& c : cases) {
    engine::SeedableRandom random;
    random.seed(c.seed);
    std::vector<int> drawn;
    for (size_t i = 0; i < c.first.size(); ++i) drawn.push_back(random.next());
    EXPECT_EQ(drawn, c.first) << "seed " << c.seed;
  }
}

TEST(SeedableRandom, ReseedingRestartsTheSequenceAndAFreshOneStartsAtSeedOne) {
  engine::SeedableRandom fresh, reseeded;
  reseeded.seed(99);
  const int first = reseeded.next();
  reseeded.next();
  reseeded.seed(99);
  EXPECT_EQ(reseeded.next(), first);
  EXPECT_EQ(fresh.next(), 1804289383);
}

}  // namespace
