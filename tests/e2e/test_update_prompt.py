"""A waiting update: the prompt, answered every way a player can."""
import stat
import subprocess
import time
import unittest

from qs_e2e import (LOCALES, WINE, GameFolder, LauncherTestCase, key, memo_of, screenshot, settle, wait_until,
                    wine_env)

UPDATE = ("[main]\ninstallation_valid=1\nupdates_present=1\n"
          "[update_components]\nlines_count=4\nline_0=Weapons pack 1.2\nline_1=\nline_3=Maps: Zaton, Jupiter\n")
TITLE = {"en": "Information", "ru": "Информация"}
TEXTS = {
    "en": {"message": "New update found. Do you want to update the mod now?", "yes": "Yes", "no": "No",
           "info": "Info", "less": "Hide details", "changelog": "Change log",
           "header": "An update is available for the following components:"},
    "ru": {"message": "Доступно обновление. Желаете обновить мод сейчас?", "yes": "Да", "no": "Нет",
           "info": "Подробнее...", "less": "Скрыть детали", "changelog": "История версий",
           "header": "Доступно обновление для следующих компонентов:"},
}
WS_VSCROLL = 0x00200000
CHANGELOG_URL = "https://github.com/quillstonemod/updater_links/blob/master/changes.list"


def in_the_list(focused):
    return (focused or "").startswith("edit:")


class UpdatePrompt(LauncherTestCase):
    def open_prompt(self, name, lang="en"):
        folder = GameFolder(name, UPDATE)
        self.start(folder, locale=LOCALES[lang])
        return folder, self.wait_window(TITLE[lang])

    def prompt_controls(self, lang="en"):
        """{text or class: child} of the prompt window, as another process sees it."""
        for window in self.windows_of_launcher():
            if window["title"] == TITLE[lang]:
                return window
        self.fail("prompt not found by the inspector")

    def test_answers(self):
        cases = [
            ("yes_by_enter", ["Return"], ["CheckUpdates.exe fast"]),
            ("no_by_space", ["Tab", "space"], ["xrEngine.exe -no_staging"]),
            ("closed_with_alt_f4", ["alt+F4"], ["xrEngine.exe -no_staging"]),
        ]
        for name, keys, expected in cases:
            with self.subTest(name):
                folder, prompt = self.open_prompt(name)
                key(*keys, window=prompt)
                self.assertEqual(self.exit_code(), 0)
                self.assertStarted(expected)

    def test_escape_does_nothing(self):
        folder, prompt = self.open_prompt("escape")
        key("Escape", window=prompt)
        self.assertIsNone(self.launcher.poll())
        self.assertIsNotNone(self.wait_window(TITLE["en"], timeout=2))
        key("Return", window=prompt)
        self.assertEqual(self.exit_code(), 0)
        self.assertStarted(["CheckUpdates.exe fast"])

    def focused(self):
        return next((c["class"].lower() + ":" + c["title"] for c in self.prompt_controls()["children"] if c["focused"]),
                    None)

    def test_keys_in_the_details_list(self):
        folder, prompt = self.open_prompt("details_list_keys")
        key("Tab", "Tab", "space", "Tab", "Tab", window=prompt)  # Info, then past Change log into the list
        self.assertTrue(settle(self.focused, in_the_list).startswith("edit:"))
        key("Escape")
        time.sleep(1.0)
        self.assertIsNone(self.launcher.poll(), "Esc in the list closed the prompt")
        self.assertEqual(self.folder.started(), [])
        self.assertTrue(self.focused().startswith("edit:"))
        key("shift+Tab")
        self.assertEqual(settle(self.focused, "button:Change log".__eq__), "button:Change log")
        key("Tab")
        self.assertTrue(settle(self.focused, in_the_list).startswith("edit:"))
        key("Tab")  # wraps around to Yes
        self.assertEqual(settle(self.focused, "button:Yes".__eq__), "button:Yes")
        key("Return")
        self.assertEqual(self.exit_code(), 0)
        self.assertStarted(["CheckUpdates.exe fast"])

    def test_details_in_both_languages(self):
        for lang in ("en", "ru"):
            with self.subTest(lang):
                t = TEXTS[lang]
                folder, prompt = self.open_prompt(f"details_{lang}", lang)
                form = self.prompt_controls(lang)
                texts = {c["class"].lower() + ":" + c["title"]: c for c in form["children"]}
                self.assertEqual(form["client"], [423, 126])
                self.assertTrue(texts["static:" + t["message"]]["visible"])
                for caption in ("yes", "no", "info", "changelog"):
                    self.assertIn("button:" + t[caption], texts)
                screenshot(f"prompt_{lang}")

                key("Tab", "Tab", "space", window=prompt)  # Info
                form = settle(lambda: self.prompt_controls(lang), lambda f: memo_of(f).get("visible"))
                memo = memo_of(form)
                self.assertTrue(memo["visible"])
                self.assertEqual(memo["title"].split("\r\n"),
                                 [t["header"], "- Weapons pack 1.2", "- Maps: Zaton, Jupiter"])
                self.assertIn("button:" + t["less"], {c["class"].lower() + ":" + c["title"] for c in form["children"]})
                screenshot(f"prompt_{lang}_details")

                key("space", window=prompt)  # Info again: back to the first look
                form = settle(lambda: self.prompt_controls(lang), lambda f: not memo_of(f).get("visible", True))
                texts = {c["class"].lower() + ":" + c["title"]: c for c in form["children"]}
                self.assertTrue(texts["static:" + t["message"]]["visible"])
                self.assertIn("button:" + t["info"], texts)
                self.assertFalse(next(c for c in form["children"] if c["class"].lower() == "edit")["visible"])

                key("alt+F4", window=prompt)
                self.assertEqual(self.exit_code(), 0)
                self.assertStarted(["xrEngine.exe -no_staging"])

    def test_details_hold_the_whole_list_with_a_scroll_bar_when_it_does_not_fit(self):
        wrapping = "A component whose description is long enough to wrap past the right edge of the list"
        cases = [
            ("two_short_lines", ["Weapons pack 1.2", "Maps: Zaton, Jupiter"], False),
            ("three_lines_wrapping_past_the_height", [wrapping] * 3, True),
            ("two_thousand_lines", [f"gamedata\\textures\\file_{i}.dds" for i in range(2000)], True),
        ]
        for name, lines, scroll_bar in cases:
            with self.subTest(name):
                ini = UPDATE.split("[update_components]")[0] + f"[update_components]\nlines_count={len(lines)}\n"
                ini += "".join(f"line_{i}={line}\n" for i, line in enumerate(lines))
                self.start(GameFolder(f"list_{name}", ini))
                prompt = self.wait_window(TITLE["en"])
                key("Tab", "Tab", "space", window=prompt)  # Info
                memo = memo_of(settle(self.prompt_controls, lambda f: memo_of(f).get("visible")))
                self.assertTrue(memo["visible"])
                self.assertEqual(memo["title"].split("\r\n"), [TEXTS["en"]["header"]] + [f"- {t}" for t in lines])
                self.assertEqual(bool(int(memo["style"], 16) & WS_VSCROLL), scroll_bar)
                key("alt+F4", window=prompt)
                self.assertEqual(self.exit_code(), 0)

    def test_change_log_opens_in_the_browser_and_starts_nothing(self):
        folder = GameFolder("changelog", UPDATE)
        record = folder.path / "browser.txt"
        browser = folder.path / "browser.sh"
        browser.write_text(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{record}"\n')
        browser.chmod(browser.stat().st_mode | stat.S_IXUSR)
        env = wine_env(LOCALES["en"])
        subprocess.run([WINE, "reg", "add", r"HKCU\Software\Wine\WineBrowser", "/v", "Browsers", "/d",
                        str(browser), "/f"], env=env, capture_output=True, check=True)
        self.start(folder)
        prompt = self.wait_window(TITLE["en"])
        key("Tab", "Tab", "Tab", "Return", window=prompt)
        self.assertEqual(self.exit_code(), 0)
        self.assertStarted([])
        self.assertEqual(wait_until(lambda: record.exists() and record.read_text().split(), what="the browser"),
                         [CHANGELOG_URL])


if __name__ == "__main__":
    unittest.main()
