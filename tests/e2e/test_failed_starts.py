"""A start the player waits for that fails is reported; the background check's is not."""
import datetime
import unittest

from qs_e2e import LOCALES, GameFolder, LauncherTestCase, key, screenshot, us_date_time

GAME = "xrEngine.exe -no_staging"
SILENT = "CheckUpdates.exe silent"
FAST = "CheckUpdates.exe fast"
RECENT = f"[main]\nlast_update_check={us_date_time(datetime.timedelta(hours=-1))}\n"
STALE = f"[main]\nlast_update_check={us_date_time(datetime.timedelta(days=-3))}\n"
# As a Russian system writes it: an en-US date would not be understood there, and so be stale.
RECENT_RU = f"[main]\nlast_update_check={(datetime.datetime.now() - datetime.timedelta(hours=1)):%d.%m.%Y %H:%M:%S}\n"
INVALID = "[main]\ninstallation_valid=0\n"
UPDATE = "[main]\nupdates_present=1\n[update_components]\nlines_count=1\nline_0=Maps\n"
TEXTS = {
    "en": {"caption": "Error!", "info": "Information",
           "failed": 'Could not start "{}".',
           "hint": "Start the launcher in the game's root folder, the one that holds CheckUpdates.exe and the bin "
                   'folder. For a shortcut, that is its "Start in" folder.'},
    "ru": {"caption": "Ошибка!", "info": "Информация",
           "failed": "Не удалось запустить «{}».",
           "hint": "Запускайте лаунчер из корневой папки игры, в которой лежат CheckUpdates.exe и папка bin. "
                   "Для ярлыка это папка в поле «Рабочая папка»."},
}


class FailedStarts(LauncherTestCase):
    def failure_box(self, lang, program, not_found):
        """Waits for the box, checks its text and returns it: the program named, a reason, the hint."""
        t = TEXTS[lang]
        box = self.wait_window(t["caption"])
        self.assertReachesThePlayer(t["caption"], box)
        window = next(w for w in self.windows_of_launcher() if w["title"] == t["caption"])
        body = next(c["title"] for c in window["children"] if c["title"].startswith(t["failed"].format(program)))
        parts = body.split("\r\n\r\n")
        self.assertEqual(parts[0], t["failed"].format(program))
        self.assertTrue(parts[1].strip(), "no reason given")  # Windows' own text; its wording is Wine's
        self.assertNotRegex(body, r"%\d", "an insert of Windows' text left unfilled")
        self.assertEqual(parts[2:], [t["hint"]] if not_found else [])
        self.assertIn("OK", [c["title"] for c in window["children"]])
        return box

    def test_missing_game(self):
        cases = [("recent_en", "en", RECENT, []), ("stale_en", "en", STALE, [SILENT]),
                 ("recent_ru", "ru", RECENT_RU, []), ("stale_ru", "ru", STALE, [SILENT])]
        for name, lang, ini, expected in cases:
            with self.subTest(name):
                self.start(GameFolder(f"missing_game_{name}", ini, game=False), locale=LOCALES[lang])
                box = self.failure_box(lang, "bin\\xrEngine.exe", not_found=True)
                screenshot(f"missing_game_{lang}")
                self.assertIsNone(self.launcher.poll(), "the launcher ended before the box was answered")
                key("Return", window=box)
                self.assertEqual(self.exit_code(), 2)  # ERROR_FILE_NOT_FOUND
                self.assertStarted(expected)

    def test_game_that_is_not_a_program(self):
        # Windows' reason names the program in its insert: "%1 is not a valid Win32 application."
        reasons = {"en": "Bad EXE format for bin\\xrEngine.exe.", "ru": "Ошибка в формате EXE для bin\\xrEngine.exe."}
        for lang, ini in (("en", RECENT), ("ru", RECENT_RU)):
            with self.subTest(lang):
                folder = GameFolder(f"game_not_a_program_{lang}", ini, game=False)
                (folder.path / "bin/xrEngine.exe").write_text("not a program\n")
                self.start(folder, locale=LOCALES[lang])
                box = self.failure_box(lang, "bin\\xrEngine.exe", not_found=False)
                window = next(w for w in self.windows_of_launcher() if w["title"] == TEXTS[lang]["caption"])
                self.assertIn(reasons[lang], [c["title"].split("\r\n\r\n")[-1] for c in window["children"]])
                screenshot(f"game_not_a_program_{lang}")
                key("Return", window=box)
                self.assertEqual(self.exit_code(), 193)  # ERROR_BAD_EXE_FORMAT
                self.assertStarted([])

    def test_missing_updater_after_yes(self):
        cases = [("box_en", "en", INVALID, "caption"), ("prompt_en", "en", UPDATE, "info"),
                 ("box_ru", "ru", INVALID, "caption"), ("prompt_ru", "ru", UPDATE, "info")]
        for name, lang, ini, question in cases:
            with self.subTest(name):
                self.start(GameFolder(f"missing_updater_{name}", ini, updater=False), locale=LOCALES[lang])
                key("Return", window=self.wait_window(TEXTS[lang][question]))  # Yes
                box = self.failure_box(lang, "CheckUpdates.exe", not_found=True)
                if name == "prompt_ru":
                    screenshot("missing_updater_ru")
                key("Return", window=box)
                self.assertEqual(self.exit_code(), 2)
                self.assertStarted([])

    def test_missing_background_updater_says_nothing(self):
        self.start(GameFolder("missing_background_updater", STALE, updater=False), game_mode="run:1500")
        self.assertEqual(self.exit_code(), 0)
        self.assertStarted([GAME])
        self.assertEqual(self.windows_of_launcher(), [])


if __name__ == "__main__":
    unittest.main()
