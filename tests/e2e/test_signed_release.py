"""A signed release that stays the reproducible build: scripts/release --sign with a throwaway
CA and certificates made here with openssl, the signature detached and attached again in two
other folders built from nothing, a timestamp from an openssl time-stamp server on the loopback
(no network), and scripts/verify-release on the signed ZIPs and on a copy whose version record
was edited after signing; bad signing input stops the release with a message and no ZIP.

The releases are built from a repository of this test's own, holding the source tree as it
is now in one commit, so that verify-release can rebuild that commit whatever is uncommitted
in the developer's tree. Three builds from nothing: the signed release, the one that attaches
the signature, and verify-release's own, which the second attachment and the edited copy reuse.
"""
import hashlib
import http.server
import os
import shutil
import subprocess
import tempfile
import threading
import time
import unittest
import zipfile
from pathlib import Path

from qs_e2e import BUILD, DEADLINE, LOCALES, SOURCE, WINE, wine_env, windows_path
from test_reproducible_release import copy_source

EXE = "quillstone_updater.exe"
IN_ZIP = f"quillstone_launcher/{EXE}"
TEAM = {"QS_PRODUCT_NAME": "Zone Launcher", "QS_COMPANY_NAME": "Zone Mods", "QS_FILE_VERSION": "1.4.0.7"}
ZIP_NAME = f"quillstone_launcher-{TEAM['QS_FILE_VERSION']}-win64.zip"
KIT_NAME = f"quillstone_team_kit-{TEAM['QS_FILE_VERSION']}-win64.zip"
# openssl ca's configuration: one section per kind of certificate that a team might hold.
CA_CONFIG = """[ca]
default_ca = throwaway
[throwaway]
database = index.txt
new_certs_dir = .
serial = serial
default_md = sha256
policy = anything
copy_extensions = none
unique_subject = no
[anything]
commonName = supplied
[code_signing]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
[web_server]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
[time_stamping]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = critical, timeStamping
"""
# openssl ts's configuration: the time-stamp server that the CA's certificate makes trusted.
TSA_CONFIG = """[tsa]
default_tsa = throwaway
[throwaway]
serial = tsa-serial
signer_cert = tsa.pem
certs = ca.pem
signer_key = tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_chain = no
ess_cert_id_alg = sha256
"""


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def openssl_time(seconds):
    return time.strftime("%Y%m%d%H%M%SZ", time.gmtime(seconds))


def make_certificates(folder):
    """A CA, and .p12 files (password: the first line of `password`) for a code-signing
    certificate, a web server's certificate and a code-signing certificate that has expired."""
    folder.mkdir()

    def openssl(*args):
        done = subprocess.run(["openssl", *args], cwd=folder, capture_output=True, text=True)
        if done.returncode != 0:
            raise AssertionError(f"openssl {' '.join(args)} failed:\n{done.stderr}")

    (folder / "password").write_text("correct horse battery\n")
    (folder / "wrong-password").write_text("wrong horse battery\n")
    (folder / "ca.cnf").write_text(CA_CONFIG)
    (folder / "tsa.cnf").write_text(TSA_CONFIG)
    (folder / "tsa-serial").write_text("01\n")
    (folder / "index.txt").write_text("")
    (folder / "serial").write_text("1000\n")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=Throwaway Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    now = time.time()
    for name, kind, start, end in (("signer", "code_signing", now - 3600, now + 2 * 86400),
                                   ("web", "web_server", now - 3600, now + 2 * 86400),
                                   ("expired", "code_signing", 1577836800, 1580515200),  # January 2020
                                   ("tsa", "time_stamping", now - 3600, now + 2 * 86400)):
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", f"{name}.key", "-out", f"{name}.csr",
                "-subj", f"/CN=Zone Mods {name}")
        openssl("ca", "-batch", "-config", "ca.cnf", "-cert", "ca.pem", "-keyfile", "ca.key", "-in", f"{name}.csr",
                "-out", f"{name}.pem", "-startdate", openssl_time(start), "-enddate", openssl_time(end),
                "-extensions", kind, "-notext")
        openssl("pkcs12", "-export", "-inkey", f"{name}.key", "-in", f"{name}.pem", "-certfile", "ca.pem",
                "-out", f"{name}.p12", "-passout", "file:password")
    return folder


class TimeStampServer(http.server.ThreadingHTTPServer):
    """An RFC 3161 time-stamp server on this machine's loopback: openssl ts answers each query
    with the certificates that make_certificates wrote into `folder`."""

    def __init__(self, folder):
        self.folder = folder
        super().__init__(("127.0.0.1", 0), TimeStampHandler)
        self.url = f"http://127.0.0.1:{self.server_address[1]}/"
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def stop(self):
        self.shutdown()
        self.server_close()


class TimeStampHandler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers["Content-Length"]))
        with tempfile.TemporaryDirectory() as scratch:
            (Path(scratch) / "query.tsq").write_bytes(query)
            done = subprocess.run(["openssl", "ts", "-reply", "-config", "tsa.cnf", "-queryfile",
                                   f"{scratch}/query.tsq", "-out", f"{scratch}/reply.tsr"],
                                  cwd=self.server.folder, capture_output=True)
            reply = (Path(scratch) / "reply.tsr").read_bytes() if done.returncode == 0 else b""
        self.send_response(200 if reply else 500)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


def own_repository(folder):
    """The source tree as it is now, committed alone in a repository of its own."""
    copy_source(SOURCE, folder)
    old = folder / ".git"  # a folder, or in a linked worktree a file naming one
    if old.is_dir() and not old.is_symlink():
        shutil.rmtree(old)
    else:
        old.unlink(missing_ok=True)
    git = ["git", "-C", str(folder), "-c", "user.name=Release Test", "-c", "user.email=release@example.org"]
    for command in (["init", "--quiet"], ["add", "--all"], ["commit", "--quiet", "-m", "the tree under test"]):
        subprocess.run(git + command, check=True, capture_output=True,
                       env=dict(os.environ, GIT_AUTHOR_DATE="1767225600 +0000", GIT_COMMITTER_DATE="1767225600 +0000"))
    return folder


def run(command, env, timeout=1200):
    return subprocess.run([str(c) for c in command], capture_output=True, text=True, env=env, timeout=timeout)


def released(done, what):
    if done.returncode != 0:
        raise AssertionError(f"{what} failed ({done.returncode}):\n{done.stdout[-3000:]}\n{done.stderr}")
    return done


def shipped_exe(zip_path):
    with zipfile.ZipFile(zip_path) as archive:
        return archive.read(IN_ZIP)


def without_signature(exe, root):
    scratch = Path(tempfile.mkdtemp(dir=root))
    signed, unsigned = scratch / "signed.exe", scratch / "unsigned.exe"
    signed.write_bytes(exe)
    done = subprocess.run(["osslsigncode", "remove-signature", "-in", signed, "-out", unsigned], capture_output=True)
    assert done.returncode == 0, done.stdout
    return unsigned.read_bytes()


class SignedRelease(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = Path(tempfile.mkdtemp(prefix="signed-release-", dir=BUILD))
        cls.addClassCleanup(shutil.rmtree, cls.root, ignore_errors=True)
        cls.pki = make_certificates(cls.root / "pki")
        cls.time_stamps = TimeStampServer(cls.pki)
        cls.addClassCleanup(cls.time_stamps.stop)
        cls.repo = own_repository(cls.root / "source")
        cls.env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
        cls.env["QS_SIGN_PASSWORD_FILE"] = str(cls.pki / "password")
        cls.settings = [f"-D{k}={v}" for k, v in TEAM.items()]
        cls.signature = cls.root / "published" / "launcher.pem"
        started = time.monotonic()

        cls.signed = cls.root / "signed"
        released(run([cls.repo / "scripts/release", cls.signed, "--sign", cls.pki / "signer.p12",
                      "--extract-signature", cls.signature, *cls.settings], cls.env), "the signed release")
        cls.zip = cls.signed / ZIP_NAME
        cls.exe = shipped_exe(cls.zip)
        print(f"\nthe signed release: {time.monotonic() - started:.0f} s", flush=True)

        # Anyone, with the commit and the published signature but no key.
        mark = time.monotonic()
        cls.attached = [cls.root / "attached"]
        cls.attaching = released(run([cls.repo / "scripts/release", cls.attached[0], "--attach-signature", cls.signature,
                                      *cls.settings], cls.env), "attaching the signature")
        print(f"the release with the signature attached: {time.monotonic() - mark:.0f} s", flush=True)

        mark = time.monotonic()
        cls.rebuilt = cls.root / "verify"
        cls.verified = run([cls.repo / "scripts/verify-release", cls.zip, "--ca", cls.pki / "ca.pem",
                            "--build-dir", cls.rebuilt], cls.env)
        print(f"verify-release: {time.monotonic() - mark:.0f} s", flush=True)
        # verify-release built the commit from nothing in its own folder, a default release:
        # the second attachment goes there, with the clone that it made.
        cls.default_exe = None
        if (cls.rebuilt / "build" / ZIP_NAME).is_file():
            cls.default_exe = shipped_exe(cls.rebuilt / "build" / ZIP_NAME)
            cls.attached.append(cls.rebuilt / "build")
            released(run([cls.rebuilt / "source/scripts/release", cls.attached[1], "--attach-signature",
                          cls.signature, *cls.settings], cls.env), "attaching the signature again")
        cls.attached_files = [(shipped_exe(f / ZIP_NAME), (f / IN_ZIP).read_bytes(), (f / ZIP_NAME).read_bytes())
                              for f in cls.attached]

        # Signing is the last step: a time-stamp server that does not answer (nothing listens on
        # port 1 here) stops the release after its build, which is up to date in that folder.
        cls.no_timestamp = run([cls.repo / "scripts/release", cls.attached[0], "--sign", cls.pki / "signer.p12",
                                "--timestamp", "http://127.0.0.1:1/", *cls.settings], cls.env)
        cls.left_after_failure = sorted(p.name for p in cls.attached[0].iterdir()
                                        if p.name in (ZIP_NAME, KIT_NAME, "SHA256SUMS", "SHA256SUMS.unsigned", "unsigned",
                                                      "quillstone_launcher")
                                        or p.name.endswith(".partial") or p.name.startswith(".release"))

        # A timestamp from the server here, on the same build: signing again adds nothing to the
        # build, and verify-release rebuilds nothing in its folder.
        stamped = cls.root / "stamped"
        cls.stamped_exe = stamped / EXE
        cls.stamped_zip = stamped / ZIP_NAME
        released(run([cls.repo / "scripts/sign-exe", cls.pki / "signer.p12", cls.signed / "unsigned" / EXE,
                      cls.stamped_exe, "--timestamp", cls.time_stamps.url], cls.env), "signing with a timestamp")
        subprocess.run(["python3", SOURCE / "cmake/reproducible_zip.py", "--replace", IN_ZIP, cls.stamped_exe, cls.zip,
                        cls.stamped_zip], check=True)
        cls.stamped_verified = run([cls.repo / "scripts/verify-release", cls.stamped_zip, "--ca", cls.pki / "ca.pem",
                                    "--build-dir", cls.rebuilt], cls.env)
        print(f"in all: {time.monotonic() - started:.0f} s", flush=True)

    def test_the_shipped_executable_and_the_kits_tool_verify_against_the_ca(self):
        self.assertEqual(sha256(self.exe), sha256((self.signed / IN_ZIP).read_bytes()))
        with zipfile.ZipFile(self.signed / KIT_NAME) as archive:
            tool = archive.read("quillstone_team_kit/quillstone_brand.exe")
        (self.root / "kit_tool.exe").write_bytes(tool)
        for exe in (self.signed / IN_ZIP, self.root / "kit_tool.exe"):
            with self.subTest(exe.name):
                done = run(["osslsigncode", "verify", "-CAfile", self.pki / "ca.pem", "-in", exe], self.env)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                self.assertIn("Subject: /CN=Zone Mods signer", done.stdout)
                self.assertIn("SHA256", done.stdout)
        # The kit holds the build's tool with the signature added, nothing else changed.
        self.assertEqual(sha256(without_signature(tool, self.root)), sha256((self.signed / "quillstone_brand.exe").read_bytes()))

    def test_the_signed_launcher_runs_and_names_itself(self):
        folder = self.root / "game"
        folder.mkdir(exist_ok=True)
        (folder / EXE).write_bytes(self.exe)
        out = folder / "version.txt"
        with open(out, "wb") as f:
            done = subprocess.run([WINE, str(folder / EXE), "--version"], cwd=folder, stdout=f,
                                  stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, env=wine_env(LOCALES["en"]),
                                  timeout=DEADLINE)
        self.assertEqual(done.returncode, 0)
        self.assertEqual(out.read_bytes().decode("utf-8").strip(), "Zone Launcher 1.4.0.7")

    def test_the_default_release_is_the_signed_one_without_its_signature(self):
        self.assertIsNotNone(self.default_exe, "verify-release left no default release")
        self.assertNotEqual(sha256(self.default_exe), sha256(self.exe))
        self.assertEqual(sha256(without_signature(self.exe, self.root)), sha256(self.default_exe))
        self.assertEqual(sha256((self.signed / EXE).read_bytes()), sha256(self.default_exe))
        # The default release has nothing to take off.
        done = run(["osslsigncode", "extract-signature", "-in", self.rebuilt / "build" / "unsigned" / EXE,
                    "-out", self.root / "none.p7"], self.env)
        self.assertNotEqual(done.returncode, 0)
        print(f"\n{EXE}: {len(self.default_exe)} bytes unsigned, {len(self.exe)} signed "
              f"(+{len(self.exe) - len(self.default_exe)})", flush=True)

    def test_the_attached_signature_gives_the_signed_file_byte_for_byte(self):
        self.assertEqual(len(self.attached), 2, "verify-release left no build to attach to")
        for folder, (in_zip, beside, whole_zip) in zip(self.attached, self.attached_files):
            with self.subTest(str(folder.relative_to(self.root))):
                self.assertEqual(sha256(in_zip), sha256(self.exe))
                self.assertEqual(sha256(beside), sha256(self.exe))
                self.assertEqual(sha256(whole_zip), sha256(self.zip.read_bytes()))

    def test_sha256sums_beside_the_zip(self):
        def sums(name):
            return dict(reversed(line.split(maxsplit=1)) for line in (self.signed / name).read_text().splitlines())
        self.assertEqual(sums("SHA256SUMS"), {KIT_NAME: sha256((self.signed / KIT_NAME).read_bytes()),
                                              ZIP_NAME: sha256(self.zip.read_bytes())})
        self.assertEqual(sums("SHA256SUMS.unsigned"), {f"unsigned/{EXE}": sha256((self.signed / EXE).read_bytes())})
        self.assertNotEqual(sha256((self.signed / EXE).read_bytes()), sha256(self.exe))

    def test_verify_release_finds_the_same_bytes(self):
        out = self.verified.stdout
        self.assertEqual(self.verified.returncode, 0, out + self.verified.stderr)
        self.assertIn(f"SHA-256 of {EXE} as shipped: {sha256(self.exe)}", out)
        self.assertIn(f"SHA-256 of {EXE} unsigned:   {sha256((self.signed / EXE).read_bytes())}", out)
        self.assertIn("  subject: /CN=Zone Mods signer", out)
        self.assertIn("timestamp: none", out)
        self.assertIn(f"verified: its chain ends at {self.pki / 'ca.pem'}", out)
        self.assertIn("the same bytes", out)

    def test_a_timestamp_from_the_server_verifies_and_keeps_the_bytes(self):
        out = self.stamped_verified.stdout
        self.assertEqual(self.stamped_verified.returncode, 0, out + self.stamped_verified.stderr)
        self.assertRegex(out, r"\ntimestamp: [A-Z][a-z]{2} +\d+ [0-9:]{8} \d{4} GMT\n")
        self.assertIn(f"verified: its chain ends at {self.pki / 'ca.pem'}", out)
        self.assertIn("the same bytes", out)
        unsigned = (self.signed / EXE).read_bytes()
        stamped = self.stamped_exe.read_bytes()
        self.assertEqual(sha256(without_signature(stamped, self.root)), sha256(unsigned))
        print(f"\n{EXE}: {len(stamped) - len(unsigned)} bytes of signature with the timestamp, "
              f"{len(self.exe) - len(unsigned)} without", flush=True)

    def test_verify_release_names_what_changed_after_signing(self):
        # The team's version record edited in the signed file, as a resource editor does.
        scratch = self.root / "edited"
        scratch.mkdir()
        exe = scratch / EXE
        exe.write_bytes(self.exe)
        texts = scratch / "texts.txt"
        texts.write_text("Zone Launcher\nZone Mods\n2.0.0.1\nhttps://example.org/zone/changes.html", encoding="utf-8")
        done = subprocess.run([WINE, str(BUILD / "tools/patch_resources.exe"), windows_path(exe), windows_path(texts)],
                              env=wine_env(LOCALES["en"]), capture_output=True, text=True, timeout=DEADLINE)
        self.assertEqual(done.returncode, 0, done.stderr)
        edited_zip = scratch / ZIP_NAME
        subprocess.run(["python3", SOURCE / "cmake/reproducible_zip.py", "--replace", IN_ZIP, exe, self.zip, edited_zip],
                       check=True)
        done = run([self.repo / "scripts/verify-release", edited_zip, "--build-dir", self.rebuilt], self.env)
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        print("\n" + done.stdout[done.stdout.find("DIFFERENT"):], end="", flush=True)
        self.assertIn(f"SHA-256 of {EXE} as shipped: {sha256(exe.read_bytes())}", done.stdout)
        self.assertIn("DIFFERENT", done.stdout)
        self.assertIn('version record FileVersion: "2.0.0.1" shipped, "1.4.0.7"', done.stdout)
        self.assertIn("edited after the build", done.stdout)
        self.assertNotIn("the same bytes", done.stdout)

    def test_a_failure_after_the_build_leaves_no_zip(self):
        self.assertNotEqual(self.no_timestamp.returncode, 0)
        self.assertIn("http://127.0.0.1:1/", self.no_timestamp.stderr)
        self.assertIn("nothing was written", self.no_timestamp.stderr)
        self.assertEqual(self.left_after_failure, [])

    def test_attaching_says_what_it_checked_of_the_chain(self):
        self.assertIn("its chain was not checked", self.attaching.stderr)
        unrelated = self.root / "unrelated-ca.pem"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", self.root / "unrelated.key",
                        "-out", unrelated, "-days", "2", "-subj", "/CN=Unrelated CA"], check=True, capture_output=True)
        folder = self.attached[0]  # its build is up to date: only the attachment runs again
        cases = [  # (CA, exit code, what it says)
            (self.pki / "ca.pem", 0, f"the attached signature's chain ends at {self.pki / 'ca.pem'}"),
            (unrelated, 2, f"the attached signature's chain does not end at {unrelated}"),
        ]
        for ca, code, says in cases:
            with self.subTest(ca.name):
                done = run([self.repo / "scripts/release", folder, "--attach-signature", self.signature, "--ca", ca,
                            *self.settings], self.env)
                self.assertEqual(done.returncode, code, done.stderr[-2000:])
                self.assertIn(says, done.stderr)
                self.assertEqual((folder / ZIP_NAME).is_file(), code == 0)

    def test_a_password_file_saved_on_windows_reads_as_its_first_line(self):
        cases = [  # (name, the file's bytes, what sign-exe says it read)
            ("CR LF and a byte-order mark", b"\xef\xbb\xbfcorrect horse battery\r\nnext line\r\n",
             "2 lines, a byte-order mark, CR LF line ends"),
            ("no line end", b"correct horse battery", "1 line, no byte-order mark"),
        ]
        for name, data, says in cases:
            with self.subTest(name):
                password = self.root / f"password-{name.replace(' ', '-')}"
                password.write_bytes(data)
                done = run([self.repo / "scripts/sign-exe", "--check", self.pki / "signer.p12"],
                           dict(self.env, QS_SIGN_PASSWORD_FILE=str(password)))
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertIn(f"the password is the first line of {password} ({says})", done.stderr)
                self.assertNotIn("correct horse", done.stdout + done.stderr)

    def test_bad_signing_input_stops_before_the_build_with_a_message(self):
        pki = self.pki
        cases = [  # (name, options, password file, what the message says)
            ("wrong password", ["--sign", pki / "signer.p12"], pki / "wrong-password", "wrong password"),
            ("not for code signing", ["--sign", pki / "web.p12"], pki / "password", "not meant for code signing"),
            ("expired", ["--sign", pki / "expired.p12"], pki / "password", "expired"),
            ("no certificate file", ["--sign", pki / "missing.p12"], pki / "password", "cannot read the certificate file"),
            ("no password file", ["--sign", pki / "signer.p12"], None, "QS_SIGN_PASSWORD_FILE"),
            ("no signature", ["--attach-signature", pki / "ca.key"], pki / "password", "is not a signature"),
            ("both", ["--sign", pki / "signer.p12", "--attach-signature", self.signature], pki / "password",
             "exclude each other"),
        ]
        for name, options, password, says in cases:
            with self.subTest(name):
                folder = self.root / "refused" / name.replace(" ", "-")
                folder.mkdir(parents=True)
                # What an earlier release left must not pass for this one's.
                (folder / ZIP_NAME).write_bytes(b"an earlier release")
                (folder / KIT_NAME).write_bytes(b"an earlier release")
                (folder / "SHA256SUMS").write_text("an earlier release\n")
                env = dict(self.env)
                env.pop("QS_SIGN_PASSWORD_FILE")
                if password is not None:
                    env["QS_SIGN_PASSWORD_FILE"] = str(password)
                started = time.monotonic()
                done = run([self.repo / "scripts/release", folder, *options], env, timeout=120)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(says, done.stderr)
                self.assertNotIn("correct horse", done.stdout + done.stderr)
                self.assertEqual(sorted(p.name for p in folder.iterdir()), [])
                # Refused before the build: nothing was configured.
                self.assertLess(time.monotonic() - started, 60)


if __name__ == "__main__":
    unittest.main()
