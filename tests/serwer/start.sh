#!/usr/bin/env bash
# Starts a private Firebird server for the tests that open projects through a server: on 127.0.0.1
# port 3051, shared mode (so that the tests' embedded engine can build the files meanwhile), with its
# own security database whose SYSDBA has the package's default password.
# start.sh <server's folder> [port] <installed engine's root, as CMake found it (FOLDER_SILNIKA_FIREBIRD)>
set -euo pipefail
KORZEN=${1:?folder}
PORT=${2:-3051}
ZRODLO=${3:?installed engine folder}
[ -x /usr/sbin/firebird ] || { echo "brak serwera Firebird (pakiet firebird3.0-server)" >&2; exit 1; }
bash "$(dirname "$0")/stop.sh" "$KORZEN" || true
rm -rf "$KORZEN" && mkdir -p "$KORZEN/intl"
for f in plugins firebird.msg plugins.conf UDF lib; do ln -s "$ZRODLO/$f" "$KORZEN/$f"; done
cp "$ZRODLO/intl/libfbintl.so" "$KORZEN/intl/"
cp -L "$ZRODLO/intl/fbintl.conf" "$KORZEN/intl/"
cat > "$KORZEN/firebird.conf" <<KONF
RemoteServicePort = $PORT
RemoteBindAddress = 127.0.0.1
ServerMode = SuperClassic
KONF
echo "security.db = $KORZEN/security3.fdb" > "$KORZEN/databases.conf"
cp /var/lib/firebird/3.0/system/security3.fdb "$KORZEN/security3.fdb"
printf "create or alter user SYSDBA password 'qupfdlonx' using plugin Srp;\ncommit;\n" |
  FIREBIRD="$KORZEN" isql-fb -q -user SYSDBA "$KORZEN/security3.fdb"
FIREBIRD="$KORZEN" nohup /usr/sbin/firebird > "$KORZEN/serwer.log" 2>&1 &
echo $! > "$KORZEN/serwer.pid"
for _ in $(seq 1 50); do
  if printf "select 1 from rdb\$database;\n" | FIREBIRD="$KORZEN" isql-fb -q -user SYSDBA -password qupfdlonx \
       "127.0.0.1/$PORT:$KORZEN/security3.fdb" > /dev/null 2>&1; then
    exit 0
  fi
  sleep 0.2
done
echo "serwer Firebird nie odpowiada" >&2
cat "$KORZEN/serwer.log" >&2 || true
exit 1
