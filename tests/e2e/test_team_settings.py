"""A mod team's settings at configure time: a value that cannot be used is refused with
what to write instead, and never stays behind in the cache; an executable grown past its
bound is reported by the build, with the icon's share. Needs no display and no Wine."""
import os
import shutil
import struct
import subprocess
import tempfile
import unittest
from pathlib import Path

from setting_cases import ACCEPTED, REFUSED, REFUSED_ICONS, message

BUILD = Path(os.environ["QS_BUILD_DIR"])
SOURCE = Path(os.environ["QS_SOURCE_DIR"])


class TeamSettings(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="team-settings-", dir=BUILD))
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)

    def configure(self, *settings):
        return subprocess.run(["cmake", "--preset", "windows", "-B", str(self.folder), "-DBUILD_TESTING=OFF",
                               *settings], cwd=SOURCE, capture_output=True, text=True)

    def cached(self, name):
        for line in (self.folder / "CMakeCache.txt").read_text(encoding="utf-8").splitlines():
            if line.startswith(f"{name}:"):
                return line.split("=", 1)[1]
        return None

    def test_refused_values_say_what_to_write_and_leave_the_cache(self):
        cases = [(name, value, message(name, value, why, f"-D{name}=")) for name, value, why in REFUSED]
        for case, content, why in REFUSED_ICONS:
            icon = self.folder / f"{case}.ico"
            if content is not None:
                icon.write_bytes(content)
            cases.append(("QS_ICON", str(icon), message("QS_ICON", str(icon), why, "")))
        for name, value, expected in cases:
            with self.subTest(f"{name}={value}"):
                done = self.configure(f"-D{name}={value}")
                message_seen = " ".join(done.stderr.split())  # CMake wraps its messages
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(f"{name}={expected}", message_seen)
                self.assertIsNone(self.cached(name), "the refused value stayed in the cache")
        # The next configure without any -D starts from the defaults again.
        done = self.configure()
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.cached("QS_COMPANY_NAME"), "QUILLSTONE Mod Team")

    def test_an_icon_whose_256_pixel_image_is_uncompressed_is_named(self):
        # One 256-pixel bitmap: 270,376 bytes, where PNG would take a small part of that.
        pixels, mask = bytes(256 * 256 * 4), bytes(256 * 32)
        dib = struct.pack("<IiiHHIIiiII", 40, 256, 512, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0) + pixels + mask
        icon = self.folder / "large.ico"
        icon.write_bytes(struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(dib), 22) + dib)
        done = self.configure(f"-DQS_ICON={icon}")
        self.assertEqual(done.returncode, 0, done.stderr[-2000:])
        self.assertIn(f"QS_ICON: image 1 of {icon} (256 pixels) is stored uncompressed, {len(dib)} bytes",
                      " ".join(done.stderr.split()))
        self.configure("-UQS_ICON")

    def test_values_at_the_edge_of_what_is_taken_are_taken(self):
        for name, value in ACCEPTED:
            with self.subTest(name):
                done = self.configure(f"-D{name}={value}")
                self.assertEqual(done.returncode, 0, done.stderr[-2000:])
                self.configure(f"-U{name}")

    def test_every_refused_setting_is_named_in_one_run_each_on_a_line_that_can_be_copied(self):
        done = self.configure('-DQS_PRODUCT_NAME=Zone "Gold" Launcher', "-DQS_COMPANY_NAME=Zone & Co",
                              "-DQS_CHANGELOG_URL=https://example.org/my changes?lang=uk&since=2.6")
        self.assertNotEqual(done.returncode, 0)
        lines = done.stderr.splitlines()
        for suggestion in ('-DQS_PRODUCT_NAME="Zone “Gold” Launcher"', '-DQS_COMPANY_NAME="Zone and Co"',
                           '-DQS_CHANGELOG_URL="https://example.org/my%20changes?lang=uk&since=2.6"'):
            with self.subTest(suggestion):
                self.assertTrue(any(line.rstrip().endswith(suggestion) for line in lines), done.stderr)
        self.assertIn("Give the settings again as suggested above", " ".join(done.stderr.split()))

    def test_an_address_with_a_query_and_names_beyond_ascii_are_taken(self):
        url = "https://example.org/forum/viewtopic.php?t=42&lang=ru#changes"
        done = self.configure(f"-DQS_CHANGELOG_URL={url}", "-DQS_COMPANY_NAME=Команда «Зона»",
                              "-DQS_FILE_VERSION=01.4.0.7")
        self.assertEqual(done.returncode, 0, done.stderr)
        header = (self.folder / "generated/product_settings.h").read_text(encoding="utf-8")
        self.assertIn(f'#define QS_CHANGELOG_URL "{url}"', header)
        self.assertIn('#define QS_COMPANY_NAME "Команда «Зона»"', header)
        self.assertIn('#define QS_FILE_VERSION_TEXT "1.4.0.7"', header)
        self.assertIn("#define QS_FILE_VERSION_NUMBERS 1,4,0,7", header)
        self.configure("-UQS_CHANGELOG_URL", "-UQS_COMPANY_NAME", "-UQS_FILE_VERSION")

    def test_the_build_says_when_the_executable_passes_its_bound(self):
        exe, icon = self.folder / "big.exe", self.folder / "big.ico"
        # (size, the icon's share that the warning names, None for no warning)
        for size, share in ((256 * 1024, None), (256 * 1024 + 1, 84), (477696, 46)):
            with self.subTest(size):
                exe.write_bytes(bytes(size))
                icon.write_bytes(bytes(217 * 1024))
                done = subprocess.run(["cmake", f"-DEXE={exe}", f"-DICON={icon}", "-P",
                                       str(SOURCE / "cmake/check_exe_size.cmake")], capture_output=True, text=True)
                self.assertEqual(done.returncode, 0)
                message = " ".join(done.stderr.split())
                if share is not None:
                    self.assertIn(f"is {size} bytes, over the bound of 262144 bytes (256 KiB, unsigned)", message)
                    self.assertIn(f"takes 222208 bytes of it, {share}%", message)
                else:
                    self.assertEqual(message, "")


if __name__ == "__main__":
    unittest.main()
