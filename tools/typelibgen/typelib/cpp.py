"""C++ spellings shared by the writers."""

from . import model
from .types import ENUM, SAFEARRAY

# The VARIANT field that holds a value of each VARTYPE.
VARIANT_FIELDS = {
    "VT_I2": "iVal",
    "VT_I4": "lVal",
    "VT_I8": "llVal",
    "VT_UI1": "bVal",
    "VT_UI2": "uiVal",
    "VT_UI4": "ulVal",
    "VT_UI8": "ullVal",
    "VT_R4": "fltVal",
    "VT_R8": "dblVal",
    "VT_CY": "cyVal",
    "VT_DATE": "date",
    "VT_BOOL": "boolVal",
    "VT_BSTR": "bstrVal",
    "VT_DISPATCH": "pdispVal",
    "VT_UNKNOWN": "punkVal",
}


def variant_field(resolved):
    if resolved.category == SAFEARRAY:
        return "parray"
    if resolved.category == ENUM:
        return "lVal"
    return VARIANT_FIELDS[resolved.vartype]


def wide(text):
    """A wide string literal."""
    if text is None:
        return "nullptr"
    escaped = []
    for ch in text:
        if ch == "\\":
            escaped.append("\\\\")
        elif ch == '"':
            escaped.append('\\"')
        elif ch == "\n":
            escaped.append("\\n")
        elif ch == "\t":
            escaped.append("\\t")
        elif ord(ch) < 0x20 or ord(ch) > 0x7E:
            escaped.append(f"\\U{ord(ch):08X}")
        else:
            escaped.append(ch)
    return 'L"' + "".join(escaped) + '"'


def comment_text(text):
    return text.replace("*/", "* /").replace("\n", " ")


def interface_iid(resolved):
    """The IID expression of an interface-typed parameter."""
    return f"{resolved.interface.name if resolved.interface else resolved.cpp_value[:-1]}::iid"


def param_vartype(resolved):
    """The VARTYPE recorded for a parameter: by reference when written with one '*' more."""
    if resolved.extra_pointers:
        return f"VT_BYREF | {resolved.vartype}"
    return resolved.vartype


def param_flags(param):
    flags = []
    if param.is_in and not param.is_lcid:
        flags.append("PARAMFLAG_FIN")
    if param.is_out:
        flags.append("PARAMFLAG_FOUT")
    if param.is_lcid:
        flags.append("PARAMFLAG_FLCID")
    if param.is_retval:
        flags.append("PARAMFLAG_FRETVAL")
    if param.is_optional:
        flags.append("PARAMFLAG_FOPT")
    if "defaultvalue" in param.attrs:
        flags.append("PARAMFLAG_FHASDEFAULT")
    return " | ".join(flags) or "PARAMFLAG_NONE"


INVOKE_KINDS = {
    model.METHOD: "DISPATCH_METHOD",
    model.GET: "DISPATCH_PROPERTYGET",
    model.PUT: "DISPATCH_PROPERTYPUT",
    model.PUTREF: "DISPATCH_PROPERTYPUTREF",
    model.PROPERTY: "DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT",
}


def dispid_literal(number):
    if number < 0:
        return str(number)
    if number > 0xFFFF:
        return f"0x{number:08X}"
    return str(number)
