#!/usr/bin/python3
"""scripts/deps.sh against stand-ins of dpkg-query, apt-get and sudo on PATH.

Every start of the recorder runs it, so with the whole list installed it must ask dpkg once and
install nothing; with packages missing it installs exactly those, once.

usage: check_deps.py SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

SHIM_DPKG = """#!/bin/sh
pkgs=""
for a in "$@"; do case "$a" in -*) ;; *) pkgs="$pkgs $a" ;; esac; done
echo "dpkg-query$pkgs" >>"$SHIM_LOG"
for a in "$@"; do
  case "$a" in
    -*) ;;
    *)
      case " $SHIM_MISSING " in
        *" $a "*) echo "dpkg-query: no packages found matching $a" >&2 ;;
        *) printf '%s:amd64\\tinstall ok installed\\n' "$a" ;;
      esac ;;
  esac
done
"""
SHIM_APT = """#!/bin/sh
echo "apt-get $*" >>"$SHIM_LOG"
"""
SHIM_SUDO = """#!/bin/sh
"$@"
"""


def run(src, missing):
    with tempfile.TemporaryDirectory() as tmp:
        shutil.copytree(os.path.join(src, "scripts"), os.path.join(tmp, "scripts"))
        shutil.copytree(os.path.join(src, ".ci"), os.path.join(tmp, ".ci"))
        shims = os.path.join(tmp, "shims")
        os.mkdir(shims)
        for name, body in (("dpkg-query", SHIM_DPKG), ("apt-get", SHIM_APT), ("sudo", SHIM_SUDO)):
            path = os.path.join(shims, name)
            with open(path, "w") as f:
                f.write(body)
            os.chmod(path, 0o755)
        log = os.path.join(tmp, "calls.log")
        open(log, "w").close()
        env = dict(os.environ, PATH=shims + ":" + os.environ["PATH"], SHIM_LOG=log,
                   SHIM_MISSING=" ".join(missing))
        r = subprocess.run(["bash", os.path.join(tmp, "scripts", "deps.sh")], env=env,
                           capture_output=True, text=True, timeout=120)
        with open(log) as f:
            calls = f.read().splitlines()
        return r, calls


def main():
    src = sys.argv[1]
    with open(os.path.join(src, ".ci", "packages")) as f:
        wanted = [l.split("#")[0].strip() for l in f]
    wanted = [p for p in wanted if p]
    failures = []

    r, calls = run(src, [])
    queries = [c for c in calls if c.startswith("dpkg-query")]
    if r.returncode != 0:
        failures.append("nothing missing: exit %d\n%s" % (r.returncode, r.stderr))
    if len(queries) != 1:
        failures.append("nothing missing: %d dpkg-query runs, want 1" % len(queries))
    elif sorted(queries[0].split()[1:]) != sorted(wanted):
        failures.append("nothing missing: asked for %s" % queries[0])
    if any(c.startswith("apt-get") for c in calls):
        failures.append("nothing missing: apt-get ran: %s" % calls)

    missing = [wanted[0], wanted[-1]]
    r, calls = run(src, missing)
    installs = [c for c in calls if c.startswith("apt-get") and " install " in c]
    if r.returncode != 0:
        failures.append("two missing: exit %d\n%s" % (r.returncode, r.stderr))
    if len(installs) != 1 or installs[0].split()[-2:] != missing:
        failures.append("two missing: installs %s, want one of %s" % (installs, missing))

    for f in failures:
        print("FAIL:", f)
    failed = len({f.split(":")[0] for f in failures})
    print("%d passed, %d failed" % (2 - failed, failed))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
