"""Members that forward: the bodies written from forward, enable and returns, and the faults --check reports."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir))

from typelib.checks import check_library  # noqa: E402
from typelib.diagnostics import Diagnostics  # noqa: E402
from typelib.implementation_writer import ImplementationWriter  # noqa: E402
from typelib.reader import read_description  # noqa: E402

GENERATOR = os.path.join(HERE, os.pardir, "typelibgen.py")

LIBRARY = """\
[uuid(11111111-2222-3333-4444-555555555555), version(1.0)]
library Lib
{
    typedef enum Check { ckOff = 0, ckOn = 1 } Check;
    interface IHandler;
};

[object, uuid(0AA36D1A-BD50-439D-B609-96E53D22449A)]
interface IHandler : IUnknown
{
%s
};
"""

RUN = "HRESULT Run();"
STATE = "HRESULT State([out] VARIANT_BOOL* pvbEnabled, [out] Check* pCheck);"
PICK = "HRESULT Pick([in] long Index, [out] VARIANT_BOOL* pvbEnabled);"


class ForwardingTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.path = os.path.join(self.folder.name, "Lib", "library.idl")
        os.makedirs(os.path.dirname(self.path))

    def read(self, members):
        with open(self.path, "w") as stream:
            stream.write(LIBRARY % "\n".join(f"    {m}" for m in members))
        diagnostics = Diagnostics()
        library = read_description(self.path, diagnostics)
        check_library(library, diagnostics)
        return library, [d.message for d in diagnostics.sorted()]

    def test_each_attribute_gives_its_body(self):
        cases = [
            ("forward(files_)", RUN, ["return files_.Run();"]),
            ("forward(views_.ZoomIn)", RUN, ["return views_.ZoomIn();"]),
            ("forward(views_.TogglePane(2))", RUN, ["return views_.TogglePane(2);"]),
            ("forward(files_.Create(false, L\"x\"))", RUN, ['return files_.Create(false, L"x");']),
            ("forward(Refresh())", RUN, ["return Refresh();"]),
            ("returns(S_OK)", RUN, ["return S_OK;"]),
            ("forward(tasks_)", STATE,
             ["if (pvbEnabled == nullptr || pCheck == nullptr)", "    return E_POINTER;",
              "return tasks_.State(pvbEnabled, pCheck);"]),
            ("forward(views_.UpdateView(gcTasksView))", STATE,
             ["if (pvbEnabled == nullptr || pCheck == nullptr)", "    return E_POINTER;",
              "return views_.UpdateView(gcTasksView, pvbEnabled, pCheck);"]),
            ("enable(files_.UpdateNeedsOpen)", STATE,
             ["if (pvbEnabled == nullptr || pCheck == nullptr)", "    return E_POINTER;",
              "files_.UpdateNeedsOpen(pvbEnabled);", "return S_OK;"]),
            ("enable(always)", STATE,
             ["if (pvbEnabled == nullptr || pCheck == nullptr)", "    return E_POINTER;",
              "*pvbEnabled = VARIANT_TRUE;", "return S_OK;"]),
            ("enable(never)", STATE,
             ["if (pvbEnabled == nullptr || pCheck == nullptr)", "    return E_POINTER;", "return S_OK;"]),
            ("forward(sheets_.Pick)", PICK,
             ["if (pvbEnabled == nullptr)", "    return E_POINTER;", "return sheets_.Pick(Index, pvbEnabled);"]),
        ]
        for attribute, member, body in cases:
            with self.subTest(attribute=attribute, member=member):
                library, errors = self.read([f"[{attribute}] {member}"])
                self.assertEqual(errors, [])
                text = ImplementationWriter(library, library.interfaces[0]).write_forwarders("ns::Impl", "Impl.h")
                lines = text.splitlines()
                start = next(i for i, line in enumerate(lines) if line.startswith("HRESULT ns::Impl::")
                             or line.startswith("HRESULT Impl::"))
                self.assertEqual(lines[start + 1], "{")
                self.assertEqual([line[4:] for line in lines[start + 2:lines.index("}", start)]], body)

    def test_faults_are_reported_at_the_member(self):
        cases = [
            ("[forward(files_), returns(S_OK)] " + RUN, "IHandler.Run: give one of forward, returns"),
            ("[enable(always)] " + RUN, "IHandler.Run: enable(...) is for state members"),
            ("[enable(always)] " + PICK, "IHandler.Pick: enable(...) is for state members"),
            ("[forward(a.b.c)] " + RUN, "IHandler.Run: forward(a.b.c) names neither a part"),
            ("[forward(files_.Open(1)+2)] " + RUN, "IHandler.Run: forward(files_.Open(1)+2) names neither"),
            ("[forward(Open(1)+Close(2))] " + RUN, "IHandler.Run: forward(Open(1)+Close(2)) names neither"),
            ("[enable(sometimes now)] " + STATE, "IHandler.State: enable(sometimes now) names neither"),
            ("[forward()] " + RUN, "IHandler.Run: forward(...) needs an argument"),
            ("[forward(files_)] VARIANT_BOOL IsOn();", "IHandler.IsOn: members that forward return HRESULT"),
        ]
        for member, message in cases:
            with self.subTest(member=member):
                _, errors = self.read([member])
                self.assertEqual(len(errors), 1, errors)
                self.assertTrue(errors[0].startswith(message), errors[0])

    def test_declarations_and_bodies_of_a_class(self):
        library, errors = self.read(["[forward(files_)] " + RUN, "HRESULT Close();", "[returns(S_OK)] " + PICK])
        self.assertEqual(errors, [])
        writer = ImplementationWriter(library, library.interfaces[0])
        self.assertEqual(writer.write_members().splitlines()[1:],
                         ["HRESULT Run() override;", "HRESULT Close() override;",
                          "HRESULT Pick(LONG Index, VARIANT_BOOL* pvbEnabled) override;"])
        text = writer.write_forwarders("app::part::Impl", "app/part/Impl.h")
        self.assertIn("// Written by hand: Close.", text)
        self.assertIn('#include "app/part/Impl.h"\n\nnamespace app::part {\n', text)
        self.assertNotIn("Impl::Close", text)
        # A parameter the body does not use keeps its name only in a comment.
        self.assertIn("HRESULT Impl::Pick(LONG /*Index*/, VARIANT_BOOL* pvbEnabled)", text)
        self.assertTrue(text.endswith("} // namespace app::part\n"))

    def test_the_command_line_writes_both_files_or_names_a_missing_interface(self):
        self.read(["[forward(files_)] " + RUN])
        out = os.path.join(self.folder.name, "out")
        members, forwarders = os.path.join(out, "IHandlerMembers.inc"), os.path.join(out, "IHandlerForwarders.cpp")

        def run(interface):
            return subprocess.run([sys.executable, GENERATOR, "--implement", interface, "--members", members,
                                   "--forwarders", forwarders, "--class", "Impl", "--include", "Impl.h", self.path],
                                  capture_output=True, text=True)

        result = run("IHandler")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.isfile(members) and os.path.isfile(forwarders))
        result = run("IGone")
        self.assertEqual(result.returncode, 1)
        self.assertIn("Lib defines no interface IGone", result.stderr)

if __name__ == "__main__":
    unittest.main()
