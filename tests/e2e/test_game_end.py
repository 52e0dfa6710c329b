"""A game that dies right after its start is reported with its code decoded; any other end is not.
(A crash after the first minute: test_late_crash.)"""
import datetime
import subprocess
import unittest

from qs_e2e import (BUILD, DEADLINE, LOCALES, WINE, GameFolder, LauncherTestCase, key, screenshot, us_date_time,
                    wait_until)

CHECKED_NOW = f"[main]\nlast_update_check={us_date_time()}\n"  # no background check beside the game
CHECKED_NOW_RU = f"[main]\nlast_update_check={datetime.datetime.now():%d.%m.%Y %H:%M:%S}\n"  # as Russian systems write it
CAPTION = {"en": "Error!", "ru": "Ошибка!"}
FIRST_LINE = {
    "en": "The game (bin\\xrEngine.exe) ended right after it started, with the code {}.",
    "ru": "Игра (bin\\xrEngine.exe) завершилась сразу после запуска с кодом {}.",
}
REASON = {
    0xC0000135: "A DLL that the game needs, or a function in one, is missing.",
    0xC000001D: "The processor lacks an instruction that the game needs.",
    0xC0000005: "Игра аварийно завершилась. Проверьте файлы мода",
    0xC0E90002: "Windows blocked a file that the game loads (a DLL): Smart App Control",
}


class GameEnd(LauncherTestCase):
    def launcher_pid(self, folder):
        return wait_until(lambda: next((r["parent"] for r in folder.started() if r["program"] == "xrEngine"), None),
                          what="the game's record")

    def test_a_game_that_dies_at_start_is_reported(self):
        for lang, code in (("en", 0xC0000135), ("en", 0xC000001D), ("ru", 0xC0000005), ("en", 0xC0E90002)):
            name = f"{lang}_{code:08X}"
            with self.subTest(name):
                folder = GameFolder(f"died_{name}", CHECKED_NOW_RU if lang == "ru" else CHECKED_NOW)
                self.start(folder, game_mode=f"exit:0x{code:08X}:300", locale=LOCALES[lang])
                # Opened while the launcher still shows its box: Wine's exit status keeps 8 bits.
                waiter = subprocess.Popen([WINE, str(BUILD / "tools/wait_exit_code.exe"),
                                           str(self.launcher_pid(folder)), "60000"],
                                          env=self.env, stdout=subprocess.PIPE, text=True)
                box = self.wait_window(CAPTION[lang])
                self.assertReachesThePlayer(CAPTION[lang], box)
                window = next(w for w in self.windows_of_launcher() if w["title"] == CAPTION[lang])
                first = FIRST_LINE[lang].format(f"0x{code:08X}")
                body = next(c["title"] for c in window["children"] if c["title"].startswith(first))
                parts = body.split("\r\n\r\n")
                self.assertEqual(parts[0], first)
                self.assertTrue(parts[1].startswith(REASON[code]), parts[1])
                self.assertNotRegex(body, r"%\d")
                self.assertIn("OK", [c["title"] for c in window["children"]])
                screenshot(f"game_died_{name}")
                self.assertIsNone(self.launcher.poll(), "the launcher ended before the box was answered")
                key("Return", window=box)
                self.assertEqual(waiter.communicate(timeout=DEADLINE)[0].strip(), str(code))
                self.assertEqual(self.exit_code(), code & 0xFF)
                self.assertStarted(["xrEngine.exe -no_staging"])

    def test_the_box_reaches_a_player_in_another_program(self):
        # The player went to another window while the game started; then the game died.
        folder = GameFolder("died_elsewhere", CHECKED_NOW)
        self.start(folder, game_mode="exit:0xC0000135:4000")
        self.launcher_pid(folder)
        other_pid = self.put_something_else_in_front(folder)
        box = self.wait_window(CAPTION["en"])
        self.assertReachesThePlayer(CAPTION["en"], box)
        self.assertNotEqual(self.foreground_pid(), other_pid)
        screenshot("game_died_elsewhere_en")
        key("Return", window=box)
        self.assertEqual(self.exit_code(), 0xC0000135 & 0xFF)

    def test_other_ends_are_not_reported(self):
        cases = [("code_1", "exit:1:300"), ("control_c", "exit:0xC000013A:300"), ("normal", "exit:0:300")]
        for name, mode in cases:
            with self.subTest(name):
                self.start(GameFolder(f"game_end_{name}", CHECKED_NOW), game_mode=mode)
                self.assertEqual(self.exit_code(), 0)
                self.assertStarted(["xrEngine.exe -no_staging"])
                self.assertEqual(self.windows_of_launcher(), [])


if __name__ == "__main__":
    unittest.main()
