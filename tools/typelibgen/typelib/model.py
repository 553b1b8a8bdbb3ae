"""The objects a description is read into."""

# Kinds of interface.
DUAL = "dual"                # dual interface on IDispatch
ON_DISPATCH = "on-dispatch"  # vtable interface derived from IDispatch, not dual
ON_UNKNOWN = "on-unknown"    # vtable-only interface
DISPINTERFACE = "dispinterface"

# Kinds of member.
METHOD = "method"
GET = "get"
PUT = "put"
PUTREF = "putref"
PROPERTY = "property"  # a data property of a dispinterface ("properties:" section)


class Location:
    __slots__ = ("path", "line")

    def __init__(self, path, line):
        self.path = path
        self.line = line


class TypeRef:
    """A type as written: a name, or SAFEARRAY(element), with a number of '*'."""

    def __init__(self, name, pointers=0, element=None, location=None):
        self.name = name            # "long", "BSTR", "IFoo", "SAFEARRAY", ...
        self.pointers = pointers
        self.element = element      # TypeRef of the SAFEARRAY's element
        self.location = location

    def pointee(self):
        return TypeRef(self.name, self.pointers - 1, self.element, self.location)

    def __str__(self):
        base = f"SAFEARRAY({self.element})" if self.element else self.name
        return base + "*" * self.pointers


class Param:
    def __init__(self, name, type_ref, attrs, location):
        self.name = name
        self.type = type_ref
        self.attrs = attrs          # dict attribute name -> argument (None when bare)
        self.location = location

    @property
    def is_in(self):
        return "in" in self.attrs or "out" not in self.attrs

    @property
    def is_out(self):
        return "out" in self.attrs

    @property
    def is_retval(self):
        return "retval" in self.attrs

    @property
    def is_optional(self):
        return "optional" in self.attrs or "defaultvalue" in self.attrs

    @property
    def is_lcid(self):
        return "lcid" in self.attrs

    @property
    def default(self):
        return self.attrs.get("defaultvalue")


class Member:
    def __init__(self, name, kind, return_type, params, attrs, location):
        self.name = name
        self.kind = kind
        self.return_type = return_type
        self.params = params
        self.attrs = attrs
        self.location = location
        self.explicit_dispid = None   # set from id(n)
        self.dispid = None            # resolved number

    @property
    def cpp_name(self):
        if self.kind in (GET, PUT, PUTREF):
            return f"{self.kind}_{self.name}"
        return self.name


class Interface:
    def __init__(self, name, kind, base, attrs, location):
        self.name = name
        self.kind = kind
        self.base = base            # base interface name; None for dispinterfaces
        self.attrs = attrs
        self.location = location
        self.members = []
        self.library = None         # name of the library that defines it
        self.listed = False         # named in its library block
        self.depth = 0              # levels of inheritance below IUnknown

    @property
    def uuid(self):
        return self.attrs.get("uuid")

    @property
    def helpstring(self):
        return self.attrs.get("helpstring", "")

    @property
    def has_dispatch(self):
        return self.kind != ON_UNKNOWN


class EnumValue:
    def __init__(self, name, value, location):
        self.name = name
        self.value = value
        self.location = location


class Enum:
    def __init__(self, name, attrs, location):
        self.name = name
        self.attrs = attrs
        self.location = location
        self.values = []
        self.library = None


class CoclassEntry:
    def __init__(self, name, is_dispinterface, attrs, location):
        self.name = name
        self.is_dispinterface = is_dispinterface
        self.attrs = attrs
        self.location = location

    @property
    def is_default(self):
        return "default" in self.attrs

    @property
    def is_source(self):
        return "source" in self.attrs


class Coclass:
    def __init__(self, name, attrs, location):
        self.name = name
        self.attrs = attrs
        self.location = location
        self.entries = []

    @property
    def uuid(self):
        return self.attrs.get("uuid")


class LibraryReference:
    """An `interface X;` or `dispinterface X;` line of the library block."""

    def __init__(self, name, is_dispinterface, location):
        self.name = name
        self.is_dispinterface = is_dispinterface
        self.location = location


class Library:
    def __init__(self):
        self.name = None
        self.attrs = {}
        self.location = None
        self.references = []        # the library's order of interfaces
        self.interfaces = []        # every interface this description defines
        self.enums = []             # every enumeration this description defines
        self.coclasses = []
        self.imported = []          # Library objects named by importlib
        self.files = []             # every file read, library.idl first
        self.folder = None          # name of the description's folder

    @property
    def uuid(self):
        return self.attrs.get("uuid")

    @property
    def version(self):
        return self.attrs.get("version", "1.0")

    @property
    def helpstring(self):
        return self.attrs.get("helpstring", "")

    def listed_interfaces(self):
        """Interfaces in the library's order, the ones the registered library holds."""
        by_name = {i.name: i for i in self.interfaces}
        return [by_name[r.name] for r in self.references if r.name in by_name]


def all_libraries(library):
    """The library and every library it imports, directly or not, imported ones first."""
    seen = []

    def visit(lib):
        if lib in seen:
            return
        for imported in lib.imported:
            visit(imported)
        seen.append(lib)

    visit(library)
    return seen
