"""quillstone_brand.exe, the mod team's tool without a compiler, applied under Wine to the
launcher that this build made: every place that names the product changes together, in the
language it had, with no second copy of anything; bad input is refused with the configure
step's words and no file is written. Needs no display."""
import hashlib
import shutil
import struct
import subprocess
import unittest

import brand_files
from qs_e2e import BUILD, LOCALES, WINE, wine_env
from setting_cases import ACCEPTED, OPTIONS, REFUSED, REFUSED_ICONS, message

TOOL = BUILD / "quillstone_brand.exe"
ZONE = ["--name", "Zone Launcher", "--company", "Zone Mods", "--version", "1.4.0.7",
        "--changelog", "https://example.org/zone/changes.html"]
LANGUAGE = 1033  # U.S. English, as the resource script writes every resource


def sha256(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


class BrandTool(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = BUILD / "e2e" / "brand_tool"
        shutil.rmtree(cls.folder, ignore_errors=True)
        cls.folder.mkdir(parents=True)
        shutil.copy(BUILD / "quillstone_updater.exe", cls.folder / "in.exe")
        cls.env = wine_env(LOCALES["en"])

    def run_wine(self, *args):
        return subprocess.run([WINE, *map(str, args)], cwd=self.folder, env=self.env, capture_output=True,
                              timeout=120)

    def brand(self, *args):
        done = self.run_wine(TOOL, *args)
        if (done.returncode, done.stdout, done.stderr) == (1, b"", b""):
            # Every path of the tool that ends with 1 says why first, so this end came from
            # Wine, not from the tool: seen once on a loaded CI machine, never reproduced. The
            # run is made again, with Wine's errors shown, and the log says so.
            print(f"\nWine ended quillstone_brand.exe {' '.join(map(str, args))!r} with 1 and no output; again:")
            done = subprocess.run([WINE, str(TOOL), *map(str, args)], cwd=self.folder, env=dict(self.env, WINEDEBUG="err+all"),
                                  capture_output=True, timeout=120)
            print(f"  ended with {done.returncode}; its errors: {done.stderr.decode('utf-8', 'replace')[-2000:]}")
        return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")

    def files(self):
        """Every file of the folder with its SHA-256: what a run may not change unless it succeeds."""
        return {p.name: sha256(p) for p in self.folder.iterdir() if p.is_file()}

    def show(self, exe):
        code, out, err = self.brand("--show", exe)
        self.assertEqual(code, 0, err)
        return dict(line.split(": ", 1) for line in out.splitlines() if ": " in line)

    def test_the_zone_settings_name_the_team_everywhere_once(self):
        icon, images = brand_files.ico(bitmaps=(16, 32), pngs=(48, 64, 256))
        (self.folder / "zone.ico").write_bytes(icon)
        before = sha256(self.folder / "in.exe")
        code, out, err = self.brand("in.exe", "zone.exe", *ZONE, "--icon", "zone.ico")
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(sha256(self.folder / "in.exe"), before, "the input was written")

        version = self.run_wine(self.folder / "zone.exe", "--version")
        self.assertEqual(version.stdout.decode("utf-8").strip(), "Zone Launcher 1.4.0.7")
        (self.folder / "update_configuration.ini").write_text("[main]\nupdates_present=1\n")
        explain = self.run_wine(self.folder / "zone.exe", "--explain").stdout.decode("utf-8")
        self.assertIn("Change log (opens https://example.org/zone/changes.html in the browser):", explain)

        shown = self.show("zone.exe")
        self.assertEqual({k: shown[k] for k in ("ProductName", "FileDescription", "Comments", "CompanyName",
                                                "FileVersion", "ProductVersion", "FILEVERSION", "PRODUCTVERSION",
                                                "string 1", "manifest description", "icon group MAINICON",
                                                "signed", "version records", "string blocks", "icon groups",
                                                "duplicates")},
                         {"ProductName": "Zone Launcher", "FileDescription": "Zone Launcher",
                          "Comments": "Zone Launcher", "CompanyName": "Zone Mods", "FileVersion": "1.4.0.7",
                          "ProductVersion": "1.4.0.7", "FILEVERSION": "1.4.0.7", "PRODUCTVERSION": "1.4.0.7",
                          "string 1": "https://example.org/zone/changes.html",
                          "manifest description": "Zone Launcher",
                          "icon group MAINICON": "16x16 BMP 32x32 BMP 48x48 PNG 64x64 PNG 256x256 PNG",
                          "signed": "no", "version records": "1", "string blocks": "1", "icon groups": "1",
                          "duplicates": "none"})

        # What Windows reads, seen without the tool: one of each, all in the language they had.
        listing = brand_files.listing(self.folder / "zone.exe")
        self.assertEqual(sorted((t, n) for t, n, _ in listing if t != 3),
                         [(6, "1"), (14, "MAINICON"), (16, "1"), (24, "1")])
        self.assertEqual({lang for _, _, lang in listing}, {LANGUAGE})
        found = brand_files.identity(self.folder / "zone.exe")
        self.assertEqual(found["icon images"], images)
        self.assertEqual(len([1 for t, _, _ in listing if t == 3]), 5)
        self.assertEqual(found["fixed"], (1 << 16 | 4, 0 << 16 | 7, 1 << 16 | 4, 0 << 16 | 7))
        original = brand_files.identity(self.folder / "in.exe")
        # The manifest: its description and nothing else.
        self.assertEqual(found["manifest"], original["manifest"].replace(
            "<description>QUILLSTONE Mod Launcher</description>", "<description>Zone Launcher</description>"))
        # What was not asked for stays.
        self.assertEqual(found["strings"]["040904E4"]["OriginalFilename"], "quillstone_updater.exe")

    def test_options_left_out_keep_what_the_input_says_and_unused_images_go(self):
        icon, images = brand_files.ico(bitmaps=(32,))
        (self.folder / "one.ico").write_bytes(icon)
        code, _, err = self.brand("in.exe", "one.exe", "--icon", "one.ico", "--company", "Zone Mods")
        self.assertEqual((code, err), (0, ""))
        original, found = (brand_files.identity(self.folder / n) for n in ("in.exe", "one.exe"))
        self.assertEqual(found["icon images"], images)
        self.assertEqual([t for t, _, _ in brand_files.listing(self.folder / "one.exe")].count(3), 1)
        self.assertEqual(found["strings"]["040904E4"],
                         dict(original["strings"]["040904E4"], CompanyName="Zone Mods"))
        self.assertEqual((found["fixed"], found["string 1"], found["manifest"]),
                         (original["fixed"], original["string 1"], original["manifest"]))

    def test_bad_input_is_refused_with_the_configure_steps_words_and_nothing_is_written(self):
        cases = [(name, [OPTIONS[name], value], message(name, value, why, OPTIONS[name] + " "))
                 for name, value, why in REFUSED]
        for case, content, why in REFUSED_ICONS:
            if content is not None:
                (self.folder / f"{case}.ico").write_bytes(content)
            cases.append((case, ["--icon", f"{case}.ico"], message("QS_ICON", f"{case}.ico", why, "")))
        signed = bytearray((self.folder / "in.exe").read_bytes())
        pe = struct.unpack_from("<I", signed, 0x3C)[0]
        struct.pack_into("<II", signed, pe + 24 + 112 + 4 * 8, len(signed), 8)  # a certificate table
        (self.folder / "signed.exe").write_bytes(bytes(signed) + bytes(8))
        (self.folder / "cut.ico").write_bytes(brand_files.ico(bitmaps=(16,))[0][:60])
        (self.folder / "huge.ico").write_bytes(brand_files.ico(pngs=(2048,))[0])
        cases += [
            ("signed input", ["--input", "signed.exe", "--name", "Zone"], "remove the signature first; sign last"),
            ("output is the input", ["--output", "in.exe", "--name", "Zone"],
             "OUT.exe must be another file than IN.exe: the input is never written"),
            ("output is the input by another name", ["--output", "IN.EXE", "--name", "Zone"],
             "OUT.exe must be another file than IN.exe"),
            ("input not an executable", ["--input", "zone_notes.txt", "--name", "Zone"], "is not a Windows executable"),
            ("output not an .exe", ["--output", "zone_notes.txt", "--name", "Zone"],
             "OUT.exe must be a file name ending in .exe"),
            ("icon cut short", ["--icon", "cut.ico"], "the icon file is cut short"),
            ("icon too large", ["--icon", "huge.ico"],
             "image 1 of the icon is 2048x2048 pixels, where Windows takes at most 1024 each way: make it 256 pixels"),
            ("nothing to change", [], "nothing to change"),
            ("unknown option", ["--product", "Zone"], "unknown option --product"),
            ("option without a value", ["--name"], "--name needs a value"),
            ("option given twice", ["--name", "Zone", "--name", "Zone Launcher"], "--name is given twice"),
        ]
        (self.folder / "zone_notes.txt").write_text("notes\n")
        for name, args, expected in cases:
            with self.subTest(name):
                exe_in, exe_out = "in.exe", "bad.exe"
                if args[:1] == ["--input"]:
                    exe_in, args = args[1], args[2:]
                if args[:1] == ["--output"]:
                    exe_out, args = args[1], args[2:]
                (self.folder / "bad.exe").write_bytes(b"an earlier run's")  # a refused run leaves it as it was
                before = self.files()
                code, out, err = self.brand(exe_in, exe_out, *args)
                self.assertEqual(code, 2, out + err)
                self.assertIn(expected, " ".join(err.split()))
                self.assertEqual(self.files(), before)

    def test_a_run_touches_no_file_but_out_and_out_only_when_it_succeeds(self):
        launcher = (self.folder / "in.exe").read_bytes()
        (self.folder / "a.exe.partial").write_bytes(launcher)
        (self.folder / "original.exe").write_bytes(launcher)
        (self.folder / "keep.exe").write_bytes(b"a file of the team's")
        cases = [  # (case, arguments, exit code)
            ("the input named as an earlier run's partial file", ["a.exe.partial", "a.exe", "--company", "Zone Mods"], 0),
            ("swapped: the input does not exist", ["Zone Launcher.exe", "original.exe", "--name", "Zone Launcher"], 1),
            ("swapped: a setting refused", ["original.exe", "keep.exe", "--name", "Zone & Co"], 2),
            ("no option", ["original.exe", "keep.exe"], 2),
            ("a misspelt option", ["original.exe", "keep.exe", "--nmae", "Zone"], 2),
        ]
        for case, args, code in cases:
            with self.subTest(case):
                (self.folder / "a.exe").unlink(missing_ok=True)
                before = self.files()
                done, out, err = self.brand(*args)
                self.assertEqual(done, code, out + err)
                after = self.files()
                if code == 0:
                    self.assertEqual(set(after) - set(before), {"a.exe"})
                    del after["a.exe"]
                self.assertEqual(after, before, "a file other than OUT changed, or one was left")

    def test_the_file_named_is_the_file_read_wherever_the_tool_lies(self):
        # A decoy in.exe beside the tool, branded otherwise: a bare name is the current folder's.
        tools = self.folder / "tool"
        tools.mkdir(exist_ok=True)
        shutil.copy(TOOL, tools / TOOL.name)
        code, _, err = self.brand("in.exe", "tool/in.exe", "--name", "Decoy Launcher")
        self.assertEqual((code, err), (0, ""))
        for args in (["in.exe", "read.exe", "--company", "Zone Mods"], ["--show", "in.exe"]):
            with self.subTest(args[0]):
                done = self.run_wine(tools / TOOL.name, *args)
                self.assertEqual(done.returncode, 0, done.stderr)
                shown = self.show(args[-1] if args[0] == "--show" else "read.exe")
                self.assertEqual(shown["ProductName"], "QUILLSTONE Mod Launcher")

    def test_launchers_not_as_released_are_refused_before_anything_is_written(self):
        launcher = (self.folder / "in.exe").read_bytes()
        pe = struct.unpack_from("<I", launcher, 0x3C)[0]
        cases = [  # (case, the file, what branding it says, whether --show refuses it too)
            *((f"cut at {n} bytes", launcher[:n], "is not a Windows executable", True)
              for n in (512, 1024, 4096, 65536, 229376)),
            ("no PE signature", launcher[:pe] + b"PX\0\0" + launcher[pe + 4:], "is not a Windows executable", True),
            # Not damaged, but what the resource functions would drop: shown, never branded.
            ("8 bytes after its last section", launcher + b"12345678", "has 8 bytes after its last section", False),
        ]
        # Another editor's second copy of the version record, in the neutral language.
        shutil.copy(self.folder / "in.exe", self.folder / "twice.exe")
        done = self.run_wine(BUILD / "tools/patch_resources.exe", "twice.exe", "--neutral-copy")
        self.assertEqual(done.returncode, 0, done.stderr)
        cases.append(("a version record in two languages", (self.folder / "twice.exe").read_bytes(),
                      "holds more than one copy of a resource (version record 1 in languages 0 1033)", False))
        shutil.copy(self.folder / "in.exe", self.folder / "groups.exe")
        done = self.run_wine(BUILD / "tools/patch_resources.exe", "groups.exe", "--second-icon-group")
        self.assertEqual(done.returncode, 0, done.stderr)
        cases.append(("two icon groups", (self.folder / "groups.exe").read_bytes(),
                      "holds more than one copy of a resource (2 icon groups)", False))
        for case, data, says, show_refuses in cases:
            with self.subTest(case):
                (self.folder / "damaged.exe").write_bytes(data)
                code, out, err = self.brand("damaged.exe", "out.exe", "--name", "Zone")
                self.assertEqual(code, 2, out + err)
                self.assertIn(says, err)
                self.assertFalse((self.folder / "out.exe").exists())
                code, out, err = self.brand("--show", "damaged.exe")
                self.assertEqual(code, 2 if show_refuses else 0, out + err)

    def test_a_launcher_over_the_bound_is_written_only_when_allowed(self):
        # One uncompressed 256-pixel image, as some converters write it: 270,376 bytes.
        icon, _ = brand_files.ico(bitmaps=(256,))
        (self.folder / "large.ico").write_bytes(icon)
        (self.folder / "large.exe").write_bytes(b"an earlier run's")
        code, out, err = self.brand("in.exe", "large.exe", "--icon", "large.ico")
        self.assertEqual(code, 2, out + err)
        said = " ".join(err.split())
        self.assertRegex(said, r"large\.exe would be \d+ bytes unsigned, over the bound of 262144 bytes \(256 KiB\)")
        self.assertIn(f"Its icon (large.ico) takes {len(icon)} bytes of it", said)
        self.assertEqual((self.folder / "large.exe").read_bytes(), b"an earlier run's")
        self.assertIn("note: image 1 of the icon (256x256) is stored uncompressed", said)
        code, out, err = self.brand("in.exe", "large.exe", "--icon", "large.ico", "--allow-large")
        self.assertEqual(code, 0, err)
        self.assertGreater((self.folder / "large.exe").stat().st_size, 262144)

    def test_values_at_the_edge_of_what_is_taken_are_taken(self):
        for name, value in ACCEPTED:
            with self.subTest(name):
                # A name of 8,000 bytes makes a launcher over the bound: the setting is taken all the same.
                code, out, err = self.brand("in.exe", "edge.exe", OPTIONS[name], value, "--allow-large")
                self.assertEqual((code, err), (0, ""))

    def test_every_refused_setting_is_named_in_one_run(self):
        code, out, err = self.brand("in.exe", "bad.exe", "--name", 'Zone "Gold" Launcher', "--company", "Zone & Co",
                                    "--changelog", "https://example.org/my changes?lang=uk&since=2.6")
        self.assertEqual(code, 2, out + err)
        lines = err.splitlines()
        for suggestion in ('--name "Zone “Gold” Launcher"', '--company "Zone and Co"',
                           '--changelog "https://example.org/my%20changes?lang=uk&since=2.6"'):
            with self.subTest(suggestion):
                self.assertTrue(any(line.rstrip().endswith(suggestion) for line in lines), err)

    def test_show_tells_what_another_tool_left(self):
        shown = self.show("in.exe")
        self.assertEqual((shown["ProductName"], shown["icon group MAINICON"], shown["duplicates"], shown["signed"]),
                         ("QUILLSTONE Mod Launcher", "16x16 BMP 32x32 BMP 48x48 PNG 64x64 PNG", "none", "no"))


if __name__ == "__main__":
    unittest.main()
