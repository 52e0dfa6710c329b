"""A configuration file that is there but cannot be read: the error is reported, nothing starts."""
import subprocess
import unittest

from qs_e2e import BUILD, WINE, GameFolder, LauncherTestCase, key, screenshot

TITLE = "quillstone_updater"


class LockedConfiguration(LauncherTestCase):
    def lock(self, folder):
        holder = subprocess.Popen([WINE, str(BUILD / "tools/hold_file_locked.exe"), str(folder.ini.name)],
                                  cwd=folder.path, env=self.env, stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)
        self.assertEqual(holder.stdout.readline().strip(), "locked")
        self.addCleanup(lambda: (holder.stdin.close(), holder.wait(10)))
        return holder

    def test_ok_ends_with_217_and_abort_with_0(self):
        for name, keys, expected_code in [("ok", ["Return"], 217), ("abort", ["Tab", "Return"], 0)]:
            with self.subTest(name):
                folder = GameFolder(f"locked_{name}", "[main]\ninstallation_valid=1\n")
                from qs_e2e import wine_env
                self.env = wine_env(self.locale)
                self.lock(folder)
                self.start(folder)
                dialog = self.wait_window(TITLE)
                if name == "ok":
                    screenshot("uncaught_error")
                key(*keys, window=dialog)
                self.assertEqual(self.exit_code(), expected_code)
                self.assertStarted([])


if __name__ == "__main__":
    unittest.main()
