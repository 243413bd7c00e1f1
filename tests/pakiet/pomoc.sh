#!/usr/bin/env bash
# Every program answers --help with Polish help on standard output and exit code 0, and --version
# with its version, before anything starts: without a display, in an empty home folder that stays
# empty (no settings folder, no engine folder is made for them).
#   pomoc.sh WERSJA PROGRAM...
set -uo pipefail
WERSJA=$1
shift
TMP=$(mktemp -d "${TMPDIR:-/tmp}/pomoc.XXXXXX")
trap 'rm -rf "$TMP"' EXIT
bledy=0
blad() {
    echo "BŁĄD: $*" >&2
    bledy=$((bledy + 1))
}
for program in "$@"; do
    nazwa=$(basename "$program")
    for opcja in --help -h --version; do
        mkdir -p "$TMP/dom" "$TMP/tmp"
        env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME -u FIREBIRD QT_QPA_PLATFORM=xcb \
            HOME="$TMP/dom" TMPDIR="$TMP/tmp" ZELVOK_FOLDER_UZYTKOWNIKA="$TMP/dom/ustawienia" \
            ZELVOK_FOLDER_WSPOLNY="$TMP/dom/wspolny" \
            "$program" "$opcja" > "$TMP/wyjscie" 2> "$TMP/bledy" < /dev/null
        kod=$?
        [ "$kod" = 0 ] || blad "$nazwa $opcja: kod wyjścia $kod"
        [ -s "$TMP/bledy" ] && blad "$nazwa $opcja pisze na stderr: $(head -c 300 "$TMP/bledy")"
        if [ "$opcja" = --version ]; then
            [ "$(cat "$TMP/wyjscie")" = "$nazwa $WERSJA" ] || blad "$nazwa --version: '$(cat "$TMP/wyjscie")'"
        else
            head -n 1 "$TMP/wyjscie" | grep -q "^Użycie: $nazwa " || blad "$nazwa $opcja: brak wiersza 'Użycie: $nazwa ...'"
            grep -q -- '--help' "$TMP/wyjscie" || blad "$nazwa $opcja: opis nie wymienia --help"
            iconv -f UTF-8 -t UTF-8 "$TMP/wyjscie" > /dev/null 2>&1 || blad "$nazwa $opcja: opis nie jest w UTF-8"
        fi
        zostalo=$(find "$TMP/dom" "$TMP/tmp" -mindepth 1 | head -n 3)
        [ -z "$zostalo" ] || blad "$nazwa $opcja tworzy pliki: $zostalo"
        rm -rf "$TMP/dom" "$TMP/tmp"
    done
done
# An unknown option ends every program with exit code 2 and a Polish message naming it and --help
# (the window too, before it shows).
for program in "$@"; do
    nazwa=$(basename "$program")
    mkdir -p "$TMP/dom" "$TMP/tmp"
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME -u FIREBIRD QT_QPA_PLATFORM=offscreen \
        HOME="$TMP/dom" TMPDIR="$TMP/tmp" ZELVOK_FOLDER_UZYTKOWNIKA="$TMP/dom/ustawienia" \
        ZELVOK_FOLDER_WSPOLNY="$TMP/dom/wspolny" \
        "$program" --nie-ma-takiej=1 x > "$TMP/wyjscie" 2> "$TMP/bledy" < /dev/null
    kod=$?
    [ "$kod" = 2 ] || blad "$nazwa --nie-ma-takiej: kod wyjścia $kod"
    grep -q -- '^Nieznana opcja: --nie-ma-takiej$' "$TMP/bledy" || blad "$nazwa --nie-ma-takiej: $(head -c 300 "$TMP/bledy")"
    grep -q -- "Opis opcji: $nazwa --help" "$TMP/bledy" || blad "$nazwa --nie-ma-takiej: brak wskazówki --help"
    rm -rf "$TMP/dom" "$TMP/tmp"
done
# The same without any display and without QT_QPA_PLATFORM: the options are read before Qt would
# need a display (and end with its own English message); Qt's own options are no error.
for program in "$@"; do
    nazwa=$(basename "$program")
    for argumenty in "--foo" "-platform xcb --foo" "--style=fusion -reverse --foo"; do
        mkdir -p "$TMP/dom" "$TMP/tmp"
        # shellcheck disable=SC2086 # the options are split on purpose
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME -u FIREBIRD \
            HOME="$TMP/dom" TMPDIR="$TMP/tmp" ZELVOK_FOLDER_UZYTKOWNIKA="$TMP/dom/ustawienia" \
            ZELVOK_FOLDER_WSPOLNY="$TMP/dom/wspolny" \
            "$program" $argumenty > "$TMP/wyjscie" 2> "$TMP/bledy" < /dev/null
        kod=$?
        [ "$kod" = 2 ] || blad "$nazwa $argumenty bez ekranu: kod wyjścia $kod: $(head -c 300 "$TMP/bledy")"
        grep -q -- '^Nieznana opcja: ' "$TMP/bledy" || blad "$nazwa $argumenty bez ekranu: $(head -c 300 "$TMP/bledy")"
        rm -rf "$TMP/dom" "$TMP/tmp"
    done
done
# The generator's help explains the share of changed emitters.
for program in "$@"; do
    if [ "$(basename "$program")" = porownaj_projekty_generator ]; then
        "$program" --help | grep -A3 -- '--zmiany' | grep -q 'projektu 2' || blad "generator: --zmiany bez opisu"
    fi
done
[ "$bledy" = 0 ] || exit 1
echo "pomoc: $# programów, 3 opcje każdy i nieznana opcja"
