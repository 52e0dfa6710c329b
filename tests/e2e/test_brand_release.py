"""quillstone_brand.exe against the build it stands in for: the default launcher branded
with the Zone settings says what scripts/release with the same -D settings says, in every
place that names the product (its bytes may differ). The team's release is built once in
build/…/brand-release and reused: scripts/release brings it up to date. Needs no display."""
import shutil
import struct
import subprocess
import sys
import unittest

import brand_files
from qs_e2e import BUILD, LOCALES, SOURCE, WINE, wine_env

sys.path.insert(0, str(SOURCE / "cmake"))
import delay_import_table  # noqa: E402

# Names beyond ASCII, with the typographic apostrophe and guillemets a team writes.
TEAM = {"QS_PRODUCT_NAME": "Лаунчер Об’єднаної Зони", "QS_COMPANY_NAME": "Майстерня «Зв’язок»",
        "QS_FILE_VERSION": "1.4.0.7", "QS_CHANGELOG_URL": "https://example.org/zone/changes.html?lang=uk&since=2.6#v2.7"}
OPTION = {"QS_PRODUCT_NAME": "--name", "QS_COMPANY_NAME": "--company", "QS_FILE_VERSION": "--version",
          "QS_CHANGELOG_URL": "--changelog"}


class BrandedLikeTheRelease(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = BUILD / "e2e" / "brand_release"
        shutil.rmtree(cls.folder, ignore_errors=True)
        cls.folder.mkdir(parents=True)
        icon, _ = brand_files.ico(bitmaps=(16, 32), pngs=(48, 256), colour=(0x30, 0xA0, 0x40, 0xFF))
        (cls.folder / "zone.ico").write_bytes(icon)
        release = BUILD / "brand-release"
        done = subprocess.run([str(SOURCE / "scripts/release"), str(release),
                               *(f"-D{k}={v}" for k, v in TEAM.items()), f"-DQS_ICON={cls.folder / 'zone.ico'}"],
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise AssertionError(f"scripts/release failed:\n{done.stdout}\n{done.stderr}")
        cls.released = release / "quillstone_updater.exe"
        shutil.copy(BUILD / "quillstone_updater.exe", cls.folder / "default.exe")
        args = [a for k, v in TEAM.items() for a in (OPTION[k], v)]
        cls.branded = subprocess.run([WINE, str(BUILD / "quillstone_brand.exe"), "default.exe", "zone.exe", *args,
                                      "--icon", "zone.ico"], cwd=cls.folder, env=wine_env(LOCALES["en"]),
                                     capture_output=True, text=True, timeout=120)

    def test_every_place_that_names_the_product_says_what_the_release_says(self):
        self.assertEqual(self.branded.returncode, 0, self.branded.stderr)
        branded = brand_files.identity(self.folder / "zone.exe")
        released = brand_files.identity(self.released)
        for part in ("strings", "fixed", "string 1", "manifest", "icon entries", "icon images"):
            with self.subTest(part):
                self.assertEqual(branded[part], released[part])

    def test_the_version_record_and_the_checksum_are_the_builds(self):
        self.assertEqual(self.branded.returncode, 0, self.branded.stderr)
        records = [subprocess.run(["wrestool", "-x", "--raw", "--type=16", "--name=1", str(exe)], capture_output=True,
                                  check=True).stdout for exe in (self.folder / "zone.exe", self.released)]
        self.assertEqual(records[0], records[1])
        # The PE format's checksum, computed here apart from the tool.
        image = delay_import_table.Image((self.folder / "zone.exe").read_bytes())
        self.assertEqual(struct.unpack_from("<I", image.data, image.checksum_offset)[0], image.checksum())

    def test_one_of_each_as_in_the_release(self):
        self.assertEqual(sorted((t, n, lang) for t, n, lang in brand_files.listing(self.folder / "zone.exe")),
                         sorted(brand_files.listing(self.released)))


if __name__ == "__main__":
    unittest.main()
