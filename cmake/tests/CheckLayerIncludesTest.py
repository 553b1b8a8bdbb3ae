"""The layer check on small trees made in a temporary folder, against a small table."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import CheckLayerIncludes  # noqa: E402

TABLE = {
    "ROWS": {
        "low/": [],
        "mid/": ["low/"],
        "top/": ["low/", "mid/", "Qt"],
        "top/quiet/": ["low/", "mid/"],
        "deliv/": ["low/"],
        "ring/": ["low/"],
        "tools/": ["low/", "mid/", "top/"],
    },
    "QT_FREE": ["mid/"],
    "DELIVERABLES": ["deliv/*/", "top/"],
    "TEST_SUPPORT": {"low/testing/": "low/"},
    "BESIDE_PRODUCT": ["tools/"],
    "CYCLES_ALLOWED_UNDER": ["ring/"],
    "EXCEPTIONS": [],
}

# (what, {file: text}, exceptions, pieces the errors must hold; none: the tree passes, stale exceptions)
CASES = [
    ("an include the row allows", {"mid/A.cpp": '#include "low/B.h"\n', "low/B.h": ""}, [], [], []),
    ("an include the row does not allow", {"low/B.cpp": '#include "mid/A.h"\n', "mid/A.h": ""}, [],
     ["low/B.cpp:1: #include mid/A.h: row low/ does not allow mid/"], []),
    ("a sub-folder inherits its parent's row", {"mid/deep/A.cpp": '#include "top/T.h"\n', "top/T.h": ""}, [],
     ["row mid/ does not allow top/"], []),
    ("a longer row wins over its parent's", {"top/quiet/A.cpp": "#include <QWidget>\n"}, [],
     ["row top/quiet/ does not allow Qt"], []),
    ("Qt where the row allows it", {"top/A.cpp": "#include <QtWidgets/QWidget>\n#include <QString>\n"}, [], [], []),
    ("Qt in a folder that never includes it, tests too", {"mid/tests/A.cpp": "#include <QString>\n"}, [],
     ["this folder never includes Qt"], []),
    ("a deliverable includes another",
     {"deliv/a/A.cpp": '#include "deliv/b/B.h"\n', "deliv/b/B.h": ""}, [],
     ["deliv/a/ includes the deliverable deliv/b/"], []),
    ("a folder includes itself and its sub-folders",
     {"deliv/a/A.cpp": '#include "deliv/a/sub/S.h"\n', "deliv/a/sub/S.h": ""}, [], [], []),
    ("product code includes a test helper",
     {"mid/A.cpp": '#include "low/tests/Fake.h"\n', "low/tests/Fake.h": ""}, [],
     ["product code includes a test helper"], []),
    ("tests include the helpers of folders their row allows",
     {"mid/tests/A.cpp": '#include "low/tests/Fake.h"\n#include "low/testing/Main.h"\n',
      "low/tests/Fake.h": "", "low/testing/Main.h": ""}, [], [], []),
    ("tools include test helpers", {"tools/A.cpp": '#include "low/tests/Fake.h"\n', "low/tests/Fake.h": ""},
     [], [], []),
    ("a folder without a row", {"nowhere/A.cpp": '#include "low/B.h"\n', "low/B.h": ""}, [],
     ["nowhere/: no row in the table holds this folder"], []),
    ("an include not written from the root",
     {"mid/A.cpp": '#include "B.h"\n', "mid/B.h": "", "tools/C.cpp": '#include "Other.h"\n'}, [],
     ["mid/A.cpp:1: #include B.h: not written from the tree's root"], []),
    ("a cycle between folders",
     {"top/a/A.cpp": '#include "top/b/B.h"\n', "top/b/B.h": '#include "top/a/A.h"\n', "top/a/A.h": ""}, [],
     ["include cycle between folders: top/a -> top/b, top/b -> top/a"], []),
    ("a cycle through a folder's tests",
     {"top/a/tests/T.cpp": '#include "top/b/B.h"\n', "top/b/B.h": '#include "top/a/tests/T.h"\n',
      "top/a/tests/T.h": ""},
     [], ["top/b/B.h:1: #include top/a/tests/T.h: product code includes a test helper",
          "include cycle between folders: top/a/tests -> top/b, top/b -> top/a/tests"], []),
    ("tests that include the folders above their own make no cycle",
     {"top/a/tests/T.cpp": '#include "top/b/B.h"\n', "top/b/B.h": '#include "top/a/A.h"\n', "top/a/A.h": ""},
     [], [], []),
    ("a cycle where cycles are allowed",
     {"ring/a/A.cpp": '#include "ring/b/B.h"\n', "ring/b/B.h": '#include "ring/a/A.h"\n', "ring/a/A.h": ""},
     [], [], []),
    ("an exception lets a forbidden include pass", {"low/B.cpp": '#include "mid/A.h"\n', "mid/A.h": ""},
     [("low/", "mid/")], [], []),
    ("an exception breaks a cycle",
     {"top/a/A.cpp": '#include "top/b/B.h"\n', "top/b/B.h": '#include "top/a/A.h"\n', "top/a/A.h": ""},
     [("top/a/", "top/b/")], [], []),
    ("an exception no longer needed is named",
     {"mid/A.cpp": '#include "low/B.h"\n', "low/B.h": ""}, [("mid/", "low/"), ("low/", "Qt")], [],
     [("mid/", "low/"), ("low/", "Qt")]),
]


class CheckLayerIncludesTest(unittest.TestCase):
    def test_cases(self):
        for what, files, exceptions, expected, stale in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                for path, text in files.items():
                    os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                    with open(os.path.join(root, path), "w") as stream:
                        stream.write(text)
                errors, unneeded = CheckLayerIncludes.check(root, dict(TABLE, EXCEPTIONS=exceptions))
                self.assertEqual(len(errors), len(expected), errors)
                for piece in expected:
                    self.assertTrue(any(piece in e for e in errors), f"{piece!r} not in {errors}")
                self.assertEqual(unneeded, stale)

    def test_the_trees_table_names_only_rows_that_exist(self):
        table = CheckLayerIncludes.runpy.run_path(
            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "LayerTable.py"))
        rows = table["ROWS"]
        for row, allowed in rows.items():
            for prefix in allowed:
                with self.subTest(row=row, allowed=prefix):
                    self.assertTrue(prefix == "Qt" or prefix.endswith("/"), prefix)
        for frm, to in table["EXCEPTIONS"]:
            with self.subTest(exception=(frm, to)):
                self.assertTrue(CheckLayerIncludes.row_of(frm.rstrip("/"), rows), frm)


if __name__ == "__main__":
    unittest.main()
