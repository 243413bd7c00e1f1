#!/usr/bin/env bash
# Installs the Debian 12 packages that the project needs and the folder shared by all users.
#   setup.sh            what building and running the program needs: compiler, CMake, Qt 6, the
#                       Firebird client and its embedded engine (no server, no service)
#   setup.sh --testy    also what the tests need: GoogleTest, Xvfb, the checkers of the desktop
#                       entry, the file type and the Debian package, the Firebird tools, and the
#                       Firebird server program for the tests' private server (its system service is
#                       neither started nor left enabled)
# Run by another user than root it only checks, and when something is missing it runs itself again
# through sudo.
set -euo pipefail
PAKIETY=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl1-mesa-dev
         firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-common xdg-utils qt6-translations-l10n
         libxlsxwriter-dev)
PAKIETY_TESTOW=(libgtest-dev git bsdutils firebird3.0-utils xvfb xauth desktop-file-utils libxml2-utils shared-mime-info
                dpkg-dev file poppler-utils python3-openpyxl)
SERWER=firebird3.0-server
FOLDER_WSPOLNY="/var/lib/MIRTAL KV/Zelvok"

testy=0
for a in "$@"; do
  case "$a" in
    --testy) testy=1 ;;
    *) echo "Użycie: setup.sh [--testy]" >&2; exit 2 ;;
  esac
done
zainstalowany() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
potrzebne=("${PAKIETY[@]}")
[ "$testy" = 1 ] && potrzebne+=("${PAKIETY_TESTOW[@]}" "$SERWER")
brak=()
for p in "${potrzebne[@]}"; do
  zainstalowany "$p" || brak+=("$p")
done

if [ "$(id -u)" != 0 ]; then
  [ -d "$FOLDER_WSPOLNY" ] || brak+=("(folder $FOLDER_WSPOLNY)")
  [ ${#brak[@]} = 0 ] && exit 0
  echo "Brakuje: ${brak[*]}; instalacja przez sudo." >&2
  command -v sudo > /dev/null || { echo "Brak sudo: uruchom jako root $0 $*" >&2; exit 1; }
  exec sudo bash "$0" "$@"
fi

if [ ${#brak[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  zwykle=()
  for p in "${brak[@]}"; do [ "$p" = "$SERWER" ] || zwykle+=("$p"); done
  [ ${#zwykle[@]} -gt 0 ] && apt-get install -y -qq "${zwykle[@]}"
  if [ "$testy" = 1 ] && ! zainstalowany "$SERWER"; then
    bash "$(dirname "$0")/serwer_bez_uslugi.sh" "$SERWER"
  fi
fi
# The all-users settings folder: writable by everybody, like the shared application-data folder
# on the package's original platform.
mkdir -p "/var/lib/MIRTAL KV/Zelvok"
chmod 1777 "/var/lib/MIRTAL KV/Zelvok"
