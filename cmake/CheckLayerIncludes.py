#!/usr/bin/env python3
"""Checks every folder's includes against the table in LayerTable.py.

Fails on an include that a folder's row does not allow, on Qt or another
deliverable included where the table's fixed rules forbid it, on product code
that includes test helpers, and on any include cycle between folders outside
the folders allowed one. Run as: CheckLayerIncludes.py [--table FILE] SOURCE_DIR
"""

import argparse
import os
import re
import runpy
import subprocess
import sys
from collections import defaultdict

SOURCE_SUFFIXES = (".cpp", ".h", ".inc")
QT = "Qt"
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^">]+)[">]', re.M)
QT_HEADER = re.compile(r"^Qt?[A-Z][A-Za-z0-9]*(/|$)")


def source_files(root):
    """The tree's sources, root-relative: tracked and new files, never build folders."""
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                                capture_output=True, check=True).stdout.decode().split("\0")
        return sorted(f for f in listed if f.endswith(SOURCE_SUFFIXES) and os.path.isfile(os.path.join(root, f)))
    except (OSError, subprocess.CalledProcessError):
        pass
    found = []
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = [d for d in subfolders
                         if not d.startswith(".") and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))]
        found += [os.path.relpath(os.path.join(folder, n), root) for n in names if n.endswith(SOURCE_SUFFIXES)]
    return sorted(found)


def under(folder, prefix):
    """True when folder (no trailing slash) is prefix (ending in a slash) or inside it."""
    return (folder + "/").startswith(prefix)


def is_test_folder(folder, table):
    return "tests" in folder.split("/") or any(under(folder, p) for p in table["TEST_SUPPORT"])


def tested_folder(folder, table):
    """The folder test code belongs to: the path before its first tests component, or
    the folder a test helper folder names."""
    for prefix, tested in table["TEST_SUPPORT"].items():
        if under(folder, prefix):
            return tested.rstrip("/")
    return cycle_node(folder)


def cycle_node(folder):
    """A folder is one node of the include graph; a tests/ folder is a node of its own, as
    nothing of the product includes it back."""
    return folder


def row_of(folder, rows):
    """The longest row prefix that holds folder, or None."""
    matches = [p for p in rows if under(folder, p)]
    return max(matches, key=len) if matches else None


def deliverable_of(folder, deliverables):
    for prefix in deliverables:
        if prefix.endswith("*/"):
            parent = prefix[:-2]
            if under(folder, parent) and folder != parent.rstrip("/"):
                return parent + folder[len(parent):].split("/")[0] + "/"
        elif under(folder, prefix):
            return prefix
    return None


def is_excepted(source_folder, target, exceptions):
    """target is a folder or "Qt"."""
    for frm, to in exceptions:
        if under(source_folder, frm) and (target == to if to == "Qt" else under(target, to)):
            return (frm, to)
    return None


def read_includes(root, files, ours):
    """(file, line, folder it includes or "Qt", written include) for every include of ours or of Qt;
    ours are the tree's top folders. The folder is None for an include written without one."""
    result = []
    for f in files:
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as stream:
            text = stream.read()
        for match in INCLUDE.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            kind, path = match.groups()
            if kind == "<" and QT_HEADER.match(path):
                result.append((f, line, "Qt", path))
            elif "/" in path and path.split("/")[0] in ours:
                result.append((f, line, os.path.dirname(path), path))
            elif kind == '"' and "/" not in path:
                result.append((f, line, None, path))
    return result


def strongly_connected(graph):
    """Tarjan's components with more than one folder."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(max(10000, sys.getrecursionlimit()))
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def check(root, table):
    """Returns (errors, exceptions no longer needed)."""
    rows, exceptions = table["ROWS"], table["EXCEPTIONS"]
    files = source_files(root)
    names = {os.path.basename(f) for f in files}
    errors = []
    needed = set()
    missing_rows = set()
    # Folder graph for cycles: (from, to) -> the (folder, included folder) pairs behind it.
    edges = defaultdict(set)

    ours = {f.split("/")[0] for f in files if "/" in f} | {row.split("/")[0] for row in rows}
    for f, line, target, written in read_includes(root, files, ours):
        folder = os.path.dirname(f)
        where = f"{f}:{line}: #include {written}"
        if target is None:
            if written.startswith(".") or os.path.isfile(os.path.join(root, folder, written)) or written in names:
                errors.append(f"{where}: not written from the tree's root")
            continue
        if target == folder:
            continue
        row = row_of(folder, rows)
        if row is None:
            missing_rows.add(folder)
            continue
        if target != QT and cycle_node(folder) != cycle_node(target):
            edges[(cycle_node(folder), cycle_node(target))].add((folder, target))

        problems = []
        if target == QT:
            if QT not in rows[row]:
                problems.append(f"row {row} does not allow Qt")
            if any(under(folder, p) for p in table["QT_FREE"]):
                problems.append("this folder never includes Qt")
        else:
            checked = target
            if is_test_folder(target, table):
                if not is_test_folder(folder, table) and not any(under(folder, p) for p in table["BESIDE_PRODUCT"]):
                    problems.append("product code includes a test helper")
                # A test helper is allowed where the folder it helps to test is.
                checked = tested_folder(target, table)
            if not under(checked, row) and not any(under(checked, p) for p in rows[row]):
                problems.append(f"row {row} does not allow {target}/")
            mine, theirs = deliverable_of(folder, table["DELIVERABLES"]), deliverable_of(target, table["DELIVERABLES"])
            if theirs and theirs != mine and (mine or any(under(folder, p) for p in table["QT_FREE"])):
                problems.append(f"{mine or folder + '/'} includes the deliverable {theirs}")
        if problems:
            excepted = is_excepted(folder, target, exceptions)
            if excepted:
                needed.add(excepted)
            else:
                errors.append(f"{where}: " + "; ".join(problems))

    for folder in sorted(missing_rows):
        errors.append(f"{folder}/: no row in the table holds this folder")

    def forbidden_cycles(graph):
        return [c for c in strongly_connected(graph)
                if not all(any(under(v, p) for p in table["CYCLES_ALLOWED_UNDER"]) for v in c)]

    full = defaultdict(set)
    for a, b in edges:
        full[a].add(b)
    for component in forbidden_cycles(full):
        for (a, b), pairs in edges.items():
            if a in component and b in component:
                needed.update(e for e in (is_excepted(x, y, exceptions) for x, y in pairs) if e)
    remaining = defaultdict(set)
    for (a, b), pairs in edges.items():
        if not all(is_excepted(x, y, exceptions) for x, y in pairs):
            remaining[a].add(b)
    for component in forbidden_cycles(remaining):
        shown = [f"{a} -> {b}" for a in component for b in sorted(remaining[a]) if b in component]
        errors.append("include cycle between folders: " + ", ".join(shown))
    return errors, [e for e in exceptions if e not in needed]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source_dir")
    parser.add_argument("--table", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "LayerTable.py"))
    args = parser.parse_args()
    table = runpy.run_path(args.table)
    errors, stale = check(os.path.abspath(args.source_dir), table)
    for frm, to in stale:
        print(f"note: the exception {frm} -> {to} is no longer needed: remove it from {args.table}")
    if errors:
        print(f"{len(errors)} include(s) the table in {args.table} does not allow:")
        for e in errors:
            print("  " + e)
        return 1
    print("every folder includes only what its row allows")
    return 0


if __name__ == "__main__":
    sys.exit(main())
