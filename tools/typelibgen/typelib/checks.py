"""Rules a description must keep beyond its syntax."""

from .model import all_libraries
from .resolve import hex_dispid
from .types import TypeError_, SCALAR, ENUM, BSTR, VARIANT, INTERFACE, SAFEARRAY, HRESULT, VOID
from . import forwarding, model

LONG_MIN, LONG_MAX = -2 ** 31, 2 ** 31 - 1

CPP_KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t class
compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield decltype
default delete do double dynamic_cast else enum explicit export extern false float for friend goto if inline
int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected public register
reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch template
this thread_local throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t
while xor xor_eq
""".split())


def check_library(library, diagnostics):
    checker = _Checker(library, diagnostics)
    checker.run()


class _Checker:
    def __init__(self, library, diagnostics):
        self.library = library
        self.diagnostics = diagnostics
        self.types = library.types

    def error(self, location, message):
        self.diagnostics.error(location.path, location.line, message)

    def run(self):
        self.check_library_block()
        self.check_enums()
        for interface in self.library.interfaces:
            self.check_interface(interface)
        for coclass in self.library.coclasses:
            self.check_coclass(coclass)
        self.check_unique_guids()

    # ----- library ---------------------------------------------------------------

    def check_library_block(self):
        library = self.library
        if library.name is None:
            return
        if library.uuid is None:
            self.error(library.location, f"library {library.name} needs uuid(...)")
        if "version" not in library.attrs:
            self.error(library.location, f"library {library.name} needs version(major.minor)")

    def check_unique_guids(self):
        owners = {}
        items = [(self.library.uuid, f"library {self.library.name}", self.library.location)]
        items += [(i.uuid, i.name, i.location) for i in self.library.interfaces]
        items += [(c.uuid, f"coclass {c.name}", c.location) for c in self.library.coclasses]
        for lib in self.library.imported:
            items += [(i.uuid, i.name, None) for i in lib.interfaces]
        for uuid, owner, location in items:
            if uuid is None:
                continue
            if uuid in owners and location is not None:
                self.error(location, f"{owner} has the GUID {uuid} of {owners[uuid]}")
            owners.setdefault(uuid, owner)

    # ----- enumerations ------------------------------------------------------------

    def check_enums(self):
        seen = {}
        for lib in all_libraries(self.library):
            for enum in lib.enums:
                for value in enum.values:
                    if lib is self.library and value.name in seen and seen[value.name] is not enum:
                        self.error(value.location, f"enumeration value {value.name} of {enum.name} is "
                                   f"already a value of {seen[value.name].name}")
                    seen.setdefault(value.name, enum)
        for enum in self.library.enums:
            names = set()
            if enum.name in self.types.interfaces:
                self.error(enum.location, f"enumeration {enum.name} has the name of an interface")
            for value in enum.values:
                if value.name in names and seen.get(value.name) is enum:
                    self.error(value.location, f"{enum.name}: value {value.name} given twice")
                names.add(value.name)
                if not LONG_MIN <= value.value <= LONG_MAX:
                    self.error(value.location, f"{enum.name}.{value.name} = {value.value} does not fit 32 bits")

    # ----- interfaces ------------------------------------------------------------

    def check_interface(self, interface):
        if interface.uuid is None:
            self.error(interface.location, f"{interface.name} needs uuid(...)")
        if "dual" in interface.attrs and interface.kind not in (model.DUAL,):
            self.error(interface.location, f"{interface.name} is dual, so it derives from IDispatch "
                       f"(directly or through its base)")
        for member in interface.members:
            self.check_member(interface, member)
            for message in forwarding.faults(interface, member, self.types):
                self.error(member.location, message)
        self.check_member_names(interface)

    def inherited_members(self, interface):
        chain = []
        base = self.types.interfaces.get(interface.base) if interface.base else None
        seen = set()
        while base is not None and base.name not in seen:
            seen.add(base.name)
            chain = base.members + chain
            base = self.types.interfaces.get(base.base) if base.base else None
        return chain

    def check_member_names(self, interface):
        inherited = self.inherited_members(interface)
        by_cpp_name = {}
        by_dispid = {}
        by_folded_name = {}
        kinds_by_name = {}
        for member in inherited + interface.members:
            own = member in interface.members
            previous = by_cpp_name.get(member.cpp_name)
            if previous is not None and own:
                self.error(member.location, f"{interface.name}: {member.cpp_name} declared twice "
                           f"(first at line {previous.location.line})")
                continue
            by_cpp_name[member.cpp_name] = member

            kinds = kinds_by_name.setdefault(member.name, set())
            if own and kinds and (member.kind == model.METHOD) != (model.METHOD in kinds):
                self.error(member.location, f"{interface.name}: {member.name} is both a method and a property")
            kinds.add(member.kind)

            if interface.has_dispatch:
                folded = member.name.lower()
                other = by_folded_name.get(folded)
                if other is not None and other.name != member.name and own:
                    self.error(member.location, f"{interface.name}: {member.name} and {other.name} differ only "
                               f"in case, which late-bound callers cannot tell apart")
                by_folded_name.setdefault(folded, member)

            other = by_dispid.get(member.dispid)
            if other is not None and other.name != member.name and own:
                self.error(member.location, f"{interface.name}: DISPID {hex_dispid(member.dispid)} of "
                           f"{member.name} is already used by {other.name} (line {other.location.line})")
            by_dispid.setdefault(member.dispid, member)

    def check_member(self, interface, member):
        where = f"{interface.name}.{member.cpp_name}"
        if member.name in CPP_KEYWORDS:
            self.error(member.location, f"{where}: {member.name!r} is a C++ keyword")
        if member.kind == model.PROPERTY:
            self.resolve(member.return_type, f"{where}: property")
            return
        self.check_return(interface, member, where)
        resolved = []
        names = set()
        for param in member.params:
            if param.name in names:
                self.error(param.location, f"{where}: parameter {param.name} given twice")
            names.add(param.name)
            if param.name in CPP_KEYWORDS:
                self.error(param.location, f"{where}: parameter name {param.name!r} is a C++ keyword")
            resolved.append(self.check_param(interface, param, where))
        self.check_param_order(member, where)
        self.check_accessor_shape(member, where)
        if interface.kind == model.DISPINTERFACE:
            self.check_event_params(member, resolved, where)

    def check_return(self, interface, member, where):
        """HRESULT as a rule; void in dispinterfaces and local interfaces; a value of
        a scalar automation type where an interface really returns one."""
        return_type = member.return_type
        if return_type.name == "HRESULT" and not return_type.pointers:
            return
        if return_type.name == "void" and not return_type.pointers:
            if interface.kind == model.DISPINTERFACE or "local" in interface.attrs:
                return
        else:
            try:
                resolved = self.types.resolve(return_type)
            except TypeError_ as error:
                self.error(member.location, f"{where}: return type: {error}")
                return
            if resolved.category in (SCALAR, ENUM) and not resolved.extra_pointers:
                return
        self.error(member.location, f"{where}: returns {return_type}; members return HRESULT "
                   f"(a result goes in an [out, retval] parameter) or a number by value")

    def resolve(self, type_ref, where):
        try:
            return self.types.resolve(type_ref)
        except TypeError_ as error:
            location = type_ref.location
            self.error(location, f"{where}: {error}")
            return None

    def check_param(self, interface, param, where):
        where = f"{where}, parameter {param.name}"
        resolved = self.resolve(param.type, where)
        if resolved is None:
            return None
        automation = interface.has_dispatch and "local" not in interface.attrs
        if resolved.category == HRESULT:
            self.error(param.location, f"{where}: HRESULT is only a return type")
        if resolved.category == VOID and (resolved.extra_pointers == 0 or automation):
            self.error(param.location, f"{where}: {param.type} is only allowed in local or IUnknown interfaces")
        if param.is_retval and not param.is_out:
            self.error(param.location, f"{where}: retval needs out as well")
        if param.is_out:
            if resolved.extra_pointers != 1 and resolved.category != VOID:
                self.error(param.location, f"{where}: an [out] parameter points at its value: "
                           f"one '*' more than the value's type")
        elif resolved.extra_pointers > 1 or (resolved.extra_pointers == 1 and automation and
                                             resolved.category not in (SCALAR, ENUM, BSTR, VARIANT, INTERFACE, SAFEARRAY)):
            self.error(param.location, f"{where}: [in] {param.type} has too many '*'")
        if param.is_lcid and (resolved.category != SCALAR or resolved.cpp_value != "LONG" or param.is_out):
            self.error(param.location, f"{where}: an [lcid] parameter is an [in] long")
        if "defaultvalue" in param.attrs:
            self.check_default(param, resolved, where)
        return resolved

    def check_default(self, param, resolved, where):
        constant = param.default
        if constant is None:
            self.error(param.location, f"{where}: defaultvalue needs a value")
            return
        if param.is_out and not param.is_in:
            self.error(param.location, f"{where}: only [in] parameters take a default value")
            return
        category = resolved.category
        if category == VARIANT:
            return
        if category == BSTR:
            if constant.kind != "string":
                self.error(param.location, f"{where}: a BSTR default is a quoted text, not {constant.text}")
            return
        if category == ENUM:
            if constant.kind == "name" and constant.value not in {v.name for v in resolved.enum.values}:
                self.error(param.location, f"{where}: {constant.value} is not a value of {resolved.enum.name}")
            elif constant.kind in ("string", "real"):
                self.error(param.location, f"{where}: default {constant.text} is not a value of {resolved.enum.name}")
            return
        if category == SCALAR:
            if constant.kind == "string":
                self.error(param.location, f"{where}: default {constant.text} is not a number")
            elif constant.kind == "name" and constant.value not in ("VARIANT_TRUE", "VARIANT_FALSE", "TRUE", "FALSE"):
                self.error(param.location, f"{where}: unknown default value {constant.value}")
            return
        if category in (INTERFACE, SAFEARRAY):
            if not (constant.kind == "int" and constant.value == 0):
                self.error(param.location, f"{where}: an interface or array default can only be 0")

    def check_param_order(self, member, where):
        params = member.params
        retvals = [p for p in params if p.is_retval]
        if len(retvals) > 1:
            self.error(retvals[1].location, f"{where}: only one parameter can be the retval")
        if retvals and params[-1] is not retvals[0]:
            self.error(retvals[0].location, f"{where}: the [retval] parameter must be the last one")
        optional_seen = None
        for param in params:
            if param.is_retval or param.is_lcid:
                continue
            if param.is_optional:
                optional_seen = param
            elif optional_seen is not None:
                self.error(param.location, f"{where}: {param.name} follows optional {optional_seen.name}, "
                           f"so it must be optional too")
        if "vararg" in member.attrs:
            self.error(member.location, f"{where}: vararg members are not supported")

    def check_event_params(self, member, resolved, where):
        """Event sources lend their arguments to the sink; an event has no result
        and passes interface pointers only by value."""
        for param, type_ in zip(member.params, resolved):
            if param.is_retval:
                self.error(param.location, f"{where}: an event has no [retval]; use an [in, out] parameter")
            elif type_ is not None and type_.category == INTERFACE and type_.extra_pointers:
                self.error(param.location, f"{where}: an event passes interface pointers only as [in] values")

    def check_accessor_shape(self, member, where):
        outs = [p for p in member.params if p.is_out]
        ins = [p for p in member.params if p.is_in and not p.is_lcid]
        if member.kind == model.GET and not outs:
            self.error(member.location, f"{where}: a propget returns its value through an [out, retval] parameter")
        if member.kind in (model.PUT, model.PUTREF):
            if any(p.is_out for p in member.params):
                self.error(member.location, f"{where}: a {member.kind} has no [out] parameters")
            if not ins:
                self.error(member.location, f"{where}: a {member.kind} takes the new value as its last parameter")

    # ----- coclasses ---------------------------------------------------------------

    def check_coclass(self, coclass):
        if coclass.uuid is None:
            self.error(coclass.location, f"coclass {coclass.name} needs uuid(...)")
        defaults = {False: [], True: []}
        for entry in coclass.entries:
            interface = self.types.interfaces.get(entry.name)
            if interface is None and entry.name not in ("IUnknown", "IDispatch"):
                self.error(entry.location, f"coclass {coclass.name}: unknown interface {entry.name}")
                continue
            if interface is not None and entry.is_dispinterface != (interface.kind == model.DISPINTERFACE):
                self.error(entry.location, f"coclass {coclass.name}: {entry.name} is "
                           f"{'a dispinterface' if interface.kind == model.DISPINTERFACE else 'an interface'}")
            if entry.is_default:
                defaults[entry.is_source].append(entry)
        for is_source, entries in defaults.items():
            if len(entries) > 1:
                what = "source interface" if is_source else "interface"
                self.error(entries[1].location, f"coclass {coclass.name} has more than one default {what}")
