#!/usr/bin/env python3
"""Fails when a key the program can show has no English text.

Keys are collected from the product's sources (string literals of the keys'
form: a lower-case prefix such as "s", "mi", "di" or "uc" followed by a capital,
as "sFileOpen" or "miZoomIn", whole or inside a longer literal) and from the
resource files beside the language files (help pages, URL maps and any other
text resource). Each must have an entry in resources/Languages/English.xml.
Tests, tools, benchmarks and fuzz targets are not the product and are skipped.
Run as: CheckTranslationKeys.py SOURCE_DIR
"""

import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

KEY = r"(?:s|mi|di|dc|dia|didp|difn|uc)[A-Z][A-Za-z0-9_]*"
WHOLE_KEY = re.compile(r"^" + KEY + r"$")
KEY_TOKEN = re.compile(r"(?<![A-Za-z0-9_])" + KEY + r"(?![A-Za-z0-9_])")
LITERAL = re.compile(r'(?:L|u8|u|U)?"((?:[^"\\\n]|\\.)*)"')
LINE_COMMENT = re.compile(r"//[^\n]*")
BLOCK_COMMENT = re.compile(r"/\*.*?\*/", re.S)
SOURCE_SUFFIXES = (".cpp", ".h", ".inc")
RESOURCE_SUFFIXES = (".xml", ".html", ".htm", ".txt", ".json")
NOT_PRODUCT = ("tools/", "bench/", "fuzz/", "tests/", "build")
LANGUAGE_FILE = os.path.join("resources", "Languages", "English.xml")


def is_product(path):
    parts = path.split("/")
    return not path.startswith(NOT_PRODUCT) and "tests" not in parts and "testhost" not in parts


def tree_files(root):
    """The tree's files, root-relative: tracked and new ones, never build folders."""
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                                capture_output=True, check=True).stdout.decode().split("\0")
        return sorted(f for f in listed if f and os.path.isfile(os.path.join(root, f)))
    except (OSError, subprocess.CalledProcessError):
        found = []
        for folder, subfolders, names in os.walk(root):
            subfolders[:] = [d for d in subfolders if not d.startswith(".")
                             and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))]
            found += [os.path.relpath(os.path.join(folder, n), root).replace(os.sep, "/") for n in names]
        return sorted(found)


def source_keys(text):
    """The keys in the string literals of one source file, comments left out."""
    text = BLOCK_COMMENT.sub("", LINE_COMMENT.sub("", text))
    keys = set()
    for literal in LITERAL.finditer(text):
        content = literal.group(1)
        if WHOLE_KEY.match(content):
            keys.add(content)
        else:
            keys.update(KEY_TOKEN.findall(content))
    return keys


def resource_keys(text):
    return set(KEY_TOKEN.findall(text))


def language_keys(path):
    """The keys of a language file, as the translator reads it."""
    keys = set()
    for entry in ElementTree.parse(path).getroot():
        if len(entry.attrib) >= 2 and "String" in entry.attrib and "Translation" in entry.attrib:
            keys.add(entry.attrib["String"])
        else:
            keys.add(entry.tag)
    return keys


def used_keys(root):
    """Each key the product uses, with the first file that uses it."""
    used = {}
    for path in tree_files(root):
        if not is_product(path):
            continue
        if path.endswith(SOURCE_SUFFIXES):
            found = source_keys(read(root, path))
        elif path.startswith("resources/") and "/Languages/" not in path and path.endswith(RESOURCE_SUFFIXES):
            found = resource_keys(read(root, path))
        else:
            continue
        for key in found:
            used.setdefault(key, path)
    return used


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as file:
        return file.read()


def missing_keys(root):
    known = language_keys(os.path.join(root, LANGUAGE_FILE))
    return {key: path for key, path in used_keys(root).items() if key not in known}


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    missing = missing_keys(argv[1])
    for key, path in sorted(missing.items()):
        print(f"{path}: the key \"{key}\" has no text in {LANGUAGE_FILE}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
