/*
 * Runs find-the-letter scripts, reads the puzzle out of their traces and writes the script lines
 * that solve it. learnPuzzle runs a prefix with a dump added, and puzzleAt joins the logged
 * picture numbers with the node positions in that dump. The positions are turned back into touch
 * coordinates, so the drop and drag helpers can print them straight into the next script.
 */
#include "tests/game/find_letter_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace find_letter_testing {

using testing_support::runGame;

std::string at(Point p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f %.3f", p.x, p.y);
  return text;
}

RunResult runFindLetter(const std::string& script, RunOptions options) {
  // The fixed options go in front of the caller's own; options is a copy, so the caller's stays as
  // it was.
  options.args.insert(options.args.begin(),
                      {"--screen", "Phase_3_findLetter", "--letter", "1", "--level", "3"});
  return runGame(script, options);
}

namespace {

// The play layer is squeezed about its centre; positions in it are whole
// design units, so the dump's world values are turned back and rounded.
Point inPlayLayer(const JsonValue& node, const JsonValue& playLayer) {
  const JsonValue& box = playLayer["world_box"];
  const double pivot = box[0].asNumber() + box[2].asNumber() / 2;
  const double scaleX = playLayer["scale"][0].asNumber();
  const double worldX = node["pos"][0].asNumber();
  // Undoes the squeeze in x only: with a pivot of 512 and a scale of 0.9, a world x of 602 gives
  // 512 + 90 / 0.9 = 612. Rounding then removes the small error left by the division.
  return {std::round(pivot + (worldX - pivot) / scaleX), std::round(node["pos"][1].asNumber())};
}

const JsonValue* playLayerOf(const JsonValue& dump) {
  for (const JsonValue& node : dump["nodes"].items()) {
    // The play layer is recognised as the first Layer whose horizontal scale is not 1.
    if (node["type"].asString() == "Layer" && node["scale"][0].asNumber() != 1) return &node;
  }
  return nullptr;
}

}  // namespace

Puzzle puzzleAt(const RunResult& run, size_t dumpIndex) {
  Puzzle puzzle;
  int values[3] = {-1, -1, -1};
  size_t dumps = 0;
  for (const JsonValue& e : run.events) {
    if (e["ev"].asString() == "log") {
      int i = 0, r = 0;
      // Later lines overwrite earlier ones, so the values standing when the wanted dump is reached
      // are the latest before it. Both numbers count from 0: "value[1]=4" makes picture[2] equal
      // 5.
      if (std::sscanf(e["text"].asString().c_str(), "value[%d]=%d", &i, &r) == 2 && i < 3) {
        values[i] = r;
      }
      continue;
    }
    // The count goes up only on dump events, since the first test cuts the expression short for
    // others.
    if (e["ev"].asString() != "dump" || dumps++ != dumpIndex) continue;
    const JsonValue* playLayer = playLayerOf(e);
    EXPECT_NE(playLayer, nullptr) << "no squeezed play layer in the dump";
    if (!playLayer) return puzzle;
    for (int k = 1; k <= 3; ++k) {
      puzzle.picture[k] = values[k - 1] + 1;
      const std::string n = std::to_string(puzzle.picture[k]);
      const JsonValue* target = nodeWithImage(e, "p3_random_alpha_" + n + ".png");
      const JsonValue* letter = nodeWithImage(e, "p3_red_letter_" + n + ".png");
      EXPECT_TRUE(target && letter) << "picture " << n << " not on screen";
      // A missing picture leaves this letter's points at 0, 0, and the other letters are still
      // read.
      if (!target || !letter) continue;
      puzzle.target[k] = inPlayLayer(*target, *playLayer);
      puzzle.letter[k] = inPlayLayer(*letter, *playLayer);
    }
    return puzzle;
  }
  ADD_FAILURE() << "no dump " << dumpIndex;
  return puzzle;
}

Puzzle learnPuzzle(const std::string& prefix, const RunOptions& options) {
  const RunResult run = runFindLetter(prefix + "dump\n", options);
  EXPECT_EQ(run.exitStatus, 0) << run.errorOutput;
  // Takes the last dump, so the prefix may hold dumps of its own; it must end with a newline. With
  // no dump at all the index wraps to a huge value, and puzzleAt reports a failure.
  return puzzleAt(run, run.ofKind("dump").size() - 1);
}

std::string dropAt(Point point) {
  return "down " + at(kRest) + "\nmove " + at(point) + "\nup " + at(point) + "\n";
}

std::string dragOntoTarget(const Puzzle& puzzle, int k) {
  return "drag " + at(kRest) + " " + at(puzzle.target[k]) + " 0.5\n";
}

std::string dropInOrder(const Puzzle& puzzle) {
  // The third drop comes 3.2 s after the first, and no wait follows it, so the caller adds its
  // own.
  return dropAt(puzzle.target[2]) + "wait 1.6\n" + dropAt(puzzle.target[3]) + "wait 1.6\n" +
         dropAt(puzzle.target[1]);
}

std::string solvePuzzle(const Puzzle& puzzle) {
  std::string script;
  // Unlike dropInOrder, each letter takes 0.5 s of dragging plus the wait, 6.3 s in all, and the
  // last wait is included.
  for (int k : {2, 3, 1}) script += dragOntoTarget(puzzle, k) + "wait 1.6\n";
  return script;
}

std::vector<const JsonValue*> logEvents(const RunResult& run, const std::string& prefix) {
  std::vector<const JsonValue*> found;
  for (const JsonValue* e : run.ofKind("log")) {
    if ((*e)["text"].asString().rfind(prefix, 0) == 0) found.push_back(e);
  }
  return found;
}

const JsonValue* nodeWithImage(const JsonValue& dump, const std::string& image) {
  return testing_support::findNode(dump, "image", image);
}

}  // namespace find_letter_testing
