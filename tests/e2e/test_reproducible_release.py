"""The release package: two independent builds of the launcher, in folders of different names
from two copies of the source, give the same launcher and the same ZIP, byte for byte; a mod
team's release, with its own name, company, version, change-log address and icon, holds
exactly what players get and names the team everywhere. (The default build's names are
test_executable's.)

One of the pair is the run's own windows build, packed here with cpack; the other is
scripts/release (the launcher, no tests) from a copy of the source tree, so that neither the
source path nor an edit saved during the run can make the two differ. The team's release is
then built in that second folder, with the team's settings. All of it in a temporary folder
under QS_BUILD_DIR; needs no display and no Wine.
"""
import hashlib
import itertools
import os
import shutil
import subprocess
import tempfile
import time
import unittest
import struct
import xml.etree.ElementTree as ElementTree
import zipfile
from pathlib import Path

import brand_files
import test_executable as exe_format

BUILD = Path(os.environ["QS_BUILD_DIR"])
SOURCE = Path(os.environ["QS_SOURCE_DIR"])
DEFAULT_VERSION = "0.0.0.0"
KIT = ["quillstone_team_kit/README.txt", "quillstone_team_kit/build-info.txt", "quillstone_team_kit/quillstone_brand.exe"]
FOLDER = "quillstone_launcher"
EXE = "quillstone_updater.exe"
TEAM = {"QS_PRODUCT_NAME": "Zone Launcher", "QS_COMPANY_NAME": "Zone Mods", "QS_FILE_VERSION": "1.4.0.7",
        "QS_CHANGELOG_URL": "https://example.org/zone/changes.html"}
# The team's release carries its icon, which the commit does not hold.
SHIPPED = [f"{FOLDER}/README.txt", f"{FOLDER}/build-info.txt", f"{FOLDER}/{EXE}", f"{FOLDER}/update_configuration.ini",
           f"{FOLDER}/zone.ico"]


def zip_name(version=DEFAULT_VERSION):
    return f"quillstone_launcher-{version}-win64.zip"


def kit_name(version=DEFAULT_VERSION):
    return f"quillstone_team_kit-{version}-win64.zip"
# What the launcher's INI reader trims from both ends of lines, names and values.
BLANKS = "".join(map(chr, range(0x21)))


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def commit_time(source):
    done = subprocess.run(["git", "-C", str(source), "log", "-1", "--format=%ct"], capture_output=True, text=True)
    return int(done.stdout) if done.returncode == 0 and done.stdout.strip() else None


def copy_source(source, to):
    """The tree as it is now, the repository included (it dates the ZIP), no build trees."""
    skipped = {(source / "build").resolve(), BUILD.resolve()}

    def ignore(folder, names):
        return [n for n in names if n == "__pycache__" or (Path(folder) / n).resolve() in skipped]
    shutil.copytree(source, to, symlinks=True, ignore=ignore)


def release(source, folder, env, settings):
    """Runs source's scripts/release into folder; returns the ZIP's (SHA-256, path) that it
    printed last, and all the lines that it printed."""
    done = subprocess.run([str(source / "scripts/release"), str(folder), *settings], capture_output=True, text=True,
                          env=env)
    if done.returncode != 0:
        raise AssertionError(f"scripts/release {folder} failed:\n{done.stdout}\n{done.stderr}")
    lines = done.stdout.splitlines()
    digest, path = lines[-1].split(maxsplit=1)
    return digest, Path(path), lines


def small_icon(path):
    """An icon of one 16 pixel image at 32 bits per pixel, all of it one colour."""
    pixels = struct.pack("<I", 0xFF2080C0) * 256
    mask = bytes(4 * 16)  # 16 rows of 32 bits
    dib = struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0) + pixels + mask
    path.write_bytes(struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 32, len(dib), 22) + dib)


def read_ini(text):
    """{section: {entry: value}} under the launcher's rules: ';' only at a line's start,
    names folded to lower case, the first section and the first entry of a name win."""
    sections = {}
    current = None
    for line in text.splitlines():
        line = line.strip(BLANKS)
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and line.endswith("]"):
            name = line[1:-1].lower()
            current = None if name in sections else sections.setdefault(name, {})
        elif current is not None and "=" in line:
            name, value = line.split("=", 1)
            current.setdefault(name.strip(BLANKS).lower(), value.strip(BLANKS))
    return sections


def current_build():
    """The run's own launcher and its ZIP, packed now. The build is brought up to date first
    (nothing to do after scripts/test's own): one older than the source would differ from a
    fresh one for that reason alone."""
    done = subprocess.run(["cmake", "--build", str(BUILD), "--target", "quillstone_updater", "quillstone_brand"],
                          capture_output=True,
                          text=True)
    if done.returncode != 0:
        raise AssertionError(f"building the launcher in {BUILD} failed:\n{done.stdout}\n{done.stderr}")
    done = subprocess.run(["cpack", "--config", str(BUILD / "CPackConfig.cmake")], capture_output=True, text=True,
                          env={k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"})
    if done.returncode != 0:
        raise AssertionError(f"cpack in {BUILD} failed:\n{done.stdout}\n{done.stderr}")
    return (BUILD / EXE).read_bytes(), (BUILD / zip_name()).read_bytes()


class ReproducibleRelease(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        root = Path(tempfile.mkdtemp(prefix="reproducible-release-", dir=BUILD))
        cls.addClassCleanup(shutil.rmtree, root, ignore_errors=True)
        cls.source = root / "second-source-tree"
        cls.folder = root / "second-build-folder"
        copy_source(SOURCE, cls.source)
        cls.epoch = commit_time(cls.source)
        env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
        started = time.monotonic()
        shared = current_build()
        # The run's own build dates the ZIP from the last commit itself; the fresh one is told
        # that time, which must come to the same bytes.
        if cls.epoch is not None:
            env["SOURCE_DATE_EPOCH"] = str(cls.epoch)
        cls.printed = [release(cls.source, cls.folder, env, [])]
        fresh = (cls.folder / EXE).read_bytes(), (cls.folder / zip_name()).read_bytes()
        cls.kits = [(cls.folder / kit_name()).read_bytes()]
        cls.exes, cls.zips = [shared[0], fresh[0]], [shared[1], fresh[1]]
        print(f"\nthe fresh release build: {time.monotonic() - started:.0f} s", flush=True)
        for name, pair in ((EXE, cls.exes), (zip_name(), cls.zips)):
            print(f"{name}: SHA-256 {' and '.join(sha256(data) for data in pair)}", flush=True)

        # The team's icon as the README makes it: scripts/team-icon from one 256-pixel PNG.
        (root / "zone.png").write_bytes(brand_files.png(256, (0x30, 0xA0, 0x40, 0xFF)))
        subprocess.run([str(cls.source / "scripts/team-icon"), str(root / "zone.png"), str(root / "zone.ico")],
                       check=True, capture_output=True)
        settings = [f"-D{name}={value}" for name, value in TEAM.items()] + [f"-DQS_ICON={root / 'zone.ico'}"]
        cls.printed.append(release(cls.source, cls.folder, env, settings))
        cls.team_exe = (cls.folder / EXE).read_bytes()
        cls.team_zip = cls.folder / zip_name(TEAM["QS_FILE_VERSION"])
        cls.team_kit = cls.folder / kit_name(TEAM["QS_FILE_VERSION"])
        cls.kits.append(cls.team_kit.read_bytes())

    def test_the_launcher_is_the_same_bytes(self):
        self.assertEqual(sha256(self.exes[0]), sha256(self.exes[1]))

    def test_the_zip_is_the_same_bytes(self):
        self.assertEqual(sha256(self.zips[0]), sha256(self.zips[1]))

    def test_the_team_kit_is_the_tool_this_build_made_whatever_the_settings(self):
        # The tool does not depend on the team's settings: the default and the team's
        # releases give the same kit, and its tool is the run's own build from another folder.
        self.assertEqual(sha256(self.kits[0]), sha256(self.kits[1]))
        with zipfile.ZipFile(self.team_kit) as archive:
            self.assertEqual(archive.namelist(), KIT)
            self.assertEqual(sha256(archive.read(KIT[2])), sha256((BUILD / "quillstone_brand.exe").read_bytes()))
            self.assertIn("quillstone_brand.exe --show", archive.read(KIT[0]).decode("utf-8-sig"))

    def test_the_release_script_prints_the_zip_and_its_checksum(self):
        for data, (digest, path, _), name in zip((self.zips[1], self.team_zip.read_bytes()), self.printed,
                                                 (zip_name(), self.team_zip.name)):
            self.assertEqual(path, self.folder / name)
            self.assertEqual(digest, sha256(data))

    def test_no_folder_path_in_the_launcher(self):
        for path in [self.folder, self.source, SOURCE, BUILD]:
            for exe, encoding in itertools.product((self.exes[1], self.team_exe), ("utf-8", "utf-16-le")):
                with self.subTest(path=str(path), encoding=encoding):
                    self.assertNotIn(str(path).encode(encoding), exe)

    def test_the_readmes_icon_recipe_keeps_its_256_pixel_image_png_and_the_launcher_small(self):
        icon = (self.folder.parent / "zone.ico").read_bytes()
        count = struct.unpack_from("<H", icon, 4)[0]
        entries = [struct.unpack_from("<BBBBHHII", icon, 6 + 16 * i) for i in range(count)]
        self.assertEqual(sorted(e[0] or 256 for e in entries), [16, 32, 48, 256])
        self.assertEqual({e[5] for e in entries}, {32})
        large = next(e for e in entries if e[0] == 0)
        self.assertEqual(icon[large[7]:large[7] + 8], b"\x89PNG\r\n\x1a\n")
        self.assertLessEqual(len(self.team_exe), 262144)

    def test_the_zip_holds_exactly_the_shipped_files(self):
        with zipfile.ZipFile(self.team_zip) as archive:
            self.assertEqual(archive.namelist(), SHIPPED)
            self.assertEqual(archive.read(f"{FOLDER}/{EXE}"), self.team_exe)

    def test_build_info_names_the_commit_and_the_team_settings(self):
        with zipfile.ZipFile(self.team_zip) as archive:
            text = archive.read(f"{FOLDER}/build-info.txt").decode("utf-8-sig")
        info = dict(line.split("=", 1) for line in text.splitlines()[1:])
        head = subprocess.run(["git", "-C", str(self.source), "rev-parse", "HEAD"], capture_output=True, text=True)
        self.assertEqual(info["commit"], head.stdout.strip() if head.returncode == 0 else "none")
        self.assertIn(info["uncommitted_changes"], ("yes", "no"))
        self.assertEqual({k: info[k] for k in TEAM}, TEAM)
        # An icon from outside the source tree: its name and bytes, never the folder it was in.
        self.assertEqual(info["QS_ICON"], "zone.ico")
        self.assertEqual(info["QS_ICON_SHA256"], sha256((self.folder.parent / "zone.ico").read_bytes()))
        self.assertNotIn(str(self.folder.parent), text)

    def test_sha256sums_lists_the_downloads_and_the_unsigned_executable_apart(self):
        sums = (self.folder / "SHA256SUMS").read_text().splitlines()
        self.assertEqual(sums, [f"{sha256(self.kits[1])}  {self.team_kit.name}",
                                f"{sha256(self.team_zip.read_bytes())}  {self.team_zip.name}"])
        self.assertEqual((self.folder / "SHA256SUMS.unsigned").read_text().splitlines(),
                         [f"{sha256(self.team_exe)}  unsigned/{EXE}"])
        # A folder that holds just the downloads passes the check.
        downloads = self.folder.parent / "downloads"
        downloads.mkdir(exist_ok=True)
        for name in (self.team_kit.name, self.team_zip.name, "SHA256SUMS"):
            shutil.copy(self.folder / name, downloads / name)
        done = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=downloads, capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        printed = [line.split(maxsplit=1) for line in self.printed[1][2][-4:]]
        self.assertEqual([p[1] for p in printed], [str(self.folder / f"unsigned/{EXE}"), str(self.folder / f"{FOLDER}/{EXE}"),
                                                   str(self.team_kit), str(self.team_zip)])

    def test_the_team_is_named_everywhere(self):
        with zipfile.ZipFile(self.team_zip) as archive:
            readme = archive.read(f"{FOLDER}/README.txt").decode("utf-8-sig")
        exe = self.folder / EXE
        _, fixed, children = exe_format.version_record(exe_format.resource(16, 1, exe))
        self.assertEqual(struct.unpack_from("<4I", fixed, 8), (0x10004, 0x7, 0x10004, 0x7))  # 1.4.0.7 twice
        strings = {k: v.decode("utf-16-le").rstrip("\0") for k, v, _ in
                   {c[0]: c for c in children}["StringFileInfo"][2][0][2]}
        self.assertEqual({k: strings[k] for k in ("Comments", "CompanyName", "FileDescription", "FileVersion",
                                                  "ProductName", "ProductVersion")},
                         {"Comments": "Zone Launcher", "CompanyName": "Zone Mods", "FileDescription": "Zone Launcher",
                          "FileVersion": "1.4.0.7", "ProductName": "Zone Launcher", "ProductVersion": "1.4.0.7"})
        manifest = ElementTree.fromstring(exe_format.resource(24, 1, exe))
        self.assertEqual(manifest.find("{urn:schemas-microsoft-com:asm.v1}description").text, "Zone Launcher")
        self.assertEqual(exe_format.string_table_entry(exe_format.resource(6, 1, exe), 1), TEAM["QS_CHANGELOG_URL"])
        group = exe_format.resource(14, "MAINICON", exe)
        # The team's icon, its four images (16 pixels first, as scripts/team-icon writes them).
        self.assertEqual(struct.unpack_from("<HHHBB", group), (0, 1, 4, 16, 16))
        self.assertEqual(readme.splitlines()[0], "Zone Launcher")
        self.assertNotIn("QUILLSTONE", readme)
        self.assertNotIn("@QS_", readme)

    def test_entries_have_the_commit_time_and_fixed_modes(self):
        stamp = list(time.gmtime(self.epoch if self.epoch is not None else 315532800)[:6])
        stamp[5] -= stamp[5] % 2  # a ZIP keeps seconds in steps of two
        with zipfile.ZipFile(self.team_zip) as archive:
            for info in archive.infolist():
                with self.subTest(info.filename):
                    self.assertEqual(list(info.date_time), stamp)
                    mode = 0o755 if info.filename.endswith(".exe") else 0o644
                    self.assertEqual(info.external_attr >> 16, 0o100000 | mode)
                    self.assertEqual(info.extra, b"")

    def test_text_files_have_windows_line_ends(self):
        with zipfile.ZipFile(self.team_zip) as archive:
            for name in (n for n in SHIPPED if not n.endswith((".exe", ".ico"))):
                with self.subTest(name):
                    data = archive.read(name)
                    self.assertGreater(data.count(b"\r\n"), 0)
                    self.assertEqual(data.count(b"\n"), data.count(b"\r\n"))
                    self.assertEqual(data.count(b"\r"), data.count(b"\r\n"))
                    text = data.decode("utf-8")
                    # Notepad on Windows 7 needs the mark to read non-ASCII text as UTF-8.
                    self.assertEqual(text.startswith("\ufeff"), not text.isascii())

    def test_sample_configuration_reads_as_its_comments_say(self):
        with zipfile.ZipFile(self.team_zip) as archive:
            ini = read_ini(archive.read(f"{FOLDER}/update_configuration.ini").decode("utf-8-sig"))
        self.assertEqual(set(ini), {"main", "update_components"})
        self.assertEqual(ini["main"], {"installation_valid": "1", "updates_present": "0", "last_update_check": ""})
        components = ini["update_components"]
        count = int(components["lines_count"])
        self.assertGreater(count, 0)
        self.assertEqual(set(components), {"lines_count", *(f"line_{i}" for i in range(count))})
        for name, value in components.items():
            with self.subTest(name):
                self.assertTrue(value)
                # A comment after a value would be read as part of it.
                self.assertNotIn(";", value)
                self.assertNotIn("#", value)


if __name__ == "__main__":
    unittest.main()
