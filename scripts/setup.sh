#!/bin/sh
# Installs what building and testing quelmar needs on Debian 12, and only what
# is missing. Runs apt-get update at most once. Needs root (or sudo) only when
# something is missing.
set -eu

PACKAGES="g++ make cmake ninja-build python3 llvm-19-dev clang-19 llvm-19-tools
libgtest-dev libclang-rt-19-dev clang-format-19 z3 cvc5 csmith libcsmith-dev
libc6-dev-i386 lib32gcc-12-dev"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing="$missing $p"
  fi
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "setup: missing packages:$missing; run this script as root" >&2
  exit 1
fi

echo "setup: installing$missing"
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
