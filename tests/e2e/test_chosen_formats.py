"""A player's own short date, set as Region settings sets it, with day and month names: the
date-time the updater writes under it an hour ago starts no background check, and one
written 30 hours ago starts one. Each locale gets prefixes of this test's own, since the
formats changed here would otherwise reach every other test sharing a prefix."""
import os
import subprocess
import tempfile
import unittest

import qs_e2e
from qs_e2e import BUILD, WINE, GameFolder, LauncherTestCase, stop_wine_servers

GAME = "xrEngine.exe -no_staging"
SILENT = "CheckUpdates.exe silent"
HOUR = 3600
WINE_ROOT = os.path.join(os.environ["QS_WINE_ROOT"], "chosen_formats")

# The players' reports: (case, locale, the short date chosen). The long time stays the locale's.
CASES = [
    ("en_us_weekday_and_month_abbreviated", "en_US.UTF-8", "ddd dd-MMM-yy"),
    ("en_us_weekday_and_month_in_full", "en_US.UTF-8", "dddd, MMMM d, yyyy"),
    ("en_us_year_first", "en_US.UTF-8", "yyyy-MM-dd"),
    ("de_de_weekday", "de_DE.UTF-8", "ddd dd.MM.yyyy"),
    ("fr_fr_month_abbreviated", "fr_FR.UTF-8", "dd MMM yyyy"),
    ("ru_ru_month_genitive", "ru_RU.UTF-8", "d MMMM yyyy"),
    ("pl_pl_month_genitive", "pl_PL.UTF-8", "d MMMM yyyy"),
    ("ja_jp_weekday_after_the_date", "ja_JP.UTF-8", "yyyy'年'M'月'd'日' ddd"),
]


PREFIXES = set()


def wine_env(locale):
    """The environment of this test's own prefix for `locale`, its wineserver running."""
    env = qs_e2e.wine_env(locale, WINE_ROOT)
    PREFIXES.add(env["WINEPREFIX"])
    return env


def wine_output(args, env):
    """A Wine program's standard output, through a file: a pipe would stay open, and this wait
    never end, if the program started the prefix's services, which inherit its handles."""
    with tempfile.TemporaryFile() as out:
        subprocess.run([WINE, *map(str, args)], env=env, check=True, stdin=subprocess.DEVNULL, stdout=out,
                       stderr=subprocess.DEVNULL)
        out.seek(0)
        return out.read().decode("utf-8")


def choose_short_date(env, pattern, name):
    """What Region settings stores when the player picks a short date. Through a registry file
    in UTF-16: a command line would pass "年" through Wine's Unix code page, which is ASCII here."""
    reg = BUILD / "e2e" / f"{name}.reg"
    reg.parent.mkdir(parents=True, exist_ok=True)
    value = pattern.replace("\\", "\\\\").replace('"', '\\"')
    reg.write_bytes(("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\International]\r\n"
                     f'"sShortDate"="{value}"\r\n').encode("utf-16"))
    wine_output(["regedit", "/s", "Z:" + str(reg).replace("/", "\\")], env)


def short_date_read(env):
    """The short date pattern as the launcher reads it from Windows."""
    out = wine_output([BUILD / "tools/print_regional_settings.exe"], env)
    return dict(line.split("=", 1) for line in out.splitlines())["short_date_pattern"]


def written(env, seconds):
    """Now plus `seconds` as the user's formats write it, by Windows' own formatter."""
    return wine_output([BUILD / "tools/write_user_date_time.exe", seconds], env).strip()


class PlayersOwnFormat(LauncherTestCase):
    def test_a_recent_check_is_read_and_an_old_one_is_due(self):
        for name, locale, pattern in CASES:
            env = wine_env(locale)
            choose_short_date(env, pattern, name)
            self.assertEqual(short_date_read(env), pattern)
            for age, expected in ((HOUR, [GAME]), (30 * HOUR, [GAME, SILENT])):
                text = written(env, -age)
                with self.subTest(name, age_hours=age // HOUR, text=text):
                    print(f"\n{name}: {text}")
                    folder = GameFolder(f"{name}_{age // HOUR}h", f"[main]\nlast_update_check={text}\n")
                    self.start_in(folder, env)
                    self.assertEqual(self.exit_code(), 0)
                    self.assertStarted(expected)

    def test_explain_says_the_names_were_read(self):
        env = wine_env("ru_RU.UTF-8")
        choose_short_date(env, "d MMMM yyyy", "explain")
        text = written(env, -HOUR)
        folder = GameFolder("explain_month_genitive", f"[main]\nlast_update_check={text}\n")
        out = folder.path / "report.txt"
        with open(out, "wb") as stdout:
            self.start_in(folder, env, args=("--explain",), stdout=stdout)
            self.assertEqual(self.exit_code(), 0)
        report = out.read_bytes().decode("utf-8")
        self.assertIn("по шаблонам краткой даты и полного времени, с названиями дней и месяцев (дата и время)", report)
        self.assertIn("d MMMM yyyy", report)
        self.assertEqual(folder.started(), [])

    def start_in(self, folder, env, args=(), stdout=subprocess.DEVNULL):
        """LauncherTestCase.start, in this test's own prefix."""
        self.folder = folder
        self.env = dict(env, QS_STANDIN_LOG="Z:" + str(folder.log).replace("/", "\\"))
        self.launcher = subprocess.Popen([WINE, "quillstone_updater.exe", *args], cwd=folder.path, env=self.env,
                                         stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.DEVNULL)
        self.addCleanup(self._stop, self.launcher, folder, self.env)
        return self.launcher


def tearDownModule():
    stop_wine_servers(PREFIXES)

if __name__ == "__main__":
    unittest.main()
