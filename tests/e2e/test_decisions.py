"""Runs that ask nobody: what is started follows the state and the last check time."""
import datetime
import unittest

from qs_e2e import FOLDER, GameFolder, LauncherTestCase, us_date_time as us_time, wait_until

GAME = "xrEngine.exe -no_staging"
SILENT = "CheckUpdates.exe silent"


class NobodyAsked(LauncherTestCase):
    CASES = [
        ("checked_an_hour_ago", f"[main]\nlast_update_check={us_time(datetime.timedelta(hours=-1))}\n", [GAME]),
        ("checked_three_days_ago", f"[main]\nlast_update_check={us_time(datetime.timedelta(days=-3))}\n",
         [GAME, SILENT]),
        ("checked_a_day_and_a_half_ahead", f"[main]\nlast_update_check={us_time(datetime.timedelta(days=1.5))}\n",
         [GAME, SILENT]),
        ("unreadable_check_time", "[main]\nlast_update_check=2026-12-14 10:00:00\n", [GAME, SILENT]),
        ("no_configuration_file", None, [GAME, SILENT]),
        ("a_folder_of_the_files_name", FOLDER, [GAME, SILENT]),
        ("utf16_file_checked_recently",
         ("\ufeff[main]\r\nlast_update_check=" + us_time(datetime.timedelta(minutes=-5)) + "\r\n").encode("utf-16-le"),
         [GAME]),
    ]

    def test_starts_the_game_then_the_updater_when_the_check_is_stale(self):
        for name, ini, expected in self.CASES:
            with self.subTest(name):
                folder = GameFolder(name, ini)
                self.start(folder)
                self.assertEqual(self.exit_code(), 0)
                self.assertStarted(expected)
                for record in folder.started():
                    # Both run in the launcher's working directory, not in bin\.
                    self.assertTrue(record["cwd"].rstrip("\\").lower().endswith(name.lower()), record)
                self.assertTrue(folder.ini_unchanged())

    def test_launcher_waits_for_the_game(self):
        folder = GameFolder("waits_for_game", f"[main]\nlast_update_check={us_time(datetime.timedelta(0))}\n")
        launcher = self.start(folder, game_mode="run:4000")
        wait_until(folder.started, what="the game to start")
        self.assertIsNone(launcher.poll(), "the launcher ended while the game ran")
        self.assertEqual(launcher.wait(30), 0)
        self.assertStarted([GAME])


if __name__ == "__main__":
    unittest.main()
