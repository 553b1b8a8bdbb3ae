"""The --check rules: each fault of a description is reported at its file and line."""

import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))

from typelib.checks import check_library  # noqa: E402
from typelib.diagnostics import Diagnostics  # noqa: E402
from typelib.reader import read_description  # noqa: E402

LIBRARY = """\
import "Items.idl";
[uuid(11111111-2222-3333-4444-555555555555), version(1.0), helpstring("Lib")]
library %s
{
%s
};
"""

ITEM = """\
[object, uuid(0AA36D1A-BD50-439D-B609-96E53D22449A), dual]
interface IItem : IDispatch
{
%s
};
"""


def write_description(folder, library_body="", item_body="", extra=""):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "library.idl"), "w") as stream:
        stream.write(LIBRARY % (os.path.basename(folder), library_body or "    interface IItem;"))
    with open(os.path.join(folder, "Items.idl"), "w") as stream:
        stream.write(ITEM % item_body + extra)
    return os.path.join(folder, "library.idl")


def check(path):
    diagnostics = Diagnostics()
    library = read_description(path, diagnostics)
    if library.name is not None:
        check_library(library, diagnostics)
    return library, diagnostics.sorted()


class CheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def errors(self, item_body="", library_body="", extra=""):
        path = write_description(os.path.join(self.folder.name, "Lib"), library_body, item_body, extra)
        _, diagnostics = check(path)
        return [(os.path.basename(d.path), d.line, d.message) for d in diagnostics]

    def test_sound_description_has_no_errors(self):
        body = """\
    [propget, id(1)] HRESULT Name([out, retval] BSTR* pbs);
    [propput, id(1)] HRESULT Name([in] BSTR bs);
    [propput, id(2)] HRESULT Title([in] BSTR bs);
    [propget, id(2)] HRESULT Title([out, retval] BSTR* pbs);
    [id(3)] HRESULT Move([in] long dx, [in, optional, defaultvalue(0)] long dy, [in, optional] VARIANT how);
    [id(4)] VARIANT_BOOL Test([in] long x);
    [propget] HRESULT Auto([out, retval] long* pn);
"""
        self.assertEqual(self.errors(body), [])

    def test_faults_are_reported_at_their_line(self):
        # (member lines, fragment of the expected message); the member stands on line 4 of Items.idl.
        cases = [
            ("[id(1)] HRESULT A([in] Frob x);", "unknown type 'Frob'"),
            ("[id(1)] HRESULT A();\n    [id(1)] HRESULT B();", "DISPID 1 of B is already used by A"),
            ("[propget, id(1)] HRESULT A([out, retval] long* p);\n    [propput, id(2)] HRESULT A([in] long p);",
             "accessors of one property need one DISPID"),
            ("[id(1)] HRESULT A();\n    [id(2)] HRESULT A();", "A declared twice"),
            ("[id(1)] HRESULT A();\n    [propget, id(1)] HRESULT A([out, retval] long* p);",
             "both a method and a property"),
            ("[id(1)] long A();", ""),
            ("[id(1)] BSTR A();", "returns BSTR"),
            ("[id(1)] void A();", "returns void"),
            ("[id(1)] HRESULT A([out] long p);", "an [out] parameter points at its value"),
            ("[id(1)] HRESULT A([out, retval] long* p, [in] long q);", "must be the last one"),
            ("[id(1)] HRESULT A([retval] long* p);", "retval needs out"),
            ("[id(1)] HRESULT A([in, optional] VARIANT v, [in] long q);", "q follows optional v"),
            ("[id(1)] HRESULT A([in, defaultvalue(\"x\")] long q);", "is not a number"),
            ("[id(1)] HRESULT A([in, defaultvalue(3)] BSTR q);", "a BSTR default is a quoted text"),
            ("[propget, id(1)] HRESULT A([in] long p);", "a propget returns its value"),
            ("[propput, id(1)] HRESULT A([out] long* p);", "a put has no [out] parameters"),
            ("[id(1)] HRESULT A([in] long p, [in] long p);", "parameter p given twice"),
            ("[id(1)] HRESULT delete();", "C++ keyword"),
            ("[id(1)] HRESULT A([in] IItem x);", "passed by pointer"),
            ("[id(1)] HRESULT A([in] void* p);", "only allowed in local or IUnknown interfaces"),
            ("[id(1)] HRESULT Name();\n    [id(2)] HRESULT NAME();", "differ only in case"),
            ("[id(1), vararg] HRESULT A([in] SAFEARRAY(VARIANT) p);", "vararg members are not supported"),
            ("[id(1)] HRESULT A([in] long p)\n    [id(2)] HRESULT B();", "expected ';', found '['"),
        ]
        for body, expected in cases:
            with self.subTest(body=body):
                errors = self.errors(body)
                if not expected:
                    self.assertEqual(errors, [])
                    continue
                self.assertTrue(errors, "no error reported")
                name, line, message = errors[0]
                self.assertIn(expected, message)
                self.assertEqual(name, "Items.idl")
                self.assertIn(line, (4, 5))

    def test_library_block_faults(self):
        cases = [
            ("    interface IItem;\n    interface IMissing;", "no imported fragment defines"),
            ("    dispinterface IItem;", "listed as dispinterface"),
            ("    interface IItem;\n    interface IItem;", "listed twice"),
            ("    [uuid(0AA36D1A-BD50-439D-B609-96E53D22449A)] coclass C { [default] interface IItem; };",
             "has the GUID"),
            ("    [uuid(21111111-2222-3333-4444-555555555555)] coclass C { interface INone; };",
             "unknown interface INone"),
            ("    typedef enum E { eA = 1, eB = 2147483648 } E;", "does not fit 32 bits"),
            ("    typedef enum E { eA, eA } E;", "value eA given twice"),
            ("    importlib(\"Nowhere\");", "no description Nowhere/library.idl"),
        ]
        for body, expected in cases:
            with self.subTest(body=body):
                errors = self.errors(library_body=body)
                self.assertTrue(any(expected in message for _, _, message in errors), errors)
                self.assertTrue(all(name == "library.idl" or expected == "has the GUID" for name, _, _ in errors))

    def test_errors_continue_after_a_faulty_member(self):
        body = "[id(1)] HRESULT A([in] Frob x);\n    [id(2)] HRESULT B([in] Grob y);\n    [id(2)] HRESULT C();"
        messages = [message for _, _, message in self.errors(body)]
        self.assertEqual(len(messages), 3, messages)

    def test_importlib_makes_names_known_and_checks_against_them(self):
        root = self.folder.name
        write_description(os.path.join(root, "Base"), "    typedef enum Kind { kA = 1 } Kind;")
        other = os.path.join(root, "Other")
        os.makedirs(other)
        with open(os.path.join(other, "library.idl"), "w") as stream:
            stream.write(textwrap.dedent("""\
                [uuid(31111111-2222-3333-4444-555555555555), version(1.0)]
                library Other
                {
                    importlib("Base");
                    [object, uuid(41111111-2222-3333-4444-555555555555), dual]
                    interface IUser : IDispatch
                    {
                        [id(1)] HRESULT Use([in] IItem* item, [in] Kind kind, [out, retval] Kind* result);
                        [id(2)] HRESULT Clash([in, defaultvalue(kB)] Kind kind);
                    };
                    typedef enum Again { kA = 5 } Again;
                };
                """))
        library, diagnostics = check(os.path.join(other, "library.idl"))
        messages = [d.message for d in diagnostics]
        self.assertEqual(len(messages), 2, messages)
        self.assertIn("kB is not a value of Kind", messages[0])
        self.assertIn("Other/library.idl", diagnostics[0].path)
        self.assertIn("already a value of Kind", messages[1])
        self.assertEqual([i.name for i in library.imported[0].interfaces], ["IItem"])

    def test_put_before_get_keeps_the_written_order(self):
        body = ("[propput] HRESULT Title([in] BSTR bs);\n    [propget] HRESULT Title([out, retval] BSTR* pbs);\n"
                "    HRESULT Next();")
        path = write_description(os.path.join(self.folder.name, "Lib"), item_body=body)
        library, diagnostics = check(path)
        self.assertEqual(diagnostics, [])
        members = library.interfaces[0].members
        self.assertEqual([m.cpp_name for m in members], ["put_Title", "get_Title", "Next"])
        self.assertEqual([m.dispid for m in members], [0x60020000, 0x60020000, 0x60020002])


if __name__ == "__main__":
    unittest.main()
