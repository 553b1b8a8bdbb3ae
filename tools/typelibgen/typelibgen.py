#!/usr/bin/env python3
"""Type library generator.

  typelibgen.py --check <library.idl>        read and validate a description
  typelibgen.py --out <dir> <library.idl>    write the C++ of the library into <dir>
  typelibgen.py --implement <IFoo> --members <file.inc>
                [--forwarders <file.cpp> --class <ns::Class> --include <Class.h>] <library.idl>
                                             write, for a class implementing IFoo, the declarations
                                             of its members and the bodies of those that forward

Errors are printed as file:line: error: message; the exit status is 1 when there are any.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from typelib.checks import check_library  # noqa: E402
from typelib.diagnostics import Diagnostics  # noqa: E402
from typelib.reader import read_description  # noqa: E402


def load(path):
    diagnostics = Diagnostics()
    if not os.path.isfile(path):
        diagnostics.error(path, 0, "no such file")
        return None, diagnostics
    library = read_description(path, diagnostics)
    if library.name is not None:
        check_library(library, diagnostics)
    return library, diagnostics


def report(diagnostics):
    for diagnostic in diagnostics.sorted():
        print(diagnostic, file=sys.stderr)
    count = len(diagnostics.items)
    print(f"{count} error{'s' if count != 1 else ''}", file=sys.stderr)


def summary(library):
    interfaces = len(library.interfaces)
    members = sum(len(i.members) for i in library.interfaces)
    return (f"{library.name}: {interfaces} interfaces ({members} members), {len(library.enums)} enumerations, "
            f"{len(library.coclasses)} coclasses, no errors")


def main(argv=None):
    parser = argparse.ArgumentParser(description="Reads a type library description and writes its C++.")
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--check", action="store_true", help="only read and validate the description")
    mode.add_argument("--out", metavar="DIR", help="folder for the generated files")
    mode.add_argument("--implement", metavar="INTERFACE", help="write what a class implementing INTERFACE needs")
    parser.add_argument("--members", metavar="FILE", help="with --implement: the member declarations")
    parser.add_argument("--forwarders", metavar="FILE", help="with --implement: the members that forward")
    parser.add_argument("--class", dest="class_name", metavar="NAME",
                        help="with --forwarders: the implementing class, with its namespace")
    parser.add_argument("--include", metavar="HEADER", help="with --forwarders: the header declaring the class")
    parser.add_argument("library", help="the library.idl of the description")
    args = parser.parse_args(argv)
    if args.implement and not args.members:
        parser.error("--implement needs --members")
    if args.forwarders and not (args.class_name and args.include):
        parser.error("--forwarders needs --class and --include")

    library, diagnostics = load(args.library)
    if diagnostics:
        report(diagnostics)
        return 1
    if args.check:
        print(summary(library))
        return 0
    from typelib.generate import generate_all, generate_implementation
    if args.implement:
        try:
            generate_implementation(library, args.implement, args.members, args.forwarders, args.class_name,
                                    args.include)
        except LookupError as error:
            print(f"{args.library}: error: {error}", file=sys.stderr)
            return 1
        except OSError as error:
            print(f"{args.library}: error: cannot write {error.filename}: {error.strerror}", file=sys.stderr)
            return 1
        return 0
    try:
        generate_all(library, args.out)
    except OSError as error:
        print(f"{args.library}: error: cannot write into {args.out}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
