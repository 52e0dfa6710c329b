"""The house: each folder under src/ includes only its own headers and those of folders below it."""
import re
import unittest

from qs_e2e import SOURCE

# Bottom to top.
LAYERS = ["platform", "config", "dialogue", "launcher"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)


class Layers(unittest.TestCase):
    def test_no_folder_includes_one_above_it(self):
        upward = []
        for rank, layer in enumerate(LAYERS):
            for path in sorted((SOURCE / "src" / layer).rglob("*.[ch]*")):
                for used in INCLUDE.findall(path.read_text(encoding="utf-8")):
                    if used in LAYERS and LAYERS.index(used) > rank:
                        upward.append(f"{path.relative_to(SOURCE)} includes {used}/")
        self.assertEqual(upward, [])


if __name__ == "__main__":
    unittest.main()
