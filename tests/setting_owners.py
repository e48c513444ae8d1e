#!/usr/bin/env python3
"""Fails, naming each file and line, when a set-up field that has a setter is written outside
it. Every user setting has one owner: the screen, the remote command and the coherence pass
call the setter, which checks the value, derives the value in force and asks for the redraw.
Besides the setter, only the writers the table names (the set-up's import, defaults and repair)
may write the field.

A write is an assignment, a compound assignment, ++ or --, a memcpy/memset/strcpy into the
field, a non-const reference or pointer bound to it, or its address passed to a function that
is not listed as reading only. Writes to an enclosing member (Config.TrigDepart for
Config.TrigDepart.Type) count too.

  setting_owners.py ROOT [TABLE]                check the program's folders under ROOT against
                                                TABLE (default: ROOT/tests/setting_owners.txt)
  setting_owners.py --expect-fail ROOT [TABLE]  the fixture: succeeds only when exactly the
                                                lines marked "// stray" are reported
"""
import os
import re
import sys

from decl_once import SUBSYSTEMS, clean

IDENT = re.compile(r"[A-Za-z_]\w*")
INDEX = r"(?:\s*\[[^\]]*\])*"
COPY_INTO = ("memcpy", "memset", "memmove", "strcpy", "strncpy", "snprintf", "sprintf")


class Setting:
    def __init__(self, field, setter, allowed, where):
        self.field = field               # e.g. Config.TrigEnt[][]
        self.setter = setter             # (file, function)
        self.allowed = allowed           # [(file, function or None)]
        self.where = where               # table line, for messages
        self.paths = []                  # the field and its enclosing members below the record
        parts = field.replace("[]", "").split(".")
        for k in range(len(parts), 1, -1):
            self.paths.append(".".join(parts[:k]))

    def may_write(self, rel, func):
        if (rel, func) == self.setter:
            return True
        return any(rel == f and (fn is None or fn == func) for f, fn in self.allowed)


def read_table(path):
    """The settings and the functions that only read through a pointer ('@reads NAME ...');
    '@import FILE[:FUNCTION] ...' names writers allowed for every field (import, defaults)."""
    settings, readers, common = [], set(), []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("@reads"):
                readers.update(line.split()[1:])
                continue
            if line.startswith("@import"):
                for a in line.split()[1:]:
                    afile, _, afunc = a.partition(":")
                    common.append((afile, afunc or None))
                continue
            cols = [c.strip() for c in line.split("|")]
            if len(cols) != 3:
                raise SystemExit("%s:%d: expected 'field | file:setter | allowed writers'" % (path, n))
            sfile, _, sfunc = cols[1].partition(":")
            allowed = []
            for a in cols[2].split():
                afile, _, afunc = a.partition(":")
                allowed.append((afile, afunc or None))
            settings.append(Setting(cols[0], (sfile, sfunc), allowed, "%s:%d" % (path, n)))
    for s in settings:
        s.allowed.extend(common)
    return settings, readers


def function_spans(text):
    """[(start, end, name)] of every function body at file or namespace scope."""
    spans, depth, i, head_start = [], 0, 0, 0
    blocks = 0                           # namespace / extern "C" blocks entered
    while i < len(text):
        c = text[i]
        if c in ";}" and depth == 0:
            if c == "}" and blocks:
                blocks -= 1
            head_start = i + 1
        elif c == "{" and depth == 0:
            head = " ".join(text[head_start:i].split())
            if re.match(r"^(?:namespace\b[\w:\s]*|extern\s*\"\"\s*)$", head):
                blocks += 1
                head_start = i + 1
            else:
                # Find the matching brace; the body is a function when the head has a call shape.
                d, j = 0, i
                while j < len(text):
                    if text[j] == "{":
                        d += 1
                    elif text[j] == "}":
                        d -= 1
                        if d == 0:
                            break
                    j += 1
                name = None
                if "(" in head and "=" not in head.split("(")[0]:
                    names = IDENT.findall(head[:head.index("(")])
                    name = names[-1] if names else None
                spans.append((i, j, name))
                i = j
                head_start = j + 1
        i += 1
    return spans


def statement_start(text, pos):
    k = max(text.rfind(";", 0, pos), text.rfind("{", 0, pos), text.rfind("}", 0, pos))
    return k + 1


def writes(text, path, readers, whole):
    """Positions where the member `path` (e.g. Config.TrigDepart) is written; with `whole`, only
    writes of the member as a whole count (not of its other members)."""
    parts = path.split(".")
    field = r"(?<![\w.>])" + r"\s*\.\s*".join(re.escape(p) for p in parts) + r"\b"
    if whole:
        field += r"(?!" + INDEX + r"\s*(?:\.|->))"
    found = []
    for m in re.finditer(field + INDEX + r"\s*(?:[-+*/%&|^]|<<|>>)?=(?!=)", text):
        found.append(m.start())
    for m in re.finditer(field + INDEX + r"\s*(?:\+\+|--)", text):
        found.append(m.start())
    for m in re.finditer(r"(?:\+\+|--)\s*" + field, text):
        found.append(m.start())
    for m in re.finditer(r"\b(?:std\s*::\s*)?(%s)\s*\(\s*&?\s*" % "|".join(COPY_INTO) + field, text):
        found.append(m.start())
    # A reference or pointer bound to it: `T& r = F`, `T* p = &F`, `for (T& x : F)`.
    for m in re.finditer(r"[\w>\]]\s*[&*]\s*\w+\s*[=:]\s*&?\s*" + field, text):
        if "const" not in text[statement_start(text, m.start()):m.start() + 1].split("(")[-1]:
            found.append(m.start())
    # Its address passed on or returned: `f(&F)`, `return &F`.
    for m in re.finditer(r"&\s*" + field, text):
        before = text[:m.start()].rstrip()
        if before.endswith("return"):
            found.append(m.start())
            continue
        if before.endswith("=") and before[-2:-1] not in ("=", "!", "<", ">"):
            # Assigned to a pointer: a write unless the pointer is to const, here or where
            # it was declared.
            if "const" in text[statement_start(text, m.start()):m.start()]:
                continue
            name = IDENT.findall(before[-80:])
            if name and re.search(r"\bconst\b[\w\s:<>]*\*\s*%s\s*[=;]" % re.escape(name[-1]),
                                  text[:m.start()]):
                continue
            found.append(m.start())
            continue
        if not before or before[-1] not in "(,":
            continue
        # The function whose argument list holds it.
        d, k = 0, len(before) - 1
        while k >= 0:
            if before[k] == ")":
                d += 1
            elif before[k] == "(":
                if d == 0:
                    break
                d -= 1
            k -= 1
        callee = IDENT.findall(before[:k])[-1:] if k >= 0 else []
        if not callee or callee[0] not in readers:
            found.append(m.start())
    return sorted(set(found))


def program_files(root):
    for sub in SUBSYSTEMS:
        for dirpath, _, files in os.walk(os.path.join(root, sub)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h", ".hpp")):
                    yield os.path.join(dirpath, name)


def scan(root, settings, readers):
    """([(rel, line, message)] of stray writes, [messages] about the table itself)."""
    stray, problems = [], []
    setters_seen = set()
    for path in program_files(root):
        rel = os.path.relpath(path, root)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = clean(f.read())
        spans = function_spans(text)
        for s in settings:
            if s.setter[0] == rel and any(n == s.setter[1] for _, _, n in spans):
                setters_seen.add(s.field)
            for k, p in enumerate(s.paths):
                if p.rsplit(".", 1)[-1] not in text:
                    continue
                for pos in writes(text, p, readers, k > 0):
                    func = next((n for a, b, n in spans if a < pos < b), None)
                    if s.may_write(rel, func):
                        continue
                    line = text.count("\n", 0, pos) + 1
                    stray.append((rel, line, "%s written in %s; its setter is %s (%s)" %
                                  (p, func or "file scope", s.setter[1], s.setter[0])))
    for s in settings:
        if s.field not in setters_seen:
            problems.append("%s: setter %s of %s not found in %s" %
                            (s.where, s.setter[1], s.field, s.setter[0]))
    return sorted(set(stray)), problems


def marked_lines(root):
    out = set()
    for path in program_files(root):
        rel = os.path.relpath(path, root)
        with open(path, encoding="utf-8", errors="replace") as f:
            for n, line in enumerate(f, 1):
                if "// stray" in line:
                    out.add((rel, n))
    return out


def main():
    args = sys.argv[1:]
    expect_fail = bool(args) and args[0] == "--expect-fail"
    if expect_fail:
        args = args[1:]
    root = args[0]
    table = args[1] if len(args) > 1 else os.path.join(root, "tests", "setting_owners.txt")
    settings, readers = read_table(table)
    stray, problems = scan(root, settings, readers)
    for rel, line, msg in stray:
        print("%s:%d: %s" % (rel, line, msg))
    for p in problems:
        print(p)
    if expect_fail:
        found = {(rel, line) for rel, line, _ in stray}
        marked = marked_lines(root)
        for rel, line in sorted(marked - found):
            print("fixture: %s:%d is a stray write that was not reported" % (rel, line))
        for rel, line in sorted(found - marked):
            print("fixture: %s:%d was reported but is not a stray write" % (rel, line))
        if not marked or found != marked or problems:
            return 1
        return 0
    if stray:
        print("%d writes of a set-up field outside its setter" % len(stray))
    return 1 if stray or problems else 0


if __name__ == "__main__":
    sys.exit(main())
