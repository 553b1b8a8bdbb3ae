"""Errors found in a description, each tied to a file and line."""


class Diagnostic:
    def __init__(self, path, line, message):
        self.path = path
        self.line = line
        self.message = message

    def __str__(self):
        return f"{self.path}:{self.line}: error: {self.message}"


class DescriptionError(Exception):
    """A fault that stops reading the current construct."""

    def __init__(self, path, line, message):
        super().__init__(message)
        self.diagnostic = Diagnostic(path, line, message)


class Diagnostics:
    """Collects every error so one run reports them all."""

    def __init__(self):
        self.items = []

    def error(self, path, line, message):
        self.items.append(Diagnostic(path, line, message))

    def add(self, diagnostic):
        self.items.append(diagnostic)

    def __bool__(self):
        return bool(self.items)

    def sorted(self):
        return sorted(self.items, key=lambda d: (d.path, d.line))
