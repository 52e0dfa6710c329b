"""--explain under Wine says what Windows would think of the programs a start runs: the
state of Smart App Control as the registry gives it, each program's signature and signer
(one stand-in signed here with a throwaway certificate), and which files Smart App Control
would block. Its prefix is its own, as the test sets Smart App Control's value in it; it
needs no display."""
import os
import subprocess
import unittest

from qs_e2e import LOCALES, WINE, GameFolder, LauncherTestCase, stop_wine_servers, wine_env

POLICY_KEY = r"HKLM\SYSTEM\CurrentControlSet\Control\CI\Policy"
UNLESS = " unless its cloud service knows the file or a CA of Microsoft's Trusted Root Program signed it"


def sign(exe, folder):
    """`exe` signed in place with a self-signed certificate for "Zone Mods Throwaway"."""
    def run(*command):
        done = subprocess.run(command, cwd=folder, capture_output=True, text=True)
        if done.returncode != 0:
            raise AssertionError(f"{command[0]} failed:\n{done.stdout}{done.stderr}")
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "throwaway.key", "-out",
        "throwaway.pem", "-days", "2", "-subj", "/CN=Zone Mods Throwaway")
    run("osslsigncode", "sign", "-certs", "throwaway.pem", "-key", "throwaway.key", "-in", str(exe), "-out",
        str(exe) + ".signed")
    os.replace(str(exe) + ".signed", exe)


def stripped_lines(text):
    return [line.strip() for line in text.splitlines()]


class ExplainTrust(LauncherTestCase):
    wine_root = os.path.join(os.environ["QS_WINE_ROOT"], "explain_trust")

    def explain(self, folder):
        with open(folder.path / "report.txt", "wb") as out:
            self.start(folder, args=("--explain",), stdout=out)
            self.assertEqual(self.exit_code(), 0)
        return stripped_lines((folder.path / "report.txt").read_text(encoding="utf-8"))

    def set_policy(self, value):
        env = wine_env(LOCALES["en"], self.wine_root)
        command = ["reg", "delete", POLICY_KEY, "/v", "VerifiedAndReputablePolicyState", "/f"] if value is None else \
            ["reg", "add", POLICY_KEY, "/v", "VerifiedAndReputablePolicyState", "/t", "REG_DWORD", "/d", str(value), "/f"]
        subprocess.run([WINE, *command], env=env, capture_output=True, check=value is not None)

    def test_smart_app_control_on_names_the_unsigned_and_the_signer(self):
        folder = GameFolder("explain_trust_on", "[main]\ninstallation_valid=1\n")
        sign(folder.path / "CheckUpdates.exe", folder.path)
        self.set_policy(1)
        self.addCleanup(self.set_policy, None)
        lines = self.explain(folder)
        wine = next((line for line in lines if line.startswith("Under Wine ")), None)
        self.assertIsNotNone(wine, lines)
        expected = [
            "Signatures",
            "Smart App Control: on (VerifiedAndReputablePolicyState = 1)",
            wine,
            "quillstone_updater.exe: not signed",
            "bin\\xrEngine.exe: not signed",
            'CheckUpdates.exe: signed by "Zone Mods Throwaway"; the signature verifies (checked offline)',
            "Smart App Control blocks bin\\xrEngine.exe" + UNLESS + ": the game does not start (its DLLs count too).",
        ]
        self.assertEqual(lines[lines.index("Signatures"):], expected)
        self.assertIn("not for whether Windows trusts its signer", wine)
        self.assertEqual(folder.started(), [])

    def test_a_file_changed_after_signing_and_the_updater_that_would_fail_unseen(self):
        folder = GameFolder("explain_trust_evaluation", "[main]\ninstallation_valid=1\n")
        game = folder.path / "bin" / "xrEngine.exe"
        sign(game, folder.path)
        changed = bytearray(game.read_bytes())
        changed[0x400] ^= 0xFF  # in the code, which the signature's digest covers
        game.write_bytes(bytes(changed))
        self.set_policy(2)
        self.addCleanup(self.set_policy, None)
        lines = self.explain(folder)
        self.assertIn("Smart App Control: in evaluation: it blocks nothing yet (VerifiedAndReputablePolicyState = 2)",
                      lines)
        broken = [line for line in lines if line.startswith("bin\\xrEngine.exe: signed")]
        self.assertEqual(len(broken), 1, lines)
        self.assertIn("but the signature fails (0x80096010)", broken[0])  # TRUST_E_BAD_DIGEST
        once_on = "Smart App Control will block, once on, "
        self.assertIn(once_on + "quillstone_updater.exe" + UNLESS + ": the launcher does not start.", lines)
        self.assertIn(once_on + "bin\\xrEngine.exe" + UNLESS + ": the game does not start (its DLLs count too).",
                      lines)
        self.assertIn(once_on + "CheckUpdates.exe" + UNLESS + ": then the update check in the background fails "
                      "unseen.", lines)

    def test_no_policy_value_is_said_so_and_nothing_is_blocked(self):
        folder = GameFolder("explain_trust_none", "[main]\ninstallation_valid=1\n")
        lines = self.explain(folder)
        trust = lines[lines.index("Signatures"):]
        self.assertIn("Smart App Control: not on this system", trust)
        self.assertFalse([line for line in trust if line.startswith("Smart App Control ")], trust)


def tearDownModule():
    stop_wine_servers([os.path.join(ExplainTrust.wine_root, "en_US")])


if __name__ == "__main__":
    unittest.main()
