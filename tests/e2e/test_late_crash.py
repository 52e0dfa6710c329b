"""A game that crashes after its first minute is not reported: the launcher ends with 0.

A test of its own, run beside the others, since it waits out that minute. A box would
hold the launcher until the player answers it, so its ending by itself, with 0, shows
that none was shown; it needs no look at the screen and takes no turn at it. Its prefix is
its own: in the shared one, another test's cleanup (taskkill of every xrEngine.exe) or its
Ctrl+F4 for the kill chord would end this game before its minute is out."""
import os
import unittest

from qs_e2e import DEADLINE, GameFolder, LauncherTestCase, stop_wine_servers, us_date_time

CHECKED_NOW = f"[main]\nlast_update_check={us_date_time()}\n"  # no background check beside the game


class LateCrash(LauncherTestCase):
    wine_root = os.path.join(os.environ["QS_WINE_ROOT"], "late_crash")

    def test_a_crash_after_the_first_minute_is_not_reported(self):
        self.start(GameFolder("game_end_late_crash", CHECKED_NOW), game_mode="exit:0xC0000005:61000")
        self.assertEqual(self.exit_code(timeout=61 + DEADLINE), 0)
        self.assertStarted(["xrEngine.exe -no_staging"])


def tearDownModule():
    stop_wine_servers([os.path.join(LateCrash.wine_root, "en_US")])

if __name__ == "__main__":
    unittest.main()
