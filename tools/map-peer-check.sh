#!/bin/bash
# Checks an exported map against another program's reading of it: Debian's
# freeplane package imports such maps with a stylesheet inside its editor jar.
# The package is downloaded (apt-get download: nothing installed, nothing kept
# in the tree), the stylesheet is applied with xsltproc to the map's
# Document.xml, and the node tree that comes out is compared with the topic
# tree of the map, which is the project's tree of shown tasks.
#
#   tools/map-peer-check.sh plan.mmap
#
# Needs the network, apt-get, dpkg-deb, python3 and xsltproc (Debian package
# "xsltproc"). Not part of CI. Exits 0 when both trees are the same.
set -euo pipefail

map=${1:?usage: $0 file.mmap}
[ -f "$map" ] || { echo "$0: no map \"$map\"" >&2; exit 2; }
for tool in apt-get dpkg-deb python3 xsltproc; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (Debian package: ${tool/apt-get/apt})" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/rux-peer-check-XXXXXX")
trap 'rm -rf "$work"' EXIT
map=$(realpath "$map")
cd "$work"
apt-get download freeplane >/dev/null 2>download.log || { cat download.log >&2; exit 2; }
dpkg-deb -x freeplane_*.deb package
jar=$(find package -name 'freeplaneeditor-*.jar' | head -n 1)
[ -n "$jar" ] || { echo "$0: the freeplane package holds no editor jar" >&2; exit 2; }

python3 - "$jar" "$map" <<'PYTHON'
import sys, zipfile
jar, map_file = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(jar) as archive:
    open("mindmanager2mm.xsl", "wb").write(archive.read("xslt/mindmanager2mm.xsl"))
with zipfile.ZipFile(map_file) as archive:
    name = next(n for n in archive.namelist() if n.lower() == "document.xml")
    open("Document.xml", "wb").write(archive.read(name))
PYTHON
xsltproc -o imported.mm mindmanager2mm.xsl Document.xml

python3 - <<'PYTHON'
import sys
import xml.etree.ElementTree as ET

AP = "{http://schemas.mindjet.com/MindManager/Application/2003}"

def topics(node, depth, out):
    # The topics below a topic, as the map nests them: name (ap:Text) and depth.
    for sub in node.findall(AP + "SubTopics"):
        for topic in sub:
            text = topic.find(AP + "Text")
            out.append((depth, text.get("PlainText", "") if text is not None else ""))
            topics(topic, depth + 1, out)

def nodes(node, depth, out):
    for child in node.findall("node"):
        out.append((depth, child.get("TEXT", "")))
        nodes(child, depth + 1, out)

ours = []
central = ET.parse("Document.xml").getroot().find(AP + "OneTopic/" + AP + "Topic")
topics(central, 0, ours)
theirs = []
root = ET.parse("imported.mm").getroot().find("node")
nodes(root, 0, theirs)
show = lambda tree: "\n".join("  " * depth + name for depth, name in tree)
if ours == theirs:
    print(f"same tree: {len(ours)} topics")
    print(show(ours))
    sys.exit(0)
print("the trees differ\n-- the map's topics:\n" + show(ours) + "\n-- the peer's nodes:\n" + show(theirs))
sys.exit(1)
PYTHON
