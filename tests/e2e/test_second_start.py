"""A second start in the same game folder brings the first launcher or its game back and
starts nothing; launchers in different folders run side by side."""
import json
import subprocess
import time
import unittest
from pathlib import Path

from qs_e2e import (BUILD, DEADLINE, LOCALES, WINE, WS_MINIMIZE, GameFolder, LauncherTestCase, key, screenshot,
                    us_date_time, wait_until, windows_path, wine_env)

PROMPT = ("[main]\ninstallation_valid=1\nupdates_present=1\n"
          "[update_components]\nlines_count=1\nline_0=Weapons pack 1.2\n")
PROMPT_TITLE = {"en": "Information", "ru": "Информация"}
GAME_TITLE = "xrEngine stand-in"
GAME_LINE = "xrEngine.exe -no_staging"


def checked_just_now():
    """Only the game starts: a valid installation checked a moment ago (en-US dates)."""
    return f"[main]\nlast_update_check={us_date_time()}\n"


class SecondStart(LauncherTestCase):
    def second_start(self, folder, args=(), cwd=None, timeout=DEADLINE):
        """Starts the launcher again in `folder` (Windows path `cwd` if given) and waits for it to end."""
        command = [WINE, "quillstone_updater.exe", *args]
        if cwd is not None:
            # start.exe sets the working directory as spelt, whatever its case.
            command = [WINE, "start", "/wait", "/d", cwd, windows_path(folder.path / "quillstone_updater.exe"), *args]
        started = time.monotonic()
        run = subprocess.run(command, cwd=folder.path, env=self.env, stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=timeout)
        return run, time.monotonic() - started

    def windows_titled(self, title):
        return [w for w in self.windows_of_launcher() if w["title"] == title]

    def test_during_a_question_one_box_in_front_and_nothing_started(self):
        # The first launcher tells later starts who it is just before it asks, not earlier.
        error_box = "[main]\ninstallation_valid=0\n"
        for name, lang, ini, title, started in (
                ("prompt", "en", PROMPT, PROMPT_TITLE["en"], [GAME_LINE]),
                ("prompt", "ru", PROMPT, PROMPT_TITLE["ru"], [GAME_LINE]),
                ("error_box", "en", error_box, "Error!", [])):
            with self.subTest(f"{name} {lang}"):
                folder = GameFolder(f"second_{name}_{lang}", ini)
                self.start(folder, locale=LOCALES[lang])
                self.wait_window(title)
                self.put_something_else_in_front(folder)

                run, _ = self.second_start(folder)
                self.assertEqual(run.returncode, 0)
                boxes = self.windows_titled(title)
                self.assertEqual(len(boxes), 1, boxes)
                wait_until(lambda: (self.foreground() or {}).get("title") == title,
                           timeout=DEADLINE, what=f"the {name} in front")
                screenshot(f"second_start_{name}_{lang}")
                time.sleep(1.0)
                self.assertEqual(folder.started(), [], "the second start started something")

                # The first launcher carries on as if nothing happened: Alt+F4 plays, or for
                # the box, starts nothing.
                key("alt+F4", window=self.wait_window(title))
                self.assertEqual(self.exit_code(), 0)
                self.assertStarted(started)

    def test_options_are_never_turned_away(self):
        folder = GameFolder("second_options", PROMPT)
        self.start(folder)
        prompt = self.wait_window(PROMPT_TITLE["en"])
        run, _ = self.second_start(folder, args=("--version",))
        self.assertEqual((run.stdout.decode().strip(), run.returncode), ("QUILLSTONE Mod Launcher 0.0.0.0", 0))
        run, _ = self.second_start(folder, args=("--explain",))
        self.assertEqual(run.returncode, 0)
        self.assertIn("What a normal start would do", run.stdout.decode())
        # And they took no claim: a later start is still the second one.
        self.assertEqual(self.second_start(folder)[0].returncode, 0)
        self.assertEqual(len(self.windows_titled(PROMPT_TITLE["en"])), 1)
        key("alt+F4", window=prompt)
        self.assertEqual(self.exit_code(), 0)

    def test_during_the_watch_one_game_brought_to_the_front(self):
        folder = GameFolder("second_watch", checked_just_now())
        self.start(folder, game_mode="window")
        self.wait_window(GAME_TITLE)
        game_pid = wait_until(lambda: folder.started() and folder.started()[0]["pid"], what="the game's record")
        self.put_something_else_in_front(folder)

        # Spelt in capitals, the folder is still the same one.
        run, _ = self.second_start(folder, cwd=windows_path(folder.path).upper())
        self.assertEqual(run.returncode, 0)
        wait_until(lambda: self.foreground_pid() == game_pid, timeout=DEADLINE, what="the game in front")
        self.assertEqual(len(folder.settled()), 1, "a second game was started")
        self.assertIsNone(self.launcher.poll(), "the first launcher stopped watching")

        subprocess.run([WINE, "taskkill", "/PID", str(game_pid)], env=self.env, capture_output=True)
        self.assertEqual(self.exit_code(), 0)

    def test_through_another_drive_letter_nothing_starts_twice(self):
        # A drive letter for the game folder, as subst, a mapped drive or a junction makes one.
        folder = GameFolder("second_drive", checked_just_now())
        drive = Path(wine_env(self.locale)["WINEPREFIX"]) / "dosdevices/q:"
        drive.unlink(missing_ok=True)
        drive.symlink_to(folder.path)
        self.addCleanup(drive.unlink)  # the prefix is shared with the tests after this one
        self.start(folder, game_mode="window")
        self.wait_window(GAME_TITLE)
        game = wait_until(lambda: folder.started() and folder.started()[0], what="the game's record")
        # Wine names a folder by the deepest drive that holds it: the first launcher runs in Q:.
        self.assertEqual(game["cwd"].rstrip("\\"), "Q:")
        self.put_something_else_in_front(folder)

        run, _ = self.second_start(folder, cwd=windows_path(folder.path))
        self.assertEqual(run.returncode, 0)
        wait_until(lambda: self.foreground_pid() == game["pid"], timeout=DEADLINE, what="the game in front")
        self.assertEqual(len(folder.settled()), 1, "a second game was started")
        self.assertIsNone(self.launcher.poll(), "the first launcher stopped watching")

        subprocess.run([WINE, "taskkill", "/PID", str(game["pid"])], env=self.env, capture_output=True)
        self.assertEqual(self.exit_code(), 0)

    def test_beside_a_hung_minimised_game_it_ends_at_once(self):
        # The game hangs; the player leaves it minimised with Alt+Tab and starts the launcher again.
        folder = GameFolder("second_hung", checked_just_now())
        self.start(folder, game_mode="hung")
        game_pid = wait_until(lambda: folder.started() and folder.started()[0]["pid"], what="the game's record")
        # Its texts are not needed, and a hung window answers no request for them.
        wait_until(lambda: any(int(w["style"], 16) & WS_MINIMIZE
                               for w in self.windows_of_launcher("--pid", game_pid, "--text-timeout", 100)),
                   what="the game minimised")
        pings = [json.loads(line) for line in self.tool("ping_windows", game_pid).stdout.splitlines() if line]
        self.assertFalse(any(p["answered"] for p in pings), "the game still answers its messages")

        # A start that waits on the hung game never ends while it hangs: ending at all is the proof.
        try:
            helper = subprocess.run([WINE, str(BUILD / "tools/start_without_output.exe"), "--lifetime",
                                     "quillstone_updater.exe"], cwd=folder.path, env=self.env,
                                    stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
        except subprocess.TimeoutExpired:
            self.fail("the second start waited on the hung game")
        code, lifetime_ms = map(int, helper.stdout.split())
        print(f"\nthe second start beside the hung game lived {lifetime_ms} ms")
        self.assertEqual(code, 0)
        self.assertEqual(len(folder.settled()), 1, "a second game was started")
        self.assertIsNone(self.launcher.poll(), "the first launcher stopped watching")

        subprocess.run([WINE, "taskkill", "/F", "/PID", str(game_pid)], env=self.env, capture_output=True)
        self.assertEqual(self.exit_code(), 0)

    def test_two_folders_at_once_both_games_start(self):
        first, second = GameFolder("two_folders_a", checked_just_now()), GameFolder("two_folders_b", checked_just_now())
        launchers = [self.start(folder, game_mode="run:3000") for folder in (first, second)]
        for folder in (first, second):
            wait_until(lambda: len(folder.started()) == 1, what=f"the game in {folder.path.name}")
        for launcher in launchers:
            self.assertEqual(launcher.wait(30), 0)
        self.assertEqual([f.command_lines() for f in (first, second)], [[GAME_LINE], [GAME_LINE]])

    def test_a_claim_left_by_a_killed_launcher_is_free(self):
        # Killed with no other handle on it, the claim's mutex is gone and the next start
        # makes it anew; with another process's handle open at that moment (a second start
        # in flight), the next start finds it abandoned and takes it over.
        for case in ("gone", "abandoned"):
            with self.subTest(case):
                folder = GameFolder(f"second_after_kill_{case}", PROMPT)
                killed = self.start(folder)
                self.wait_window(PROMPT_TITLE["en"])
                if case == "abandoned":
                    watcher = subprocess.Popen([WINE, str(BUILD / "tools/watch_claim.exe")], cwd=folder.path,
                                               env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
                    self.addCleanup(lambda w=watcher: w.poll() is None and (w.kill(), w.wait()))
                    self.assertEqual(watcher.stdout.readline().strip(), "watching")
                killed.kill()
                killed.wait()
                self.wait_gone(PROMPT_TITLE["en"])
                self.start(folder)
                self.wait_window(PROMPT_TITLE["en"])
                # The launcher that took the claim over tells later starts who it is, as any holder does.
                self.put_something_else_in_front(folder)
                run, _ = self.second_start(folder)
                self.assertEqual(run.returncode, 0)
                wait_until(lambda: (self.foreground() or {}).get("title") == PROMPT_TITLE["en"], timeout=DEADLINE,
                           what="the prompt of the launcher that took the claim over in front")
                self.assertEqual(len(self.windows_titled(PROMPT_TITLE["en"])), 1)
                key("alt+F4", window=self.wait_window(PROMPT_TITLE["en"]))
                self.assertEqual(self.exit_code(), 0)
                self.assertStarted([GAME_LINE])

if __name__ == "__main__":
    unittest.main()
