#!/usr/bin/env bash
# Builds (release) when needed and starts the recorder in emulation in a sandbox root.
# Usage: scripts/run.sh [letters]   (default DW)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
letters="${1:-DW}"
scripts/deps.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-run -j"$(nproc)" --target vkr7395 vkr-xshot vkr-xinput vkr-cnf assets
export VKR_ROOT="${VKR_ROOT:-$HOME/.local/share/vkr7395/root}"
mkdir -p "$VKR_ROOT"
# Icons, pictures and the paper font the build generated, without overwriting files of the root.
cp -rn build-run/assets/. "$VKR_ROOT"/
echo "root: $VKR_ROOT"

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
