#!/usr/bin/env python3
"""signature_digests.py EXE: whether the Authenticode signature on EXE is of EXE's bytes.

osslsigncode verify prints the digest that the signature names ("Current message digest")
and the one it computes of the file ("Calculated message digest"); the signature is of
these bytes when the two are the same. Ends 0 when they are, 1 otherwise. scripts/release
and scripts/verify-release both read the digests so.
"""
import re
import subprocess
import sys

DIGEST = re.compile(r"^C(?:urrent|alculated) message digest *: *([0-9A-Fa-f]+)", re.M)


def digests_match(verify_output):
    """Whether osslsigncode verify's output names the same digest twice: signed and computed."""
    digests = DIGEST.findall(verify_output)
    return len(digests) >= 2 and digests[0].upper() == digests[1].upper()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: signature_digests.py EXE")
    done = subprocess.run(["osslsigncode", "verify", "-in", sys.argv[1]], capture_output=True, text=True)
    sys.exit(0 if digests_match(done.stdout) else 1)


if __name__ == "__main__":
    main()
