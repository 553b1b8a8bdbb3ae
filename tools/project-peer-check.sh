#!/bin/bash
# Checks an interchange file of our project program against another program's
# reading of it: Debian's planner package imports such files with its
# stylesheet msp2planner.xsl. The stylesheet is applied with xsltproc, the
# result is validated against the package's mrproject-0.6.dtd with xmllint,
# and the task tree (names by nesting), the links (predecessor, successor,
# type) and the allocations (task, resource) that come out are compared with
# those of the file. Durations are not compared: the file counts days of
# 1,440 minutes, the other program days of 8 working hours.
#
#   tools/project-peer-check.sh [plan.xml] [--picture planner.png]
#
# Without a file the export test's golden file is checked. With --picture the
# result is opened in planner under a virtual screen of its own (Xvfb) and a
# picture of its window is saved. Needs the Debian packages planner, xsltproc,
# libxml2-utils and python3; for the picture also xvfb, x11-apps and
# imagemagick. Not part of CI. Exits 0 when everything compared is the same.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
plan="$here/addins/exchange/planferry/tests/golden/SampleProject.xml"
picture=""
while [ $# -gt 0 ]; do
    case "$1" in
        --picture) picture=$(realpath -m "${2:?--picture needs a file}"); shift 2 ;;
        *) plan="$1"; shift ;;
    esac
done
[ -f "$plan" ] || { echo "$0: no file \"$plan\"" >&2; exit 2; }
stylesheet=/usr/share/planner/stylesheets/msp2planner.xsl
dtd=/usr/share/planner/dtd/mrproject-0.6.dtd
for file in "$stylesheet" "$dtd"; do
    [ -f "$file" ] || { echo "$0: $file is missing (Debian package: planner)" >&2; exit 2; }
done
for tool in python3 xsltproc xmllint; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/rux-project-peer-XXXXXX")
trap 'rm -rf "$work"' EXIT
plan=$(realpath "$plan")
xsltproc -o "$work/imported.planner" "$stylesheet" "$plan"
xmllint --noout --dtdvalid "$dtd" "$work/imported.planner"

python3 - "$plan" "$work/imported.planner" <<'PYTHON'
import sys
import xml.etree.ElementTree as ET

MS = "{http://schemas.microsoft.com/project}"
ours_file, theirs_file = sys.argv[1], sys.argv[2]
LINK_TYPES = {"0": "FF", "1": "FS", "2": "SF", "3": "SS"}

def ours():
    root = ET.parse(ours_file).getroot()
    tasks = root.find(MS + "Tasks").findall(MS + "Task")
    name_of = {t.findtext(MS + "UID"): t.findtext(MS + "Name") or "" for t in tasks}
    tree = [(int(t.findtext(MS + "OutlineLevel")), t.findtext(MS + "Name") or "") for t in tasks]
    links = sorted((name_of[l.findtext(MS + "PredecessorUID")], t.findtext(MS + "Name") or "",
                    LINK_TYPES[l.findtext(MS + "Type")])
                   for t in tasks for l in t.findall(MS + "PredecessorLink"))
    resources = {r.findtext(MS + "UID"): r.findtext(MS + "Name") for r in root.find(MS + "Resources")}
    allocations = sorted((name_of[a.findtext(MS + "TaskUID")], resources[a.findtext(MS + "ResourceUID")])
                         for a in root.find(MS + "Assignments"))
    return tree, links, allocations

def theirs():
    root = ET.parse(theirs_file).getroot()
    tree, name_of = [], {}
    def walk(node, level):
        for task in node.findall("task"):
            tree.append((level, task.get("name", "")))
            name_of[task.get("id")] = task.get("name", "")
            walk(task, level + 1)
    walk(root.find("tasks"), 1)
    links = []
    def walk_links(node):
        for task in node.findall("task"):
            for p in task.iter("predecessor"):
                if p in task.find("predecessors"):
                    links.append((name_of.get(p.get("predecessor-id"), "?"), task.get("name", ""), p.get("type")))
            walk_links(task)
    walk_links(root.find("tasks"))
    resources = {r.get("id"): r.get("name") for r in root.find("resources").findall("resource")}
    allocations = sorted((name_of.get(a.get("task-id"), "?"), resources.get(a.get("resource-id"), "?"))
                         for a in root.find("allocations").findall("allocation"))
    return tree, sorted(links), allocations

same = True
for what, a, b in zip(("tree", "links", "allocations"), ours(), theirs()):
    if a == b:
        print(f"same {what}: {len(a)}")
    else:
        same = False
        print(f"different {what}:\n  ours:   {a}\n  theirs: {b}")
sys.exit(0 if same else 1)
PYTHON

if [ -n "$picture" ]; then
    for tool in Xvfb xwd convert planner; do
        command -v "$tool" >/dev/null || { echo "$0: $tool is missing for the picture" >&2; exit 2; }
    done
    display=":$((60 + RANDOM % 30))"
    Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $planner $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
    sleep 1
    cp "$work/imported.planner" "$work/SampleProject.planner"
    HOME="$work" DISPLAY="$display" planner "$work/SampleProject.planner" >/dev/null 2>&1 &
    planner=$!
    sleep 6
    DISPLAY="$display" xwd -root -silent | convert xwd:- -trim +repage "$picture"
    echo "picture: $picture"
fi
