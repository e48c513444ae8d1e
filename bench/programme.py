#!/usr/bin/python3
"""The program itself under Xvfb: time from its start to the graph page against the sum of the
waits it must keep (the settling waits it reports, and the start page's 2.86 s), in emulation
and on the simulated FPGA; then its CPU share on the live graph page over 10 s.

Usage: bench/programme.py [build folder, default build-rel]. VKR_BENCH_SMOKE=1: one start and a
1 s CPU reading. Each figure is printed with its goal and whether it is met; the exit status is
0 even when a goal is missed (figures, not a test)."""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

START_PAGE_S = 2.86          # the start page's countdown
EXCESS_GOAL_MS = 150.0       # start-up beyond the waits it keeps
CPU_GOAL_PCT = 3.0           # live graph page, share of one core

SMOKE = os.environ.get("VKR_BENCH_SMOKE") == "1"
top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "build-rel"))
program = os.path.join(build, "vkr7395")
assets = os.path.join(build, "assets")


def start_xvfb():
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x800x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    num = b""
    while not num.endswith(b"\n"):
        c = os.read(r, 1)
        if not c:
            break
        num += c
    os.close(r)
    return proc, ":" + num.decode().strip()


def warm_server(display):
    """A fresh Xvfb builds its keyboard map for the first client that asks for it, and paints its
    whole frame buffer for the first time when the first window is mapped (each over 80 ms on a
    loaded machine; the server's own start, not the program's): do both once before timing."""
    import ctypes
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_int)]
    x11.XGetKeyboardMapping.restype = ctypes.c_void_p
    x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                        ctypes.POINTER(ctypes.c_int)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                        ctypes.c_ulong]
    x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    d = x11.XOpenDisplay(display.encode())
    if not d:
        return
    w = x11.XCreateSimpleWindow(d, x11.XDefaultRootWindow(d), 0, 0, 1280, 800, 0, 0, 0)
    x11.XMapWindow(d, w)
    x11.XSync(d, 0)
    x11.XDestroyWindow(d, w)
    x11.XSync(d, 0)
    lo, hi, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    x11.XDisplayKeycodes(d, ctypes.byref(lo), ctypes.byref(hi))
    m = x11.XGetKeyboardMapping(d, lo.value, hi.value - lo.value + 1, ctypes.byref(per))
    if m:
        x11.XFree(m)
    x11.XCloseDisplay(d)


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def new_root():
    root = tempfile.mkdtemp(prefix="vkr-bench-prog-")
    shutil.copytree(assets, root, dirs_exist_ok=True)
    conf = os.path.join(root, "root/vkr7395/conf")
    zudazi = os.path.join(root, "root/vkr7395/zudazi")
    os.makedirs(conf, exist_ok=True)
    os.makedirs(zudazi, exist_ok=True)
    os.makedirs(os.path.join(root, "var/log"), exist_ok=True)
    with open(os.path.join(conf, "name.dat"), "w") as f:
        f.write("QNRX\nVKR7395\n")
    with open(os.path.join(zudazi, "recappnew"), "wb") as f:
        f.write(b"\341\020" + b"\0" * 10)
    with open(os.path.join(conf, "option.dat"), "a") as f:
        f.write("PORT=%d\n" % free_port())
    return root


def status(root):
    try:
        with open(os.path.join(root, "var/log/vkr-status"), encoding="latin-1") as f:
            return dict(l.rstrip("\n").split("=", 1) for l in f if "=" in l)
    except OSError:
        return {}


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])   # utime + stime


def print_stages(trace, t0):
    """The start-up stages the program printed (VKR_STARTUP_TRACE=1): the time of each from exec
    and the time since the stage before on the same line of work (main thread, or the
    initialisation's steps)."""
    trace.flush()
    trace.seek(0)
    stages = []
    for line in trace:
        f = line.split()
        if len(f) == 3 and f[0] == "startup":
            stages.append((f[1], (int(f[2]) * 1000 - t0) / 1e6))
    last = {}
    out = []
    for name, t in stages:
        lane = "init" if name.startswith("step") or name == "initdone" else "main"
        out.append("%s %.0f (+%.0f)" % (name, t, t - last.get(lane, 0.0)))
        last[lane] = t
    if out:
        print("  stages (ms from exec): " + ", ".join(out))


def run(display, sim, cpu_seconds):
    root = new_root()
    env = dict(os.environ, DISPLAY=display, VKR_ROOT=root, VKR_STATUS_FILE="/var/log/vkr-status")
    env.pop("VKR_VIRTUAL_WAITS", None)
    env["VKR_STARTUP_TRACE"] = "1"
    trace = open(os.path.join(root, "startup-trace"), "w+")
    if sim:
        env["VKR_FPGA"] = "sim"
    t0 = time.monotonic_ns()
    proc = subprocess.Popen([program, "DW"], env=env, stdout=subprocess.DEVNULL, stderr=trace)
    mode = "simulated FPGA" if sim else "emulation"
    try:
        deadline = time.monotonic() + 120
        s = {}
        while time.monotonic() < deadline and proc.poll() is None:
            s = status(root)
            if int(s.get("fin_page_garde_ns", "-1")) > 0:
                break
            time.sleep(0.05)
        if int(s.get("fin_page_garde_ns", "-1")) <= 0:
            print("start-up (%s): the graph page did not open" % mode)
            return
        total = (int(s["fin_page_garde_ns"]) - t0) / 1e6
        waits = int(s["attentes_reglage_us"]) / 1e3 + START_PAGE_S * 1e3
        excess = total - waits
        print("start to graph page (%s): %.0f ms; waits kept %.0f ms (settling %.0f + start page %.0f);"
              " excess %.0f ms, goal <= %.0f ms: %s"
              % (mode, total, waits, waits - START_PAGE_S * 1e3, START_PAGE_S * 1e3, excess,
                 EXCESS_GOAL_MS, "met" if excess <= EXCESS_GOAL_MS else "NOT met"))
        print_stages(trace, t0)
        if cpu_seconds > 0:
            time.sleep(1)
            hz = os.sysconf("SC_CLK_TCK")
            c0, w0 = cpu_ticks(proc.pid), time.monotonic()
            time.sleep(cpu_seconds)
            c1, w1 = cpu_ticks(proc.pid), time.monotonic()
            pct = 100.0 * (c1 - c0) / hz / (w1 - w0)
            print("live graph page CPU (%s, %.0f s): %.1f %% of a core, goal <= %.0f %%: %s"
                  % (mode, w1 - w0, pct, CPU_GOAL_PCT, "met" if pct <= CPU_GOAL_PCT else "NOT met"))
    finally:
        if proc.poll() is None:
            proc.send_signal(signal.SIGKILL)
            proc.wait()
        trace.close()
        shutil.rmtree(root, ignore_errors=True)


def main():
    if not os.access(program, os.X_OK):
        print("no program at %s" % program)
        return 1
    xvfb, display = start_xvfb()
    try:
        warm_server(display)
        print("cores: %d, load: %.2f %.2f %.2f" % ((os.cpu_count() or 0,) + os.getloadavg()))
        run(display, False, 1 if SMOKE else 10)
        if not SMOKE:
            run(display, True, 0)
    finally:
        xvfb.terminate()
        xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
