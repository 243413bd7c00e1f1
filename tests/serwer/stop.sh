#!/usr/bin/env bash
# Stops the tests' private Firebird server.
KORZEN=${1:?folder}
if [ -f "$KORZEN/serwer.pid" ]; then
  kill "$(cat "$KORZEN/serwer.pid")" 2>/dev/null || true
  for _ in $(seq 1 50); do kill -0 "$(cat "$KORZEN/serwer.pid")" 2>/dev/null || break; sleep 0.1; done
  rm -f "$KORZEN/serwer.pid"
fi
