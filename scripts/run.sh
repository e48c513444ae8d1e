#!/usr/bin/env bash
# Builds (release) when needed and starts the recorder in emulation in a sandbox root.
# Usage: scripts/run.sh [letters]   (default DW)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
letters="${1:-DW}"
scripts/deps.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-run -j"${VKR_JOBS:-$(nproc)}" --target vkr7395 vkr-xshot vkr-xinput vkr-cnf assets
export VKR_ROOT="${VKR_ROOT:-$HOME/.local/share/vkr7395/root}"
mkdir -p "$VKR_ROOT"
# Icons, pictures and the paper font the build generated, without overwriting files of the root.
cp -rn build-run/assets/. "$VKR_ROOT"/
echo "root: $VKR_ROOT"

# A root that starts clean: the identity file (the option file is read only with it), an
# instrument serial number (else the start page reports it missing), and a remote port.
conf="$VKR_ROOT/root/vkr7395/conf"
zudazi="$VKR_ROOT/root/vkr7395/zudazi"
mkdir -p "$conf" "$zudazi"
[ -e "$conf/name.dat" ] || printf 'QNRX\nVKR7395\n' >"$conf/name.dat"
if [ ! -e "$zudazi/recappnew" ]; then
  # 12-byte instrument record: serial number 4321 (little-endian), the rest zero.
  printf '\341\020\0\0\0\0\0\0\0\0\0\0' >"$zudazi/recappnew"
  echo "serial number: 4321 (in $zudazi/recappnew)"
fi
if ! grep -qs '^PORT=' "$conf/option.dat"; then
  # Port 23 when this user may listen on it and nobody does, else a free one.
  port=$(/usr/bin/python3 -c '
import socket
s = socket.socket()
try:
    s.bind(("127.0.0.1", 23))
except OSError:
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')
  echo "PORT=$port" >>"$conf/option.dat"
  [ "$port" = 23 ] || echo "port 23 is taken or needs privileges: remote control on port $port ($conf/option.dat)"
fi
echo "remote control: port $(grep -m1 '^PORT=' "$conf/option.dat" | cut -d= -f2) on 127.0.0.1"

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "display: $DISPLAY"
else
  size=1280x800x24
  case "$letters" in *E*|*V*) size=1480x800x24 ;; esac
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 5 -screen 0 "$size" -nolisten tcp -noreset 5>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r num <"$fifo"; rm -f "$fifo"
  export DISPLAY=":$num"
  echo "display: $DISPLAY (new Xvfb $size)"
  echo "to look: $top/build-run/tools/vkr-xshot --display $DISPLAY out.png"
fi
set +e
"$top/build-run/vkr7395" "$letters"
status=$?
exit $status
