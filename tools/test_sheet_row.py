#!/usr/bin/env python3
"""Checks tools/sheet_row.py on a copy of data/: an edit changes only its
cells and keeps the file's layout; bad requests change nothing."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "sheet_row.py")
DATA = os.path.join(HERE, "..", "data")


class SheetRowTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="sheet-row-")
        for name in ("SpecData.json", "SpecLocalize.json"):
            shutil.copy(os.path.join(DATA, name), self.dir)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_tool(self, *args):
        return subprocess.run([sys.executable, TOOL, "--data", self.dir] + list(args),
                              capture_output=True, text=True)

    def lines(self, name="SpecData.json"):
        with open(os.path.join(self.dir, name), encoding="utf-8") as f:
            return f.read().splitlines()

    def changed_lines(self, before, after):
        self.assertEqual(len(before), len(after), "the layout keeps one column per line")
        return [i for i, (a, b) in enumerate(zip(before, after)) if a != b]

    def test_set_changes_one_cell_on_one_line(self):
        before = self.lines()
        r = self.run_tool("set", "SpecItem", "101", "price=6")
        self.assertEqual(r.returncode, 0, r.stderr)
        after = self.lines()
        changed = self.changed_lines(before, after)
        self.assertEqual(len(changed), 1)
        self.assertIn('"price:int": ["6", "12",', after[changed[0]])

    def test_add_appends_to_every_column_of_the_sheet(self):
        before = self.lines()
        r = self.run_tool("add", "SpecItem", "--copy", "101", "id=199", "nameKey=ITEM_BEET")
        self.assertEqual(r.returncode, 0, r.stderr)
        after = self.lines()
        changed = self.changed_lines(before, after)
        self.assertEqual(len(changed), 6)  # the six columns of SpecItem
        self.assertTrue(all(after[i].rstrip(",").endswith('"]') for i in changed))
        self.assertIn('"199"]', after[changed[0]])
        self.assertIn('"ITEM_BEET"]', after[changed[2]])
        printed = self.run_tool("print", "SpecItem", "199")
        self.assertIn('itemType       "TOMATO"', printed.stdout)

    def test_text_sheets_keep_their_letters(self):
        r = self.run_tool("set", "Localize", "ITEM_TOMATO", "en=Tomato Red")
        self.assertEqual(r.returncode, 0, r.stderr)
        text = "\n".join(self.lines("SpecLocalize.json"))
        self.assertIn("Tomato Red", text)
        self.assertIn("토마토", text)

    def test_bad_requests_change_nothing(self):
        before = self.lines()
        for args, said in [
            (("set", "SpecItem", "101", "price=six"), "not a whole number"),
            (("set", "SpecItem", "101", "cost=6"), "no column 'cost'"),
            (("set", "SpecItem", "999", "price=6"), "no row with key '999'"),
            (("add", "SpecItem", "id=101", "--copy", "102"), "key '101' is used"),
            (("add", "SpecItem", "id=198"), "missing: itemType"),
            (("set", "SpecBuilding", "10001", "stage=99999999999"), "does not fit"),
            (("set", "SpecItem", "101", "requireUnlock=yes"), "not true or false"),
            (("print", "NoSheet", "1"), "no sheet 'NoSheet'"),
        ]:
            with self.subTest(args=args):
                r = self.run_tool(*args)
                self.assertEqual(r.returncode, 1)
                self.assertIn(said, r.stderr)
        self.assertEqual(before, self.lines())


if __name__ == "__main__":
    unittest.main()
