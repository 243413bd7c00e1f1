#!/usr/bin/env bash
# The manual's pictures and the screenshot tool agree: every picture the manual shows is in
# docs/zrzuty and in the tool's list of the manual's pictures (zrzuty_ekranu --podrecznik makes it
# under that name), and the tool lists no picture the manual does not show.
#   rysunki_podrecznika.sh KATALOG_ZRODEL
set -uo pipefail
ZRODLA=$1
bledy=0
blad() {
    echo "BŁĄD: $*" >&2
    bledy=$((bledy + 1))
}
w_podreczniku=$(grep -o '](zrzuty/[^)]*\.png)' "$ZRODLA/docs/podrecznik.md" | sed 's/^](zrzuty\///; s/)$//' | sort -u)
w_narzedziu=$(sed -n '/kRysunkiPodrecznika = {/,/};/p' "$ZRODLA/tests/narzedzia/zrzuty_ekranu.cpp" |
    grep -o 'u"[^"]*\.png"_s' | sed 's/^u"//; s/"_s$//' | sort -u)
[ -n "$w_podreczniku" ] || blad "podręcznik nie pokazuje żadnego rysunku z zrzuty/"
[ -n "$w_narzedziu" ] || blad "nie znaleziono listy kRysunkiPodrecznika w zrzuty_ekranu.cpp"
for r in $w_podreczniku; do
    [ -f "$ZRODLA/docs/zrzuty/$r" ] || blad "brak pliku docs/zrzuty/$r"
    grep -qx "$r" <<< "$w_narzedziu" || blad "$r: podręcznik go pokazuje, zrzuty_ekranu --podrecznik go nie robi"
done
for r in $w_narzedziu; do
    grep -qx "$r" <<< "$w_podreczniku" || blad "$r: zrzuty_ekranu robi go dla podręcznika, podręcznik go nie pokazuje"
done
[ "$bledy" = 0 ] || exit 1
echo "$(wc -w <<< "$w_podreczniku") rysunków podręcznika zgodnych z zrzuty_ekranu"
