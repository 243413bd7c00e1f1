#!/usr/bin/env bash
# Stops the tests' private Firebird server and returns only when it has ended: SIGTERM first, SIGKILL
# when it is still there after 3 s (its databases are the tests' own copies; after some suites it
# has not ended in 10 s). The pid file goes only with the process.
KORZEN=${1:?folder}
PLIK="$KORZEN/serwer.pid"
[ -f "$PLIK" ] || exit 0
PID=$(cat "$PLIK")
# Only our server: a pid from an old file may belong to another process by now.
jest() { [ -n "$PID" ] && [ "$(readlink "/proc/$PID/exe" 2>/dev/null)" = /usr/sbin/firebird ]; }
if jest; then
  kill -TERM "$PID" 2>/dev/null || true
  for _ in $(seq 1 30); do jest || break; sleep 0.1; done
  if jest; then
    echo "serwer Firebird ($PID) nie zakończył się po SIGTERM: SIGKILL" >&2
    kill -KILL "$PID" 2>/dev/null || true
    for _ in $(seq 1 50); do jest || break; sleep 0.1; done
  fi
fi
if jest; then
  echo "serwer Firebird ($PID) nadal działa" >&2
  exit 1
fi
rm -f "$PLIK"
