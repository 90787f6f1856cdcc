// The parental gate as a parent (and a curious child) meets it: a sum with
// four answer tiles over the home screen, through the headless runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/game/front_screens_fixture.h"

namespace {

using namespace front_screens;
using testing_support::findNode;
using testing_support::runGame;
using testing_support::RunOptions;

constexpr long kDefaultStart = 1767225600;  // the runner's default start time

struct Tile {
  std::string text;
  std::string place;  // "X Y" on the screen
  int opacity;
};

// What the gate shows in a dump.
struct Question {
  bool open = false;
  int a = -1, b = -1;
  std::vector<Tile> tiles;
  bool answerShown = false;
  std::string answerText;
  std::string answerColor;
  // Numbers and arrangement: equal for the same question.
  std::string text() const {
    std::string all = std::to_string(a) + "+" + std::to_string(b);
    for (const Tile& t : tiles) all += " " + t.text + "@" + t.place;
    return all;
  }
};

const JsonValue* childLabel(const JsonValue& dump, const JsonValue& parent) {
  for (const JsonValue* child : childrenOf(dump, parent)) {
    if ((*child)["type"].asString() == "Label") return child;
  }
  return nullptr;
}

Question readQuestion(const JsonValue& dump) {
  Question q;
  const auto boxes = nodesWithImage(dump, "parentcontrol_quesBox.png");
  if (boxes.size() != 3) return q;
  q.open = true;
  q.a = std::stoi((*childLabel(dump, *boxes[0]))["text"].asString());
  q.b = std::stoi((*childLabel(dump, *boxes[1]))["text"].asString());
  const JsonValue& answer = *childLabel(dump, *boxes[2]);
  q.answerShown = answer["visible"].asBool();
  q.answerText = answer["text"].asString();
  q.answerColor = answer["color"].text();
  for (const JsonValue* tile : nodesWithImage(dump, "parentcontrol_quizBox.png")) {
    q.tiles.push_back({(*childLabel(dump, *tile))["text"].asString(), placeOf(*tile),
                       int((*tile)["opacity"].asNumber())});
  }
  return q;
}

std::vector<Question> questionsOf(const RunResult& run) {
  std::vector<Question> questions;
  for (const JsonValue* dump : run.ofKind("dump")) questions.push_back(readQuestion(*dump));
  return questions;
}

// A script that opens the gate with a tap on More games at `tapAt` s after
// launch; the gate appears 0.4 s later, once the button's press is over.
Script openingTheGate(double tapAt = kHomeReady + 0.1) {
  Script script;
  script.at(tapAt).tap(kMoreGames).wait(0.4);
  return script;
}

RunOptions startingAt(long startTime) {
  RunOptions options;
  options.args = {"--start-time", std::to_string(startTime)};
  return options;
}

// The question the gate asks when opened as `openingTheGate` does.
Question firstQuestion(long startTime = kDefaultStart, double tapAt = kHomeReady + 0.1) {
  const RunResult run = runGame(openingTheGate(tapAt).then("dump").text(), startingAt(startTime));
  EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
  return run.lastDump() ? readQuestion(*run.lastDump()) : Question{};
}

const Tile* wrongTile(const Question& q) {
  for (const Tile& t : q.tiles) {
    if (t.opacity == 255 && t.text != std::to_string(q.a + q.b)) return &t;
  }
  return nullptr;
}

const Tile* markedTile(const Question& q) {
  for (const Tile& t : q.tiles) {
    if (t.opacity == 254) return &t;
  }
  return nullptr;
}

constexpr char kGreen[] = "[0,255,0]";
constexpr char kRed[] = "[255,0,0]";

// Whatever the clock, the question is a + b with two different numbers
// from 0 to 39; one tile, marked, holds the sum and one of the others b;
// the tiles fill the four places; the answer box is empty.
TEST(ParentalGate, EveryQuestionHasTheSumOnTheMarkedTileAndBOnAnother) {
  std::set<std::string> firstPlaces, markedPlaces;
  for (long offset : {0, 1, 2, 17, 40, 65, 1000, 86400}) {
    const RunResult run =
        runGame(openingTheGate().then("dump").text(), startingAt(kDefaultStart + offset));
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    EXPECT_TRUE(run.ofKind("asset_missing").empty());
    const Question q = readQuestion(*run.lastDump());
    ASSERT_TRUE(q.open) << offset;
    EXPECT_NE(q.a, q.b);
    EXPECT_GE(std::min(q.a, q.b), 0);
    EXPECT_LE(std::max(q.a, q.b), 39);
    ASSERT_EQ(q.tiles.size(), 4u);
    ASSERT_NE(markedTile(q), nullptr) << offset;
    markedPlaces.insert(markedTile(q)->place);
    EXPECT_EQ(markedTile(q)->text, std::to_string(q.a + q.b)) << offset;
    EXPECT_EQ(std::count_if(q.tiles.begin(), q.tiles.end(),
                            [](const Tile& t) { return t.opacity == 254; }),
              1);
    EXPECT_TRUE(std::any_of(q.tiles.begin(), q.tiles.end(), [&](const Tile& t) {
      return t.opacity == 255 && t.text == std::to_string(q.b);
    })) << offset;
    std::set<std::string> places;
    for (const Tile& t : q.tiles) places.insert(t.place);
    EXPECT_EQ(places.size(), 4u);
    if (firstPlaces.empty()) firstPlaces = places;
    EXPECT_EQ(places, firstPlaces) << "the same four places, in some order";
    EXPECT_FALSE(q.answerShown);
    // The random order is logged as it is drawn.
    const auto logs = run.logLines();
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& l) { return l.rfind("value[", 0) == 0; }),
              40);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "value[0]=" + std::to_string(q.a)), logs.end());
  }
  EXPECT_GT(markedPlaces.size(), 1u) << "the sum is not always in the same place";
}

// When a is 0 the sum is b, and when value_2[2] or [3] equals the sum a
// third tile shows it too: two tiles read the same, and both are right (a
// parent who reads the sum off either has answered it). The start times are
// ones whose questions are like that.
TEST(ParentalGate, EveryTileShowingTheSumIsRight) {
  struct Case {
    const char* name;
    long start;
  };
  for (const Case c :
       {Case{"a is 0", kDefaultStart + 6}, Case{"a tile repeats the sum", kDefaultStart + 50}}) {
    const Question q = firstQuestion(c.start);
    ASSERT_TRUE(q.open) << c.name;
    std::vector<const Tile*> sums;
    for (const Tile& t : q.tiles) {
      if (t.text == std::to_string(q.a + q.b)) sums.push_back(&t);
    }
    ASSERT_EQ(sums.size(), 2u) << c.name << ": " << q.text();
    EXPECT_EQ(
        std::count_if(sums.begin(), sums.end(), [](const Tile* t) { return t->opacity == 254; }), 1)
        << c.name;
    for (const Tile* tile : sums) {
      Script script = openingTheGate().wait(0.1);
      const double tap = script.now();
      script.tap(tile->place).wait(0.35).then("dump").wait(0.5).then("dump");
      const RunResult run = runGame(script.text(), startingAt(c.start));
      ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
      const auto seen = questionsOf(run);
      ASSERT_EQ(seen.size(), 2u);
      EXPECT_TRUE(seen[0].answerShown);
      EXPECT_EQ(seen[0].answerText, tile->text);
      EXPECT_EQ(seen[0].answerColor, kGreen) << c.name << ", opacity " << tile->opacity;
      // Right opens the more-apps page and closes the gate.
      EXPECT_FALSE(seen[1].open) << c.name;
      const auto host = run.ofKind("host");
      ASSERT_EQ(host.size(), 1u) << c.name;
      EXPECT_EQ((*host[0])["op"].asString(), "openMoreApps");
      EXPECT_NEAR(timeOf(host[0]), tap + 0.8, 1.5 * kFrame);
    }
  }
}

TEST(ParentalGate, ATapWhileTheGateIsBusyDoesNothing) {
  const Question q = firstQuestion();
  const Tile* wrong = wrongTile(q);
  ASSERT_NE(wrong, nullptr);
  const RunResult opened = runGame(openingTheGate().then("dump").text());
  const JsonValue* cancel = findNode(*opened.lastDump(), "image", "parentalcontrol_Cancel.png");
  ASSERT_NE(cancel, nullptr);

  // The right tile and cancel, 0.2 s and 0.45 s after the wrong tile.
  const RunResult run = runGame(openingTheGate()
                                    .wait(0.1)
                                    .tap(wrong->place)
                                    .wait(0.2)
                                    .tap(markedTile(q)->place)
                                    .wait(0.25)
                                    .tap(placeOf(*cancel))
                                    .then("dump")
                                    .text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  EXPECT_EQ(audioEvents(run, "effect", "tap button.mp3").size(), 1u);
  const Question shown = readQuestion(*run.lastDump());
  EXPECT_EQ(shown.answerText, wrong->text);
  EXPECT_EQ(shown.answerColor, kRed);
}

TEST(ParentalGate, AWrongNumberStaysRedForHalfASecondThenANewQuestionComes) {
  const Question q = firstQuestion();
  const Tile* wrong = wrongTile(q);
  ASSERT_NE(wrong, nullptr);
  Script script = openingTheGate().wait(0.1);
  const double tap = script.now();
  script.tap(wrong->place).at(tap + 0.25).then("dump").at(tap + 0.32).then("dump");
  script.at(tap + 0.78).then("dump").at(tap + 0.82).then("dump");
  const RunResult run = runGame(script.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto seen = questionsOf(run);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_FALSE(seen[0].answerShown);
  for (const Question& red : {seen[1], seen[2]}) {
    EXPECT_TRUE(red.answerShown);
    EXPECT_EQ(red.answerText, wrong->text);
    EXPECT_EQ(red.answerColor, kRed);
    EXPECT_EQ(red.text(), q.text());
  }
  // A new second on the clock: new numbers.
  ASSERT_TRUE(seen[3].open);
  EXPECT_FALSE(seen[3].answerShown);
  EXPECT_NE(seen[3].text(), q.text());
  ASSERT_NE(markedTile(seen[3]), nullptr);
  EXPECT_EQ(markedTile(seen[3])->text, std::to_string(seen[3].a + seen[3].b));
  const auto logs = run.logLines();
  EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                          [](const std::string& l) { return l.rfind("value[", 0) == 0; }),
            80);
}

TEST(ParentalGate, CancelClosesTheGateAndOpensNothing) {
  const RunResult opened = runGame(openingTheGate().then("dump").text());
  const JsonValue* cancel = findNode(*opened.lastDump(), "image", "parentalcontrol_Cancel.png");
  ASSERT_NE(cancel, nullptr);
  Script script = openingTheGate().wait(0.1);
  const double tap = script.now();
  script.tap(placeOf(*cancel)).at(tap + 0.28).then("dump").at(tap + 0.32).then("dump").wait(1);
  const RunResult run = runGame(script.text());
  ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
  const auto clicks = audioEvents(run, "effect", "tap button.mp3");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_NEAR(timeOf(clicks[0]), tap, kFrame / 2);
  const auto seen = questionsOf(run);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].open);
  EXPECT_FALSE(seen[1].open);
  EXPECT_TRUE(run.ofKind("host").empty());
  EXPECT_TRUE(run.ofKind("transition").empty());
}

// The numbers and the shuffle are both seeded with the wall clock in whole
// seconds: a question asked again within the same second is the same.
TEST(ParentalGate, TwoQuestionsWithinTheSameSecondAreTheSame) {
  struct Case {
    const char* name;
    double openAt;  // the More games tap; the gate follows 0.4 s later
    bool same;
  };
  const Case cases[] = {
      // The gate at 6.02 s, the next question at 6.9 s: both in second 6.
      {"same second", 5.62, true},
      // The gate at 5.4 s, the next question at 6.3 s.
      {"next second", kHomeReady + 0.1, false},
  };
  for (const Case& c : cases) {
    const Question q = firstQuestion(kDefaultStart, c.openAt);
    const Tile* wrong = wrongTile(q);
    ASSERT_NE(wrong, nullptr) << c.name;
    const RunResult run =
        runGame(openingTheGate(c.openAt).tap(wrong->place).wait(0.85).then("dump").text());
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    const Question next = readQuestion(*run.lastDump());
    ASSERT_TRUE(next.open) << c.name;
    EXPECT_FALSE(next.answerShown) << c.name << ": a new question";
    EXPECT_EQ(next.text() == q.text(), c.same)
        << c.name << ": " << q.text() << " / " << next.text();
  }
}

}  // namespace
