// A monkey run that dies names its seed and the event that was running.
#include "platform/hardening/crash_note.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace {

namespace crash_note = platform::hardening::crash_note;

// Meant for the child process of a death test, so the installed note and the death stay out of the
// test program itself.
void dieAtEvent(long index, void (*die)()) {
  crash_note::install(4242);
  crash_note::setEvent(index, 30);
  die();
}

TEST(CrashNoteDeathTest, NamesTheSeedAndTheEventWhenTheGameDies) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Events count from 0, so event 17 is the eighteenth and a replay needs 18 events to reach it.
  EXPECT_DEATH(dieAtEvent(17, [] { std::abort(); }),
               "aborted at event 17 of the run with seed 4242; replay with the same options and "
               "--monkey 18");
  EXPECT_DEATH(dieAtEvent(3, [] { ::raise(SIGSEGV); }), "at event 3 of the run with seed 4242");
}

TEST(CrashNoteDeathTest, AnEventThatRunsTooLongIsAFreeze) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The limit is one second and pause() is repeated because it returns after a handled signal, so
  // the body never ends by itself.
  EXPECT_DEATH(
      {
        crash_note::install(9);
        crash_note::setEvent(5, 1);
        for (;;) ::pause();
      },
      "froze\\) at event 5 of the run with seed 9");
}

TEST(CrashNote, UninstalledItStaysQuiet) {
  crash_note::install(1);
  crash_note::setEvent(0, 1);
  // Comes well within the one-second limit set above; this test has no child process, so a late
  // firing would hit the test program.
  crash_note::uninstall();
  ::sleep(2);  // the watchdog would have fired by now
  SUCCEED();
}

}  // namespace
