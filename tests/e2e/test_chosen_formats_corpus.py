"""Every Gregorian locale Wine knows, under the short dates a player may choose in Region
settings: the weekday in front (ddd, dddd) and the month as a name (MMM, MMMM). Windows' own
formatter writes twelve dates covering every month and weekday, and each text is read back
to the second. tests/tools/chosen_formats_corpus.cpp states the formats and the exclusions."""
import os
import re
import subprocess
import unittest

SOURCE_DIR = os.environ["QS_SOURCE_DIR"]
TOOL = os.path.join(os.environ["QS_BUILD_DIR"], "tools", "chosen_formats_corpus.exe")
WINE = "/usr/lib/wine/wine64"
LOCALE = "en_US.UTF-8"
SUMMARY = re.compile(r"read back: (\d+) of (\d+) formats in (\d+) locales; (\d+) locales excluded")
FORMATS_PER_LOCALE = 4


def run_corpus(*locales):
    """The tool's output lines and exit code, run in the en_US prefix."""
    quiet = {k: v for k, v in os.environ.items() if k != "LC_ALL"}
    prefix = subprocess.check_output([os.path.join(SOURCE_DIR, "scripts", "wine-prefix"), LOCALE],
                                     text=True, env=quiet).strip()
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", LC_ALL=LOCALE)
    run = subprocess.run([WINE, TOOL, *locales], env=env, capture_output=True, timeout=300)
    return run.stdout.decode("utf-8").splitlines(), run.returncode


class ChosenFormatsUnderWine(unittest.TestCase):
    def test_every_gregorian_locale_reads_its_chosen_formats_back(self):
        lines, exit_code = run_corpus("ru-RU")
        summary = next((line for line in lines if SUMMARY.match(line)), None)
        self.assertIsNotNone(summary, "no summary line:\n" + "\n".join(lines[-20:]))
        print("\n" + summary)
        read_back, formats, locales, excluded = map(int, SUMMARY.match(summary).groups())
        # Wine knows several hundred locales; far fewer means the enumeration broke.
        self.assertGreater(locales, 500)
        self.assertEqual(formats, FORMATS_PER_LOCALE * locales, "a locale's short date lost a format")
        self.assertEqual(read_back, formats, "\n".join(line for line in lines if not line.startswith("EXCLUDED")))
        self.assertEqual([line for line in lines if line.startswith("FAILED")], [])
        self.assertEqual(exit_code, 0)
        self.assertEqual(len([line for line in lines if line.startswith("EXCLUDED")]), excluded)
        # The genitive that ru-RU writes beside a day number is among the texts read back.
        self.assertIn('    ok   "11.декабря.2026 12:48:47" -> 2026-12-11 12:48:47.000, written 2026-12-11 12:48:47.000',
                      lines)


if __name__ == "__main__":
    unittest.main()
