#!/usr/bin/env python3
"""Fails, naming each header and line, when a free function or an extern global of the program
is declared in more than one header. A name has one declaration, in the header of the file that
defines it (or its folder's services.h when other folders call it); a global declared twice
with different types would link without a word.

  decl_once.py ROOT                 check the program's folders under ROOT
  decl_once.py --expect-fail ROOT   the fixture: succeeds only when a duplicate is found
  decl_once.py --list ROOT          every declared name with its headers
"""
import os
import re
import sys

SUBSYSTEMS = ["app", "core", "acquisition", "ui", "display", "settings", "storage", "filemanager",
              "paper", "remote", "power", "scripting", "buses", "customer", "platform"]

SKIP_START = ("typedef", "using", "static_assert", "friend", "template", "struct", "class",
              "enum", "union", "namespace", "return")
IDENT = re.compile(r"[A-Za-z_]\w*")
FN_PTR = re.compile(r"\(\s*\*\s*([A-Za-z_]\w*)\s*\)")
ARRAY = re.compile(r"\[[^\]]*\]")


def clean(text):
    """The text without comments, string and character literals and preprocessor lines, line
    breaks kept so that positions still give line numbers."""
    out, i, n = [], 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if at_line_start and c == "#":
            # A directive, with its continuation lines.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        at_line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        if c == "\n":
            at_line_start = True
        out.append(c)
        i += 1
    return "".join(out)


def statements(text):
    """(line, namespace, statement) of every ';'-ended statement at file scope, the bodies of
    classes, functions and enums skipped, namespace and extern "C" blocks entered."""
    out, buf, depth, i, line, start = [], [], 0, 0, 1, None
    blocks = []                          # names of the namespaces entered ("" for extern "C")
    skip_depth = None
    while i < len(text):
        c = text[i]
        if c == "\n":
            line += 1
        if skip_depth is not None:
            if c == "{":
                depth += 1
            elif c == "}":
                depth -= 1
                if depth == skip_depth:
                    skip_depth = None
                    buf, start = [], None
                    # A class body's closing "};" or a definition's trailing declarators.
                    j = i + 1
                    while j < len(text) and text[j] in " \t\n":
                        j += 1
                    if j < len(text) and text[j] == ";":
                        line += text.count("\n", i + 1, j)
                        i = j
            i += 1
            continue
        if c == "{":
            head = "".join(buf).strip()
            m = re.match(r"^(?:namespace\b\s*([\w:]*)\s*|extern\s*\"\"\s*)$", head)
            if m or head == "":
                blocks.append(m.group(1) or "" if m else "")
                buf, start = [], None   # enter the block: its declarations count
            else:
                skip_depth = depth
                depth += 1
            i += 1
            continue
        if c == "}":
            if blocks:
                blocks.pop()
            buf, start = [], None       # the end of a namespace or extern "C" block
            i += 1
            continue
        if c == ";":
            if start is not None:
                ns = "::".join(b for b in blocks if b)
                out.append((start, ns, " ".join("".join(buf).split()), line))
            buf, start = [], None
            i += 1
            continue
        if start is None and not c.isspace():
            start = line
        buf.append(c)
        i += 1
    return out


TYPE_WORDS = {"int", "char", "short", "long", "unsigned", "signed", "double", "float", "bool",
              "void", "size_t", "const", "volatile", "auto"}


def signature(stmt):
    """The parameter types of a function declaration, names and default values left out, so that
    overloads of one name (different functions) are told apart."""
    inner = stmt[stmt.index("(") + 1:]
    depth, params, cur = 0, [], []
    for c in inner:
        if c == "(":
            depth += 1
        elif c == ")":
            if depth == 0:
                break
            depth -= 1
        if c == "," and depth == 0:
            params.append("".join(cur))
            cur = []
        else:
            cur.append(c)
    params.append("".join(cur))
    out = []
    for prm in params:
        prm = FN_PTR.sub("(*)", prm.split("=")[0]).strip()
        toks = re.findall(r"[A-Za-z_]\w*|::|[^\sA-Za-z_]", prm)
        if len(toks) > 1 and IDENT.fullmatch(toks[-1]) and toks[-1] not in TYPE_WORDS and \
                toks[-2] != "::":
            toks = toks[:-1]
        if toks:
            out.append(" ".join(toks))
    return ",".join(o for o in out if o != "void")


def declared_name(stmt):
    """('function'|'global', key) for a declaration statement, or None; a function's key is
    its name and parameter types."""
    s = stmt.strip()
    if not s or s.startswith(SKIP_START) or "=" in s.split("(")[0]:
        return None
    if s.startswith("extern"):
        m = FN_PTR.search(s)
        if m:
            return ("global", m.group(1))
        if "(" in s:
            s = s[len("extern"):].strip()
        else:
            body = ARRAY.sub("", s)
            names = IDENT.findall(body)
            return ("global", names[-1]) if names else None
    if s.startswith("static") or s.startswith("constexpr") or s.startswith("inline"):
        return None
    if "(" not in s:
        return None
    m = FN_PTR.search(s)
    if m and s.index(m.group(0)) == s.index("("):
        return None                      # a function pointer without extern: a definition
    head = s[:s.index("(")].strip()
    if head.endswith("operator") or "operator" in head.split()[-1:]:
        return None
    names = IDENT.findall(head)
    if len(names) < 2:                   # a macro call such as FOO(x); has no return type
        return None
    return ("function", "%s(%s)" % (names[-1], signature(s)))


def headers(root):
    for sub in SUBSYSTEMS:
        base = os.path.join(root, sub)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if name.endswith((".h", ".hpp")):
                    yield os.path.join(dirpath, name)


def scan(root):
    where = {}
    for path in headers(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = clean(f.read())
        rel = os.path.relpath(path, root)
        for line, ns, stmt, _ in statements(text):
            d = declared_name(stmt)
            if d:
                key = ns + "::" + d[1] if ns else d[1]
                where.setdefault(key, []).append((rel, line, d[0]))
    return where


def main():
    args = sys.argv[1:]
    mode = None
    if args and args[0] in ("--expect-fail", "--list"):
        mode, args = args[0], args[1:]
    where = scan(args[0])
    if mode == "--list":
        for name in sorted(where):
            print(name, " ".join("%s:%d" % (p, l) for p, l, _ in where[name]))
        return 0
    twice = {n: w for n, w in where.items() if len({p for p, _, _ in w}) > 1}
    for name in sorted(twice):
        kind = twice[name][0][2]
        print("%s '%s' declared in %d headers: %s" %
              (kind, name, len(twice[name]), ", ".join("%s:%d" % (p, l) for p, l, _ in twice[name])))
    if mode == "--expect-fail":
        if not twice:
            print("fixture: expected a name declared in two headers to be reported")
            return 1
        return 0
    if twice:
        print("%d names declared in more than one header" % len(twice))
    return 1 if twice else 0


if __name__ == "__main__":
    sys.exit(main())
