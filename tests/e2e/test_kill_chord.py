"""Left Ctrl + F4 held for about a second kills the game the launcher started."""
import subprocess
import time
import unittest

from qs_e2e import BUILD, DEADLINE, WINE, GameFolder, LauncherTestCase, us_date_time, wait_until

GAME_TITLE = "xrEngine stand-in"
CHECKED_NOW = f"[main]\nlast_update_check={us_date_time()}\n"  # no background check to wait for


class KillChord(LauncherTestCase):
    def test_chord_held_kills_the_game_with_1013(self):
        folder = GameFolder("kill_chord", CHECKED_NOW)
        self.start(folder, game_mode="window")
        game_window = self.wait_window(GAME_TITLE)
        pid = wait_until(folder.started, what="the game's record")[0]["pid"]
        # Opened while the game runs: Wine's own exit status would keep only 8 bits of 1013.
        waiter = subprocess.Popen([WINE, str(BUILD / "tools/wait_exit_code.exe"), str(pid), "60000"],
                                  env=self.env, stdout=subprocess.PIPE, text=True)
        time.sleep(1)
        subprocess.run(["xdotool", "windowactivate", "--sync", game_window], capture_output=True)
        subprocess.run(["xdotool", "keydown", "Control_L", "F4"], check=True)
        try:
            self.assertEqual(waiter.communicate(timeout=DEADLINE)[0].strip(), "1013")
        finally:
            subprocess.run(["xdotool", "keyup", "F4", "Control_L"], check=True)
        self.assertEqual(self.exit_code(timeout=DEADLINE), 0)

    def test_f4_alone_does_not_kill(self):
        folder = GameFolder("f4_alone", CHECKED_NOW)
        self.start(folder, game_mode="window")
        game_window = self.wait_window(GAME_TITLE)
        subprocess.run(["xdotool", "windowactivate", "--sync", game_window], capture_output=True)
        subprocess.run(["xdotool", "keydown", "F4"], check=True)
        time.sleep(3)  # three looks of the launcher
        subprocess.run(["xdotool", "keyup", "F4"], check=True)
        self.assertIsNotNone(self.wait_window(GAME_TITLE, timeout=2))
        self.assertIsNone(self.launcher.poll())
        subprocess.run(["xdotool", "windowactivate", "--sync", game_window], capture_output=True)
        subprocess.run(["xdotool", "key", "alt+F4"], check=True)
        self.assertEqual(self.exit_code(timeout=DEADLINE), 0)


if __name__ == "__main__":
    unittest.main()
