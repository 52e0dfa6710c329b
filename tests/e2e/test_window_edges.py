"""What the windows do at the edges: a NUL inside a value, a script that has gone away,
and programs that send the launcher's windows a message while the game runs."""
import json
import os
import subprocess
import time
import unittest

from qs_e2e import (BUILD, DEADLINE, LOCALES, WINE, GameFolder, LauncherTestCase, key, memo_of, settle,
                    visible_windows, wait_until, wine_env)

TITLE = "Information"
HEADER = "An update is available for the following components:"
EXPLAIN_TITLE = "QUILLSTONE Mod Launcher --explain"


class WindowEdges(LauncherTestCase):
    def prompt_seen(self):
        return next((w for w in self.windows_of_launcher() if w["title"] == TITLE), None)

    def test_a_nul_inside_a_component_line_is_shown_and_cuts_nothing(self):
        ini = (b"[main]\nupdates_present=1\n[update_components]\nlines_count=3\n"
               b"line_0=Maps\nline_1=Sou\x00nds\nline_2=Weapons\n")
        self.start(GameFolder("nul_in_a_component", ini))
        prompt = self.wait_window(TITLE)
        key("Tab", "Tab", "space", window=prompt)  # Info
        memo = memo_of(settle(self.prompt_seen, lambda w: memo_of(w).get("title")))
        self.assertEqual(memo["title"].split("\r\n"), [HEADER, "- Maps", "- Sou\u2400nds", "- Weapons"])
        key("alt+F4", window=prompt)
        self.assertEqual(self.exit_code(), 0)

    def test_every_window_of_the_launcher_answers_while_the_game_runs(self):
        folder = GameFolder("windows_answer", "[main]\nupdates_present=1\n")
        self.start(folder, game_mode="run:15000")
        key("Tab", "space", window=self.wait_window(TITLE))  # No: play
        launcher = wait_until(lambda: next((r["parent"] for r in folder.started()), None), what="the game")
        time.sleep(2.5)  # the watch is well into its waits
        out = self.tool("ping_windows", launcher).stdout
        windows = [json.loads(line) for line in out.splitlines() if line.strip()]
        self.assertTrue(windows, "the launcher has no windows left to check")
        self.assertEqual([w for w in windows if not w["answered"]], [])
        self.assertIsNone(self.launcher.poll(), "the watch ended before the game")
        self.assertEqual(self.exit_code(timeout=DEADLINE), 0)

    def test_the_explain_window_shows_the_whole_report_around_a_nul(self):
        folder = GameFolder("explain_window_nul", b"[main]\nupdates_present=1\x002\n")
        self.env = wine_env(LOCALES["en"])
        helper = subprocess.Popen([WINE, str(BUILD / "tools/start_without_output.exe"), "quillstone_updater.exe",
                                   "--explain"], cwd=folder.path, env=self.env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, text=True)
        self.addCleanup(lambda: helper.poll() is None and helper.kill())
        window = wait_until(lambda: next((w for w, t in visible_windows().items() if t == EXPLAIN_TITLE), None),
                            30, what="the report window")
        form = next(w for w in self.windows_of_launcher() if w["title"] == EXPLAIN_TITLE)
        text = next(c["title"] for c in form["children"] if c["class"].lower() == "edit")
        self.assertIn("updates_present = ", text)
        self.assertIn("What a normal start would do", text)  # the last section: nothing was cut off
        self.assertNotIn("\0", text)
        key("Return", window=window)
        self.assertEqual(helper.communicate(timeout=DEADLINE)[0].strip(), "0")
        self.assertTrue(folder.ini_unchanged())

    def test_explain_into_a_pipe_nobody_reads_ends_at_once_without_a_window(self):
        folder = GameFolder("explain_closed_pipe", "[main]\nupdates_present=1\n")
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            self.start(folder, args=("--explain",), stdout=write_end)
        finally:
            os.close(write_end)
        # A launcher that waited on the pipe would never end: ending at all is the proof.
        code = self.exit_code(timeout=DEADLINE)
        self.assertIn(code, (109, 232, 233))  # broken pipe, no data, not connected: Wine says 233
        self.assertNotIn(EXPLAIN_TITLE, visible_windows().values())
        self.assertEqual(folder.started(), [])


if __name__ == "__main__":
    unittest.main()
