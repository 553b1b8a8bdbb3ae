"""The translation-key check on small trees made in a temporary folder."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import CheckTranslationKeys  # noqa: E402

LANGUAGE = ('<?xml version="1.0" encoding="UTF-8"?>\n<Language Name="English">\n'
            '  <Entry String="sKnown" Translation="Known"/>\n'
            '  <Entry String="miKnown" Translation="&amp;Known"/>\n'
            '  <Entry String="sEmptyChoices" Translation=""/>\n'
            '  <ucBareKey/>\n'
            '</Language>\n')

# (what, {file: text}, the keys reported missing)
CASES = [
    ("known keys, an empty text and a bare entry",
     {"app/A.cpp": 'Tr(L"sKnown"); Menu(L"miKnown"); T(L"sEmptyChoices"); Undo(L"ucBareKey");\n'}, []),
    ("a key without a text, in a wide or a narrow literal",
     {"app/A.cpp": 'Tr(L"sTitleKey");\n', "chart/B.h": 'const char* k = "diCaption";\n'}, ["diCaption", "sTitleKey"]),
    ("a key inside a longer literal", {"chart/T.cpp": 'L"<Cell Text=\\"sVarName\\"/>"\n'}, ["sVarName"]),
    ("a key in a help page", {"resources/Help/English/a.html": "<p>sHelpKey</p>\n"}, ["sHelpKey"]),
    ("comments, plain words and identifiers are no keys",
     {"app/A.cpp": '// Tr(L"sInComment")\n/* L"sInBlock" */\nint sNotALiteral = 0; L"sure"; L"Save As";\n'}, []),
    ("tests, tools and benchmarks are not the product",
     {"app/tests/T.cpp": 'L"sOnlyInTests"\n', "tools/x/X.cpp": 'L"sOnlyInTools"\n', "bench/B.cpp": 'L"sBench"\n'},
     []),
]


class CheckTranslationKeysTest(unittest.TestCase):
    def test_cases(self):
        for what, files, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                files = dict(files)
                files["resources/Languages/English.xml"] = LANGUAGE
                for path, text in files.items():
                    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                    with open(os.path.join(root, path), "w", encoding="utf-8") as file:
                        file.write(text)
                self.assertEqual(sorted(CheckTranslationKeys.missing_keys(root)), expected)


if __name__ == "__main__":
    unittest.main()
