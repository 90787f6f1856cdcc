// Over hundreds of consecutive clock seconds, as children meet them: the
// parental gate's right tile stands in each of the four places about as
// often, its questions hardly repeat, and the shuffled orders of find the
// letter, picture words and guess the object come out in every
// arrangement about equally often. Each second is one run of the runner in
// this process, the question asked in that second.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/game/front_screens_fixture.h"
#include "tests/support/in_process_run.h"

namespace {

using front_screens::childrenOf;
using front_screens::kHomeReady;
using front_screens::kHomeShown;
using front_screens::kMoreGames;
using front_screens::nodesWithImage;
using front_screens::Script;
using testing_support::JsonValue;
using testing_support::RunResult;

constexpr std::time_t kFirstSecond = 1767225600;  // the runner's default start time

// The last dump of a run starting on `screen` at `startTime`.
RunResult runAt(std::time_t startTime, const std::string& script, const std::string& screen,
                int letter = 0, int level = 0) {
  platform::headless::HeadlessOptions options;
  options.startTime = startTime;
  return testing_support::runInProcess(script, {screen, letter, level, {}}, options);
}

// The arrangement of each second, in order.
std::vector<std::string> arrangementsOver(
    int seconds, const std::function<std::string(std::time_t)>& arrangementAt) {
  std::vector<std::string> seen;
  for (int s = 0; s < seconds; ++s) seen.push_back(arrangementAt(kFirstSecond + s));
  return seen;
}

std::string describe(const std::map<std::string, int>& counts) {
  std::string text;
  for (const auto& [arrangement, count] : counts) {
    text += arrangement + ":" + std::to_string(count) + " ";
  }
  return text;
}

// Each of the `expected` arrangements within 30 % of an equal share, and
// the order of one second no guide to the next: nearly every pair of
// arrangements follows one another somewhere (a fair order stays well
// inside both; a generator whose low bits follow the seed gives a short
// cycle of the arrangements, one pair each).
void expectFairOrders(const std::vector<std::string>& seen, size_t expected) {
  std::map<std::string, int> counts;
  std::set<std::string> followUps;
  for (size_t i = 0; i < seen.size(); ++i) {
    ++counts[seen[i]];
    if (i > 0) followUps.insert(seen[i - 1] + ">" + seen[i]);
  }
  ASSERT_EQ(counts.size(), expected) << describe(counts);
  const double share = double(seen.size()) / double(expected);
  for (const auto& [arrangement, count] : counts) {
    EXPECT_GE(count, 0.7 * share) << arrangement << " in " << describe(counts);
    EXPECT_LE(count, 1.3 * share) << arrangement << " in " << describe(counts);
  }
  EXPECT_GE(followUps.size(), expected * expected * 8 / 10) << "pairs of following seconds";
  std::printf("[ orders   ] %s(each ideally %.1f); %zu of %zu pairs follow one another\n",
              describe(counts).c_str(), share, followUps.size(), expected * expected);
}

// The arrangement a dump shows: the number of each node whose image starts
// with `imagePrefix`, left to right on the screen ("231": node 2 leftmost).
// `numberOf` is given the node and its place (from 1) in dump order.
using NumberOf = std::function<int(const JsonValue& dump, const JsonValue& node, int built)>;
std::string leftToRight(const JsonValue* dump, const std::string& imagePrefix,
                        const NumberOf& numberOf) {
  if (!dump) return "no dump";
  std::vector<std::pair<double, int>> placed;
  for (const JsonValue& node : (*dump)["nodes"].items()) {
    if (node["image"].asString().rfind(imagePrefix, 0) != 0) continue;
    placed.emplace_back(node["pos"][0].asNumber(), numberOf(*dump, node, int(placed.size()) + 1));
  }
  std::sort(placed.begin(), placed.end());
  std::string order;
  for (const auto& node : placed) order += std::to_string(node.second);
  return order;
}

// --- Parental gate ------------------------------------------------------

struct GateQuestion {
  std::string numbers;  // "a+b"
  std::string whole;    // the numbers and every tile's number and place
  int rightPlace = -1;  // 0 top left, 1 top right, 2 bottom left, 3 bottom right
};

std::string labelText(const JsonValue& dump, const JsonValue& parent) {
  for (const JsonValue* child : childrenOf(dump, parent)) {
    if ((*child)["type"].asString() == "Label") return (*child)["text"].asString();
  }
  return "?";
}

// The question the gate asks when More games is tapped as soon as the home
// screen answers, the home screen starting at `startTime`: the gate opens
// 3.4 s later, within the same second for every start.
GateQuestion gateQuestionAt(std::time_t startTime) {
  Script script;
  script.at(kHomeReady - kHomeShown + 0.1).tap(kMoreGames).wait(0.4).then("dump");
  const RunResult run = runAt(startTime, script.text(), "Main_screen");
  GateQuestion q;
  const JsonValue* dump = run.lastDump();
  if (!dump) return q;
  const auto boxes = nodesWithImage(*dump, "parentcontrol_quesBox.png");
  if (boxes.size() != 3) return q;
  q.numbers = labelText(*dump, *boxes[0]) + "+" + labelText(*dump, *boxes[1]);
  q.whole = q.numbers;
  for (const JsonValue* tile : nodesWithImage(*dump, "parentcontrol_quizBox.png")) {
    const double x = (*tile)["pos"][0].asNumber(), y = (*tile)["pos"][1].asNumber();
    const int place = (y < 305 ? 2 : 0) + (x > 512 ? 1 : 0);
    q.whole += " " + labelText(*dump, *tile) + "@" + std::to_string(place);
    if ((*tile)["opacity"].asNumber() == 254) q.rightPlace = place;
  }
  return q;
}

// 480 seconds: a uniform choice of a and b gives about 413 different pairs
// of the 1,560 (480 draws with repeats), and the whole question (numbers
// and tile places) nearly never repeats.
TEST(QuestionFairness, TheGatesRightTileTakesEveryPlaceAndItsQuestionsHardlyRepeat) {
  constexpr int kSeconds = 480;
  int inPlace[4] = {};
  std::set<std::string> pairs, questions;
  for (int s = 0; s < kSeconds; ++s) {
    const GateQuestion q = gateQuestionAt(kFirstSecond + s);
    ASSERT_GE(q.rightPlace, 0) << "no marked tile at second " << s;
    ++inPlace[q.rightPlace];
    pairs.insert(q.numbers);
    questions.insert(q.whole);
  }
  for (int place = 0; place < 4; ++place) {
    const double share = double(inPlace[place]) / kSeconds;
    EXPECT_GE(share, 0.17) << "place " << place;
    EXPECT_LE(share, 0.33) << "place " << place;
  }
  EXPECT_GE(pairs.size(), 390u) << "different a + b";
  EXPECT_GE(questions.size(), size_t(kSeconds * 0.97)) << "different questions";
  std::printf(
      "[ gate     ] right tile at top left %d, top right %d, bottom left %d, "
      "bottom right %d of %d; %zu different a + b, %zu different questions\n",
      inPlace[0], inPlace[1], inPlace[2], inPlace[3], kSeconds, pairs.size(), questions.size());
}

// --- The activities' shuffled orders --------------------------------------

constexpr int kActivitySeconds = 360;

// Which target (1 to 3, known by its own tilt) stands in each slot, left to
// right, at the first puzzle.
std::string findLetterTargetsAt(std::time_t startTime) {
  const RunResult run = runAt(startTime, "wait 0.1\ndump\n", "Phase_3_findLetter", 1, 3);
  return leftToRight(run.lastDump(), "p3_random_alpha_",
                     [](const JsonValue&, const JsonValue& node, int) {
                       const double tilt = node["rotation"].asNumber();
                       return tilt == -20 ? 1 : tilt == 25 ? 2 : tilt == -10 ? 3 : 0;
                     });
}

TEST(QuestionFairness, FindTheLettersTargetsStandInEveryOrderAboutEquallyOften) {
  expectFairOrders(arrangementsOver(kActivitySeconds, findLetterTargetsAt), 6);
}

// Which box (known by the object inside: box i holds object i) stands in
// each slot, left to right, once the boxes have traded places.
std::string pictureWordsBoxesAt(std::time_t startTime) {
  const RunResult run = runAt(startTime, "wait 3\ndump\n", "phase_2_words", 1, 2);
  return leftToRight(run.lastDump(), "p2_gift_",
                     [](const JsonValue& dump, const JsonValue& box, int) {
                       for (const JsonValue* child : childrenOf(dump, box)) {
                         const std::string image = (*child)["image"].asString();
                         if (image.rfind("p2_alpha_obj_1_", 0) == 0) return image[15] - '0';
                       }
                       return 0;
                     });
}

TEST(QuestionFairness, PictureWordsBoxesOpenInEveryOrderAboutEquallyOften) {
  expectFairOrders(arrangementsOver(kActivitySeconds, pictureWordsBoxesAt), 6);
}

// Which box (1 to 3, in the order they are built) stands in each slot,
// left to right.
std::string guessObjectBoxesAt(std::time_t startTime) {
  const RunResult run = runAt(startTime, "wait 0.1\ndump\n", "phase_4_guess_objects", 5, 4);
  return leftToRight(run.lastDump(), "p7_box_1.png",
                     [](const JsonValue&, const JsonValue&, int built) { return built; });
}

TEST(QuestionFairness, GuessTheObjectsBoxesStandInEveryOrderAboutEquallyOften) {
  expectFairOrders(arrangementsOver(kActivitySeconds, guessObjectBoxesAt), 6);
}

}  // namespace
