"""The libraries the launcher loads come from the system, never from the game folder, and
a window system that cannot be loaded ends the launcher with a code instead of a crash."""
import shutil
import subprocess
import unittest

from qs_e2e import (BUILD, DEADLINE, WINE, GameFolder, LauncherTestCase, key, us_date_time, wait_until, windows_path,
                    wine_env)

PLANTED = BUILD / "stand_ins/planted_dll.dll"
# Libraries that the window system and common controls pull in by name, and no known DLLs:
# Windows looks for them in the program's folder first, unless the program says otherwise.
# Mod packs ship proxies under these names. (Wine's own dialogs never ask for dwmapi; on
# Windows the window system does.)
PLANTED_AS = ["version.dll", "uxtheme.dll", "dwmapi.dll"]
CHECKED_NOW = f"[main]\nlast_update_check={us_date_time()}\n"  # the game alone, no box
ERROR_MOD_NOT_FOUND = 126
ERROR_PROC_NOT_FOUND = 127


class PlantedLibrary(LauncherTestCase):
    def test_system_library_names_in_the_game_folder_are_never_loaded(self):
        # Each case brings up the window system, common controls and the dialogs, which load
        # more libraries by name than the launcher itself asks for.
        cases = [
            ("error_box", "[main]\ninstallation_valid=0\n", {}, "Error!", ["alt+n"], 0),
            ("prompt", "[main]\nupdates_present=1\n[update_components]\nlines_count=1\nline_0=Maps\n", {},
             "Information", ["Tab", "Tab", "space", "alt+F4"], 0),
            ("failed_start", CHECKED_NOW, {"game": False}, "Error!", ["Return"], 2),
        ]
        for name, ini, folder_options, title, keys, code in cases:
            with self.subTest(name):
                folder = GameFolder(f"planted_dll_{name}", ini, **folder_options)
                for name_on_disk in PLANTED_AS:
                    shutil.copy(PLANTED, folder.path / name_on_disk)
                # Wine takes its own libraries first unless told to do as Windows does.
                self.start(folder, extra_env={"WINEDLLOVERRIDES": "mscoree,mshtml=;version,uxtheme,dwmapi=n,b"})
                window = self.wait_window(title)
                key(*keys, window=window)
                self.assertEqual(self.exit_code(), code)
                log = folder.path / "planted_dll.log"
                self.assertFalse(log.exists(), f"loaded by: {log.read_text() if log.exists() else ''}")


class WindowSystemMissing(LauncherTestCase):
    def launcher_without_user32(self, folder):
        """The launcher in `folder`, its delay-loaded user32.dll renamed to one that is nowhere."""
        exe = folder.path / "quillstone_updater.exe"
        data = exe.read_bytes()
        self.assertEqual(data.lower().count(b"user32.dll"), 1, "the delay-load descriptor's name, and only it")
        at = data.lower().index(b"user32.dll")
        exe.write_bytes(data[:at] + b"usxr32.dll" + data[at + len(b"usxr32.dll"):])

    def run_to_its_end(self, folder):
        """The launcher's whole exit code, read by a Windows-side parent (Wine's keeps 8 bits,
        and 0xC06D007E, the crash this prevents, would read as 126 there)."""
        self.folder = folder
        self.env = dict(wine_env(self.locale), QS_STANDIN_LOG=windows_path(folder.log))
        run = subprocess.run([WINE, str(BUILD / "tools/start_without_output.exe"), "quillstone_updater.exe"],
                             cwd=folder.path, env=self.env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                             timeout=DEADLINE)
        return int(run.stdout.split()[0])

    def test_ends_with_the_load_error_as_its_code(self):
        # The start that asks nobody starts the game first: the window system's first use is
        # the key watch. A start that shows a box needs it before anything starts.
        for name, ini, started in [("game_started_first", CHECKED_NOW, ["xrEngine.exe -no_staging"]),
                                   ("before_the_error_box", "[main]\ninstallation_valid=0\n", [])]:
            with self.subTest(name):
                folder = GameFolder(f"no_user32_{name}", ini)
                self.launcher_without_user32(folder)
                self.assertEqual(self.run_to_its_end(folder), ERROR_MOD_NOT_FOUND)
                self.assertStarted(started)
                self.assertTrue(folder.ini_unchanged())

    def test_a_game_already_started_is_waited_for_before_the_launcher_ends(self):
        # The window system's first use comes after the game's start: a library that cannot
        # be loaded, or one that lacks a function, must not leave the game unwatched.
        for name, broken, code in [("no_user32", (b"user32.dll", b"usxr32.dll"), ERROR_MOD_NOT_FOUND),
                                   ("no_function", (b"GetAsyncKeyState", b"GetAsyncKeyStatX"), ERROR_PROC_NOT_FOUND)]:
            with self.subTest(name):
                folder = GameFolder(f"late_{name}", CHECKED_NOW)
                exe = folder.path / "quillstone_updater.exe"
                data = exe.read_bytes()
                self.assertEqual(data.count(broken[0]), 1)
                exe.write_bytes(data.replace(*broken))
                env = dict(wine_env(self.locale), QS_STANDIN_LOG=windows_path(folder.log), QS_GAME_MODE="run:1500")
                launcher = subprocess.Popen([WINE, str(BUILD / "tools/start_without_output.exe"), "quillstone_updater.exe"],
                                            cwd=folder.path, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                            stderr=subprocess.DEVNULL, text=True)
                game = wait_until(lambda: next((r["pid"] for r in folder.started() if r["program"] == "xrEngine"), None),
                                  what="the game's record")
                out, _ = launcher.communicate(timeout=DEADLINE)
                self.assertEqual(int(out.split()[0]), code)
                # When the launcher has ended, the game has too: no wait on it times out.
                still = subprocess.run([WINE, str(BUILD / "tools/wait_exit_code.exe"), str(game), "0"], env=env,
                                       capture_output=True, text=True, timeout=DEADLINE)
                self.assertNotEqual(still.stdout.strip(), "timeout", "the launcher ended before the game")


if __name__ == "__main__":
    unittest.main()
