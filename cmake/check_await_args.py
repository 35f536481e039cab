#!/usr/bin/env python3
"""Fails on a lambda or a braced temporary in the arguments of a co_await'ed call.

GCC 12 can destroy such a temporary twice when the awaited call suspends (a lambda turned
into a std::function parameter, a braced record): hold it in a named local of the parameter's
type and pass that instead.

    check_await_args.py <folder>...

A folder named await_fixture (the check's own plants) is passed over unless it is named.

Names each offence by file and line, then how many there are; exits 1 if there is any.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc", ".cxx")
IDENT = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")


def blank_comments_and_literals(text):
    """Comments, string and character literals become spaces; newlines stay, so lines count."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i + m.end())
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():
                run = re.search(r"[A-Za-z0-9_.]*$", text[:i]).group(0)
                if run[:1].isdigit():  # digit separator: 1'000
                    out.append(c)
                    i += 1
                    continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + (c if j - i >= 2 else ""))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def closing(text, i, open_c, close_c):
    """Index just past the bracket that closes the one at i (or len(text))."""
    depth = 0
    for j in range(i, len(text)):
        if text[j] == open_c:
            depth += 1
        elif text[j] == close_c:
            depth -= 1
            if depth == 0:
                return j + 1
    return len(text)


def skip_space(text, i):
    while i < len(text) and text[i].isspace():
        i += 1
    return i


def call_argument_lists(text, i):
    """The argument lists of the call chain that starts at i (the operand of co_await)."""
    lists = []
    n = len(text)
    while True:
        i = skip_space(text, i)
        if i >= n:
            return lists
        m = IDENT.match(text, i)
        if m:
            i = m.end()
            continue
        if text.startswith("::", i) or text.startswith("->", i):
            i += 2
            continue
        if text[i] in ".*&":
            i += 1
            continue
        if text[i] == "<":  # template arguments after a name
            j = closing(text, i, "<", ">")
            if ";" in text[i:j]:
                return lists
            i = j
            continue
        if text[i] == "[":  # subscript
            i = closing(text, i, "[", "]")
            continue
        if text[i] == "(":
            j = closing(text, i, "(", ")")
            lists.append((i + 1, j - 1))
            i = j
            continue
        return lists


def offence(args):
    """'a lambda', 'a braced temporary' or None, for one argument list's text."""
    for k, c in enumerate(args):
        if c == "[":
            before = args[:k].rstrip()
            if not before or before[-1] in "(,=":
                return "a lambda"
    if "{" in args:
        return "a braced temporary"
    return None


def check_file(path, shown):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = blank_comments_and_literals(f.read())
    found = []
    for m in re.finditer(r"\bco_await\b", text):
        for start, end in call_argument_lists(text, m.end()):
            kind = offence(text[start:end])
            if kind:
                line = text.count("\n", 0, m.start()) + 1
                found.append(f"{shown}:{line}: {kind} in the arguments of a co_await'ed call")
                break
    return found


def scan(folders, fixture, check):
    """Runs `check(path, shown)` over every source under the folders; a folder named `fixture`
    (a check's own plants) is passed over unless it is named itself."""
    found = []
    for folder in folders:
        folder = os.path.abspath(folder)
        for root, dirs, files in os.walk(folder):
            dirs[:] = sorted(d for d in dirs if d != fixture)
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(root, name)
                    found += check(path, os.path.relpath(path, folder))
    return found


def pattern_check(patterns):
    """A check for `scan`: each match of a (regex, kind) pair, comments and literals blanked
    first, as "file:line: kind", once per line and kind, in line order."""
    def check(path, shown):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = blank_comments_and_literals(f.read())
        found = []
        for pattern, kind in patterns:
            for m in pattern.finditer(text):
                line = text.count("\n", 0, m.start()) + 1
                found.append((line, f"{shown}:{line}: {kind}"))
        return [message for _, message in sorted(set(found))]
    return check


def main(folders):
    found = scan(folders, "await_fixture", check_file)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} co_await'ed call(s) take a temporary that GCC 12 may destroy twice;"
              " hold it in a named local")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or [os.path.join(os.path.dirname(__file__), "..", "src")]))
