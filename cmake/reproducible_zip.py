"""Writes a ZIP whose bytes depend only on the files' contents and names and on one time.

usage: reproducible_zip.py (--epoch SECONDS | --epoch-of SOURCE_DIR) [--folder NAME] STAGED_DIR OUT.zip
       reproducible_zip.py --replace NAME FILE IN.zip OUT.zip

Every regular file under STAGED_DIR goes in, sorted by path, under NAME/ when given.
Nothing from the disk but the bytes is used: every entry is dated by one time (as UTC),
gets a fixed mode (0755 for .exe, 0644 otherwise) and no extra fields.
Text files (.txt, .ini) are shipped as Windows Notepad reads them best: CRLF line ends,
and a UTF-8 byte-order mark when they hold non-ASCII text (Notepad on Windows 7 takes
a file without one for the ANSI code page).

--epoch-of takes the time by the release's one rule: SOURCE_DATE_EPOCH when it is set, else
the time of SOURCE_DIR's last commit, else 1980-01-01 (a source tarball without git).

--replace writes IN.zip again with FILE's bytes as entry NAME, every other entry and every
date as they were: the ZIP that the staged files would have made with FILE among them. A
release signs its executable after packing, and this puts the signed one in.
"""
import argparse
import codecs
import os
import subprocess
import sys
import time
import zipfile
from pathlib import Path

TEXT_SUFFIXES = {".txt", ".ini"}
# DOS date-times can say nothing before 1980 or after 2107.
DOS_FIRST = (1980, 1, 1, 0, 0, 0)
DOS_LAST = (2107, 12, 31, 23, 59, 58)


def dos_date_time(epoch):
    stamp = tuple(time.gmtime(epoch)[:6])
    return min(max(stamp, DOS_FIRST), DOS_LAST)


def windows_text(data):
    text = data.decode("utf-8-sig")
    text = text.replace("\r\n", "\n").replace("\r", "\n").replace("\n", "\r\n")
    encoded = text.encode("utf-8")
    return encoded if text.isascii() else codecs.BOM_UTF8 + encoded


def entries(staged):
    files = sorted((p for p in staged.rglob("*") if p.is_file()), key=lambda p: p.relative_to(staged).as_posix())
    for path in files:
        data = path.read_bytes()
        if path.suffix.lower() in TEXT_SUFFIXES:
            data = windows_text(data)
        yield path.relative_to(staged).as_posix(), data, 0o755 if path.suffix.lower() == ".exe" else 0o644


def add(archive, name, data, mode, stamp):
    info = zipfile.ZipInfo(name, date_time=stamp)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3  # Unix, so that the mode below means something
    info.external_attr = (0o100000 | mode) << 16
    archive.writestr(info, data, compresslevel=9)


def write_zip(staged, out, epoch, folder):
    stamp = dos_date_time(epoch)
    partial = out.with_name(out.name + ".partial")
    with zipfile.ZipFile(partial, "w") as archive:
        for name, data, mode in entries(staged):
            add(archive, f"{folder}/{name}" if folder else name, data, mode, stamp)
    os.replace(partial, out)


def replace_entry(source, out, name, data):
    partial = out.with_name(out.name + ".partial")
    with zipfile.ZipFile(source) as old:
        if name not in old.namelist():
            sys.exit(f"{source} holds no {name}")
        with zipfile.ZipFile(partial, "w") as archive:
            for info in old.infolist():
                add(archive, info.filename, data if info.filename == name else old.read(info),
                    (info.external_attr >> 16) & 0o7777, info.date_time)
    os.replace(partial, out)


def release_epoch(source_dir):
    """The time a release's files are dated by."""
    given = os.environ.get("SOURCE_DATE_EPOCH", "")
    if given:
        if not given.isdigit():
            sys.exit(f'SOURCE_DATE_EPOCH must be whole seconds since 1970, not "{given}"')
        return int(given)
    done = subprocess.run(["git", "-C", str(source_dir), "log", "-1", "--format=%ct"], capture_output=True, text=True)
    if done.returncode == 0 and done.stdout.strip().isdigit():
        return int(done.stdout.strip())
    print("No git commit time found; the files in the ZIP are dated 1980-01-01", file=sys.stderr)
    return 315532800


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--epoch", type=int, help="seconds since 1970")
    parser.add_argument("--epoch-of", type=Path, metavar="SOURCE_DIR", help="the release's time for SOURCE_DIR")
    parser.add_argument("--folder", default="", help="folder inside the ZIP that holds the files")
    parser.add_argument("--replace", nargs=2, metavar=("NAME", "FILE"), help="rewrite the ZIP given in place of STAGED_DIR")
    parser.add_argument("staged", type=Path, help="STAGED_DIR, or IN.zip with --replace")
    parser.add_argument("out", type=Path)
    args = parser.parse_args()
    if args.epoch_of:
        args.epoch = release_epoch(args.epoch_of)
    if args.replace:
        name, file = args.replace
        replace_entry(args.staged, args.out, name, Path(file).read_bytes())
        return
    if args.epoch is None:
        parser.error("--epoch or --epoch-of is required")
    if not any(p.is_file() for p in args.staged.rglob("*")):
        sys.exit(f"nothing to pack in {args.staged}")
    write_zip(args.staged, args.out, args.epoch, args.folder.strip("/"))


if __name__ == "__main__":
    main()
