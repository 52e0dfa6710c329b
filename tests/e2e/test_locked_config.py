"""A configuration file that is there but cannot be read: the error is reported, nothing starts.
One that another program holds for a moment is waited for, with nothing on screen."""
import json
import subprocess
import time
import unittest

from qs_e2e import (BUILD, DEADLINE, WINE, GameFolder, LauncherTestCase, find_window, key, memo_of, screenshot,
                    settle, us_date_time, wine_env)

class LockedConfiguration(LauncherTestCase):
    def lock(self, folder, for_ms=None):
        """Holds the file open with no sharing, as an updater writing it might: until the
        test ends, or for `for_ms` milliseconds. Gives the holder: its next line, once the
        hold ends, is "released T", the Windows system time just before it let go."""
        holder = subprocess.Popen([WINE, str(BUILD / "tools/hold_file_locked.exe"), folder.ini.name,
                                   *([str(for_ms)] if for_ms is not None else [])],
                                  cwd=folder.path, env=wine_env(self.locale), stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)
        self.assertEqual(holder.stdout.readline().strip(), "locked")

        def release():
            holder.stdin.close()
            holder.wait(60)
            holder.stdout.close()
        self.addCleanup(release)
        return holder

    def test_held_for_a_moment_is_waited_for_with_nothing_shown(self):
        folder = GameFolder("locked_moment", f"[main]\nlast_update_check={us_date_time()}\n")
        # Well inside the launcher's two seconds of trying again, counted from its first try,
        # which comes after the hold began.
        holder = self.lock(folder, for_ms=700)
        self.start(folder)
        while self.launcher.poll() is None:
            self.assertIsNone(find_window("quillstone_updater"), "a box was shown while the launcher waited")
            time.sleep(0.05)
        self.assertEqual(self.exit_code(), 0)
        self.assertStarted(["xrEngine.exe -no_staging"])
        # The game came after the hold ended: the launcher did not start it past the held file.
        word, released = holder.stdout.readline().split()
        self.assertEqual(word, "released")
        self.assertGreater(self.folder.started()[0]["created"], int(released))

    def test_explain_waits_for_a_file_held_for_a_moment(self):
        folder = GameFolder("locked_moment_explain", "[main]\ninstallation_valid=0\n")
        self.lock(folder, for_ms=700)
        self.env = wine_env(self.locale)
        run = subprocess.run([WINE, "quillstone_updater.exe", "--explain"], cwd=folder.path, env=self.env,
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=DEADLINE)
        self.assertEqual(run.returncode, 0)
        self.assertIn("installation_valid = 0", run.stdout.decode())

    def test_ok_ends_with_217_and_abort_with_0(self):
        for name, keys, expected_code in [("ok", ["Return"], 217), ("abort", ["Tab", "Return"], 0)]:
            with self.subTest(name):
                folder = GameFolder(f"locked_{name}", "[main]\ninstallation_valid=1\n")
                self.lock(folder)
                started = time.monotonic()
                self.start(folder)
                dialog = self.wait_window("quillstone_updater")
                # Only after two seconds of trying again: the holder might have let go.
                self.assertGreaterEqual(time.monotonic() - started, 2.0)
                report = next(w for w in self.windows_of_launcher() if w["title"] == "quillstone_updater")
                texts = [c["title"] for c in report["children"]]
                # The system's reason follows the file name; its wording is Wine's.
                body = next(t for t in texts if t.startswith('Unable to open file "update_configuration.ini": '))
                reason, _, presses = body.partition("\r\n\r\n")
                self.assertRegex(reason, r'": \S.*\.$')
                self.assertEqual(presses, "Press OK to ignore and risk data corruption.\r\n"
                                          "Press Abort to kill the program.")
                self.assertIn("OK", texts)
                self.assertIn("Abort", texts)
                if name == "ok":
                    screenshot("uncaught_error")
                key(*keys, window=dialog)
                self.assertEqual(self.exit_code(), expected_code)
                self.assertStarted([])

    def prompt_alone_with_the_file_locked(self, name):
        """The update prompt on its own (tools/show_dialog), in a folder whose file is locked
        from the start; the environment and the running tool."""
        folder = GameFolder(name, "[update_components]\nlines_count=1\nline_0=x\n")
        self.lock(folder)
        env = wine_env(self.locale)
        show = subprocess.Popen([WINE, str(BUILD / "tools/show_dialog.exe"), "prompt"], cwd=folder.path, env=env,
                                stdout=subprocess.PIPE, text=True)
        self.addCleanup(lambda: show.poll() is None and show.kill())
        return env, show

    def test_prompt_shown_after_ok_when_its_own_read_fails(self):
        # The launcher reads the file twice; the prompt's read failing alone is driven through
        # the prompt on its own, with the file locked from the start.
        env, show = self.prompt_alone_with_the_file_locked("locked_prompt")
        key("Return", window=self.wait_window("show_dialog"))
        prompt = self.wait_window("Information")
        key("Tab", "Tab", "space", window=prompt)  # show the details

        def form():
            inspect = subprocess.run([WINE, str(BUILD / "tools/inspect_windows.exe")], env=env, capture_output=True,
                                     text=True).stdout
            return next((w for w in map(json.loads, inspect.splitlines()) if w["title"] == "Information"), None)
        memo = memo_of(settle(form, lambda f: memo_of(f).get("visible")))
        self.assertTrue(memo["visible"])
        self.assertEqual(memo["title"], "")
        key("alt+F4", window=prompt)
        self.assertEqual(show.communicate(timeout=DEADLINE)[0].split()[-1], "1")

    def test_abort_on_the_prompts_own_failed_read_hands_back_nothing_to_start(self):
        # Abort no longer ends the process from inside the form: the prompt closes unshown and
        # says so to its caller, which starts nothing (the launcher then ends with 0).
        _, show = self.prompt_alone_with_the_file_locked("locked_prompt_abort")
        key("Tab", "Return", window=self.wait_window("show_dialog"))  # Abort
        out, _ = show.communicate(timeout=DEADLINE)
        self.assertEqual((out.split()[-1], show.returncode), ("3", 0))
        self.assertIsNone(find_window("Information"), "the prompt was shown after Abort")


if __name__ == "__main__":
    unittest.main()
