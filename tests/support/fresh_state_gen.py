#!/usr/bin/python3
"""Writes the list of the program's global records for the unit tests' fresh-state helper.

Every `extern` variable the headers of the subsystem folders declare is listed (functions,
constants and headers without `#pragma once`, which are lists for X macros, are left out);
support/fresh_state.cpp decides by type which ones it can put back (see there).

usage: fresh_state_gen.py OUT.cpp SOURCE_DIR FOLDER...
"""
import os
import re
import sys


def statements(text):
    """The `extern ...;` statements of a header, comments removed, one line each."""
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    out = []
    for m in re.finditer(r"(?m)^extern\s+([^;{}]*);", text):
        out.append(" ".join(m.group(1).split()))
    return out


def split_top(s):
    """Splits at commas outside <>, () and []."""
    parts, depth, cur = [], 0, ""
    for ch in s:
        if ch in "<([":
            depth += 1
        elif ch in ">)]":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += ch
    parts.append(cur)
    return parts


def names(stmt):
    if stmt.startswith('"') or "(" in stmt:
        return []   # extern "C" blocks, functions and function pointers
    words = stmt.split()
    if "const" in words[:2] or "constexpr" in words:
        return []
    stmt = re.sub(r"\[[^\]]*\]", "", stmt)
    stmt = re.sub(r"=.*", "", stmt)
    out = []
    for part in split_top(stmt):
        ids = re.findall(r"[A-Za-z_][A-Za-z0-9_]*", part)
        if ids:
            out.append(ids[-1])
    return out


def main():
    out_path, src = sys.argv[1], sys.argv[2]
    headers, records = [], []
    seen = set()
    for folder in sys.argv[3:]:
        for dirpath, _, files in sorted(os.walk(os.path.join(src, folder))):
            for f in sorted(files):
                if not f.endswith(".h"):
                    continue
                path = os.path.join(dirpath, f)
                with open(path, encoding="utf-8", errors="replace") as h:
                    text = h.read()
                if "#pragma once" not in text:
                    continue
                rel = os.path.relpath(path, src)
                headers.append(rel)
                for stmt in statements(text):
                    for n in names(stmt):
                        if n not in seen:
                            seen.add(n)
                            records.append(n)
    body = ["// Written by tests/support/fresh_state_gen.py at build time: do not edit.",
            '#include "support/fresh_state_records.h"', ""]
    body += ['#include "%s"' % h for h in headers]
    body += ["", "void FreshStateListRecords(FreshStateRecords& r) {"]
    body += ['  r.Keep(::%s, "%s");' % (n, n) for n in records]
    body += ["}", ""]
    text = "\n".join(body)
    try:
        with open(out_path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
