#!/usr/bin/env bash
# Installs the Firebird server package for the tests, which start their own private server from
# /usr/sbin/firebird (tests/serwer/start.sh), without the package's system service: the package
# would start firebird3.0 at once and enable it at every boot. During the installation a
# policy-rc.d refuses every service start; afterwards the service is disabled for systemd and for
# the SysV init scripts. Run as root.
set -euo pipefail
PAKIET=${1:-firebird3.0-server}
USLUGA=firebird3.0
POLITYKA=/usr/sbin/policy-rc.d
kopia=""
if [ -e "$POLITYKA" ]; then
  kopia=$(mktemp)
  cp -p "$POLITYKA" "$kopia"
fi
przywroc() {
  if [ -n "$kopia" ]; then mv -f "$kopia" "$POLITYKA"; else rm -f "$POLITYKA"; fi
}
trap przywroc EXIT
printf '#!/bin/sh\n# Written for a moment by serwer_bez_uslugi.sh: no service starts.\nexit 101\n' > "$POLITYKA"
chmod 755 "$POLITYKA"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$PAKIET"

# Not at boot: systemd (also when it does not run now, e.g. in a container) and SysV links.
deb-systemd-helper disable "$USLUGA.service" > /dev/null 2>&1 || true
if [ -d /run/systemd/system ]; then
  systemctl disable --now "$USLUGA.service" > /dev/null 2>&1 || true
fi
update-rc.d "$USLUGA" disable > /dev/null 2>&1 || true
echo "Zainstalowano $PAKIET bez usługi $USLUGA (wyłączona; włączenie: systemctl enable --now $USLUGA)." >&2
