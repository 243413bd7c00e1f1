#!/usr/bin/env bash
# Builds the program, generates a sample pair of projects with a substance library, and opens the
# window on them (with the embedded Firebird engine, no server). Without a display it runs the
# command-line comparison of the same pair instead. Installs the needed packages when run as root.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then
  bash scripts/setup.sh
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
# The library goes where the program looks for it by default: beside the program.
build/bin/porownaj_projekty_przyklady przyklady build/bin/SUBST_WSK_ROZE.FB
P1="$PWD/przyklady/projekt1.zelvok"
P2="$PWD/przyklady/projekt2.zelvok"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/porownaj_projekty "$P1" "$P2"
fi
echo "Brak ekranu graficznego: porównanie w wierszu poleceń." >&2
build/bin/porownaj_projekty_cli --tak --biblioteka build/bin/SUBST_WSK_ROZE.FB "$P1" "$P2" || true
