#!/usr/bin/python3
"""Compares the program's model dump (vkr-dbcdump) with the reference reader's for every fixture.

    dbc_compare.py DUMP_TOOL FIXTURE_DIR
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def differences(a, b, path="$"):
    if type(a) is not type(b) and not (isinstance(a, (int, float)) and isinstance(b, (int, float))):
        return ["%s: %r != %r" % (path, a, b)]
    if isinstance(a, dict):
        out = []
        for k in sorted(set(a) | set(b)):
            if k not in a or k not in b:
                out.append("%s.%s missing on one side" % (path, k))
            else:
                out += differences(a[k], b[k], "%s.%s" % (path, k))
        return out
    if isinstance(a, list):
        if len(a) != len(b):
            return ["%s: %d items != %d items" % (path, len(a), len(b))]
        out = []
        for i, (x, y) in enumerate(zip(a, b)):
            out += differences(x, y, "%s[%d]" % (path, i))
        return out
    return [] if a == b else ["%s: %r != %r" % (path, a, b)]


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    files = sorted(f for f in os.listdir(folder) if f.endswith(".dbc"))
    failures = 0
    for name in files:
        path = os.path.join(folder, name)
        prog = subprocess.run([tool, path], capture_output=True, text=True)
        ref = subprocess.run([sys.executable, os.path.join(HERE, "dbc_reference.py"), "dump", path],
                             capture_output=True, text=True)
        if prog.returncode != 0 or ref.returncode != 0:
            print("%s: program exit %d, reference exit %d\n%s%s" % (name, prog.returncode, ref.returncode,
                                                                   prog.stderr, ref.stderr))
            failures += 1
            continue
        lines = prog.stdout.strip().splitlines()
        diff = differences(json.loads(lines[-1]), json.loads(ref.stdout))
        if diff:
            failures += 1
            print("%s differs:\n  %s" % (name, "\n  ".join(diff[:20])))
        else:
            print("%s: same model" % name)
    print("%d passed, %d failed" % (len(files) - failures, failures))
    return 1 if failures or not files else 0


if __name__ == "__main__":
    sys.exit(main())
