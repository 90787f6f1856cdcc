"""The program in a real window under Xvfb, as a person meets it: without a
display it says so at once; with one, a quit signal or the window's close
button ends it within a second whatever is on screen, the quit question
included, and the question's window goes with it.

Usage: window_test.py BRIGHTPATH_EXE ASSETS_DIR
Needs Xvfb, xdotool and xwininfo (tools/install-deps.sh installs them).
"""

import ctypes
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

EXE, ASSETS = sys.argv[1], sys.argv[2]
HOME_SCREEN_AFTER = 4.0  # the splash takes 2 s; a loaded machine may need more
QUIT_WITHIN = 1.0


def without_display(env):
    return {k: v for k, v in env.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}


class Xvfb:
    def __enter__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait(timeout=10)

    def windows_named(self, name):
        tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env(), capture_output=True,
                              text=True).stdout
        return [line.split()[0] for line in tree.splitlines() if f'"{name}":' in line]

    def env(self, **more):
        return dict(without_display(os.environ), DISPLAY=self.display, SDL_AUDIODRIVER="dummy",
                    **more)


def press_close_button(display, window):
    """Sends the window what a window manager sends when its close button is
    pressed: a WM_PROTOCOLS client message naming WM_DELETE_WINDOW."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):  # XClientMessageEvent, format 32
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class XEvent(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError(f"cannot open display {display}")
    try:
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(window, 0)
        event.xclient.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        if not x11.XSendEvent(connection, event.xclient.window, 0, 0, ctypes.byref(event)):
            raise RuntimeError("XSendEvent failed")
        x11.XFlush(connection)
    finally:
        x11.XCloseDisplay(connection)


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


class NoDisplay(unittest.TestCase):
    def test_fails_at_once_with_one_line(self):
        start = time.monotonic()
        run = subprocess.run([EXE, "--assets", ASSETS], env=without_display(os.environ),
                             capture_output=True, text=True, timeout=30)
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertLess(time.monotonic() - start, 5)
        self.assertRegex(run.stderr, r"(?m)^brightpath: no display: .+; run it under a desktop "
                                     r"session, or use --headless$")

    def test_the_offscreen_driver_asked_for_is_not_refused(self):
        with tempfile.TemporaryDirectory() as d:
            game = subprocess.Popen([EXE, "--assets", ASSETS], stderr=subprocess.PIPE, text=True,
                                    env=dict(without_display(os.environ), XDG_DATA_HOME=d, XDG_STATE_HOME=d,
                                             SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy"))
            time.sleep(3)
            self.assertIsNone(game.poll(), game.stderr.read() if game.poll() is not None else "")
            game.send_signal(signal.SIGTERM)
            self.assertEqual(game.wait(timeout=30), 0)
            self.assertNotIn("no display", game.stderr.read())

    def test_version(self):
        run = subprocess.run([EXE, "--version"], capture_output=True, text=True, timeout=30)
        self.assertEqual(run.returncode, 0)
        self.assertRegex(run.stdout, r"^brightpath \d+\.\d+\.\d+\n$")


class StandardError(unittest.TestCase):
    def test_no_sound_device_is_one_line_of_ours_and_none_of_libasound(self):
        # ALSA asked for a card that is not there, on any machine: libasound
        # prints its own "ALSA lib ..." lines unless the program silences them.
        with Xvfb() as x, tempfile.TemporaryDirectory() as d:
            no_card = "brightpath_no_such_card"
            game = subprocess.Popen(
                [EXE, "--assets", ASSETS], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                text=True, env=dict(x.env(XDG_STATE_HOME=d, XDG_DATA_HOME=d),
                                    SDL_AUDIODRIVER="alsa", ALSA_CARD=no_card,
                                    ALSA_PCM_CARD=no_card, ALSA_CTL_CARD=no_card))
            self.addCleanup(lambda: game.poll() is None and game.kill())
            self.assertTrue(wait_for(lambda: x.windows_named("Brightpath"), 20), "no window opened")
            time.sleep(HOME_SCREEN_AFTER)
            game.send_signal(signal.SIGTERM)
            self.assertEqual(game.wait(timeout=30), 0)
            lines = game.stderr.read().splitlines()
            game.stderr.close()
            self.assertEqual([line for line in lines if "ALSA lib" in line], [], lines)
            self.assertEqual(len([line for line in lines if line.startswith("audio: ")]), 1, lines)


class QuitSignals(unittest.TestCase):
    def start(self, x, folder):
        game = subprocess.Popen([EXE, "--assets", ASSETS, "--verbose"],
                                env=x.env(XDG_STATE_HOME=folder, XDG_DATA_HOME=folder),
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.addCleanup(game.stderr.close)
        self.addCleanup(lambda: game.poll() is None and game.kill())
        self.assertTrue(wait_for(lambda: x.windows_named("Brightpath"), 20), "no window opened")
        time.sleep(HOME_SCREEN_AFTER)
        return game

    def ends_soon(self, game, sig):
        start = time.monotonic()
        game.send_signal(sig)
        status = game.wait(timeout=30)
        return status, time.monotonic() - start, game.stderr.read()

    def test_each_signal_saves_and_ends_within_a_second(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name), Xvfb() as x, tempfile.TemporaryDirectory() as d:
                game = self.start(x, d)
                status, took, log = self.ends_soon(game, sig)
                self.assertEqual(status, 0, log)
                self.assertLess(took, QUIT_WITHIN)
                self.assertIn(f"quit: signal {int(sig)}; saving and ending", log)

    def test_the_display_going_away_ends_it_at_once(self):
        with tempfile.TemporaryDirectory() as d:
            with Xvfb() as x:
                game = self.start(x, d)
            start = time.monotonic()  # the display has just ended
            game.wait(timeout=30)
            self.assertLess(time.monotonic() - start, QUIT_WITHIN)

    def ask_the_quit_question(self, x, window):
        subprocess.run(["xdotool", "key", "--window", window, "Escape"], env=x.env(),
                       check=True)
        self.assertTrue(wait_for(lambda: len(x.windows_named("Brightpath")) == 2, 10),
                        "the quit question did not open")

    def test_sigterm_with_the_quit_question_open(self):
        with Xvfb() as x, tempfile.TemporaryDirectory() as d:
            game = self.start(x, d)
            self.ask_the_quit_question(x, x.windows_named("Brightpath")[0])
            status, took, log = self.ends_soon(game, signal.SIGTERM)
            self.assertEqual(status, 0, log)
            self.assertLess(took, QUIT_WITHIN)
            self.assertIn("the question was closed unanswered", log)
            self.assertEqual(x.windows_named("Brightpath"), [], "a window was left behind")

    def test_close_button_with_and_without_the_quit_question(self):
        for question in (False, True):
            with self.subTest(question_open=question), Xvfb() as x, \
                    tempfile.TemporaryDirectory() as d:
                game = self.start(x, d)
                window = x.windows_named("Brightpath")[0]
                if question:
                    self.ask_the_quit_question(x, window)
                start = time.monotonic()
                press_close_button(x.display, window)
                status = game.wait(timeout=30)
                took, log = time.monotonic() - start, game.stderr.read()
                self.assertEqual(status, 0, log)
                self.assertLess(took, QUIT_WITHIN)
                self.assertEqual("the question was closed unanswered" in log, question, log)
                self.assertEqual(x.windows_named("Brightpath"), [], "a window was left behind")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
