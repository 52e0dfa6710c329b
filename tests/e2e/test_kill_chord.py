"""Left Ctrl + F4 held for about a second kills the game the launcher started."""
import datetime
import subprocess
import time
import unittest

from qs_e2e import GameFolder, LauncherTestCase, wait_until

GAME_TITLE = "xrEngine stand-in"


class KillChord(LauncherTestCase):
    def test_chord_held_kills_the_game_with_1013(self):
        now = datetime.datetime.now()
        folder = GameFolder("kill_chord", f"[main]\nlast_update_check={now.month}/{now.day}/{now.year} "
                                          f"{now.strftime('%I:%M:%S %p').lstrip('0')}\n")
        self.start(folder, game_mode="window")
        game_window = self.wait_window(GAME_TITLE)
        pid = wait_until(folder.started, what="the game's record")[0]["pid"]
        waiter = subprocess.Popen(["/usr/lib/wine/wine64", "tools/wait_exit_code.exe", str(pid), "60000"],
                                  cwd=folder.path.parent.parent, env=self.env, stdout=subprocess.PIPE, text=True)
        time.sleep(1)
        subprocess.run(["xdotool", "windowactivate", "--sync", game_window], capture_output=True)
        subprocess.run(["xdotool", "keydown", "Control_L", "F4"], check=True)
        try:
            self.assertEqual(waiter.communicate(timeout=30)[0].strip(), "1013")
        finally:
            subprocess.run(["xdotool", "keyup", "F4", "Control_L"], check=True)
        self.assertEqual(self.exit_code(timeout=10), 0)

    def test_f4_alone_does_not_kill(self):
        now = datetime.datetime.now()
        folder = GameFolder("f4_alone", f"[main]\nlast_update_check={now.month}/{now.day}/{now.year} "
                                        f"{now.strftime('%I:%M:%S %p').lstrip('0')}\n")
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
        self.assertEqual(self.exit_code(timeout=15), 0)


if __name__ == "__main__":
    unittest.main()
