"""The command line: exit status, messages, and files rewritten only when their text changes."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, os.pardir, "typelibgen.py")
TEST_LIBRARY = os.path.join(HERE, "TestLibrary", "library.idl")


def run(*arguments):
    return subprocess.run([sys.executable, GENERATOR, *arguments], capture_output=True, text=True)


class GenerateTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.out = os.path.join(self.folder.name, "out")

    def test_check_reports_faults_with_file_and_line_and_fails(self):
        broken = os.path.join(self.folder.name, "Broken")
        os.makedirs(broken)
        with open(os.path.join(broken, "library.idl"), "w") as stream:
            stream.write('[uuid(11111111-2222-3333-4444-555555555555), version(1.0)]\n'
                         'library Broken\n{\n    interface IGone;\n};\n')
        result = run("--check", os.path.join(broken, "library.idl"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("library.idl:4: error: library block names IGone", result.stderr)

        result = run("--out", self.out, os.path.join(broken, "library.idl"))
        self.assertEqual(result.returncode, 1)
        self.assertFalse(os.path.exists(self.out))

    def test_check_of_a_sound_description_succeeds(self):
        result = run("--check", TEST_LIBRARY)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("TestLibrary: 7 interfaces", result.stdout)

    def test_files_are_rewritten_only_when_their_text_changes(self):
        self.assertEqual(run("--out", self.out, TEST_LIBRARY).returncode, 0)
        names = sorted(os.listdir(self.out))
        self.assertEqual(names, ["TestLibrary.h", "TestLibraryDispatch.cpp", "TestLibraryDispatch.h",
                                 "TestLibraryProxies.cpp", "TestLibraryProxies.h"])
        header = os.path.join(self.out, "TestLibrary.h")
        os.utime(header, ns=(1_000_000_000, 1_000_000_000))
        self.assertEqual(run("--out", self.out, TEST_LIBRARY).returncode, 0)
        self.assertEqual(os.stat(header).st_mtime_ns, 1_000_000_000)

        with open(header, "a") as stream:
            stream.write("// edited\n")
        self.assertEqual(run("--out", self.out, TEST_LIBRARY).returncode, 0)
        with open(header) as stream:
            self.assertNotIn("// edited", stream.read())
        self.assertEqual(sorted(os.listdir(self.out)), names)  # no temporary file left behind


if __name__ == "__main__":
    unittest.main()
