"""Members that forward: the bodies the attributes forward, enable and returns stand for.

A class that implements an interface may let the generator write the members whose
description says what they do (FORMAT.md, "Members that forward"):

  forward(part)               return part.<Member>(<the member's parameters>);
  forward(part.Name)          return part.Name(<the member's parameters>);
  forward(part.Name(a, b))    return part.Name(a, b, <the member's parameters>);
  forward(Name(a))            return Name(a, <the member's parameters>);  (the class's own member)
  enable(always)              *<flag> = VARIANT_TRUE; return S_OK;
  enable(never)               return S_OK;  (the caller zeroed the flag)
  enable(<target>)            <target as above, given only the flag>; return S_OK;
  returns(value)              return value;

The flag is the member's first parameter, an [out] VARIANT_BOOL*. Every generated body
first answers E_POINTER when one of the member's [out] pointers is null.
"""

import re

from . import model
from .types import TypeError_

ATTRIBUTES = ("forward", "enable", "returns")

_NAME = r"[A-Za-z_][A-Za-z0-9_]*"
_TARGET = re.compile(rf"(?:(?P<part>{_NAME})\.)?(?P<name>{_NAME})(?:\((?P<args>.*)\))?")


class Target:
    """What a forward(...) or enable(...) calls: a callee and the arguments written before
    the member's own."""

    def __init__(self, callee, written):
        self.callee = callee
        self.written = written

    def call(self, member_args):
        args = [self.written] if self.written else []
        return f"{self.callee}({', '.join(args + list(member_args))})"


def parse_target(text, member_name):
    """The target of `text` for the member `member_name`, or None when it is not one."""
    match = _TARGET.fullmatch(text or "")
    if not match:
        return None
    part, name, args = match.group("part"), match.group("name"), match.group("args")
    if args is not None and not _balanced(args):
        return None   # f(1) + g(2) is not one call
    if part is None and args is None:
        return Target(f"{name}.{member_name}", "")   # a part with a member of the same name
    return Target(f"{part}.{name}" if part else name, (args or "").strip())


def _balanced(text):
    depth = 0
    for ch in text:
        depth += {"(": 1, ")": -1}.get(ch, 0)
        if depth < 0:
            return False
    return depth == 0


def forwarding_attribute(member):
    """(name, argument) of the member's forwarding attribute, or None: written by hand."""
    for name in ATTRIBUTES:
        if name in member.attrs:
            return name, member.attrs[name]
    return None


def is_flag(param, types):
    try:
        resolved = types.resolve(param.type)
    except TypeError_:  # reported by the type checks
        return False
    return param.is_out and resolved.cpp == "VARIANT_BOOL*"


def faults(interface, member, types):
    """What is wrong with the member's forwarding attributes, as messages."""
    given = [name for name in ATTRIBUTES if name in member.attrs]
    if not given:
        return []
    where = f"{interface.name}.{member.cpp_name}"
    if interface.kind == model.DISPINTERFACE:
        return [f"{where}: {given[0]}(...) is for members of vtable interfaces; a dispinterface's "
                f"members are events"]
    if len(given) > 1:
        return [f"{where}: give one of {', '.join(given)}"]
    name = given[0]
    argument = member.attrs[name]
    if member.return_type.name != "HRESULT" or member.return_type.pointers:
        return [f"{where}: members that forward return HRESULT"]
    if not argument:
        return [f"{where}: {name}(...) needs an argument"]
    if name == "returns":
        return []
    if name == "enable":
        if not member.params or not is_flag(member.params[0], types):
            return [f"{where}: enable(...) is for state members, whose first parameter is an "
                    f"[out] VARIANT_BOOL*"]
        if argument in ("always", "never"):
            return []
    if parse_target(argument, member.cpp_name) is None:
        return [f"{where}: {name}({argument}) names neither a part (files_), a part's member "
                f"(files_.Open or files_.Open(1)) nor a member of the class (Open())"]
    return []


def body(member):
    """The lines of the member's generated body and the names of the parameters it uses."""
    name, argument = forwarding_attribute(member)
    lines = []
    outs = [p.name for p in member.params if p.is_out]
    used = set(outs)
    if outs:
        lines.append(f"if ({' || '.join(f'{out} == nullptr' for out in outs)})")
        lines.append("    return E_POINTER;")
    if name == "returns":
        lines.append(f"return {argument};")
    elif name == "forward":
        params = [p.name for p in member.params]
        used.update(params)
        lines.append(f"return {parse_target(argument, member.cpp_name).call(params)};")
    elif argument == "always":
        lines.append(f"*{member.params[0].name} = VARIANT_TRUE;")
        lines.append("return S_OK;")
    elif argument == "never":
        lines.append("return S_OK;")
    else:
        lines.append(f"{parse_target(argument, member.cpp_name).call([member.params[0].name])};")
        lines.append("return S_OK;")
    return lines, used
