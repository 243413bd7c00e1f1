#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the program need. Run as root.
set -euo pipefail
PAKIETY=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev firebird3.0-server
         firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
         libgtest-dev xvfb xauth xdg-utils qt6-translations-l10n)
brak=()
for p in "${PAKIETY[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || brak+=("$p")
done
if [ ${#brak[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${brak[@]}"
fi
# The all-users settings folder: writable by everybody, like the shared application-data folder
# on the package's original platform.
mkdir -p "/var/lib/MIRTAL KV/Zelvok"
chmod 1777 "/var/lib/MIRTAL KV/Zelvok"
