"""Reads a library description: library.idl, its fragments and the libraries it imports."""

import os

from .diagnostics import DescriptionError
from .model import all_libraries
from .parser import FileParser
from .resolve import resolve
from . import model


class DescriptionReader:
    def __init__(self, diagnostics, loading=None, cache=None):
        self.diagnostics = diagnostics
        self.loading = loading if loading is not None else set()   # libraries being read: cycle guard
        self.cache = cache if cache is not None else {}            # libraries read, by path
        self.library = model.Library()
        self.folder = None
        self.seen_files = set()

    def read(self, path):
        path = os.path.normpath(os.path.abspath(path))
        self.folder = os.path.dirname(path)
        self.library.folder = os.path.basename(self.folder)
        self.loading.add(path)
        self.read_file(path, None)
        self.loading.discard(path)
        if self.library.name is None and os.path.exists(path):
            self.diagnostics.error(path, 1, "no library block: library.idl must hold 'library <Name> { ... };'")
        for item in self.library.interfaces + self.library.enums:
            item.library = self.library.name
        self.cache[path] = self.library
        return self.library

    def read_file(self, path, location):
        if path in self.seen_files:
            return
        self.seen_files.add(path)
        try:
            with open(path, encoding="utf-8") as stream:
                text = stream.read()
        except OSError as error:
            where = location or model.Location(path, 1)
            self.diagnostics.error(where.path, where.line, f"cannot read {path}: {error.strerror}")
            return
        except UnicodeDecodeError:
            where = location or model.Location(path, 1)
            self.diagnostics.error(where.path, where.line, f"{path} is not UTF-8 text")
            return
        self.library.files.append(path)
        try:
            FileParser(text, path, self).parse_file()
        except DescriptionError as error:
            self.diagnostics.add(error.diagnostic)

    # ----- called by the parser ----------------------------------------------------

    def import_file(self, name, location):
        if os.path.basename(name) != name:
            self.diagnostics.error(location.path, location.line,
                                   f"import {name!r}: fragments are named without a folder")
            return
        path = os.path.join(self.folder, name)
        if not os.path.exists(path):
            self.diagnostics.error(location.path, location.line,
                                   f"import {name!r}: no such file beside library.idl")
            return
        self.read_file(path, location)

    def import_library(self, name, location):
        if not name or os.path.basename(name) != name or name.startswith("."):
            self.diagnostics.error(location.path, location.line,
                                   f"importlib({name!r}): name a library, the folder beside this one")
            return
        path = os.path.normpath(os.path.join(self.folder, os.pardir, name, "library.idl"))
        if any(lib_path == path for lib_path in self.loading):
            self.diagnostics.error(location.path, location.line, f"importlib({name!r}) imports itself in a cycle")
            return
        if path in self.cache:
            imported = self.cache[path]
        elif not os.path.exists(path):
            self.diagnostics.error(location.path, location.line,
                                   f"importlib({name!r}): no description {name}/library.idl beside this folder")
            return
        else:
            imported = DescriptionReader(self.diagnostics, self.loading, self.cache).read(path)
        if imported.name is not None and imported.name != name:
            self.diagnostics.error(location.path, location.line,
                                   f"importlib({name!r}): that folder describes library {imported.name}")
        if imported not in self.library.imported:
            self.library.imported.append(imported)

    def begin_library(self, name, attrs, location):
        if self.library.name is not None:
            self.diagnostics.error(location.path, location.line,
                                   f"second library block {name}; a description holds one library")
            return
        self.library.name = name
        self.library.attrs = attrs
        self.library.location = location

    def reference(self, name, is_dispinterface, location):
        self.library.references.append(model.LibraryReference(name, is_dispinterface, location))

    def define_interface(self, interface, in_library):
        self.library.interfaces.append(interface)
        if in_library and not any(r.name == interface.name for r in self.library.references):
            self.reference(interface.name, interface.kind == model.DISPINTERFACE, interface.location)

    def define_enum(self, enum):
        self.library.enums.append(enum)

    def define_coclass(self, coclass):
        self.library.coclasses.append(coclass)

    def known_enum_values(self):
        """Names of enumeration values read so far, for value expressions."""
        values = {}
        for library in all_libraries(self.library):
            for enum in library.enums:
                for value in enum.values:
                    values[value.name] = value.value
        return values


def read_description(path, diagnostics):
    """Reads library.idl at path and everything it names; errors go to diagnostics."""
    library = DescriptionReader(diagnostics).read(path)
    resolve(library, diagnostics)
    return library
