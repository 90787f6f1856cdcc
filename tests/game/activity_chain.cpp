#include "tests/game/activity_chain.h"

#include <gtest/gtest.h>

#include "tests/game/find_letter_fixture.h"
#include "tests/game/front_screens_fixture.h"

namespace activity_chain {

namespace {

// Once the first second's gate is open, a stroke in the capital, then one
// in the small letter.
constexpr char kTrace[] =
    "wait 1.2\ndrag 321 413 360 500 0.5\ndrag 730 409 760 330 0.5\nwait 0.5\n";
// After the 5 s opening, three taps on the middle box, each once the box
// is still again.
constexpr char kOpenThreeBoxes[] =
    "wait 5.1\ntap 511.2 295\nwait 1.1\ntap 511.2 295\nwait 1.1\ntap 511.2 295\nwait 0.5\n";
// The first letter has come down by then.
constexpr char kFindOpened[] = "wait 2.6\n";
// Guess the object keeps still until its opening show is over.
constexpr char kGuessOpened[] = "wait 4.1\n";

// The next controls sit at the squeezed layers' right edges.
constexpr char kTracingNext[] = "960 701";
constexpr char kWordsNext[] = "961.9 701";
constexpr char kFindNext[] = "960 701";
constexpr char kGuessNext[] = "962 701";

}  // namespace

const JsonValue* dumpOf(const RunResult& run, const std::string& scene) {
  const JsonValue* dump = run.lastDump();
  return dump && (*dump)["scene"].asString() == scene ? dump : nullptr;
}

std::string playThrough(const std::vector<Stage>& stages) {
  std::string script;
  for (const Stage& stage : stages) script += stage.play + "tap " + stage.next + "\n";
  return script;
}

std::vector<Stage> learnStages(const std::string& prefix, const Runner& run) {
  std::vector<Stage> stages = {{"phase_1_tracing", kTrace, kTracingNext},
                               {"phase_2_words", kOpenThreeBoxes, kWordsNext}};

  const std::string findOpen = prefix + playThrough(stages) + kFindOpened;
  const RunResult atFind = run(findOpen + "dump\n");
  if (!dumpOf(atFind, "Phase_3_findLetter")) {
    ADD_FAILURE() << "the chain did not reach find the letter";
    return stages;
  }
  const find_letter_testing::Puzzle puzzle =
      find_letter_testing::puzzleAt(atFind, atFind.ofKind("dump").size() - 1);
  stages.push_back({"Phase_3_findLetter",
                    kFindOpened + find_letter_testing::solvePuzzle(puzzle) + "wait 0.5\n",
                    kFindNext});

  const RunResult atGuess = run(prefix + playThrough(stages) + kGuessOpened + "dump\n");
  const JsonValue* guess = dumpOf(atGuess, "phase_4_guess_objects");
  if (!guess) {
    ADD_FAILURE() << "the chain did not reach guess the object";
    return stages;
  }
  // Box 1, the first box built, holds the right picture.
  const JsonValue* rightBox = testing_support::findNode(*guess, "image", "p7_box_1.png");
  if (!rightBox) {
    ADD_FAILURE() << "no box in guess the object";
    return stages;
  }
  stages.push_back(
      {"phase_4_guess_objects",
       std::string(kGuessOpened) + "tap " + front_screens::placeOf(*rightBox) + "\nwait 1.5\n",
       kGuessNext});
  return stages;
}

}  // namespace activity_chain
