// Helpers for the find-the-letter scenarios: where a puzzle's targets
// stand (read from a node dump and the puzzle's "value[i]=r" log lines),
// and script lines that drag letters onto them.
//
// A run with a fixed start time is repeatable, so a scenario first runs
// the script up to the moment it needs with a dump, learns the puzzle from
// it, and then runs the whole script.
#pragma once

#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/trace_queries.h"

namespace find_letter_testing {

using testing_support::effectsOf;
using testing_support::JsonValue;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::sceneShown;
using testing_support::storeSets;
using testing_support::timeOf;

struct Point {
  double x = 0, y = 0;
};

// Where a letter waits after coming down, in touch coordinates.
inline constexpr Point kRest{510, 600};

// "x y" for a script line.
std::string at(Point p);

// A puzzle: letter k's picture number and where its target stands, in the
// coordinates a touch uses (the play layer's own values), for k = 1 to 3.
struct Puzzle {
  int picture[4] = {};
  Point target[4] = {};
  Point letter[4] = {};  // the drag letters, the same way
};

RunResult runFindLetter(const std::string& script, RunOptions options = {});

// The puzzle of the dump with that index, with the pictures of the last
// permutation logged before it.
Puzzle puzzleAt(const RunResult& run, size_t dumpIndex);
// Runs `prefix` followed by a dump and reads the puzzle on screen then.
Puzzle learnPuzzle(const std::string& prefix, const RunOptions& options = {});

// Picks the waiting letter up, moves it to `point` in one move, lets go.
std::string dropAt(Point point);
// Drags letter k from where it waits onto its target over 0.5 s.
std::string dragOntoTarget(const Puzzle& puzzle, int k);
// Drops letters 2, 3 and 1 straight onto their targets, 1.6 s apart, each
// once it has landed: the puzzle ends 4.2 s after the first drop.
std::string dropInOrder(const Puzzle& puzzle);
// Solves the puzzle in the order the letters come (2, 3, 1), waiting for
// each next letter to land; ends 1.6 s after the third drag.
std::string solvePuzzle(const Puzzle& puzzle);

// Trace helpers.
std::vector<const JsonValue*> logEvents(const RunResult& run, const std::string& prefix);
// In the dump: the node showing that picture.
const JsonValue* nodeWithImage(const JsonValue& dump, const std::string& image);

}  // namespace find_letter_testing
