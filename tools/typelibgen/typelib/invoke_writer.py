"""Writes the bodies that unpack one late-bound call and make the vtable call:
the Invoke thunks of interfaces and the dispatchers of event handlers share them."""

from .cpp import interface_iid, variant_field, wide
from .types import ENUM, INTERFACE, VARIANT


def positional_params(member):
    """Parameters a caller passes through DISPPARAMS, in order."""
    return [p for p in member.params if not p.is_retval and not p.is_lcid]


def required_count(member):
    count = 0
    for param in positional_params(member):
        if param.is_optional:
            break
        count += 1
    return count


def fallback_literal(param, name):
    """Lines that build the VARIANT of an optional parameter's default value (not a text)."""
    constant = param.default
    lines = [f"    VARIANT {name}{{}};"]
    if constant.kind == "name":
        if constant.value in ("VARIANT_TRUE", "TRUE"):
            lines += [f"    {name}.vt = VT_BOOL;", f"    {name}.boolVal = VARIANT_TRUE;"]
        elif constant.value in ("VARIANT_FALSE", "FALSE"):
            lines += [f"    {name}.vt = VT_BOOL;", f"    {name}.boolVal = VARIANT_FALSE;"]
        else:
            lines += [f"    {name}.vt = VT_I4;", f"    {name}.lVal = {constant.value};"]
    elif constant.kind == "real":
        lines += [f"    {name}.vt = VT_R8;", f"    {name}.dblVal = {constant.value!r};"]
    else:
        value = constant.value
        if -2 ** 31 <= value < 2 ** 31:
            lines += [f"    {name}.vt = VT_I4;", f"    {name}.lVal = {value};"]
        else:
            lines += [f"    {name}.vt = VT_I8;", f"    {name}.llVal = {value}LL;"]
    return lines


class MemberBody:
    """Builds the statements of one member's thunk."""

    def __init__(self, member, types, call_target, handler=False):
        self.member = member
        self.types = types
        self.call_target = call_target          # "self->" or "handler."
        self.handler = handler  # handler methods always return HRESULT
        self.lines = []
        self.after_call = []
        self.write_backs = []
        self.arguments = []
        self.retval_name = None

    def emit(self, line):
        self.lines.append(line)

    def build(self):
        member = self.member
        positions = {id(p): i for i, p in enumerate(positional_params(member))}
        count = len(positions)
        self.emit("    DispatchArguments args(params, argError);")
        self.emit(f"    HRESULT hr = args.Check({required_count(member)}, {count});")
        self.emit("    if (FAILED(hr))")
        self.emit("        return hr;")
        retval_lines = []
        for index, param in enumerate(member.params):
            resolved = self.types.resolve(param.type)
            name = f"a{index}"
            if param.is_lcid:
                self.arguments.append("LOCALE_USER_DEFAULT")
            elif param.is_retval:
                retval_lines = self.retval(param, resolved, name)
            elif param.is_out:
                self.by_reference(param, resolved, name, positions[id(param)])
            else:
                self.in_value(param, resolved, name, positions[id(param)])
        self.lines += retval_lines
        self.call()
        return self.lines

    def check(self, expression):
        self.emit(f"    hr = {expression};")
        self.emit("    if (FAILED(hr))")
        self.emit("        return hr;")

    def in_value(self, param, resolved, name, position):
        category = resolved.category
        if category == INTERFACE:
            self.emit(f"    InterfaceArgument {name};")
            self.check(f"args.ReadInterface({position}, {interface_iid(resolved)}, {name})")
            value = f"{name}.As<{resolved.cpp_value[:-1]}>()"
            if resolved.extra_pointers:
                self.emit(f"    {resolved.cpp_value} {name}Value = {value};")
                value = f"&{name}Value"
            self.arguments.append(value)
            return
        vartype = resolved.vartype
        self.emit(f"    ArgumentValue {name};")
        if "defaultvalue" in param.attrs and param.default is not None:
            if param.default.kind == "string":
                self.check(f"args.ReadOptional({position}, {vartype}, {wide(param.default.value)}, {name})")
            else:
                self.lines += fallback_literal(param, f"{name}Default")
                self.check(f"args.ReadOptional({position}, {vartype}, {name}Default, {name})")
        else:
            self.check(f"args.Read({position}, {vartype}, {name})")
        if category == VARIANT:
            value = f"{name}.value"
        elif category == ENUM:
            value = f"static_cast<{resolved.cpp_value}>({name}.value.lVal)"
        else:
            value = f"{name}.value.{variant_field(resolved)}"
        if resolved.extra_pointers:
            if category == ENUM:
                self.emit(f"    {resolved.cpp_value} {name}Value = {value};")
                value = f"&{name}Value"
            else:
                value = f"&{value}"
        self.arguments.append(value)

    def by_reference(self, param, resolved, name, position):
        reads = "true" if param.is_in else "false"
        self.emit(f"    ByRefArgument {name}({resolved.vartype});")
        self.check(f"args.ReadByRef({position}, {reads}, {name})")
        self.arguments.append(self.pointer_to_value(resolved, name))
        if resolved.category == INTERFACE and param.is_in:
            self.check(f"args.TakeInterface({position}, {interface_iid(resolved)}, {name}, "
                       f"reinterpret_cast<void**>(&{name}Value))")
        self.write_backs.append(name)

    def retval(self, param, resolved, name):
        saved = self.lines
        self.lines = []
        self.emit(f"    ArgumentValue {name}({resolved.vartype});")
        self.arguments.append(self.pointer_to_value(resolved, name))
        self.retval_name = name
        lines, self.lines = self.lines, saved
        return lines

    def pointer_to_value(self, resolved, name):
        """The argument that lets the member write the value: the VARIANT field
        itself, or a typed local copied back after the call."""
        category = resolved.category
        if category == VARIANT:
            return f"&{name}.value"
        if category == ENUM:
            self.emit(f"    {resolved.cpp_value} {name}Value = static_cast<{resolved.cpp_value}>({name}.value.lVal);")
            self.after_call.append(f"    {name}.value.lVal = {name}Value;")
            return f"&{name}Value"
        if category == INTERFACE:
            self.emit(f"    {resolved.cpp_value} {name}Value = nullptr;")
            self.after_call.append(f"    {name}.value.{variant_field(resolved)} = {name}Value;")
            return f"&{name}Value"
        return f"&{name}.value.{variant_field(resolved)}"

    def call(self):
        member = self.member
        call = f"{self.call_target}{member.cpp_name}({', '.join(self.arguments)})"
        returns = member.return_type.name
        if self.handler or returns == "HRESULT":
            self.emit(f"    hr = {call};")
        elif returns == "void":
            self.emit(f"    {call};")
            self.emit("    hr = S_OK;")
        else:
            resolved = self.types.resolve(member.return_type)
            self.emit(f"    const {resolved.cpp} returned = {call};")
            self.emit(f"    ArgumentValue returnedValue({resolved.vartype});")
            self.emit(f"    returnedValue.value.{variant_field(resolved)} = returned;")
            self.emit("    hr = S_OK;")
        self.lines += self.after_call
        self.emit("    if (FAILED(hr))")
        self.emit("        return DispatchArguments::MemberFailed(hr, exception);")
        for name in self.write_backs:
            self.emit(f"    if (HRESULT written = {name}.WriteBack(); FAILED(written))")
            self.emit("        return written;")
        if self.retval_name:
            self.emit(f"    {self.retval_name}.MoveTo(result);")
        elif returns not in ("HRESULT", "void") and not self.handler:
            self.emit("    returnedValue.MoveTo(result);")
        else:
            self.emit("    (void)result;")
        self.emit("    return hr;")
