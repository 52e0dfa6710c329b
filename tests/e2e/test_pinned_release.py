"""A release is the pinned toolchain's bytes wherever it is built: scripts/release on a machine
that is that toolchain, and in the Debian root that it makes and pins on any other machine,
give the same files."""
import os
import re
import shutil
import subprocess
import unittest
import zipfile
from pathlib import Path

from qs_e2e import BUILD, SOURCE

OUTPUTS = ("unsigned/quillstone_updater.exe", "quillstone_launcher-0.0.0.0-win64.zip",
           "quillstone_team_kit-0.0.0.0-win64.zip", "SHA256SUMS", "SHA256SUMS.unsigned")


def release(folder, where):
    shutil.rmtree(folder, ignore_errors=True)
    done = subprocess.run([str(SOURCE / "scripts/release"), str(folder)], capture_output=True, text=True,
                          env={**os.environ, "QS_RELEASE_ROOT": where})
    if done.returncode != 0:
        raise AssertionError(f"scripts/release ({where}) failed:\n{done.stdout[-3000:]}\n{done.stderr[-3000:]}")
    return done


def build_info(folder):
    with zipfile.ZipFile(folder / "quillstone_launcher-0.0.0.0-win64.zip") as archive:
        text = archive.read("quillstone_launcher/build-info.txt").decode("utf-8")
    return dict(line.split("=", 1) for line in text.splitlines()[1:] if "=" in line)


class PinnedRelease(unittest.TestCase):
    def setUp(self):
        if Path("/.quillstone-root").exists():
            self.skipTest("this stack runs in a root without a network, where no other root can be made")
        if os.geteuid() != 0 and shutil.which("sudo") is None:
            self.skipTest("building in a Debian root needs root rights or sudo")

    def test_the_pinned_root_builds_what_a_machine_of_that_toolchain_builds(self):
        in_root = BUILD / "pinned-release" / "root"
        done = release(in_root, "always")
        self.assertIn("building in the Debian root pinned to release/toolchain.txt", done.stderr)
        pins = [line for line in (SOURCE / "release/toolchain.txt").read_text().splitlines()
                if line and not line.startswith("#")]
        info = build_info(in_root)
        self.assertEqual(f"debian={info['debian']}", pins[0])
        self.assertEqual(info["toolchain"].split(), pins[1:])

        if subprocess.run([str(SOURCE / "scripts/release-toolchain"), "check"], capture_output=True).returncode:
            self.skipTest("this machine is not the pinned toolchain: the root's release has nothing here to equal")
        here = BUILD / "pinned-release" / "here"
        release(here, "never")
        for name in OUTPUTS:
            self.assertEqual((in_root / name).read_bytes(), (here / name).read_bytes(), name)

    def test_a_pinned_version_that_the_archive_no_longer_serves_is_named(self):
        # A copy of the scripts with one pin that no archive serves: the install stops before
        # it changes the root, and names the package, its pin and what the archive serves.
        folder = BUILD / "pinned-release" / "gone"
        shutil.rmtree(folder, ignore_errors=True)
        for name in ("scripts/in-root", "scripts/debian-root", "scripts/release-toolchain", "release/toolchain.txt"):
            (folder / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(SOURCE / name, folder / name)
        pins = (folder / "release/toolchain.txt").read_text()
        served = re.search(r"^zlib1g=(.*)$", pins, re.M)[1]
        (folder / "release/toolchain.txt").write_text(pins.replace(f"zlib1g={served}", "zlib1g=1:0.0-gone"))
        done = subprocess.run([str(folder / "scripts/in-root"), "12-release", "scripts/release-toolchain", "install"],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn(f"Debian's archive no longer serves zlib1g 1:0.0-gone, the version that releases are built with; "
                      f"it serves {served} now.", done.stderr)


if __name__ == "__main__":
    unittest.main()
