"""The regional settings the launcher reads from Windows under Wine, per locale, and a
date-time written in each locale's format read back with them."""
import functools
import os
import subprocess
import unittest

SOURCE_DIR = os.environ["QS_SOURCE_DIR"]
TOOL = os.path.join(os.environ["QS_BUILD_DIR"], "tools", "print_regional_settings.exe")
WINE = "/usr/lib/wine/wine64"


@functools.lru_cache(maxsize=None)
def wine_prefix(locale):
    """The prefix for `locale`, its wineserver running with that locale."""
    script = os.path.join(SOURCE_DIR, "scripts", "wine-prefix")
    return subprocess.check_output([script, locale], text=True).strip()


def read_settings(locale, *text):
    """Runs the tool in the prefix of `locale`; returns its `field=value` lines as a dict."""
    env = dict(os.environ, LC_ALL=locale, WINEDEBUG="-all", WINEPREFIX=wine_prefix(locale))
    output = subprocess.run([WINE, TOOL, *text], env=env, capture_output=True, check=True,
                            timeout=120).stdout.decode("utf-8")
    return dict(line.split("=", 1) for line in output.splitlines())


class RegionalSettingsUnderWine(unittest.TestCase):
    def check(self, locale, expected_settings, readings):
        settings = read_settings(locale)
        for field, value in expected_settings.items():
            with self.subTest(field=field):
                self.assertEqual(settings[field], value)
        for text, expected in readings.items():
            with self.subTest(text=text):
                self.assertEqual(read_settings(locale, text)["parsed"], expected)

    def test_en_us(self):
        self.check("en_US.UTF-8",
                   {"short_date_pattern": "M/d/yyyy", "date_separator": "/", "time_separator": ":",
                    "decimal_separator": ".", "am_designator": "AM", "pm_designator": "PM"},
                   {"12/15/2026 10:30:05 PM": "2026-12-15 22:30:05.000",
                    "12/15/2026 10:30:05.5": "2026-12-15 10:30:05.005",
                    "15.12.2026 22:30:05": "fails"})

    def test_ru_ru(self):
        # Windows gives ru-RU empty designators; Wine 8 reports AM and PM.
        self.check("ru_RU.UTF-8",
                   {"short_date_pattern": "dd.MM.yyyy", "date_separator": ".", "time_separator": ":",
                    "decimal_separator": ",", "am_designator": "AM", "pm_designator": "PM"},
                   {"15.12.2026 22:30:05": "2026-12-15 22:30:05.000",
                    "15.12.2026 22:30:05,5": "2026-12-15 22:30:05.005",
                    "12/15/2026 10:30:05 PM": "fails"})

    def test_de_de(self):
        self.check("de_DE.UTF-8",
                   {"short_date_pattern": "d.M.yyyy", "date_separator": ".", "time_separator": ":",
                    "decimal_separator": ","},
                   {"1.2.2026 7:05": "2026-02-01 07:05:00.000"})


if __name__ == "__main__":
    unittest.main()
