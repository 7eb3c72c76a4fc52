"""The translators' files against the sources: po/zarven3d.pot holds exactly the texts the
sources hand to the catalogues (scripts/translation-template.sh makes it afresh), and every
language of po/LINGUAS translates every one of them, with the same placeholders, and nothing
else. The build target zarven_pot mends the first; a translator mends the second."""

import os
import re
import subprocess
import tempfile
import unittest

SOURCE = os.environ.get("ZARVEN_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
PO = os.path.join(SOURCE, "po")


def run(*args):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=60, env={**os.environ, "LC_ALL": "C"})


def entries(path):
    """The catalogue's entries without its header, comments and the template's dates, as text."""
    text = run("msgcat", "--no-location", "--no-wrap", "--sort-output", path).stdout
    return [block for block in text.split("\n\n") if block.strip() and not block.startswith("msgid \"\"\nmsgstr \"\"")
            and 'msgid ""\nmsgstr ""\n"Project-Id-Version' not in block]


def msgids(path):
    """The texts a catalogue has entries for, its header and obsolete entries left out."""
    found = []
    for block in entries(path):
        lines = [line for line in block.splitlines() if not line.startswith("#")]
        if lines:
            found.append(lines[0])
    return found


def languages():
    with open(os.path.join(PO, "LINGUAS")) as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


class Catalogues(unittest.TestCase):
    def test_the_template_holds_the_texts_of_the_sources(self):
        with tempfile.TemporaryDirectory() as folder:
            fresh = os.path.join(folder, "zarven3d.pot")
            made = subprocess.run(["bash", os.path.join(SOURCE, "scripts/translation-template.sh"), fresh],
                                  capture_output=True, text=True, timeout=120)
            self.assertEqual(made.returncode, 0, made.stderr)
            self.assertEqual(entries(os.path.join(PO, "zarven3d.pot")), entries(fresh),
                             "po/zarven3d.pot is behind the sources: build the target zarven_pot")
            self.assertIn('msgid "Namen eingeben"', msgids(fresh))

    def test_every_language_translates_every_text_and_nothing_else(self):
        template = msgids(os.path.join(PO, "zarven3d.pot"))
        self.assertGreater(len(template), 50)
        self.assertEqual(set(languages()), {"de", "en"})
        for language in languages():
            with self.subTest(language):
                po = os.path.join(PO, f"{language}.po")
                self.assertEqual(msgids(po), template, f"{language}.po against the template (zarven_pot merges)")
                # msgfmt checks the placeholders of every c-format text and counts what is missing.
                checked = run("msgfmt", "--check", "--statistics", "-o", os.devnull, po)
                self.assertEqual(checked.returncode, 0, checked.stderr)
                self.assertRegex(checked.stderr.strip(), r"^\d+ translated messages\.$")
                with open(po, encoding="utf-8") as f:
                    self.assertNotRegex(f.read(), re.compile(r"^#~", re.M), "obsolete entries")


if __name__ == "__main__":
    unittest.main()
