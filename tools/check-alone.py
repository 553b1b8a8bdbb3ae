#!/usr/bin/env python3
"""Checks that the sources a unity build compiles in batches also compile on their own.

In a unity batch a source follows others in one translation unit, so it can use
a name that only a header of a source before it declares; the build without
batches then fails where the batch build passed. Compiling every source alone
again would take longer than the whole build, so the sources are chosen first:
a source is compiled alone (syntax only, without sanitizers) when it uses a
name that is declared at namespace scope in a file that a source before it in
its batch includes, or in such a source itself, and in none of the files it
includes itself. The names only choose what the compiler is asked; the compiler
decides. Includes are followed whatever the conditions around them.

usage: tools/check-alone.py <build folder> [--jobs N] [--list]
(the build folder of a configured unity build, with its generated headers made)
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import time

INCLUDE = re.compile(r'^[ \t]*#[ \t]*(include|include_next|import)[ \t]*([<"])([^>"]+)[>"]', re.M)
DEFINE = re.compile(r'^[ \t]*#[ \t]*define[ \t]+(\w+)', re.M)
TOKEN = re.compile(r'[A-Za-z_]\w*|::|->|"|\S')
ACCESS = frozenset(['public', 'protected', 'private', 'signals', 'slots', 'Q_SIGNALS', 'Q_SLOTS'])
KEYWORDS = frozenset("""alignas alignof and asm auto bool break case catch char char8_t char16_t char32_t class
    co_await co_return co_yield concept const consteval constexpr constinit const_cast continue decltype default
    delete do double dynamic_cast else enum explicit export extern false float for friend goto if inline int long
    mutable namespace new noexcept not nullptr operator or private protected public register reinterpret_cast
    requires return short signed sizeof static static_assert static_cast struct switch template this thread_local
    throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while""".split())


def strip_code(text):
    """The text without comments, preprocessor lines, and with literals emptied to a quote."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == '#':
            # A directive runs to the end of its line, continued lines included.
            while i < n and text[i] != '\n':
                i += 2 if text[i] == '\\' else 1
            continue
        if c == '/' and text.startswith('//', i):
            i = text.find('\n', i)
            i = n if i < 0 else i
            continue
        if c == '/' and text.startswith('/*', i):
            end = text.find('*/', i + 2)
            i = n if end < 0 else end + 2
            out.append(' ')
            continue
        if c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            open_end = text.find('(', i)
            delimiter = ')' + text[i + 2:open_end] + '"'
            end = text.find(delimiter, open_end)
            i = n if end < 0 else end + len(delimiter)
            out.append(' "" ')
            continue
        if c in '"\'':
            if c == "'" and i > 0 and text[i - 1].isalnum():  # a digit separator
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            i = j + 1
            out.append(' "" ')
            continue
        out.append(c)
        if c == '\n':
            line_start = True
        elif not c.isspace():
            line_start = False
        i += 1
    return ''.join(out)


def declared_names(code):
    """The names a file declares: at namespace scope (types, functions, variables, aliases, enumerators), and
    as members of its classes."""
    tokens = TOKEN.findall(code)
    names, members = set(), set()
    scopes = []  # 'ns', 'class', 'enum' (unscoped) or 'other' (a body) for each open brace
    statement = []

    def target():
        # Where a declaration made here lands: the file's names, its members, or nowhere (inside a body).
        if any(kind in ('other', 'enum') for kind in scopes):
            return None
        return members if 'class' in scopes else names

    def declared_name(words):
        # The unqualified name a declaration introduces.
        if not words or words[0] in ('return', 'static_assert', 'friend', 'namespace', 'goto'):
            return None
        if words[0] == 'using':
            if words[1:2] == ['namespace']:
                return None
            if '=' in words:
                at = words.index('=')
                return words[at - 1] if at > 1 else None
            return words[-1] if len(words) > 1 and words[-1] not in KEYWORDS else None
        depth = 0
        for at, word in enumerate(words):
            if depth == 0 and word in ('(', '[', '=', '{'):
                return name_before(words, at)
            if word in '<([':
                depth += 1
            elif word in '>)]':
                depth = max(0, depth - 1)
        return name_before(words, len(words))

    def name_before(words, at):
        if at == 0:
            return None
        word = words[at - 1]
        if not (word[0].isalpha() or word[0] == '_') or word in KEYWORDS:
            return None
        if at >= 2 and words[at - 2] in ('::', '.', '->', 'operator'):
            return None
        return word

    for token in tokens:
        if token == ':' and len(statement) in (1, 2) and statement[0] in ACCESS:
            statement = []  # "public:", "private slots:"
            continue
        if token == '{':
            into = target()
            kind = 'other'
            if 'namespace' in statement or (statement[:1] == ['extern'] and statement[1:2] == ['"']):
                kind = 'ns'
            elif statement[:1] == ['enum'] or statement[:2] == ['typedef', 'enum']:
                scoped = statement[statement.index('enum') + 1:][:1] in (['class'], ['struct'])
                kind = 'other' if scoped else 'enum'
                if into is not None and type_name(statement):
                    into.add(type_name(statement))
            elif defines_class(statement):
                kind = 'class'
                if into is not None and type_name(statement):
                    into.add(type_name(statement))
            elif into is not None and '(' in statement:
                name = declared_name(statement)  # a function defined here
                if name:
                    into.add(name)
            scopes.append(kind)
            statement = []
        elif token == '}':
            if scopes and scopes[-1] == 'enum':
                scopes.pop()
                if target() is not None:
                    target().update(enumerators(statement))
            elif scopes:
                scopes.pop()
            statement = []
        elif token == ';':
            into = target()
            if into is not None:
                name = declared_name(statement)
                if name and not is_forward_declaration(statement):
                    into.add(name)
                if statement[:1] == ['typedef']:
                    into.update(pointer_typedef(statement))
            statement = []
        else:
            statement.append(token)
    return names, members


def type_name(words):
    """X in "class EXPORT X final : base", "enum class X : int", "template <...> struct X"."""
    depth = 0
    name = None
    for word in words:
        if word == '<':
            depth += 1
        elif word == '>':
            depth -= 1
        elif depth == 0 and word == ':':
            break
        elif depth == 0 and (word[0].isalpha() or word[0] == '_') and word not in KEYWORDS and word != 'final':
            name = word
        elif depth == 0 and word in ('(', ')'):
            name = None  # an attribute or a macro with arguments
    return name


def defines_class(words):
    """A head "class X", "template <...> struct X : base", outside angle brackets and before any '(' or '='."""
    depth = 0
    for word in words:
        if word == '<':
            depth += 1
        elif word == '>':
            depth -= 1
        elif depth == 0 and word in ('(', '='):
            return False
        elif depth == 0 and word in ('class', 'struct', 'union'):
            return True
    return False


def enumerators(words):
    names = []
    expecting = True
    depth = 0
    for word in words:
        if word in '(<[':
            depth += 1
        elif word in ')>]':
            depth -= 1
        elif word == ',' and depth == 0:
            expecting = True
        elif expecting and (word[0].isalpha() or word[0] == '_'):
            names.append(word)
            expecting = False
    return names


def is_forward_declaration(words):
    return len(words) >= 2 and words[-2] in ('class', 'struct', 'union', 'enum')


def pointer_typedef(words):
    return [words[at + 2] for at in range(len(words) - 2) if words[at] == '(' and words[at + 1] == '*']


TYPE_WORDS = frozenset('auto bool char char8_t char16_t char32_t const double float int long short signed unsigned '
                       'void wchar_t'.split())


def used_names(code):
    """The names a source uses from elsewhere: every identifier not reached through an object (after . or ->)
    and not declared by the source itself as a variable or parameter ("Type name =", "Type* name)" ...)."""
    tokens = TOKEN.findall(code)
    used, declared = set(), set()
    for at, token in enumerate(tokens):
        if not (token[0].isalpha() or token[0] == '_') or token in KEYWORDS:
            continue
        before = tokens[at - 1] if at else ''
        after = tokens[at + 1] if at + 1 < len(tokens) else ''
        if before in ('.', '->'):
            continue
        typed = before in ('*', '&', '>') or before in TYPE_WORDS or (
            (before[:1].isalpha() or before[:1] == '_') and before not in KEYWORDS)
        if typed and after in ('=', ';', ',', ')', '{', '[', ':'):
            declared.add(token)
        used.add(token)
    return used - declared


class Files:
    """Reads each file once: its includes and the names it declares."""

    def __init__(self):
        self.includes = {}
        self.names = {}
        self.members = {}
        self.used = {}

    def read(self, path):
        if path not in self.includes:
            try:
                with open(path, encoding='utf-8', errors='replace') as f:
                    text = f.read()
            except OSError:
                text = ''
            self.includes[path] = [(m.group(1), m.group(2), m.group(3)) for m in INCLUDE.finditer(text)]
            names, members = declared_names(strip_code(text))
            names.update(DEFINE.findall(text))
            self.names[path] = frozenset(names)
            self.members[path] = frozenset(members)
        return self.includes[path]

    def used_names(self, path):
        if path not in self.used:
            with open(path, encoding='utf-8', errors='replace') as f:
                self.used[path] = frozenset(used_names(strip_code(f.read())))
        return self.used[path]


class IncludeTree:
    """The files each file includes, directly or not, under one target's include folders."""

    def __init__(self, files, quoted, angled):
        self.files = files
        self.quoted = quoted
        self.angled = angled
        self.closures = {}
        self.resolved = {}

    def resolve(self, directive, kind, name, including):
        key = (directive, kind, name, os.path.dirname(including))
        if key not in self.resolved:
            folders = ([os.path.dirname(including)] if kind == '"' else []) + (
                self.quoted if kind == '"' else self.angled)
            if directive == 'include_next':
                here = os.path.dirname(including)
                folders = folders[folders.index(here) + 1:] if here in folders else folders
            found = None
            for folder in folders:
                candidate = os.path.normpath(os.path.join(folder, name))
                if candidate != including and os.path.isfile(candidate):
                    found = candidate
                    break
            self.resolved[key] = found
        return self.resolved[key]

    def closure(self, path):
        """Every file path includes, itself left out; cycles end where they began."""
        if path in self.closures:
            return self.closures[path]
        seen = set()
        stack = [path]
        while stack:
            current = stack.pop()
            for directive, kind, name in self.files.read(current):
                found = self.resolve(directive, kind, name, current)
                if found and found not in seen:
                    seen.add(found)
                    if found in self.closures:
                        seen |= self.closures[found]
                    else:
                        stack.append(found)
        seen.discard(path)
        self.closures[path] = frozenset(seen)
        return self.closures[path]


def compiler_folders(compiler):
    result = subprocess.run([compiler, '-xc++', '-E', '-v', '-'], input='', capture_output=True, text=True)
    lines = result.stderr.splitlines()
    start = lines.index('#include <...> search starts here:') + 1
    end = lines.index('End of search list.')
    return [os.path.normpath(line.strip()) for line in lines[start:end]]


def parse_command(entry, system_folders):
    """The batch's compile command for one source, syntax only, and the target's include folders."""
    words = shlex.split(entry['command']) if 'command' in entry else list(entry['arguments'])
    directory = entry['directory']
    quoted, angled, command = [], [], []
    skip = False
    for at, word in enumerate(words):
        if skip:
            skip = False
            continue
        if word in ('-o', '-c', '-MF', '-MT', '-MQ'):
            skip = True
            continue
        if word in ('-MD', '-MMD') or word.startswith('-fsanitize') or word.startswith('-g') or word in (
                '-Werror', '-Wno-subobject-linkage', entry['file']) or word.startswith('-O'):
            continue
        for flag, folders in (('-iquote', quoted), ('-isystem', angled), ('-I', angled)):
            if word.startswith(flag):
                value = word[len(flag):]
                if value:
                    command.append(word)
                else:
                    value = words[at + 1]
                    command += [flag, value]
                    skip = True
                folders.append(os.path.normpath(os.path.join(directory, value)))
                break
        else:
            command.append(word)
    angled += system_folders
    return command + ['-fsyntax-only'], quoted + angled, angled


BATCH = re.compile(r'/unity/batch_\d+\.cpp$')


def batches(build):
    with open(os.path.join(build, 'compile_commands.json')) as f:
        for entry in json.load(f):
            path = os.path.normpath(os.path.join(entry['directory'], entry['file']))
            if not BATCH.search(path):
                continue
            with open(path) as batch:
                sources = [os.path.normpath(os.path.join(os.path.dirname(path), m.group(3)))
                           for m in INCLUDE.finditer(batch.read())]
            yield entry, sources


def chosen_sources(build, files):
    """(source, command, directory, names that chose it) for each source to compile alone."""
    system_folders = None
    chosen = []
    for entry, sources in batches(build):
        if system_folders is None:
            system_folders = compiler_folders(shlex.split(entry['command'])[0] if 'command' in entry
                                              else entry['arguments'][0])
        command, quoted, angled = parse_command(entry, system_folders)
        tree = IncludeTree(files, quoted, angled)
        before = set()  # files the sources before this one include, and those sources
        for source in sources:
            own = tree.closure(source) | {source}
            extra = before - own
            if extra:
                used = files.used_names(source)
                offered = set().union(*(files.names[path] for path in extra))
                suspects = used & offered
                if suspects:
                    # What the source's own files declare, members included: a class of its own may
                    # call its members unqualified.
                    suspects -= set().union(*(files.names[path] | files.members[path] for path in own))
                if suspects:
                    chosen.append((source, command, entry['directory'], sorted(suspects)))
            before |= own
    return chosen


def compile_alone(item):
    source, command, directory, _ = item
    result = subprocess.run(command + [source], cwd=directory, capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('build')
    parser.add_argument('--jobs', type=int, default=os.cpu_count())
    parser.add_argument('--list', action='store_true', help='list the chosen sources and their names only')
    args = parser.parse_args()
    started = time.monotonic()
    files = Files()
    chosen = chosen_sources(args.build, files)
    chose = time.monotonic() - started
    if args.list:
        for source, _, _, names in chosen:
            print(source, ' '.join(names[:8]))
    print(f'check-alone: {len(chosen)} sources chosen in {chose:.1f} s', flush=True)
    if args.list:
        return 0
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for (source, _, _, names), (code, output) in zip(chosen, pool.map(compile_alone, chosen)):
            if code != 0:
                failed += 1
                print(f'check-alone: {source} does not compile on its own:\n{output}', flush=True)
    print(f'check-alone: {len(chosen) - failed} of {len(chosen)} compile on their own '
          f'({time.monotonic() - started:.0f} s)')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
