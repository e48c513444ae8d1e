#!/usr/bin/env python3
"""Fails, naming file and line, when subsystem code calls an OS entry point that takes a
path or runs a command directly instead of going through platform/."""
import os
import re
import sys

SUBSYSTEMS = ["app", "core", "acquisition", "ui", "display", "settings", "storage", "filemanager",
              "paper", "remote", "power", "scripting", "buses", "customer"]
CALLS = ["open", "fopen", "stat", "lstat", "access", "unlink", "remove", "rename", "mkdir",
         "rmdir", "opendir", "scandir", "chdir", "statvfs", "statfs", "truncate", "system",
         "popen", "execl", "execlp", "execle", "execv", "execvp", "execvpe", "fopen64",
         "open64", "freopen", "cairo_surface_write_to_png",
         "cairo_image_surface_create_from_png"]
CALL_RE = re.compile(r"(?<![\w.>:])(?:::)?(%s)\s*\(" % "|".join(CALLS))
FS_RE = re.compile(r"std::filesystem|<filesystem>")


def strip(line, state):
    """Removes comments and string literals; state carries an open block comment."""
    out, i = [], 0
    while i < len(line):
        if state[0]:
            j = line.find("*/", i)
            if j < 0:
                return "".join(out)
            state[0], i = False, j + 2
            continue
        if line.startswith("//", i):
            break
        if line.startswith("/*", i):
            state[0], i = True, i + 2
            continue
        c = line[i]
        if c in "\"'":
            j = i + 1
            while j < len(line) and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def scan(root):
    hits = []
    for sub in SUBSYSTEMS:
        base = os.path.join(root, sub)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h", ".hpp", ".cc")):
                    continue
                path = os.path.join(dirpath, name)
                state = [False]
                with open(path, encoding="utf-8", errors="replace") as f:
                    for n, raw in enumerate(f, 1):
                        line = strip(raw, state)
                        m = CALL_RE.search(line) or FS_RE.search(line)
                        if m:
                            hits.append("%s:%d: direct OS call '%s'" %
                                        (os.path.relpath(path, root), n, m.group(0).strip("( ")))
    return hits


def main():
    args = sys.argv[1:]
    expect_fail = False
    if args and args[0] == "--expect-fail":
        expect_fail, args = True, args[1:]
    hits = scan(args[0])
    for h in hits:
        print(h)
    if expect_fail:
        if not hits:
            print("fixture: expected a direct call to be reported")
            return 1
        return 0
    return 1 if hits else 0


if __name__ == "__main__":
    sys.exit(main())
