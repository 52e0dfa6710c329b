"""The house: each folder under src/ includes only its own headers and those of folders below it,
and the folders of pure code never reach Windows."""
import re
import tempfile
import unittest
from pathlib import Path

from qs_e2e import SOURCE

# Bottom to top.
LAYERS = ["text", "branding", "dates", "platform", "config", "dialogue", "launcher"]
# Folders that build natively and are tested there: Windows headers only in their win/ parts.
WITHOUT_WINDOWS = ["text", "branding", "dates", "config"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)
WINDOWS_HEADER = re.compile(r'^\s*#\s*include\s+<(windows|winbase|winuser|shellapi|commctrl|shlobj)\.h>', re.M | re.I)


def upward_includes(source, layers):
    """Each "folder/..." include in src/<layer> that names a folder above that layer."""
    found = []
    for rank, layer in enumerate(layers):
        for path in sorted((source / "src" / layer).rglob("*.[ch]*")):
            for used in INCLUDE.findall(path.read_text(encoding="utf-8")):
                if used in layers and layers.index(used) > rank:
                    found.append(f"{path.relative_to(source)} includes {used}/")
    return found


class Layers(unittest.TestCase):
    def test_every_folder_under_src_is_a_layer(self):
        folders = sorted(p.name for p in (SOURCE / "src").iterdir() if p.is_dir())
        self.assertEqual(folders, sorted(LAYERS))

    def test_no_folder_includes_one_above_it(self):
        self.assertEqual(upward_includes(SOURCE, LAYERS), [])

    def test_pure_folders_include_no_windows_header(self):
        reached = []
        for layer in WITHOUT_WINDOWS:
            for path in sorted((SOURCE / "src" / layer).rglob("*.[ch]*")):
                if WINDOWS_HEADER.search(path.read_text(encoding="utf-8")):
                    reached.append(str(path.relative_to(SOURCE)))
        self.assertEqual(reached, [])

    def test_each_folder_is_a_library_that_links_only_those_below(self):
        wrong = []
        for rank, layer in enumerate(LAYERS):
            cmake = (SOURCE / "src" / layer / "CMakeLists.txt").read_text(encoding="utf-8")
            if f"add_library(qs_{layer} " not in cmake:
                wrong.append(f"src/{layer} is no library qs_{layer}")
            for linked in re.findall(rf"target_link_libraries\(qs_{layer} PUBLIC ([^)]*)\)", cmake):
                for name in linked.split():
                    below = name.removeprefix("qs_")
                    if below not in LAYERS[:rank]:
                        wrong.append(f"qs_{layer} links {name}, which is not below it")
        self.assertEqual(wrong, [])

    def test_the_check_sees_a_text_file_that_includes_dates(self):
        with tempfile.TemporaryDirectory() as root:
            root = Path(root)
            for layer in LAYERS:
                (root / "src" / layer).mkdir(parents=True)
            (root / "src/text/x.cpp").write_text('#include "dates/date_time.h"\n#include "text/x.h"\n')
            (root / "src/dates/y.cpp").write_text('#include "text/x.h"\n')
            self.assertEqual(upward_includes(root, LAYERS), ["src/text/x.cpp includes dates/"])


if __name__ == "__main__":
    unittest.main()
