"""What the description's types become in C++ and in a VARIANT."""

from . import model

# IDL name -> (C++ type, VARTYPE name)
SCALARS = {
    "short": ("SHORT", "VT_I2"),
    "long": ("LONG", "VT_I4"),
    "int": ("LONG", "VT_I4"),
    "signed short": ("SHORT", "VT_I2"),
    "signed long": ("LONG", "VT_I4"),
    "signed int": ("LONG", "VT_I4"),
    "unsigned char": ("BYTE", "VT_UI1"),
    "BYTE": ("BYTE", "VT_UI1"),
    "unsigned short": ("USHORT", "VT_UI2"),
    "unsigned long": ("ULONG", "VT_UI4"),
    "unsigned int": ("ULONG", "VT_UI4"),
    "ULONG": ("ULONG", "VT_UI4"),
    "DWORD": ("ULONG", "VT_UI4"),
    "hyper": ("LONGLONG", "VT_I8"),
    "__int64": ("LONGLONG", "VT_I8"),
    "signed hyper": ("LONGLONG", "VT_I8"),
    "signed __int64": ("LONGLONG", "VT_I8"),
    "LONGLONG": ("LONGLONG", "VT_I8"),
    "unsigned hyper": ("ULONGLONG", "VT_UI8"),
    "unsigned __int64": ("ULONGLONG", "VT_UI8"),
    "ULONGLONG": ("ULONGLONG", "VT_UI8"),
    "float": ("FLOAT", "VT_R4"),
    "double": ("DOUBLE", "VT_R8"),
    "CURRENCY": ("CY", "VT_CY"),
    "CY": ("CY", "VT_CY"),
    "DATE": ("DATE", "VT_DATE"),
    "VARIANT_BOOL": ("VARIANT_BOOL", "VT_BOOL"),
    "OLE_COLOR": ("OLE_COLOR", "VT_UI4"),
}

# Categories of a resolved type.
SCALAR = "scalar"
ENUM = "enum"
BSTR = "bstr"
VARIANT = "variant"
INTERFACE = "interface"
SAFEARRAY = "safearray"
HRESULT = "hresult"
VOID = "void"


class ResolvedType:
    """A type with what it is: category, C++ spelling of its value, VARTYPE, and
    how many '*' are written beyond the value itself (0 = by value, 1 = by reference)."""

    def __init__(self, category, cpp_value, vartype, extra_pointers, interface=None, enum=None, element=None):
        self.category = category
        self.cpp_value = cpp_value
        self.vartype = vartype
        self.extra_pointers = extra_pointers
        self.interface = interface
        self.enum = enum
        self.element = element

    @property
    def cpp(self):
        return self.cpp_value + "*" * self.extra_pointers

    @property
    def is_raw_pointer(self):
        """void* and BYTE* kinds: memory pointers that automation cannot carry."""
        return self.category == VOID and self.extra_pointers > 0


class TypeError_(Exception):
    pass


class TypeTable:
    """Names known to a library: its own and imported interfaces and enumerations."""

    def __init__(self, interfaces, enums):
        self.interfaces = interfaces   # name -> model.Interface
        self.enums = enums             # name -> model.Enum

    def resolve(self, type_ref):
        """ResolvedType for type_ref, or raises TypeError_ with a message."""
        name = type_ref.name
        pointers = type_ref.pointers
        if name == "SAFEARRAY":
            element = self.resolve(type_ref.element)
            if element.extra_pointers or element.category not in (SCALAR, ENUM, BSTR, VARIANT, INTERFACE):
                raise TypeError_(f"SAFEARRAY of {type_ref.element} is not supported")
            return ResolvedType(SAFEARRAY, "SAFEARRAY*", f"VT_ARRAY | {element.vartype}", pointers,
                                element=element)
        if name in SCALARS:
            cpp, vt = SCALARS[name]
            return ResolvedType(SCALAR, cpp, vt, pointers)
        if name == "BSTR":
            return ResolvedType(BSTR, "BSTR", "VT_BSTR", pointers)
        if name == "VARIANT":
            return ResolvedType(VARIANT, "VARIANT", "VT_VARIANT", pointers)
        if name == "HRESULT":
            return ResolvedType(HRESULT, "HRESULT", "VT_HRESULT", pointers)
        if name == "void":
            return ResolvedType(VOID, "void", "VT_VOID", pointers)
        if name in ("IUnknown", "IDispatch") or name in self.interfaces:
            interface = self.interfaces.get(name)
            if pointers == 0:
                raise TypeError_(f"interface {name} is passed by pointer: write {name}*")
            if interface is not None and interface.kind == model.DISPINTERFACE:
                vt = "VT_DISPATCH"
            elif name == "IUnknown" or (interface is not None and interface.kind == model.ON_UNKNOWN):
                vt = "VT_UNKNOWN"
            else:
                vt = "VT_DISPATCH"
            return ResolvedType(INTERFACE, name + "*", vt, pointers - 1, interface=interface)
        if name in self.enums:
            return ResolvedType(ENUM, name, "VT_I4", pointers, enum=self.enums[name])
        raise TypeError_(f"unknown type {name!r}")
