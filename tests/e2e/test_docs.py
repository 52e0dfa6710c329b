"""The README and the pages under docs/: every link between them leads somewhere (a file that
exists, a heading that is there), and the README's test command is the one CI runs. Needs
neither Wine nor a display."""
import re
import unittest

from qs_e2e import SOURCE

PAGES = [SOURCE / "README.md", *sorted((SOURCE / "docs").glob("*.md"))]
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")


def anchor_of(heading):
    """GitHub's anchor for a heading: lower case, punctuation dropped, blanks as hyphens."""
    text = heading.strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(page):
    found, fenced = set(), False
    for line in page.read_text(encoding="utf-8").splitlines():
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced and re.match(r"#{1,6} ", line):
            found.add(anchor_of(line.lstrip("#")))
    return found


def links(page):
    text, fenced, out = page.read_text(encoding="utf-8"), False, []
    for number, line in enumerate(text.splitlines(), 1):
        if line.startswith("```"):
            fenced = not fenced
        if fenced or line.startswith("    "):
            continue
        out += [(number, target) for target in LINK.findall(line)]
    return out


class Docs(unittest.TestCase):
    def test_every_link_between_the_pages_resolves(self):
        for page in PAGES:
            for number, target in links(page):
                if re.match(r"[a-z]+:", target):
                    continue  # a web address: not this test's to reach
                with self.subTest(f"{page.relative_to(SOURCE)}:{number} {target}"):
                    path, _, anchor = target.partition("#")
                    linked = (page.parent / path).resolve() if path else page
                    self.assertTrue(linked.exists(), f"{target}: no such file")
                    if anchor:
                        self.assertIn(anchor, anchors(linked), f"{target}: no such heading")

    def test_each_page_is_linked_from_the_readme_and_links_back(self):
        readme = {target.partition("#")[0] for _, target in links(SOURCE / "README.md")}
        for page in PAGES[1:]:
            with self.subTest(page.name):
                self.assertIn(f"docs/{page.name}", readme)
                self.assertIn("../README.md", {target.partition("#")[0] for _, target in links(page)})

    def test_the_readmes_test_command_is_the_one_ci_runs(self):
        readme = (SOURCE / "README.md").read_text(encoding="utf-8")
        quick = re.search(r"^## Quick start.*?\n((?:    .*\n|\n)+)", readme, re.M | re.S)
        self.assertIsNotNone(quick, "the README has no quick start")
        commands = [line.split("#")[0].strip() for line in quick[1].splitlines() if line.strip()]
        ci = [line.strip() for line in (SOURCE / ".ci/run").read_text().splitlines()
              if line.strip() and not line.lstrip().startswith("#")]
        self.assertIn("exec scripts/test", ci)
        self.assertIn("scripts/test", commands)


if __name__ == "__main__":
    unittest.main()
