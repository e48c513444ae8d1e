#!/usr/bin/env bash
# Installs the Debian packages listed in .ci/packages when one is missing (idempotent).
# One dpkg-query answers for the whole list, so a start with nothing missing costs a moment.
set -euo pipefail
cd "$(dirname "$0")/.."
wanted=()
while read -r pkg _; do
  pkg="${pkg%%#*}"
  [ -n "$pkg" ] && wanted+=("$pkg")
done < .ci/packages
[ ${#wanted[@]} -eq 0 ] && exit 0
# Lines "name<TAB>status" for the packages dpkg knows; unknown ones are simply absent.
installed=$(dpkg-query -W -f='${binary:Package}\t${Status}\n' "${wanted[@]}" 2>/dev/null \
  | awk -F'\t' '$2 ~ /ok installed$/ { sub(/:.*/, "", $1); print $1 }' || true)
missing=()
for pkg in "${wanted[@]}"; do
  grep -qxF "$pkg" <<<"$installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "deps: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
