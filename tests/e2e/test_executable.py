"""The built executable as it ships: what it imports, its manifest, version record and icon."""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from qs_e2e import BUILD, SOURCE

sys.path.insert(0, str(SOURCE / "cmake"))
import delay_import_table  # noqa: E402

EXE = BUILD / "quillstone_updater.exe"
OBJDUMP = "x86_64-w64-mingw32-objdump"


def resource(type_id, name, exe=EXE):
    return subprocess.run(["wrestool", "-x", "--raw", f"--type={type_id}", f"--name={name}", str(exe)],
                          capture_output=True, check=True).stdout


def version_record(data):
    """Reads a VS_VERSIONINFO block: (key, value bytes, children) recursively."""
    def node(offset):
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        # A node shorter than its own header would never end the walk.
        if length < 6 or offset + length > len(data):
            raise ValueError(f"a version record node at {offset} of length {length}")
        end = offset + length
        pos = offset + 6
        key_end = data.index(b"\0\0", pos)
        while (key_end - pos) % 2:
            key_end = data.index(b"\0\0", key_end + 1)
        key = data[pos:key_end].decode("utf-16-le")
        pos = (key_end + 2 + 3) & ~3
        size = value_length * 2 if kind == 1 else value_length
        value = data[pos:pos + size]
        pos = (pos + size + 3) & ~3
        children = []
        while pos < end:
            child, pos = node(pos)
            children.append(child)
        return (key, value, children), (end + 3) & ~3
    return node(0)[0]


def string_table_entry(block, index):
    """Entry `index` of a string-table block: sixteen strings, each a UTF-16 length and text."""
    pos = 0
    for i in range(16):
        (length,) = struct.unpack_from("<H", block, pos)
        if i == index:
            return block[pos + 2:pos + 2 + 2 * length].decode("utf-16-le")
        pos += 2 + 2 * length
    return None


class Executable(unittest.TestCase):
    def test_imports_only_system_libraries_and_no_window_system(self):
        dump = subprocess.run([OBJDUMP, "-p", str(EXE)], capture_output=True, text=True, check=True).stdout
        imported = {name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)}
        # The window system (user32, gdi32) loads on the first call into it, the dialogs'
        # libraries when a dialog is about to show: a start that shows nothing starts the
        # game without them.
        self.assertEqual(imported, {"kernel32.dll", "msvcrt.dll"})
        strings = subprocess.run(["x86_64-w64-mingw32-strings", "-n", "9", str(EXE)], capture_output=True, text=True, check=True).stdout
        self.assertTrue({"user32.dll", "gdi32.dll"} <= set(strings.lower().split()), "no delay-load descriptors")

    def test_delay_load_address_tables_are_writable(self):
        # The delay-load helper writes each function's address into its table on the first
        # call into the library: a table in a read-only section faults at the first dialog.
        image = delay_import_table.Image(EXE.read_bytes())
        tables = image.delay_descriptors()
        self.assertEqual(sorted(dll.lower() for dll, _ in tables), [b"gdi32.dll", b"user32.dll"])
        self.assertEqual(delay_import_table.read_only_tables(image), [])
        self.assertEqual(struct.unpack_from("<I", image.data, image.checksum_offset)[0], image.checksum())

    def test_a_read_only_delay_load_table_is_seen_and_made_writable(self):
        # What binutils 2.44's ld links: the same image with .idata's write flag cleared.
        image = delay_import_table.Image(EXE.read_bytes())
        for _, iat in image.delay_descriptors():
            section = image.section_of(iat)
            image.set_flags(section, image.flags(section) & ~delay_import_table.SCN_MEM_WRITE)
        with tempfile.TemporaryDirectory() as scratch:
            linked = Path(scratch) / "linked.exe"
            linked.write_bytes(image.data)
            check = [sys.executable, str(SOURCE / "cmake/delay_import_table.py"), str(linked), "--check"]
            refused = subprocess.run(check, capture_output=True, text=True)
            self.assertEqual(refused.returncode, 1)
            self.assertIn("the delay-load address table of user32.dll lies in .idata, which is read-only", refused.stderr)
            made = subprocess.run(check[:-1], capture_output=True, text=True, check=True)
            self.assertIn("made writable", made.stdout)
            self.assertEqual(subprocess.run(check, capture_output=True).returncode, 0)
            # Only the flag and the checksum change, and the checksum is right again.
            self.assertEqual(linked.read_bytes(), EXE.read_bytes())

    def test_the_version_record_reader_fails_on_a_node_shorter_than_its_header(self):
        record = resource(16, 1)
        first_child = record.index("StringFileInfo".encode("utf-16-le")) - 6
        for at, length in ((0, 0), (first_child, 0), (first_child, 5)):
            with self.subTest(at=at, length=length):
                broken = record[:at] + struct.pack("<H", length) + record[at + 2:]
                with self.assertRaises(ValueError):
                    version_record(broken)

    def test_size_within_budget(self):
        # One small file beside the game: 256 KiB at most.
        self.assertLessEqual(EXE.stat().st_size, 256 * 1024)

    def test_the_readmes_size_figures_are_this_builds(self):
        # "A small file" names the default launcher's size for each compiler and what the
        # pinned toolchain's leaves for a team's icon: this stack measures its own figure.
        readme = " ".join((SOURCE / "docs/mod-teams.md").read_text(encoding="utf-8").split())
        said = re.search(r"The default launcher takes ([\d,]+) bytes when the pinned toolchain builds it \(GCC (\d+)\), "
                         r"and ([\d,]+) bytes with GCC (\d+), of which its icon is ([\d,]+) bytes .*? leaves ([\d,]+) bytes "
                         r"for yours", readme)
        self.assertIsNotNone(said, "the paragraph on the launcher's size is not where this test reads it")
        number = lambda text: int(text.replace(",", ""))
        sizes = {said[2]: number(said[1]), said[4]: number(said[3])}
        compiler = "".join(p.read_text() for p in BUILD.glob("CMakeFiles/*/CMakeCXXCompiler.cmake"))
        gcc = re.search(r'set\(CMAKE_CXX_COMPILER_VERSION "(\d+)', compiler)
        gcc = gcc[1] if gcc else None
        size = EXE.stat().st_size
        icon = (SOURCE / "resources/quillstone.ico").stat().st_size
        self.assertEqual(number(said[5]), icon)
        if gcc not in sizes:
            self.skipTest(f"docs/mod-teams.md names no figure for GCC {gcc}")
        self.assertEqual(sizes[gcc], size, f"docs/mod-teams.md: GCC {gcc} builds {sizes[gcc]} bytes; this build is {size}")
        if gcc == said[2]:
            self.assertEqual(number(said[6]), 262144 - (size - icon))

    def test_manifest(self):
        ns = {"a": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3",
              "c": "urn:schemas-microsoft-com:compatibility.v1",
              "ws": "http://schemas.microsoft.com/SMI/2005/WindowsSettings"}
        root = ElementTree.fromstring(resource(24, 1))
        identity = root.find("a:assemblyIdentity", ns)
        self.assertEqual((identity.get("name"), identity.get("version"), identity.get("processorArchitecture")),
                         ("CompanyName.ProductName.AppName", "1.0.0.0", "*"))
        self.assertEqual(root.find("a:description", ns).text, "QUILLSTONE Mod Launcher")
        level = root.find(".//{urn:schemas-microsoft-com:asm.v3}requestedExecutionLevel")
        if level is None:
            level = root.find(".//{urn:schemas-microsoft-com:asm.v2}requestedExecutionLevel")
        self.assertEqual((level.get("level"), level.get("uiAccess")), ("asInvoker", "false"))
        controls = root.find(".//a:dependentAssembly/a:assemblyIdentity", ns)
        self.assertEqual((controls.get("name"), controls.get("version")),
                         ("Microsoft.Windows.Common-Controls", "6.0.0.0"))
        systems = {e.get("Id") for e in root.iter("{urn:schemas-microsoft-com:compatibility.v1}supportedOS")}
        self.assertEqual(systems, {
            "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  # Vista
            "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # 7
            "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # 8
            "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # 8.1
            "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # 10
        })
        dpi = next(e for e in root.iter() if e.tag.endswith("}dpiAware"))
        self.assertEqual(dpi.text.strip().lower(), "false")

    def test_version_record(self):
        key, fixed, children = version_record(resource(16, 1))
        self.assertEqual(key, "VS_VERSION_INFO")
        signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
        self.assertEqual(signature, 0xFEEF04BD)
        self.assertEqual((file_ms, file_ls, product_ms, product_ls), (0, 0, 0, 0))
        blocks = {child[0]: child for child in children}
        tables = blocks["StringFileInfo"][2]
        self.assertEqual([t[0] for t in tables], ["040904E4"])
        strings = {k: v.decode("utf-16-le").rstrip("\0") for k, v, _ in tables[0][2]}
        company = strings.pop("CompanyName")
        self.assertTrue(company)
        self.assertEqual(strings, {
            "Comments": "QUILLSTONE Mod Launcher", "FileDescription": "QUILLSTONE Mod Launcher",
            "FileVersion": "0.0.0.0", "InternalName": "", "LegalCopyright": "", "LegalTrademarks": "",
            "OriginalFilename": "quillstone_updater.exe", "ProductName": "QUILLSTONE Mod Launcher",
            "ProductVersion": "0.0.0.0",
        })
        translation = blocks["VarFileInfo"][2][0]
        self.assertEqual(struct.unpack("<HH", translation[1]), (0x0409, 0x04E4))

    def test_change_log_address_is_a_string_resource(self):
        # String 1: block 1, entry 1; what a team changes with a resource editor.
        self.assertEqual(string_table_entry(resource(6, 1), 1),
                         "https://github.com/quillstonemod/updater_links/blob/master/changes.list")

    def test_icon_has_four_sizes_at_32_bits(self):
        group = resource(14, "MAINICON")
        _, _, count = struct.unpack_from("<HHH", group)
        entries = [struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i) for i in range(count)]
        self.assertEqual(sorted((e[0] or 256, e[5]) for e in entries), [(16, 32), (32, 32), (48, 32), (64, 32)])


if __name__ == "__main__":
    unittest.main()
