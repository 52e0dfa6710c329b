"""scripts/verify-release on a table of tampered and re-signed copies of one signed release:
each row is a way to fool it, and names the exit code and the reason it must give. Trust is
stated, never implied: a signature that anyone could make passes only as "not verified"."""
import io
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import zipfile
from pathlib import Path

from qs_e2e import BUILD, SOURCE
from test_reproducible_release import small_icon
from test_signed_release import (EXE, IN_ZIP, KIT_NAME, TEAM, ZIP_NAME, make_certificates, own_repository, released, run,
                                 shipped_exe)

INFO_IN_ZIP = "quillstone_launcher/build-info.txt"


def replaced(zip_bytes, name, data, scratch):
    """The ZIP with entry `name` holding `data`, written as the release writes it."""
    source, new, out = scratch / "in.zip", scratch / "entry", scratch / "out.zip"
    source.write_bytes(zip_bytes)
    new.write_bytes(data)
    subprocess.run(["python3", SOURCE / "cmake/reproducible_zip.py", "--replace", name, new, source, out], check=True)
    return out.read_bytes()


def with_entries_added(zip_bytes, added, first=False):
    """The ZIP with more entries, after the others (or, with first, before them)."""
    out = io.BytesIO()
    with zipfile.ZipFile(io.BytesIO(zip_bytes)) as source, zipfile.ZipFile(out, "w") as archive:
        old = [(i, source.read(i)) for i in source.infolist()]
        rows = [(zipfile.ZipInfo(n), d) for n, d in added]
        for info, data in (rows + old if first else old + rows):
            archive.writestr(info, data)
    return out.getvalue()


def flipped(data, at):
    data = bytearray(data)
    data[at] ^= 0x01
    return bytes(data)


def signature_span(exe):
    pe = int.from_bytes(exe[0x3C:0x40], "little")
    offset = int.from_bytes(exe[pe + 24 + 112 + 32:pe + 24 + 112 + 36], "little")
    size = int.from_bytes(exe[pe + 24 + 112 + 36:pe + 24 + 112 + 40], "little")
    return offset, size


def self_signed(folder, name, subject):
    """A code-signing certificate that signs itself, as anyone can make one, in name.p12."""
    def openssl(*args):
        subprocess.run(["openssl", *args], cwd=folder, check=True, capture_output=True)
    openssl("req", "-x509", "-utf8", "-newkey", "rsa:2048", "-nodes", "-keyout", f"{name}.key", "-out", f"{name}.pem",
            "-days", "2", "-subj", subject, "-addext", "basicConstraints=critical,CA:FALSE",
            "-addext", "keyUsage=critical,digitalSignature", "-addext", "extendedKeyUsage=codeSigning")
    openssl("pkcs12", "-export", "-inkey", f"{name}.key", "-in", f"{name}.pem", "-out", f"{name}.p12",
            "-passout", "file:password")
    return folder / f"{name}.p12"


class VerifyRelease(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = Path(tempfile.mkdtemp(prefix="verify-release-", dir=BUILD))
        cls.addClassCleanup(shutil.rmtree, cls.root, ignore_errors=True)
        cls.pki = make_certificates(cls.root / "pki")
        # The same names, another key: a CA that anyone can make look like the team's.
        cls.other_pki = make_certificates(cls.root / "other-pki")
        cls.repo = own_repository(cls.root / "source")
        cls.env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
        cls.env["QS_SIGN_PASSWORD_FILE"] = str(cls.pki / "password")
        signed = cls.root / "signed"
        released(run([cls.repo / "scripts/release", signed, "--sign", cls.pki / "signer.p12",
                      *(f"-D{k}={v}" for k, v in TEAM.items())], cls.env), "the signed release")
        cls.zip = (signed / ZIP_NAME).read_bytes()
        cls.exe = shipped_exe(signed / ZIP_NAME)
        cls.unsigned = (signed / "unsigned" / EXE).read_bytes()
        cls.rebuild = cls.root / "rebuild"

    def signed_by(self, p12, password):
        scratch = Path(tempfile.mkdtemp(dir=self.root))
        (scratch / "in.exe").write_bytes(self.unsigned)
        env = dict(self.env, QS_SIGN_PASSWORD_FILE=str(password))
        released(run([self.repo / "scripts/sign-exe", p12, scratch / "in.exe", scratch / "out.exe"], env), "signing")
        return replaced(self.zip, IN_ZIP, (scratch / "out.exe").read_bytes(), scratch)

    def verify(self, zip_bytes, *options, build_dir=None):
        scratch = Path(tempfile.mkdtemp(dir=self.root))
        (scratch / ZIP_NAME).write_bytes(zip_bytes)
        return run([self.repo / "scripts/verify-release", scratch / ZIP_NAME, "--build-dir", build_dir or self.rebuild,
                    *options], self.env)

    def info(self, edit):
        with zipfile.ZipFile(io.BytesIO(self.zip)) as archive:
            text = archive.read(INFO_IN_ZIP)
        return replaced(self.zip, INFO_IN_ZIP, edit(text), Path(tempfile.mkdtemp(dir=self.root)))

    def test_each_way_to_fool_it_gets_its_exit_code_and_its_reason(self):
        pki, other = self.pki, self.other_pki
        offset, size = signature_span(self.exe)
        scratch = Path(tempfile.mkdtemp(dir=self.root))
        anyone = self_signed(pki, "anyone", "/CN=Zone Mods signer/O=Zone Mods")
        cyrillic = self_signed(pki, "cyrillic", "/CN=Майстерня «Зв’язок»")
        rows = [  # (case, the ZIP, options, exit code, what the output must say)
            ("the release itself, no CA", self.zip, [], 0,
             ["not verified: no CA was given", "timestamp: none: without one, Windows takes the signature as valid "
              "only while the certificate is", "not who signed them"]),
            ("the release itself, its CA", self.zip, ["--ca", pki / "ca.pem"], 0,
             [f"verified: its chain ends at {pki / 'ca.pem'}"]),
            ("the release itself, a CA that did not sign it", self.zip, ["--ca", other / "ca.pem"], 3,
             ["not verified: no CA given verifies its chain", f"does not verify against {other / 'ca.pem'}"]),
            ("self-signed under the team's name", self.signed_by(anyone, pki / "password"), [], 0,
             ["not verified: no CA was given", "subject: /CN=Zone Mods signer/O=Zone Mods",
              "issuer: /CN=Zone Mods signer/O=Zone Mods"]),
            ("self-signed under the team's name, the team's CA", self.signed_by(anyone, pki / "password"),
             ["--ca", pki / "ca.pem"], 3, ["not verified: no CA given verifies its chain"]),
            ("re-signed by another CA of the same name", self.signed_by(other / "signer.p12", other / "password"),
             ["--ca", pki / "ca.pem"], 3, ["issuer: /CN=Throwaway Test CA", "certificate SHA-256: "]),
            ("a signer named in Cyrillic", self.signed_by(cyrillic, pki / "password"), [], 0,
             ["subject: /CN=Майстерня «Зв’язок»"]),
            ("a byte of code changed after signing", replaced(self.zip, IN_ZIP, flipped(self.exe, 0x1000), scratch),
             [], 1, ["the code changed after signing", "subject: /CN=Zone Mods signer", "sections whose bytes differ: .text"]),
            ("a byte of the signature's own value changed", replaced(self.zip, IN_ZIP, flipped(self.exe, offset + size - 40),
                                                                     scratch), [], 1,
             ["the signature itself is damaged or was changed after signing"]),
            ("8 bytes after the signature", replaced(self.zip, IN_ZIP, self.exe + b"12345678", scratch), [], 1,
             ["8 bytes were added after the signature"]),
            ("the version changed in build-info.txt", self.info(lambda t: t.replace(b"=1.4.0.7", b"=1.4.0.8")), [], 1,
             ['QS_FILE_VERSION: build-info.txt says "1.4.0.8", the executable\'s version record\'s FileVersion says '
              '"1.4.0.7"']),
            ("the change-log address changed in build-info.txt",
             self.info(lambda t: t.replace(b"QS_CHANGELOG_URL=https://", b"QS_CHANGELOG_URL=https://evil.example/")), [], 1,
             ['QS_CHANGELOG_URL: build-info.txt says "https://evil.example/', "string 1 (the change-log address)"]),
            ("a line added to build-info.txt", self.info(lambda t: t + b"signed_by=the team\n"), [], 1,
             ['build-info.txt has the line "signed_by=the team", which the build does not write']),
            ("a tampered executable before the genuine one",
             with_entries_added(self.zip, [(IN_ZIP, flipped(self.exe, 0x1000))], first=True), [], 1,
             [f'two entries are named "{IN_ZIP}"']),
            ("a second build-info.txt", with_entries_added(self.zip, [("quillstone_launcher/x/build-info.txt", b"x")]),
             [], 1, ['"quillstone_launcher/x/build-info.txt"']),
            ("an entry that climbs out", with_entries_added(self.zip, [("../evil.dll", b"x")]), [], 1,
             ['the entry "../evil.dll" climbs out of its folder']),
            ("an entry named from a root", with_entries_added(self.zip, [("/etc/evil", b"x")]), [], 1,
             ['the entry "/etc/evil" is named from a root']),
            ("an entry with a backslash", with_entries_added(self.zip, [("quillstone_launcher\\evil.dll", b"x")]), [], 1,
             ["holds a backslash"]),
            ("4 KiB in front of the ZIP", b"\0" * 4096 + self.zip, [], 1,
             ["4096 bytes stand in front of the ZIP's first entry"]),
            ("commit=HEAD", self.info(lambda t: t.replace(t.split(b"commit=")[1][:40], b"HEAD")), [], 2,
             ['names the commit "HEAD", which is no commit id']),
            ("an executable that is no PE file", replaced(self.zip, IN_ZIP, b"MZ not a program", scratch), [], 2,
             ["is not a Windows executable"]),
            ("build-info.txt that is not UTF-8", self.info(lambda t: t + b"\xff\xfe\n"), [], 2, ["is not UTF-8 text"]),
        ]
        printed = {}
        for case, zip_bytes, options, code, says in rows:
            with self.subTest(case):
                done = self.verify(zip_bytes, *options)
                out = printed[case] = done.stdout + done.stderr
                self.assertEqual(done.returncode, code, out)
                for text in says:
                    self.assertIn(text, out)
                self.assertNotIn("Traceback", out)
                if code in (1, 2):
                    self.assertNotIn("the same bytes", out)
        # A CA of the same name signs under the same names: its certificate tells it apart.
        prints = {case: re.search(r"certificate SHA-256: (\S+)", printed[case])[1]
                  for case in ("the release itself, no CA", "re-signed by another CA of the same name")}
        self.assertEqual(len(set(prints.values())), 2, prints)

    def test_the_team_kit_and_a_team_icon_are_checked_from_the_zips_alone(self):
        kit = (self.root / "signed" / KIT_NAME).read_bytes()
        tool = "quillstone_team_kit/quillstone_brand.exe"
        with zipfile.ZipFile(io.BytesIO(kit)) as archive:
            swapped = replaced(kit, tool, flipped(archive.read(tool), 0x1000), Path(tempfile.mkdtemp(dir=self.root)))
        icon = self.root / "zone.ico"
        small_icon(icon)
        team = self.root / "team-icon"
        released(run([self.repo / "scripts/release", team, f"-DQS_ICON={icon}", *(f"-D{k}={v}" for k, v in TEAM.items())],
                     self.env), "the release with the team's icon")
        icon.unlink()  # the player has the ZIP and the repository, nothing else
        rows = [  # (case, the ZIP, exit code, what the output must say)
            # Signed by the release's --sign, as the launcher is.
            ("the team kit", kit, 0, ["the same bytes", "subject: /CN=Zone Mods signer"]),
            ("the team kit with another tool", swapped, 1, ["quillstone_brand.exe is not the bytes that commit"]),
            ("a release with the team's icon", (team / ZIP_NAME).read_bytes(), 0, ["the same bytes", "QS_ICON: zone.ico"]),
        ]
        for case, zip_bytes, code, says in rows:
            with self.subTest(case):
                done = self.verify(zip_bytes, build_dir=self.root / f"rebuild-{re.sub('[^a-z]+', '-', case)}")
                out = done.stdout + done.stderr
                self.assertEqual(done.returncode, code, out)
                for text in says:
                    self.assertIn(text, out)
                self.assertNotIn("Traceback", out)

    def test_a_launcher_over_the_bound_stops_the_release_unless_allowed(self):
        # One uncompressed 256-pixel image: 270,376 bytes of icon, as some converters write it.
        icon = self.root / "large.ico"
        pixels, mask = bytes(256 * 256 * 4), bytes(256 * 32)
        dib = struct.pack("<IiiHHIIiiII", 40, 256, 512, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0) + pixels + mask
        icon.write_bytes(struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(dib), 22) + dib)
        folder = self.root / "large"
        for options, code in (([], 1), (["--allow-large"], 0)):
            with self.subTest(" ".join(options) or "refused"):
                done = run([self.repo / "scripts/release", folder, f"-DQS_ICON={icon}", *options], self.env)
                self.assertEqual(done.returncode, code, done.stderr[-2000:])
                last = done.stderr.strip().splitlines()[-3:]
                said = "\n".join(last)
                self.assertRegex(said, r"quillstone_updater.exe is \d+ bytes unsigned, over the bound of 262144 bytes")
                self.assertIn(f"Its icon ({icon}) takes {icon.stat().st_size} bytes of it", said)
                self.assertEqual(any(folder.glob("quillstone_launcher-*-win64.zip")), code == 0)


if __name__ == "__main__":
    unittest.main()
