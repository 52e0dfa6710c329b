"""Drives the real quillstone_updater.exe under Wine the way a player would.

Runs inside scripts/test-session, which provides DISPLAY (Xvfb + openbox) and
QS_WINE_ROOT; ctest provides QS_BUILD_DIR and QS_SOURCE_DIR.
"""
import contextlib
import datetime
import json
import os
import shutil
import struct
import subprocess
import sys
import time
import unittest
from pathlib import Path

BUILD = Path(os.environ["QS_BUILD_DIR"])
SOURCE = Path(os.environ["QS_SOURCE_DIR"])
WINE = "/usr/lib/wine/wine64"
SHOTS = BUILD / "screenshots"
LOCALES = {"en": "en_US.UTF-8", "ru": "ru_RU.UTF-8"}
# Linux-side tools get no LC_ALL: Debian's locales are not generated, and shell wrappers
# would warn about it. Wine gets its locale per call (wine_env).
HOST_ENV = {k: v for k, v in os.environ.items() if k != "LC_ALL"}
# How long a test waits for an event (a window, a record, a process's end) before it calls
# it missing: generous, since a loaded machine slows Wine by seconds and a pass never waits
# it out. No test asserts how fast anything was; bench/ measures that.
DEADLINE = 60.0


def wine_env(locale, root=None):
    """The environment for Wine programs in `locale`'s prefix, its server running: under the
    session's shared root, or under `root` for a test whose programs must not meet the
    others' (the cleanup's taskkill, the keys other tests press)."""
    host = HOST_ENV if root is None else dict(HOST_ENV, QS_WINE_ROOT=str(root))
    prefix = subprocess.check_output([str(SOURCE / "scripts/wine-prefix"), locale], text=True, env=host).strip()
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", LC_ALL=locale,
               WINEDLLOVERRIDES="mscoree,mshtml=")
    env.pop("QS_GAME_MODE", None)
    return env


def stop_wine_servers(prefixes):
    """Stops the servers of prefixes that a test made under a root of its own (see
    wine_env): scripts/test-session stops only those under its own root."""
    for prefix in prefixes:
        for flag in ("-k", "-w"):
            subprocess.run(["wineserver", flag], env=dict(HOST_ENV, WINEPREFIX=str(prefix)), capture_output=True)


def windows_path(path):
    """How a Wine program names a Unix path: through drive Z:."""
    return "Z:" + str(path).replace("/", "\\")


def us_date_time(delta=datetime.timedelta(0)):
    """Now plus `delta` as an en-US system writes it (short date, long time)."""
    t = datetime.datetime.now() + delta
    return f"{t.month}/{t.day}/{t.year} {t.strftime('%I:%M:%S %p').lstrip('0')}"


def ru_date_time(delta=datetime.timedelta(0)):
    """Now plus `delta` as a ru-RU system writes it (dd.MM.yyyy H:mm:ss)."""
    t = datetime.datetime.now() + delta
    return f"{t.day:02}.{t.month:02}.{t.year} {t.hour}:{t.minute:02}:{t.second:02}"


def wait_until(predicate, timeout=DEADLINE, step=0.1, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(step)


def settle(produce, accept, timeout=DEADLINE, step=0.1):
    """produce()'s value once accept(value) holds, or its last one at the deadline, for the
    assertion after it to report: a look right after a key press, which Wine handles a
    moment later, and later still on a loaded machine."""
    deadline = time.monotonic() + timeout
    while True:
        value = produce()
        if accept(value) or time.monotonic() > deadline:
            return value
        time.sleep(step)


def memo_of(window):
    """The edit control of a window as inspect_windows gives it, or {} without one."""
    return next((c for c in (window or {}).get("children", []) if c["class"].lower() == "edit"), {})


def visible_windows():
    """{X window id: title} of every visible window; titles compared in Python, since
    xdotool's own name search does not match non-ASCII titles."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                         capture_output=True, text=True).stdout.split()
    windows = {}
    for wid in out:
        name = subprocess.run(["xdotool", "getwindowname", wid], capture_output=True, text=True)
        if name.returncode == 0:
            windows[wid] = name.stdout.rstrip("\n")
    return windows


def find_window(title):
    return next((wid for wid, name in visible_windows().items() if name == title), None)


def active_window():
    out = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True).stdout.strip()
    return out or None


def key(*keys, window=None):
    """Presses `keys` in turn on the focused window, after giving `window` the focus; a
    window mapped meanwhile by some other program may take it back, so that is retried."""
    if window:
        for _ in range(10):
            subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True)
            time.sleep(0.2)
            if active_window() == window:
                break
    for k in keys:
        subprocess.run(["xdotool", "key", k], check=True)
        time.sleep(0.3)


WS_EX_TOOLWINDOW = 0x80
WS_MINIMIZE = 0x20000000


def skips_taskbar(x_window):
    """True when the window asks the window manager to leave it out of the taskbar: Wine
    asks it for the windows Windows leaves out (tool windows, and windows with an owner)."""
    state = subprocess.run(["xprop", "-id", x_window, "_NET_WM_STATE"], capture_output=True, text=True,
                           env=HOST_ENV).stdout
    return "_NET_WM_STATE_SKIP_TASKBAR" in state


def x_window_icons(x_window):
    """The images a window shows in the taskbar, as Wine hands them to the X server:
    {size: [ARGB pixel, ...]} from its _NET_WM_ICON."""
    out = subprocess.run(["xprop", "-id", x_window, "-notype", "-f", "_NET_WM_ICON", "32c", "=$0+", "_NET_WM_ICON"],
                         capture_output=True, text=True, env=HOST_ENV).stdout
    values = [int(v) for v in out.partition("=")[2].replace("\n", "").split(",") if v.strip()]
    images = {}
    while len(values) >= 2:
        width, height = values[:2]
        images[width] = values[2:2 + width * height]
        values = values[2 + width * height:]
    return images


def launcher_icon_images():
    """The launcher's own icon's bitmap images, from its resources: {size: [ARGB pixel, ...]},
    rows top down. They are 32-bit bitmaps with straight alpha, bottom-up, as the icon's script
    writes the small ones; the PNG images of the larger sizes are left out."""
    ico = subprocess.run(["wrestool", "-x", "--type=14", "--name=MAINICON", str(BUILD / "quillstone_updater.exe")],
                         capture_output=True, check=True).stdout
    images = {}
    for i in range(struct.unpack_from("<H", ico, 4)[0]):
        size, _, _, _, _, _, _, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
        size = size or 256
        if ico[offset:offset + 4] == b"\x89PNG":
            continue
        pixels = ico[offset + struct.unpack_from("<I", ico, offset)[0]:][:size * size * 4]
        rows = [pixels[r * size * 4:(r + 1) * size * 4] for r in reversed(range(size))]
        images[size] = [int.from_bytes(bytes((b, g, r, a)), "little")
                        for row in rows for b, g, r, a in zip(*[iter(row)] * 4)]
    return images


def screenshot(name):
    SHOTS.mkdir(parents=True, exist_ok=True)
    path = SHOTS / f"{name}.png"
    subprocess.run(["import", "-window", "root", str(path)], check=True, env=HOST_ENV)
    return path


FOLDER = object()  # a folder where the configuration file would be (GameFolder)


class GameFolder:
    """A temporary game folder: the launcher, the stand-ins and an optional INI."""

    def __init__(self, name, ini=None, game=True, base=None, updater=True):
        """`ini`: the configuration file's text or bytes; None for no file, FOLDER for a folder of its name."""
        self.path = (base or BUILD / "e2e") / name
        shutil.rmtree(self.path, ignore_errors=True)
        (self.path / "bin").mkdir(parents=True)
        shutil.copy(BUILD / "quillstone_updater.exe", self.path)
        if updater:
            shutil.copy(BUILD / "stand_ins/CheckUpdates.exe", self.path)
        if game:
            shutil.copy(BUILD / "stand_ins/xrEngine.exe", self.path / "bin")
        self.ini = self.path / "update_configuration.ini"
        if ini is FOLDER:
            self.ini.mkdir()
        elif ini is not None:
            self.ini.write_bytes(ini if isinstance(ini, bytes) else ini.encode("utf-8"))
            os.utime(self.ini, ns=(1_700_000_000_000_000_000, 1_700_000_000_000_000_000))
        self.log = self.path / "standin.log"
        self._ini_before = self._ini_fingerprint()

    def _ini_fingerprint(self):
        if not self.ini.exists():
            return None
        if self.ini.is_dir():
            return sorted(p.name for p in self.ini.iterdir())
        st = self.ini.stat()
        return self.ini.read_bytes(), st.st_mtime_ns

    def ini_unchanged(self):
        return self._ini_fingerprint() == self._ini_before

    def started(self):
        """The stand-ins' records, in the order their processes were created."""
        if not self.log.exists():
            return []
        records = [json.loads(line) for line in self.log.read_text().splitlines() if line.strip()]
        return sorted(records, key=lambda r: r["created"])

    def settled(self, quiet=1.5, timeout=DEADLINE):
        """The records once no new one has come for `quiet` seconds: the launcher does not
        wait for the updater, so its record may come after the launcher has ended."""
        deadline = time.monotonic() + timeout
        records, since = self.started(), time.monotonic()
        while time.monotonic() - since < quiet and time.monotonic() < deadline:
            time.sleep(0.1)
            now = self.started()
            if len(now) != len(records):
                records, since = now, time.monotonic()
        return records

    def command_lines(self):
        return [r["command_line"] for r in self.started()]


def _shortened(text, limit=300):
    text = text.replace("\r\n", "\\n").replace("\n", "\\n")
    return text if len(text) <= limit else text[:limit] + f"... ({len(text)} characters)"


class LauncherTestCase(unittest.TestCase):
    """One launcher run per test; checks that the INI survived every run untouched. A check
    that fails prints what was on screen at that moment (report_what_was_seen)."""

    locale = LOCALES["en"]
    wine_root = None  # a folder for prefixes of the test's own; see wine_env
    _failures_reported = 0

    def _callTestMethod(self, method):
        with self._reporting_failure():
            method()

    @contextlib.contextmanager
    def subTest(self, *args, **params):
        with super().subTest(*args, **params):
            with self._reporting_failure():
                yield

    @contextlib.contextmanager
    def _reporting_failure(self):
        try:
            yield
        except (unittest.SkipTest, KeyboardInterrupt):
            raise
        except BaseException as failure:
            # Once per failure: a subtest's report is not repeated by the test around it.
            if not getattr(failure, "_qs_reported", False):
                self.report_what_was_seen(failure)
                failure._qs_reported = True
            raise

    def report_what_was_seen(self, failure):
        """The windows on screen with their texts, what the stand-ins logged, the launcher's
        exit code and a screenshot's path, on stderr, which ctest shows for a failed test.
        Each part is best effort: the report never hides the failure it is about."""
        LauncherTestCase._failures_reported += 1
        name = f"failure_{self.id().rsplit('.', 1)[-1]}_{LauncherTestCase._failures_reported}"
        lines = [f"", f"=== what {self.id()} saw when it failed: {_shortened(str(failure), 200)}"]

        def part(title, produce):
            try:
                lines.extend(f"{title}: {line}" for line in produce())
            except Exception as error:  # noqa: BLE001 - a report must not raise
                lines.append(f"{title}: could not be read ({error!r})")

        def windows():
            env = getattr(self, "env", None) or wine_env(self.locale, self.wine_root)
            run = subprocess.run([WINE, str(BUILD / "tools/inspect_windows.exe"), "--text-timeout", "5000"], env=env,
                                 capture_output=True, text=True, timeout=120)
            shown = [json.loads(line) for line in run.stdout.splitlines() if line.strip()]
            if not shown:
                yield "none visible"
            for w in shown:
                texts = [f"{c['class']} {c['title']!r}" for c in w["children"] if c["visible"] and c["title"]]
                yield (f"{w['title']!r} (class {w['class']}, process {w['pid']}"
                       f"{', foreground' if w['foreground'] else ''}): " + _shortened("; ".join(texts)))

        def stand_ins():
            folder = getattr(self, "folder", None)
            if folder is None or not folder.log.exists():
                yield "nothing logged"
                return
            yield from (_shortened(line) for line in folder.log.read_text(errors="replace").splitlines())

        def launcher():
            run = getattr(self, "launcher", None)
            if run is None:
                yield "not started by this test"
            elif run.poll() is None:
                yield f"still running (Linux process {run.pid})"
            else:
                yield f"ended with exit code {run.returncode} (Wine keeps its low 8 bits)"

        part("window", windows)
        part("stand-in log", stand_ins)
        part("launcher", launcher)
        part("screenshot", lambda: [str(screenshot(name))])
        lines.append("=== end of what was seen")
        print("\n".join(lines), file=sys.stderr, flush=True)

    def start(self, folder, game_mode=None, locale=None, args=(), stdout=subprocess.DEVNULL, extra_env=None,
              command=None):
        """Starts the launcher in `folder` with `args`, or, given `command`, that Wine command
        line instead (a tool that starts the launcher in its own way)."""
        self.folder = folder
        self.env = dict(wine_env(locale or self.locale, self.wine_root), **(extra_env or {}))
        self.env["QS_STANDIN_LOG"] = windows_path(folder.log)
        if game_mode:
            self.env["QS_GAME_MODE"] = game_mode
        self.launcher = subprocess.Popen([WINE, *(command or ["quillstone_updater.exe", *args])], cwd=folder.path,
                                         env=self.env,
                                         stdin=subprocess.DEVNULL, stdout=stdout,
                                         stderr=subprocess.DEVNULL)
        self.addCleanup(self._stop, self.launcher, folder, self.env)
        return self.launcher

    def _stop(self, launcher, folder, env):
        if launcher.poll() is None:
            launcher.kill()
            launcher.wait()
        # A game stand-in left running would keep its window on screen for the next test.
        subprocess.run([WINE, "taskkill", "/F", "/IM", "xrEngine.exe"], env=env, capture_output=True)
        self.assertTrue(folder.ini_unchanged(), f"the launcher changed the INI file in {folder.path}")

    def assertStarted(self, expected, timeout=DEADLINE):
        """The launcher does not wait for the updater, so its record may come after the
        launcher has ended: wait for as many as expected, then a moment for any extra."""
        try:
            wait_until(lambda: len(self.folder.started()) >= len(expected), timeout, what="the stand-ins")
        except AssertionError:
            pass
        time.sleep(1.0)
        self.assertEqual(self.folder.command_lines(), expected)

    def wait_window(self, title, timeout=DEADLINE):
        return wait_until(lambda: find_window(title), timeout, what=f"window {title!r}")

    def wait_gone(self, title, timeout=DEADLINE):
        wait_until(lambda: find_window(title) is None, timeout, what=f"window {title!r} to close")

    def exit_code(self, timeout=DEADLINE):
        return self.launcher.wait(timeout)

    def tool(self, name, *args, **kw):
        return subprocess.run([WINE, str(BUILD / "tools" / f"{name}.exe"), *map(str, args)], env=self.env,
                              capture_output=True, text=True, **kw)

    def windows_of_launcher(self, *args):
        out = self.tool("inspect_windows", *args).stdout
        return [json.loads(line) for line in out.splitlines() if line.strip()]

    def put_something_else_in_front(self, folder):
        """Another program's window takes the foreground, as when the player clicks elsewhere."""
        log = folder.path / "other.log"
        env = dict(self.env, QS_GAME_MODE="window", QS_STANDIN_LOG=windows_path(log))

        errors = folder.path / "other.err"

        def start_other():
            with open(errors, "wb") as err:
                other = subprocess.Popen([WINE, str(folder.path / "bin/xrEngine.exe")], cwd=folder.path, env=env,
                                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
            self.addCleanup(lambda: other.poll() is None and (other.kill(), other.wait()))
            return other
        other, retried = start_other(), False

        def logged_pid():
            nonlocal other, retried
            if log.exists() and log.read_text().strip():
                return json.loads(log.read_text())["pid"]
            if other.poll() is not None and not retried:
                retried = True
                # Ended before its first line, which the stand-in writes before anything else:
                # Wine did not run it (seen once on a loaded CI machine). Said, and once more.
                print(f"\nWine ended the other program with {other.returncode} before it ran: "
                      f"{errors.read_bytes().decode('utf-8', 'replace')[-500:]!r}; starting it again")
                other = start_other()
            return None
        other_pid = wait_until(logged_pid, what="the other program")
        wait_until(lambda: self.foreground_pid() == other_pid, what="the other program in front")
        return other_pid

    def foreground(self):
        """Windows' own record of the foreground window, as a Wine program sees it."""
        return next((w for w in self.windows_of_launcher() if w["foreground"]), None)

    def foreground_pid(self):
        window = self.foreground()
        return window and window["pid"]

    def assertReachesThePlayer(self, title, x_window):
        """The box titled `title` is a window of its own, as a box shown after the launcher
        started something must be: no owner, no tool window, so it has a taskbar button and
        a place in Alt+Tab, where it shows the launcher's icon; and it holds Windows' foreground."""
        box = next(w for w in self.windows_of_launcher() if w["title"] == title)
        self.assertEqual(box["owner"], 0, "an owned box has no taskbar button")
        self.assertFalse(int(box["exstyle"], 16) & WS_EX_TOOLWINDOW, "a tool window has no taskbar button")
        self.assertFalse(skips_taskbar(x_window), "Wine keeps the box out of the taskbar")
        shown = x_window_icons(x_window)
        own = launcher_icon_images()
        self.assertEqual({size: shown.get(size) == own[size] for size in (16, 32)}, {16: True, 32: True},
                         "the box's taskbar button does not show the launcher's icon")
        self.assertTrue(box["foreground"], "the box is not in the foreground")

    def assertOwnedByTheHiddenWindow(self, title, x_window):
        """The box titled `title` keeps the launcher's hidden window as its owner, as the
        boxes that come right after the player's start do: no taskbar button of its own."""
        box = next(w for w in self.windows_of_launcher() if w["title"] == title)
        owner = next(w for w in self.windows_of_launcher("--all", "--pid", box["pid"]) if w["hwnd"] == box["owner"])
        self.assertEqual((owner["class"], owner["visible"]), ("QuillstoneApplication", False))
        self.assertTrue(skips_taskbar(x_window))
