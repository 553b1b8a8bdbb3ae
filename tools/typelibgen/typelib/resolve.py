"""Links the names of a read description: bases, kinds, library order and DISPIDs."""

from .model import all_libraries
from .types import TypeTable
from . import model

# Automatic member numbers, as the IDL compiler gives them: the base marks the
# inheritance level (IUnknown members are level 0), the low word the vtable slot.
AUTO_DISPID_BASE = 0x60000000


def resolve(library, diagnostics):
    for lib in all_libraries(library):
        if getattr(lib, "resolved", False):
            continue
        lib.resolved = True
        _resolve_one(lib, diagnostics)


def _resolve_one(library, diagnostics):
    library.types = build_type_table(library, diagnostics)
    for interface in library.interfaces:
        _resolve_base(interface, library.types.interfaces, diagnostics, set())
    _resolve_references(library, diagnostics)
    for interface in library.interfaces:
        assign_dispids(interface, diagnostics)


def build_type_table(library, diagnostics):
    interfaces = {}
    enums = {}
    for lib in all_libraries(library):
        for interface in lib.interfaces:
            if interface.name in ("IUnknown", "IDispatch"):
                _error(diagnostics, interface.location, f"{interface.name} is built in; do not define it")
                continue
            previous = interfaces.get(interface.name)
            if previous is not None and previous is not interface:
                if lib is library:
                    _error(diagnostics, interface.location,
                           f"interface {interface.name} defined twice (first at "
                           f"{previous.location.path}:{previous.location.line})")
                continue
            interfaces[interface.name] = interface
        for enum in lib.enums:
            previous = enums.get(enum.name)
            if previous is not None and previous is not enum:
                if lib is library:
                    _error(diagnostics, enum.location, f"enumeration {enum.name} defined twice (first at "
                           f"{previous.location.path}:{previous.location.line})")
                continue
            enums[enum.name] = enum
    return TypeTable(interfaces, enums)


def _resolve_base(interface, interfaces, diagnostics, visiting):
    """Sets kind and depth from the base chain; returns False on a broken chain."""
    if interface.kind == model.DISPINTERFACE:
        interface.depth = 0
        return True
    if interface.depth:
        return True
    if interface.base == "IUnknown":
        interface.depth = 1
        return True
    if interface.base == "IDispatch":
        interface.depth = 2
        return True
    base = interfaces.get(interface.base)
    if base is None:
        _error(diagnostics, interface.location, f"interface {interface.name}: unknown base interface {interface.base!r}")
        interface.kind = interface.kind or model.ON_UNKNOWN
        interface.depth = 1
        return False
    if base.kind == model.DISPINTERFACE:
        _error(diagnostics, interface.location,
               f"interface {interface.name}: cannot derive from dispinterface {base.name}")
        interface.kind, interface.depth = model.ON_UNKNOWN, 1
        return False
    if interface.name in visiting:
        _error(diagnostics, interface.location, f"interface {interface.name} derives from itself")
        interface.kind, interface.depth = model.ON_UNKNOWN, 1
        return False
    visiting.add(interface.name)
    _resolve_base(base, interfaces, diagnostics, visiting)
    interface.depth = base.depth + 1
    if base.kind == model.ON_UNKNOWN:
        interface.kind = model.ON_UNKNOWN
    else:
        interface.kind = model.DUAL if "dual" in interface.attrs else model.ON_DISPATCH
    return True


def _resolve_references(library, diagnostics):
    own = {i.name: i for i in library.interfaces}
    seen = {}
    for reference in library.references:
        where = reference.location
        if reference.name in seen:
            first = seen[reference.name].location
            _error(diagnostics, where, f"{reference.name} is listed twice in the library block "
                   f"(first at line {first.line})")
            continue
        seen[reference.name] = reference
        interface = own.get(reference.name)
        if interface is None:
            imported = library.types.interfaces.get(reference.name)
            if imported is not None:
                _error(diagnostics, where, f"{reference.name} belongs to library {imported.library}; "
                       f"importlib makes it known, the library block lists only its own interfaces")
            else:
                _error(diagnostics, where, f"library block names {reference.name}, which no imported "
                       f"fragment defines")
            continue
        if reference.is_dispinterface != (interface.kind == model.DISPINTERFACE):
            written = "dispinterface" if reference.is_dispinterface else "interface"
            _error(diagnostics, where, f"{reference.name} is listed as {written} but defined as "
                   f"{'a dispinterface' if interface.kind == model.DISPINTERFACE else 'an interface'}")
        interface.listed = True


def assign_dispids(interface, diagnostics):
    """Gives each member its DISPID: id(n) where written, else the automatic
    number of the first member of that name; a property's accessors share one."""
    if interface.kind == model.DISPINTERFACE:
        level_base = AUTO_DISPID_BASE
    else:
        level_base = AUTO_DISPID_BASE + (interface.depth << 16)
    groups = {}
    for slot, member in enumerate(interface.members):
        groups.setdefault(member.name, []).append((slot, member))
    for name, group in groups.items():
        explicit = [m for _, m in group if m.explicit_dispid is not None]
        numbers = {m.explicit_dispid for m in explicit}
        accessors = all(m.kind != model.METHOD for _, m in group)
        if len(numbers) > 1 and accessors:
            m = explicit[1]
            _error(diagnostics, m.location, f"{interface.name}.{name}: accessors of one property need one "
                   f"DISPID, found {', '.join(hex_dispid(n) for n in sorted(numbers))}")
        shared = explicit[0].explicit_dispid if explicit else level_base + group[0][0]
        for slot, member in group:
            if accessors or member.explicit_dispid is None:
                member.dispid = shared
            else:
                member.dispid = member.explicit_dispid


def hex_dispid(number):
    return f"0x{number & 0xFFFFFFFF:08X}" if number < 0 or number > 0xFFFF else str(number)


def _error(diagnostics, location, message):
    diagnostics.error(location.path, location.line, message)
