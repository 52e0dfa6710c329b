#!/usr/bin/env python3
"""delay_import_table.py EXE [--check]: the delay-load helper writes each function's address
into the delay-load address table on the first call; the section that holds that table must
therefore be writable in the image. binutils 2.44's ld marks `.idata` read-only, and dlltool
puts the table there, so the first call into a delay-loaded library faults. Without --check
this sets the write flag of every section that holds such a table and recomputes the PE
checksum, printing what it changed; with --check it changes nothing and exits 1 when a
table lies in a section that cannot be written. Either way it exits 1 when it finds no
table at all, since then the executable is not built as this project builds it."""
import struct
import sys

SCN_MEM_WRITE = 0x80000000
DELAY_IMPORT_DIRECTORY = 13


class Image:
    def __init__(self, data):
        self.data = bytearray(data)
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE image")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        self.optional = pe + 24
        if struct.unpack_from("<H", data, self.optional)[0] != 0x20B:
            raise ValueError("not a 64-bit PE image")
        self.checksum_offset = self.optional + 64
        self.directories = self.optional + 112
        table = self.optional + optional_size
        self.sections = []
        for i in range(sections):
            header = table + 40 * i
            name = bytes(data[header:header + 8]).rstrip(b"\0").decode("ascii", "replace")
            virtual_size, rva, raw_size, raw = struct.unpack_from("<4I", data, header + 8)
            self.sections.append({"name": name, "rva": rva, "size": max(virtual_size, raw_size),
                                  "raw": raw, "raw_size": raw_size, "header": header})

    def flags(self, section):
        return struct.unpack_from("<I", self.data, section["header"] + 36)[0]

    def set_flags(self, section, value):
        struct.pack_into("<I", self.data, section["header"] + 36, value)

    def section_of(self, rva):
        return next((s for s in self.sections if s["rva"] <= rva < s["rva"] + s["size"]), None)

    def offset_of(self, rva):
        s = self.section_of(rva)
        if s is None or rva - s["rva"] >= s["raw_size"]:
            return None
        return s["raw"] + rva - s["rva"]

    def c_string(self, rva):
        offset = self.offset_of(rva)
        if offset is None:
            return None
        end = self.data.find(b"\0", offset, offset + 260)
        return bytes(self.data[offset:end]) if end > offset else None

    def delay_descriptors(self):
        """[(dll name, address table's RVA)], from the data directory where the linker fills it
        (MSVC's link does), else found as GNU ld leaves them: 32-byte records whose first
        field says RVAs (1) and whose second names a library."""
        rva, size = struct.unpack_from("<II", self.data, self.directories + 8 * DELAY_IMPORT_DIRECTORY)
        found = []
        if rva:
            offset = self.offset_of(rva)
            while offset is not None and offset + 32 <= len(self.data):
                attributes, name, _, iat = struct.unpack_from("<4I", self.data, offset)
                if not name:
                    break
                found.append((self.c_string(name), iat))
                offset += 32
            return found
        for s in self.sections:
            for offset in range(s["raw"], s["raw"] + s["raw_size"] - 31, 4):
                attributes, name, module, iat, names = struct.unpack_from("<5I", self.data, offset)
                if attributes != 1 or not (name and module and iat and names):
                    continue
                dll = self.c_string(name)
                if dll and dll.lower().endswith(b".dll") and self.section_of(iat) and self.section_of(names):
                    found.append((dll, iat))
        return found

    def checksum(self):
        data = bytes(self.data[:self.checksum_offset]) + b"\0\0\0\0" + bytes(self.data[self.checksum_offset + 4:])
        if len(data) % 2:
            data += b"\0"
        total = 0
        for (word,) in struct.iter_unpack("<H", data):
            total += word
            total = (total & 0xFFFF) + (total >> 16)
        return ((total & 0xFFFF) + (total >> 16) + len(self.data)) & 0xFFFFFFFF


def read_only_tables(image):
    """[(dll name, section name)] for each delay-load address table in a section without the
    write flag."""
    problems = []
    for dll, iat in image.delay_descriptors():
        section = image.section_of(iat)
        if not image.flags(section) & SCN_MEM_WRITE:
            problems.append((dll.decode("ascii", "replace"), section["name"]))
    return problems


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] != "--check"):
        print(__doc__.split("\n")[0], file=sys.stderr)
        return 2
    path = argv[1]
    with open(path, "rb") as f:
        image = Image(f.read())
    if not image.delay_descriptors():
        print(f"{path}: no delay-load table found", file=sys.stderr)
        return 1
    problems = read_only_tables(image)
    if len(argv) == 3:
        for dll, section in problems:
            print(f"{path}: the delay-load address table of {dll} lies in {section}, which is read-only", file=sys.stderr)
        return 1 if problems else 0
    if not problems:
        return 0
    stated = struct.unpack_from("<I", image.data, image.checksum_offset)[0]
    for dll, iat in image.delay_descriptors():
        section = image.section_of(iat)
        image.set_flags(section, image.flags(section) | SCN_MEM_WRITE)
    if stated:
        struct.pack_into("<I", image.data, image.checksum_offset, image.checksum())
    with open(path, "wb") as f:
        f.write(image.data)
    names = ", ".join(sorted({f"{section} ({dll})" for dll, section in problems}))
    print(f"{path}: made writable, since the delay-load helper writes there: {names}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
