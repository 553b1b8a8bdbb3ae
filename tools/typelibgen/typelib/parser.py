"""Recursive-descent reader of one description file.

The reader hands what it finds to a `DescriptionReader` (see reader.py), which
owns the library being built and follows imports.
"""

import re

from .diagnostics import DescriptionError
from .lexer import tokenize, unquote
from . import model

# Attributes whose argument is read in a particular form; others keep their raw text.
_INTEGER_ATTRIBUTES = {"id", "helpcontext", "lcid"}
_STRING_ATTRIBUTES = {"helpstring", "helpfile", "dllname"}
# Attributes whose argument is a piece of C++ (see forwarding.py), kept as written.
_CODE_ATTRIBUTES = {"forward", "enable", "returns"}

# Named DISPIDs accepted inside id(...).
NAMED_DISPIDS = {
    "DISPID_VALUE": 0,
    "DISPID_UNKNOWN": -1,
    "DISPID_PROPERTYPUT": -3,
    "DISPID_NEWENUM": -4,
    "DISPID_EVALUATE": -5,
}


class Constant:
    """A value in defaultvalue(...): an integer, a real, a text or a name."""

    def __init__(self, kind, value, text):
        self.kind = kind      # "int", "real", "string" or "name"
        self.value = value
        self.text = text      # as written, for messages

    def __repr__(self):
        return f"Constant({self.kind}, {self.value!r})"


class FileParser:
    def __init__(self, text, path, reader):
        self.path = path
        self.reader = reader
        self.tokens = tokenize(text, path)
        self.pos = 0

    # ----- token helpers -------------------------------------------------

    @property
    def token(self):
        return self.tokens[self.pos]

    def peek(self, offset=1):
        index = min(self.pos + offset, len(self.tokens) - 1)
        return self.tokens[index]

    def advance(self):
        token = self.tokens[self.pos]
        if token.kind != "end":
            self.pos += 1
        return token

    def at(self, text):
        return self.token.kind in ("punct", "ident") and self.token.text == text

    def accept(self, text):
        if self.at(text):
            return self.advance()
        return None

    def fail(self, message, token=None):
        token = token or self.token
        raise DescriptionError(self.path, token.line, message)

    def describe(self, token):
        return "end of file" if token.kind == "end" else repr(token.text)

    def expect(self, text):
        if not self.at(text):
            self.fail(f"expected {text!r}, found {self.describe(self.token)}")
        return self.advance()

    def expect_ident(self, what="a name"):
        if self.token.kind != "ident":
            self.fail(f"expected {what}, found {self.describe(self.token)}")
        return self.advance()

    def expect_string(self, what="a quoted text"):
        if self.token.kind != "string":
            self.fail(f"expected {what}, found {self.describe(self.token)}")
        return unquote(self.advance().text)

    def location(self, token=None):
        return model.Location(self.path, (token or self.token).line)

    def skip_past(self, stop=";"):
        """Error recovery: moves past the next `stop` at this nesting level, or
        stops before a closing brace that ends the enclosing block."""
        depth = 0
        while self.token.kind != "end":
            text = self.token.text if self.token.kind == "punct" else None
            if text in ("(", "[", "{"):
                depth += 1
            elif text in (")", "]", "}"):
                if depth == 0:
                    return
                depth -= 1
            elif text == stop and depth == 0:
                self.advance()
                return
            self.advance()

    def recovering(self, parse_one):
        """Runs parse_one, turning a fault into a diagnostic and skipping the construct."""
        start = self.pos
        try:
            parse_one()
        except DescriptionError as error:
            self.reader.diagnostics.add(error.diagnostic)
            if self.pos == start:
                self.advance()
            self.skip_past(";")

    # ----- top level ---------------------------------------------------------

    def parse_file(self):
        while self.token.kind != "end":
            if self.at("}"):
                self.reader.diagnostics.error(self.path, self.token.line, "unmatched '}'")
                self.advance()
                continue
            self.recovering(self.parse_top_item)

    def parse_top_item(self):
        if self.accept(";"):
            return
        if self.at("import"):
            self.parse_import()
            return
        attrs, attr_token = self.parse_optional_attributes()
        self.parse_definition(attrs, attr_token, in_library=False)

    def parse_import(self):
        self.expect("import")
        while True:
            token = self.token
            name = self.expect_string("a file name")
            self.reader.import_file(name, self.location(token))
            if not self.accept(","):
                break
        self.expect(";")

    def parse_definition(self, attrs, attr_token, in_library):
        token = self.token
        if self.at("interface"):
            self.parse_interface(attrs, attr_token, in_library)
        elif self.at("dispinterface"):
            self.parse_dispinterface(attrs, attr_token, in_library)
        elif self.at("typedef"):
            self.parse_typedef(attrs)
        elif self.at("enum"):
            self.advance()
            self.parse_enum_body(attrs, token, typedef=False)
        elif self.at("coclass"):
            if not in_library:
                self.fail("a coclass belongs inside the library block")
            self.parse_coclass(attrs)
        elif self.at("library"):
            if in_library:
                self.fail("a library block cannot stand inside another")
            self.parse_library(attrs, attr_token)
        elif self.at("importlib"):
            if not in_library:
                self.fail("importlib belongs inside the library block")
            self.parse_importlib()
        else:
            self.fail(f"expected interface, dispinterface, enum, coclass, library or import, "
                      f"found {self.describe(token)}")

    # ----- attributes ----------------------------------------------------------

    def parse_optional_attributes(self):
        if not self.at("["):
            return {}, None
        return self.parse_attributes()

    def parse_attributes(self):
        first = self.expect("[")
        attrs = {}
        if self.accept("]"):
            return attrs, first
        while True:
            name_token = self.expect_ident("an attribute name")
            name = name_token.text
            value = None
            if self.accept("("):
                value = self.parse_attribute_argument(name)
                self.expect(")")
            if name in attrs:
                self.fail(f"attribute {name!r} given twice", name_token)
            attrs[name] = value
            if self.accept("]"):
                return attrs, first
            self.expect(",")

    def parse_attribute_argument(self, name):
        if name == "uuid":
            token = self.token
            if token.kind == "string" and unquote(token.text).strip("{}"):
                self.advance()
                text = unquote(token.text).strip("{}")
                return self.checked_guid(text, token)
            if token.kind != "guid":
                self.fail(f"expected a GUID like 01234567-89AB-CDEF-0123-456789ABCDEF, "
                          f"found {self.describe(token)}")
            return self.advance().text.upper()
        if name in _INTEGER_ATTRIBUTES:
            return self.parse_integer_expression(dispid_names=(name == "id"))
        if name in _STRING_ATTRIBUTES:
            return self.expect_string()
        if name == "version":
            token = self.token
            if token.kind != "number":
                self.fail(f"expected a version like 1.0, found {self.describe(token)}")
            self.advance()
            text = token.text
            if "." not in text:
                text += ".0"
            major, minor = text.split(".", 1)
            if not major.isdigit() or not minor.isdigit():
                self.fail(f"version {token.text!r} is not of the form major.minor", token)
            return f"{int(major)}.{int(minor)}"
        if name == "defaultvalue":
            return self.parse_constant()
        if name in _CODE_ATTRIBUTES:
            return self.parse_code_argument()
        return self.parse_raw_argument()

    def checked_guid(self, text, token):
        if not re.fullmatch(r"[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}", text):
            self.fail(f"{text!r} is not a GUID", token)
        return text.upper()

    def argument_tokens(self):
        """The tokens of an attribute's argument, up to its closing parenthesis."""
        tokens = []
        depth = 0
        while self.token.kind != "end":
            if self.at(")") and depth == 0:
                break
            if self.at("("):
                depth += 1
            elif self.at(")"):
                depth -= 1
            tokens.append(self.advance())
        return tokens

    def parse_raw_argument(self):
        """Keeps the text of an attribute argument this reader does not interpret."""
        return " ".join(token.text for token in self.argument_tokens())

    def parse_code_argument(self):
        """The tokens of an argument written as C++, spaced as C++ is usually written:
        files_.UpdateView(gcTasksView, 2)."""
        text = ""
        for token in self.argument_tokens():
            if token.kind in ("ident", "number") and text and (text[-1].isalnum() or text[-1] == "_"):
                text += " "
            text += token.text + (" " if token.text == "," else "")
        return text

    def parse_constant(self):
        token = self.token
        if token.kind == "string":
            self.advance()
            return Constant("string", unquote(token.text), token.text)
        negative = bool(self.accept("-"))
        token = self.token
        sign = "-" if negative else ""
        if token.kind == "number":
            self.advance()
            value = parse_number(token.text)
            if value is None:
                self.fail(f"{token.text!r} is not a number", token)
            kind = "real" if isinstance(value, float) else "int"
            return Constant(kind, -value if negative else value, sign + token.text)
        if token.kind == "ident" and not negative:
            self.advance()
            return Constant("name", token.text, token.text)
        self.fail(f"expected a number, a quoted text or a name, found {self.describe(token)}")

    # Integer expressions: | & + - << >> ~, parentheses, numbers and names of
    # enumeration values read so far (or DISPID_ names inside id()).
    def parse_integer_expression(self, dispid_names=False, names=None):
        self.expression_names = names or {}
        self.expression_dispids = dispid_names
        return self.parse_or()

    def parse_or(self):
        value = self.parse_and()
        while self.accept("|"):
            value |= self.parse_and()
        return value

    def parse_and(self):
        value = self.parse_shift()
        while self.accept("&"):
            value &= self.parse_shift()
        return value

    def parse_shift(self):
        value = self.parse_sum()
        while self.at("<<") or self.at(">>"):
            op = self.advance().text
            right = self.parse_sum()
            value = value << right if op == "<<" else value >> right
        return value

    def parse_sum(self):
        value = self.parse_unary()
        while self.at("+") or self.at("-"):
            op = self.advance().text
            right = self.parse_unary()
            value = value + right if op == "+" else value - right
        return value

    def parse_unary(self):
        if self.accept("-"):
            return -self.parse_unary()
        if self.accept("~"):
            return ~self.parse_unary()
        if self.accept("("):
            value = self.parse_or()
            self.expect(")")
            return value
        token = self.token
        if token.kind == "number":
            self.advance()
            value = parse_number(token.text)
            if not isinstance(value, int):
                self.fail(f"expected a whole number, found {token.text!r}", token)
            return value
        if token.kind == "ident":
            self.advance()
            if token.text in self.expression_names:
                return self.expression_names[token.text]
            if self.expression_dispids and token.text in NAMED_DISPIDS:
                return NAMED_DISPIDS[token.text]
            self.fail(f"unknown name {token.text!r} in a number", token)
        self.fail(f"expected a number, found {self.describe(token)}")

    # ----- types -------------------------------------------------------------

    def parse_type(self):
        first = self.token
        self.accept("const")
        if self.at("unsigned") or self.at("signed"):
            sign = self.advance().text
            if self.token.kind == "ident" and self.token.text in ("char", "short", "long", "int", "hyper", "__int64"):
                name = f"{sign} {self.advance().text}"
                if name.endswith(" long") and self.at("long"):
                    self.fail("write a 64-bit integer as hyper or ULONGLONG")
            else:
                name = f"{sign} int"
        elif self.accept("enum"):
            name = self.expect_ident("an enumeration name").text
        elif self.at("struct") or self.at("union"):
            self.fail("structures are not supported in descriptions; use the types FORMAT.md lists")
        elif self.at("SAFEARRAY"):
            self.advance()
            self.expect("(")
            element = self.parse_type()
            self.expect(")")
            return self.parse_pointers(model.TypeRef("SAFEARRAY", 0, element, self.location(first)))
        else:
            name = self.expect_ident("a type").text
        self.accept("const")
        return self.parse_pointers(model.TypeRef(name, 0, None, self.location(first)))

    def parse_pointers(self, type_ref):
        while self.accept("*"):
            type_ref.pointers += 1
            self.accept("const")
        return type_ref

    # ----- interfaces ----------------------------------------------------------

    def parse_interface(self, attrs, attr_token, in_library):
        keyword = self.expect("interface")
        name_token = self.expect_ident("an interface name")
        if self.accept(";"):
            # a forward declaration, or the library's order of interfaces
            if in_library:
                self.reader.reference(name_token.text, False, self.location(name_token))
            return
        self.expect(":")
        base = self.expect_ident("the base interface").text
        if base == "IDispatch":
            kind = model.DUAL if "dual" in attrs else model.ON_DISPATCH
        elif base == "IUnknown":
            kind = model.ON_UNKNOWN
        else:
            kind = None  # known once the base is resolved
        interface = model.Interface(name_token.text, kind, base, attrs, self.location(attr_token or keyword))
        interface.location = self.location(name_token)
        self.expect("{")
        while not self.at("}"):
            if self.token.kind == "end":
                self.fail(f"interface {interface.name} is not closed with '}}'")
            self.recovering(lambda: interface.members.append(self.parse_member(interface)))
        self.expect("}")
        self.accept(";")
        self.reader.define_interface(interface, in_library)

    def parse_member(self, interface, dispinterface=False):
        attrs, attr_token = self.parse_optional_attributes()
        start = attr_token or self.token
        return_type = self.parse_type()
        name_token = self.expect_ident("a member name")
        kind = member_kind(attrs)
        if sum(k in attrs for k in ("propget", "propput", "propputref")) > 1:
            self.fail(f"{name_token.text}: a member is only one of propget, propput and propputref", start)
        self.expect("(")
        params = self.parse_params()
        self.expect(")")
        self.expect(";")
        member = model.Member(name_token.text, kind, return_type, params, attrs, self.location(name_token))
        if "id" in attrs:
            member.explicit_dispid = attrs["id"]
        return member

    def parse_params(self):
        params = []
        if self.at(")"):
            return params
        if self.at("void") and self.peek().kind == "punct" and self.peek().text == ")":
            self.advance()
            return params
        while True:
            attrs, attr_token = self.parse_optional_attributes()
            start = attr_token or self.token
            type_ref = self.parse_type()
            name = self.expect_ident("a parameter name").text
            if self.at("["):
                self.fail("array parameters are not supported; use SAFEARRAY(...)")
            params.append(model.Param(name, type_ref, attrs, self.location(start)))
            if not self.accept(","):
                return params

    def parse_dispinterface(self, attrs, attr_token, in_library):
        keyword = self.expect("dispinterface")
        name_token = self.expect_ident("a dispinterface name")
        if self.accept(";"):
            if in_library:
                self.reader.reference(name_token.text, True, self.location(name_token))
            return
        interface = model.Interface(name_token.text, model.DISPINTERFACE, None, attrs,
                                    self.location(name_token))
        self.expect("{")
        section = None
        while not self.at("}"):
            if self.token.kind == "end":
                self.fail(f"dispinterface {interface.name} is not closed with '}}'")
            if self.at("properties") or self.at("methods"):
                if self.peek().text == ":":
                    section = self.advance().text
                    self.advance()
                    continue
            if section is None:
                self.fail("a dispinterface lists its members after 'properties:' or 'methods:'")
            if section == "properties":
                self.recovering(lambda: interface.members.append(self.parse_dispatch_property()))
            else:
                self.recovering(lambda: interface.members.append(self.parse_member(interface, True)))
        self.expect("}")
        self.accept(";")
        self.reader.define_interface(interface, in_library)

    def parse_dispatch_property(self):
        attrs, _ = self.parse_optional_attributes()
        type_ref = self.parse_type()
        name_token = self.expect_ident("a property name")
        self.expect(";")
        member = model.Member(name_token.text, model.PROPERTY, type_ref, [], attrs, self.location(name_token))
        if "id" in attrs:
            member.explicit_dispid = attrs["id"]
        return member

    # ----- enumerations ------------------------------------------------------

    def parse_typedef(self, outer_attrs):
        self.expect("typedef")
        attrs, _ = self.parse_optional_attributes()
        merged = dict(outer_attrs)
        merged.update(attrs)
        keyword = self.token
        if not self.accept("enum"):
            self.fail(f"only enumerations can be declared with typedef, found {self.describe(keyword)}")
        self.parse_enum_body(merged, keyword, typedef=True)

    def parse_enum_body(self, attrs, keyword, typedef):
        tag = None
        if self.token.kind == "ident":
            tag = self.advance()
        if not typedef and tag is None:
            self.fail("an enumeration needs a name")
        enum = model.Enum(tag.text if tag else None, attrs, self.location(tag or keyword))
        self.expect("{")
        names = dict(self.reader.known_enum_values())
        next_value = 0
        while not self.at("}"):
            self.parse_optional_attributes()
            value_token = self.expect_ident("an enumeration value name")
            if self.accept("="):
                next_value = self.parse_integer_expression(names=names)
            enum.values.append(model.EnumValue(value_token.text, next_value, self.location(value_token)))
            names[value_token.text] = next_value
            next_value += 1
            if not self.accept(","):
                break
        self.expect("}")
        if typedef:
            name_token = self.expect_ident("the enumeration's type name")
            enum.name = name_token.text
            enum.location = self.location(name_token)
        self.expect(";")
        self.reader.define_enum(enum)

    # ----- library block -------------------------------------------------------

    def parse_library(self, attrs, attr_token):
        self.expect("library")
        name_token = self.expect_ident("the library name")
        self.reader.begin_library(name_token.text, attrs, self.location(name_token))
        self.expect("{")
        while not self.at("}"):
            if self.token.kind == "end":
                self.fail(f"library {name_token.text} is not closed with '}}'")
            self.recovering(self.parse_library_item)
        self.expect("}")
        self.accept(";")

    def parse_library_item(self):
        if self.accept(";"):
            return
        attrs, attr_token = self.parse_optional_attributes()
        self.parse_definition(attrs, attr_token, in_library=True)

    def parse_importlib(self):
        self.expect("importlib")
        self.expect("(")
        token = self.token
        name = self.expect_string("a library name")
        self.expect(")")
        self.expect(";")
        self.reader.import_library(name, self.location(token))

    def parse_coclass(self, attrs):
        self.expect("coclass")
        name_token = self.expect_ident("a coclass name")
        coclass = model.Coclass(name_token.text, attrs, self.location(name_token))
        self.expect("{")
        while not self.at("}"):
            if self.token.kind == "end":
                self.fail(f"coclass {coclass.name} is not closed with '}}'")
            entry_attrs, _ = self.parse_optional_attributes()
            keyword = self.token
            if not (self.accept("interface") or self.accept("dispinterface")):
                self.fail(f"expected interface or dispinterface, found {self.describe(keyword)}")
            entry_name = self.expect_ident("an interface name")
            self.expect(";")
            coclass.entries.append(model.CoclassEntry(entry_name.text, keyword.text == "dispinterface",
                                                      entry_attrs, self.location(entry_name)))
        self.expect("}")
        self.accept(";")
        self.reader.define_coclass(coclass)


def member_kind(attrs):
    if "propget" in attrs:
        return model.GET
    if "propput" in attrs:
        return model.PUT
    if "propputref" in attrs:
        return model.PUTREF
    return model.METHOD


def parse_number(text):
    stripped = text.rstrip("uUlL")
    try:
        if stripped.lower().startswith("0x"):
            return int(stripped, 16)
        if any(c in stripped for c in ".eE"):
            return float(stripped)
        return int(stripped, 10)
    except ValueError:
        return None
