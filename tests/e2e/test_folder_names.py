"""Game folders named in any letters, and command lines handed over exactly as a Windows
program may write them: the launcher decides, passes the player's arguments on and explains
itself there as anywhere. The update prompt in such folders is in test_folder_names_prompt."""
import datetime
import os
import unittest

from qs_e2e import (BUILD, DEADLINE, LOCALES, GameFolder, LauncherTestCase, ru_date_time, stop_wine_servers,
                    us_date_time, wait_until, windows_path)

# A blank, Cyrillic, CJK letters and an emoji (a surrogate pair in UTF-16): none of them but
# the blank is in the English system's code page, and only the first two in the Russian one.
FOLDER_NAMES = ["Quill stone", "Квилстоун мод", "クイル石", "🎮 Quill"]
GAME = "xrEngine.exe -no_staging"
ARGUMENTS = '-nointro -ltx "user 2.ltx"'
WRITTEN = {"en": us_date_time, "ru": ru_date_time}
FOLDER_LINE = {"en": "Folder: {}", "ru": "Папка: {}"}
GAME_LINE = {"en": 'starts bin\\xrEngine.exe with the command line "{}"',
             "ru": 'запускает bin\\xrEngine.exe с командной строкой "{}"'}


def escaped(text):
    """Text for tools/start_with_command_line: each UTF-16 code unit outside ASCII as {U+XXXX},
    so that what Windows gets does not depend on the Unix locale."""
    units = memoryview(text.encode("utf-16-le", "surrogatepass")).cast("H")
    return "".join(chr(u) if u < 0x80 else f"{{U+{u:04X}}}" for u in units)


class FolderNames(LauncherTestCase):
    # Prefixes of its own: it runs beside the tests on the screen, whose game stand-ins its
    # cleanup would otherwise end (taskkill by name).
    wine_root = os.path.join(os.environ["QS_WINE_ROOT"], "folder_names")

    def in_each_folder(self, check, body, names=FOLDER_NAMES):
        """body(language, folder) for a fresh game folder of each name, in each language, last
        checked a minute ago; each its own subtest."""
        for language in ("en", "ru"):
            recent = f"[main]\nlast_update_check={WRITTEN[language](datetime.timedelta(minutes=-1))}\n"
            for i, name in enumerate(names):
                with self.subTest(language=language, folder=name):
                    body(language, GameFolder(name, recent, base=BUILD / "e2e" / f"names_{check}_{language}_{i}"))

    def start_exactly(self, folder, language, command_line):
        """Starts the launcher in its folder with exactly `command_line`, as a Windows program
        can; its exit code, which the tool prints. Through a file: in a fresh prefix the first
        program may start Wine's services, which would hold a pipe open."""
        out_path = folder.path.parent / "exit_code.txt"
        with open(out_path, "wb") as out:
            self.start(folder, locale=LOCALES[language], stdout=out,
                       command=[str(BUILD / "tools/start_with_command_line.exe"),
                                escaped(windows_path(folder.path / "quillstone_updater.exe")), escaped(command_line)])
            self.assertEqual(self.launcher.wait(DEADLINE), 0, "the tool could not start the launcher")
        return int(out_path.read_text())

    def assertStartedHere(self, folder, arguments, exit_code):
        """Only the game, in the folder, with the player's `arguments` exactly as written."""
        self.assertEqual(exit_code, 0)
        wait_until(folder.started, what="the game's record")
        records = folder.settled()
        self.assertEqual([r["wide_command_line"] for r in records], [f"{GAME} {arguments}"])
        self.assertEqual(records[0]["cwd"].rstrip("\\"), windows_path(folder.path))

    def test_started_as_wine_starts_it(self):
        # Wine quotes the program's name itself, as Explorer and most shortcuts do.
        def check(language, folder):
            self.start(folder, locale=LOCALES[language], args=["-nointro", "-ltx", "user 2.ltx"])
            self.assertStartedHere(folder, ARGUMENTS, self.exit_code())
        self.in_each_folder("quoted", check)

    def test_started_by_its_full_path_unquoted(self):
        # Windows passes the creator's command line unchanged; a program that starts the
        # launcher by its full path without quotes puts the folder's blanks before the arguments.
        def check(language, folder):
            own_path = windows_path(folder.path / "quillstone_updater.exe")
            code = self.start_exactly(folder, language, f"{own_path} {ARGUMENTS}")
            self.assertStartedHere(folder, ARGUMENTS, code)
        self.in_each_folder("unquoted", check)

    def test_arguments_that_are_not_valid_utf16_reach_the_game_as_they_came(self):
        # Lone surrogates in the arguments, beside the emoji's pair in the folder's name.
        def check(language, folder):
            code = self.start_exactly(folder, language, "quillstone_updater.exe -ltx file\ud800.ltx -x \udfff")
            self.assertStartedHere(folder, "-ltx file\ud800.ltx -x \udfff", code)
        self.in_each_folder("surrogate", check, names=FOLDER_NAMES[-1:])

    def test_explain_names_the_folder_and_the_games_command_line(self):
        def check(language, folder):
            out_path = folder.path.parent / "report.txt"
            with open(out_path, "wb") as out:
                self.start(folder, locale=LOCALES[language], args=["--explain", "-nointro", "-ltx", "user 2.ltx"],
                           stdout=out)
                self.assertEqual(self.exit_code(), 0)
            lines = [line.strip() for line in out_path.read_text(encoding="utf-8").splitlines()]
            self.assertIn(FOLDER_LINE[language].format(windows_path(folder.path)), lines)
            self.assertIn(GAME_LINE[language].format(f"{GAME} {ARGUMENTS}"), lines)
            self.assertEqual(folder.started(), [])
        self.in_each_folder("explain", check)


def tearDownModule():
    stop_wine_servers([os.path.join(FolderNames.wine_root, prefix) for prefix in ("en_US", "ru_RU")])


if __name__ == "__main__":
    unittest.main()
