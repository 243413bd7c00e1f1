#!/usr/bin/env bash
# Builds the window, the command line and the sample maker (nothing else), makes a sample pair of
# projects with a substance library and opens the window on them, with the embedded Firebird engine
# (no server). Without a graphical display it runs the command-line comparison of the same pair.
# Run it as an ordinary user: missing Debian packages are installed through sudo (as root: directly);
# they start no service. The build lands in build-program/, the samples in przyklady/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUDOWA=build-program
# Each target's files are compiled in batches (unity build): a first build takes a third less time.
cmake -S . -B "$BUDOWA" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 > /dev/null
cmake --build "$BUDOWA" -j"$(nproc)" --target porownaj_projekty porownaj_projekty_proces porownaj_projekty_cli porownaj_projekty_przyklady
# The library goes where the program looks for it by default: beside the program.
"$BUDOWA/bin/porownaj_projekty_przyklady" przyklady "$BUDOWA/bin/SUBST_WSK_ROZE.FB"
P1="$PWD/przyklady/projekt1.zelvok"
P2="$PWD/przyklady/projekt2.zelvok"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUDOWA/bin/porownaj_projekty" "$P1" "$P2"
fi
echo "Brak ekranu graficznego: porównanie w wierszu poleceń." >&2
"$BUDOWA/bin/porownaj_projekty_cli" --tak --biblioteka "$BUDOWA/bin/SUBST_WSK_ROZE.FB" "$P1" "$P2" || true
