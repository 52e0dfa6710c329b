"""The one table of a mod team's settings that are refused, and why: the configure step
(test_team_settings) and quillstone_brand (test_brand_tool) must each refuse every row with
the same words. `{spelled}` stands for how the caller writes the setting ("-DQS_PRODUCT_NAME="
at configure time, "--name " for the tool); icons are the `icon` rows, given as a file that
the test writes (None: no file at all)."""

OPTIONS = {"QS_PRODUCT_NAME": "--name", "QS_COMPANY_NAME": "--company", "QS_FILE_VERSION": "--version",
           "QS_CHANGELOG_URL": "--changelog", "QS_ICON": "--icon"}

# (setting, value, why)
REFUSED = [
    ("QS_COMPANY_NAME", "O'Neil Mods", 'write the typographic apostrophe instead: {spelled}"O’Neil Mods"'),
    ("QS_PRODUCT_NAME", 'Zone "Gold" Launcher', 'write typographic quotes instead: {spelled}"Zone “Gold” Launcher"'),
    ("QS_PRODUCT_NAME", 'Zone "Gold', 'write typographic quotes instead: {spelled}"Zone ”Gold"'),
    ("QS_PRODUCT_NAME", "Zone & Co", 'write "and" instead of &: {spelled}"Zone and Co"'),
    ("QS_PRODUCT_NAME", "Zone <Gold>", 'backslashes, < and > cannot be written there: {spelled}"Zone Gold"'),
    ("QS_PRODUCT_NAME", "Zone\\Gold", 'backslashes, < and > cannot be written there: {spelled}"ZoneGold"'),
    ("QS_COMPANY_NAME", "Zone\x7fMods", "it may not hold tabs, line breaks or other control characters."),
    ("QS_COMPANY_NAME", "Zone\tMods", "it may not hold tabs, line breaks or other control characters."),
    ("QS_PRODUCT_NAME", "   ", "it must not be empty."),
    # Blanks and invisible characters of other scripts show as nothing too.
    ("QS_PRODUCT_NAME", "\u00a0\u200b\u3000", "it must not be empty."),
    ("QS_COMPANY_NAME", "\u2060\u3164\ufeff", "it must not be empty."),
    # The version record's lengths are 16-bit.
    ("QS_PRODUCT_NAME", "Z" * 8001, "it may be at most 8000 bytes long (in UTF-8), as the version record holds it."),
    ("QS_FILE_VERSION", "1.4", "write four numbers separated by full stops, e.g. {spelled}1.4.0.0"),
    ("QS_FILE_VERSION", "1.4.0.7b", "write four numbers separated by full stops, e.g. {spelled}1.4.0.0"),
    ("QS_FILE_VERSION", "1.4.0.65536", "each number must be at most 65535, e.g. {spelled}1.4.0.0"),
    ("QS_FILE_VERSION", "1.4.0.4294967296", "each number must be at most 65535, e.g. {spelled}1.4.0.0"),
    ("QS_FILE_VERSION", "1.4.0.7.1", "write four numbers separated by full stops, e.g. {spelled}1.4.0.0"),
    ("QS_FILE_VERSION", "1..0.7", "write four numbers separated by full stops, e.g. {spelled}1.4.0.0"),
    ("QS_CHANGELOG_URL", "example.org/changes",
     "write a web address starting with https:// (or http://), e.g. {spelled}https://example.org/changes.html"),
    ("QS_CHANGELOG_URL", "https:///changes",
     "write a web address starting with https:// (or http://), e.g. {spelled}https://example.org/changes.html"),
    ("QS_CHANGELOG_URL", "https:// example.org/changes",
     "write a web address starting with https:// (or http://), e.g. {spelled}https://example.org/changes.html"),
    ("QS_CHANGELOG_URL", "https://example.org/\x7fchanges",
     "write blanks as %20 and leave out control characters: {spelled}https://example.org/\x7fchanges"),
    ("QS_CHANGELOG_URL", "https://example.org/my changes.html",
     "write blanks as %20 and leave out control characters: {spelled}https://example.org/my%20changes.html"),
    ("QS_CHANGELOG_URL", "https://example.org/my changes?lang=uk&since=2.6",
     'write blanks as %20 and leave out control characters: {spelled}"https://example.org/my%20changes?lang=uk&since=2.6"'),
    ("QS_CHANGELOG_URL", "https://example.org/<changes>", 'write " as %22, \\ as %5C, < as %3C and > as %3E'),
    ("QS_CHANGELOG_URL", "https://example.org/история",
     "write letters beyond ASCII percent-encoded, as a browser's address bar copies them (e.g. %D0%B8 for и)"),
]

# Values at the edge of what is taken, which both must take.
ACCEPTED = [("QS_FILE_VERSION", "65535.65535.65535.65535"), ("QS_PRODUCT_NAME", "Z" * 8000)]

# (name, the file's bytes or None for no file, why)
REFUSED_ICONS = [
    ("no_such_file", None, "no such file; give the path of an .ico file"),
    ("a_text_file", b"# README\n", "not an icon (.ico) file; convert the image to one holding 16, 32, 48 and 256 pixel"),
]


def message(setting, value, why, spelled):
    """What the refusal says, blanks folded as a terminal's wrapping would."""
    return " ".join(f'"{value}" is refused: {why.format(spelled=spelled)}'.split())
