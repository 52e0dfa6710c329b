"""Every locale Wine knows: the date-time text its short date and long time formats write is
read back to the second under its own regional settings. Locales whose calendar is not
Gregorian are excluded by tests/tools/locale_corpus.cpp, which states the rule."""
import os
import re
import subprocess
import unittest

SOURCE_DIR = os.environ["QS_SOURCE_DIR"]
TOOL = os.path.join(os.environ["QS_BUILD_DIR"], "tools", "locale_corpus.exe")
WINE = "/usr/lib/wine/wine64"
LOCALE = "en_US.UTF-8"
SUMMARY = re.compile(r"read back: (\d+) of (\d+) locales; (\d+) excluded")


def run_corpus():
    """The tool's output lines and exit code, run in the en_US prefix."""
    quiet = {k: v for k, v in os.environ.items() if k != "LC_ALL"}
    prefix = subprocess.check_output([os.path.join(SOURCE_DIR, "scripts", "wine-prefix"), LOCALE],
                                     text=True, env=quiet).strip()
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", LC_ALL=LOCALE)
    run = subprocess.run([WINE, TOOL], env=env, capture_output=True, timeout=300)
    return run.stdout.decode("utf-8").splitlines(), run.returncode


class LocaleCorpusUnderWine(unittest.TestCase):
    def test_every_gregorian_locale_reads_its_own_text_back(self):
        lines, exit_code = run_corpus()
        summary = next((line for line in lines if SUMMARY.match(line)), None)
        self.assertIsNotNone(summary, "no summary line:\n" + "\n".join(lines[-20:]))
        print("\n" + summary)
        read_back, served, excluded = map(int, SUMMARY.match(summary).groups())
        failed = [line for line in lines if line.startswith("FAILED")]
        # Wine knows several hundred locales; far fewer means the enumeration broke.
        self.assertGreater(served, 500)
        self.assertEqual(read_back, served, "\n".join(lines))
        self.assertEqual(failed, [])
        self.assertEqual(exit_code, 0)
        excluded_lines = [line for line in lines if line.startswith("EXCLUDED")]
        self.assertEqual(len(excluded_lines), excluded)


if __name__ == "__main__":
    unittest.main()
