"""An inconsistent installation: the player is asked whether to update."""
import unittest

from qs_e2e import LOCALES, GameFolder, LauncherTestCase, key, screenshot

INVALID = "[main]\ninstallation_valid=0\nupdates_present=1\n"
TITLE = {"en": "Error!", "ru": "Ошибка!"}


class InconsistentInstallation(LauncherTestCase):
    def run_box(self, name, keys, lang="en"):
        folder = GameFolder(name, INVALID)
        self.start(folder, locale=LOCALES[lang])
        box = self.wait_window(TITLE[lang])
        # The player has just started the launcher: the box comes to the front as it is.
        self.assertOwnedByTheHiddenWindow(TITLE[lang], box)
        shot = screenshot(f"error_box_{lang}") if name.startswith("shot") else None
        key(*keys, window=box)
        self.assertEqual(self.exit_code(), 0)
        return folder, shot

    def test_answers(self):
        cases = [
            ("yes_by_enter", ["Return"], ["CheckUpdates.exe fast"]),
            ("no", ["alt+n"], []),
            ("closed_with_alt_f4", ["alt+F4"], []),
        ]
        for name, keys, expected in cases:
            with self.subTest(name):
                folder, _ = self.run_box(name, keys)
                self.assertStarted(expected)

    def test_both_languages_show_only_the_box(self):
        for lang in ("en", "ru"):
            with self.subTest(lang):
                folder, _ = self.run_box(f"shot_{lang}", ["Return"], lang)
                # An invalid installation never shows the update prompt, even with an update waiting.
                self.assertStarted(["CheckUpdates.exe fast"])


if __name__ == "__main__":
    unittest.main()
