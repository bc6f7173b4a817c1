#!/usr/bin/env python3
"""Print, add or edit one row of a data sheet by column name.

The sheets (data/SpecData.json, data/SpecLocalize.json) are stored column by
column, so one row is one cell at the same position in every column's line.
This tool does that edit and writes the file back in the same layout (one
column per line), so a diff shows exactly the cells that changed.

  tools/sheet_row.py columns SpecItem
  tools/sheet_row.py print SpecItem 101
  tools/sheet_row.py set SpecItem 101 price=6
  tools/sheet_row.py add SpecItem id=110 itemType=BEET nameKey=ITEM_BEET iconKey=icon_item_BEET \\
      price=9 requireUnlock=true
  tools/sheet_row.py add SpecBuildingLevel --copy 100200 id=101400 buildingID=10140

Columns are named by the name part of their header ("price" for "price:int").
`add` appends the row at the end of the sheet; every column needs a value,
given or copied from the row named by --copy. Values are checked against the
column's type (int, float, bool); the key must stay unique. Use --data DIR for
another data directory. Exit code 0 on success, 1 on a bad request.
"""
import argparse
import json
import os
import re
import sys

FILES = ("SpecData.json", "SpecLocalize.json")
INT_RE = re.compile(r"^\s*[+-]?\d+\s*$")
FLOAT_RE = re.compile(r"^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$")
INT32 = (-(2**31), 2**31 - 1)


class Failure(Exception):
    pass


def render(doc):
    """The files' layout: two-space indents, one column per line."""
    (top, sheets), = doc
    out = ["{", "  %s: {" % json.dumps(top)]
    for i, (name, columns) in enumerate(sheets):
        out.append("    %s: {" % json.dumps(name, ensure_ascii=False))
        for j, (header, cells) in enumerate(columns):
            comma = "," if j < len(columns) - 1 else ""
            out.append("      %s: %s%s" % (json.dumps(header, ensure_ascii=False),
                                          json.dumps(cells, ensure_ascii=False), comma))
        out.append("    }" + ("," if i < len(sheets) - 1 else ""))
    out += ["  }", "}"]
    return "\n".join(out) + "\n"


def load(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    try:
        doc = json.loads(text, object_pairs_hook=lambda pairs: [list(p) for p in pairs])
    except json.JSONDecodeError as e:
        raise Failure("%s: line %d, column %d: %s" % (path, e.lineno, e.colno, e.msg))
    if len(doc) != 1 or doc[0][0] != "jsonObject":
        raise Failure("%s: expected one member \"jsonObject\"" % path)
    return text, doc


def split_header(header):
    parts = header.replace(" ", "").split(":")
    return parts[0], (parts[1] if len(parts) > 1 else "")


def find_sheet(data_dir, sheet):
    for name in FILES:
        path = os.path.join(data_dir, name)
        if not os.path.isfile(path):
            continue
        text, doc = load(path)
        for entry in doc[0][1]:
            if entry[0] == sheet:
                return path, text, doc, entry[1]
    raise Failure("no sheet %r in %s" % (sheet, ", ".join(os.path.join(data_dir, f) for f in FILES)))


def check_value(sheet, header, value):
    name, kind = split_header(header)
    where = "%s column %r" % (sheet, name)
    if kind in ("int", "Int", "Int32", "long", "Long"):
        if not INT_RE.match(value):
            raise Failure("%s: %r is not a whole number" % (where, value))
        if kind not in ("long", "Long") and not INT32[0] <= int(value) <= INT32[1]:
            raise Failure("%s: %r does not fit a 32-bit integer" % (where, value))
    elif kind in ("float", "Float", "double", "Double"):
        if not FLOAT_RE.match(value):
            raise Failure("%s: %r is not a decimal number (write 1.5, with a point)" % (where, value))
    elif kind in ("bool", "Bool", "BOOL"):
        if value.strip().lower() not in ("true", "false"):
            raise Failure("%s: %r is not true or false" % (where, value))


def row_index(sheet, columns, key):
    keys = columns[0][1]
    if key not in keys:
        raise Failure("%s has no row with key %r" % (sheet, key))
    return keys.index(key)


def parse_assignments(sheet, columns, items):
    by_name = {split_header(h)[0]: i for i, (h, _) in enumerate(columns)}
    values = {}
    for item in items:
        if "=" not in item:
            raise Failure("expected column=value, not %r" % item)
        name, value = item.split("=", 1)
        if name not in by_name:
            raise Failure("%s has no column %r (columns: %s)" % (sheet, name, ", ".join(by_name)))
        check_value(sheet, columns[by_name[name]][0], value)
        values[by_name[name]] = value
    return values


def print_row(sheet, columns, index):
    width = max(len(split_header(h)[0]) for h, _ in columns)
    for header, cells in columns:
        cell = cells[index] if index < len(cells) else None
        print("%-*s  %s" % (width, split_header(header)[0], json.dumps(cell, ensure_ascii=False)))


def main(argv):
    parser = argparse.ArgumentParser(description="Print, add or edit a data sheet row by column name.")
    parser.add_argument("--data", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"),
                        help="the data directory (default: data/ of this checkout)")
    parser.add_argument("--reformat", action="store_true",
                        help="write the file even when its layout is not the usual one")
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("columns", help="list a sheet's columns")
    p.add_argument("sheet")
    p = sub.add_parser("print", help="print one row")
    p.add_argument("sheet")
    p.add_argument("key")
    p = sub.add_parser("set", help="change cells of one row")
    p.add_argument("sheet")
    p.add_argument("key")
    p.add_argument("values", nargs="+", metavar="column=value")
    p = sub.add_parser("add", help="append a row")
    p.add_argument("sheet")
    p.add_argument("--copy", metavar="KEY", help="take the cells not given from this row")
    p.add_argument("values", nargs="*", metavar="column=value")
    # Cells may come before or after --copy.
    args, extra = parser.parse_known_args(argv)
    unknown = [a for a in extra if "=" not in a]
    if unknown or (extra and args.command not in ("set", "add")):
        parser.error("unrecognized arguments: %s" % " ".join(extra))
    if args.command in ("set", "add"):
        args.values = list(args.values) + extra

    try:
        path, text, doc, columns = find_sheet(args.data, args.sheet)
        if not columns:
            raise Failure("%s has no columns" % args.sheet)
        if args.command == "columns":
            for header, _ in columns:
                name, kind = split_header(header)
                print("%s  %s" % (name, kind))
            return 0
        if args.command == "print":
            print_row(args.sheet, columns, row_index(args.sheet, columns, args.key))
            return 0

        if render(doc) != text and not args.reformat:
            raise Failure("%s is not in the usual layout (one column per line); "
                          "run again with --reformat to rewrite it in that layout" % path)
        rows = len(columns[0][1])
        for header, cells in columns[1:]:
            if len(cells) != rows:
                raise Failure("%s column %r has %d cells, the key column %d: fix the sheet first"
                              % (args.sheet, split_header(header)[0], len(cells), rows))
        values = parse_assignments(args.sheet, columns, args.values)
        if args.command == "set":
            index = row_index(args.sheet, columns, args.key)
            if 0 in values and values[0] != args.key and values[0] in columns[0][1]:
                raise Failure("%s: key %r is used by another row" % (args.sheet, values[0]))
            for j, value in values.items():
                columns[j][1][index] = value
        else:
            base = row_index(args.sheet, columns, args.copy) if args.copy else None
            if 0 not in values:
                raise Failure("%s: a new row needs its key column %r" % (args.sheet, split_header(columns[0][0])[0]))
            if values[0] in columns[0][1]:
                raise Failure("%s: key %r is used by another row" % (args.sheet, values[0]))
            missing = [split_header(h)[0] for j, (h, _) in enumerate(columns) if j not in values and base is None]
            if missing:
                raise Failure("%s: a new row needs a value for every column; missing: %s (or use --copy KEY)"
                              % (args.sheet, ", ".join(missing)))
            for j, (_, cells) in enumerate(columns):
                cells.append(values[j] if j in values else cells[base])
            index = rows
        with open(path, "w", encoding="utf-8") as f:
            f.write(render(doc))
        print_row(args.sheet, columns, index)
        return 0
    except Failure as e:
        print("sheet_row: %s" % e, file=sys.stderr)
        return 1
    except OSError as e:
        print("sheet_row: %s" % e, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
