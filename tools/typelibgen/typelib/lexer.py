"""Splits a description file into tokens with their line numbers."""

import re

from .diagnostics import DescriptionError

_TOKEN_PATTERNS = [
    ("space", r"[ \t\r\f\v]+"),
    ("newline", r"\n"),
    ("line_comment", r"//[^\n]*"),
    ("block_comment", r"/\*.*?\*/"),
    ("guid", r"[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}(?![0-9A-Za-z_])"),
    ("number", r"0[xX][0-9A-Fa-f]+[uUlL]*|\d+\.\d*(?:[eE][-+]?\d+)?|\d+(?:[eE][-+]?\d+)?[uUlL]*"),
    ("ident", r"[A-Za-z_][A-Za-z0-9_]*"),
    ("string", r'L?"(?:[^"\\\n]|\\.)*"'),
    ("punct", r"<<|>>|[\[\](){};:,=*|&+\-~<>.]"),
]
_MASTER = re.compile("|".join(f"(?P<{name}>{pattern})" for name, pattern in _TOKEN_PATTERNS), re.DOTALL)


class Token:
    __slots__ = ("kind", "text", "line")

    def __init__(self, kind, text, line):
        self.kind = kind
        self.text = text
        self.line = line

    def __repr__(self):
        return f"Token({self.kind}, {self.text!r}, {self.line})"


def unquote(text):
    """The value of a string token, with C escapes resolved."""
    if text.startswith("L"):
        text = text[1:]
    body = text[1:-1]
    escapes = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "0": "\0"}
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            out.append(escapes.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def tokenize(text, path):
    tokens = []
    line = 1
    pos = 0
    while pos < len(text):
        match = _MASTER.match(text, pos)
        if not match:
            if text.startswith("/*", pos):
                raise DescriptionError(path, line, "comment opened with /* is never closed")
            if text[pos] == '"':
                raise DescriptionError(path, line, "string is not closed on its line")
            raise DescriptionError(path, line, f"unexpected character {text[pos]!r}")
        kind = match.lastgroup
        value = match.group()
        if kind not in ("space", "newline", "line_comment", "block_comment"):
            tokens.append(Token(kind, value, line))
        line += value.count("\n")
        pos = match.end()
    tokens.append(Token("end", "", line))
    return tokens
