#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs (the entry, the icon,
# the file type of *.zelvok, the manual pages, the programs through their links), then builds the
# Debian package and checks its contents, its dependencies and that its programs run.
#   instalacja.sh BUILD_FOLDER
set -uo pipefail
BUDOWA=$(cd "$1" && pwd)
for narzedzie in desktop-file-validate xmllint update-mime-database dpkg-deb dpkg-shlibdeps cpack; do
    command -v "$narzedzie" > /dev/null || { echo "brak programu $narzedzie (scripts/setup.sh --testy)" >&2; exit 1; }
done
TMP=$(mktemp -d "${TMPDIR:-/tmp}/instalacja.XXXXXX")
trap 'rm -rf "$TMP"' EXIT
bledy=0
blad() {
    echo "BŁĄD: $*" >&2
    bledy=$((bledy + 1))
}
export HOME="$TMP/dom" ZELVOK_FOLDER_UZYTKOWNIKA="$TMP/dom/ustawienia" ZELVOK_FOLDER_WSPOLNY="$TMP/dom/wspolny"
mkdir -p "$HOME"
unset DISPLAY WAYLAND_DISPLAY FIREBIRD

# --- cmake --install into a temporary prefix
P="$TMP/prefiks"
cmake --install "$BUDOWA" --prefix "$P" > "$TMP/install.log" 2>&1 || { cat "$TMP/install.log" >&2; exit 1; }
WPIS=$P/share/applications/porownaj_projekty.desktop
MIME=$P/share/mime/packages/porownaj_projekty.xml
for plik in bin/porownaj_projekty bin/porownaj_projekty_cli bin/porownaj_projekty_przyklady \
    libexec/porownaj_projekty/porownaj_projekty libexec/porownaj_projekty/porownaj_projekty_cli \
    libexec/porownaj_projekty/porownaj_projekty_przyklady libexec/porownaj_projekty/porownaj_projekty_proces \
    share/applications/porownaj_projekty.desktop share/icons/hicolor/scalable/apps/porownaj_projekty.svg \
    share/mime/packages/porownaj_projekty.xml share/man/man1/porownaj_projekty.1.gz \
    share/man/man1/porownaj_projekty_cli.1.gz share/man/man1/porownaj_projekty_przyklady.1.gz \
    share/doc/porownaj_projekty/podrecznik.md share/doc/porownaj_projekty/zrzuty/okno_po_porownaniu.png; do
    [ -e "$P/$plik" ] || blad "brak $plik po instalacji"
done
# The links in bin are relative (the prefix can move, the package installs them as they are).
for program in porownaj_projekty porownaj_projekty_cli porownaj_projekty_przyklady; do
    [ "$(readlink "$P/bin/$program")" = "../libexec/porownaj_projekty/$program" ] ||
        blad "bin/$program: link '$(readlink "$P/bin/$program")'"
    # Read whole, not through head: head leaves after one line, and the rest of a help longer than
    # one buffer then meets a closed pipe (SIGPIPE, which pipefail counts as a failure).
    "$P/bin/$program" --help > "$TMP/pomoc_$program" && head -n 1 "$TMP/pomoc_$program" | grep -q "^Użycie: $program" ||
        blad "zainstalowany $program --help"
done

# Desktop entry: valid; its command, icon and file type are the installed ones.
desktop-file-validate "$WPIS" > "$TMP/walidacja" 2>&1 || blad "desktop-file-validate: $(cat "$TMP/walidacja")"
[ -s "$TMP/walidacja" ] && blad "desktop-file-validate ostrzega: $(cat "$TMP/walidacja")"
polecenie=$(sed -n 's/^Exec=//p' "$WPIS")
[ "$polecenie" = "porownaj_projekty %F" ] || blad "Exec=$polecenie"
[ -x "$P/bin/${polecenie%% *}" ] || blad "polecenie wpisu ${polecenie%% *} nie jest w bin"
ikona=$(sed -n 's/^Icon=//p' "$WPIS")
[ -f "$P/share/icons/hicolor/scalable/apps/$ikona.svg" ] || blad "ikona $ikona nie jest zainstalowana"
xmllint --noout "$P/share/icons/hicolor/scalable/apps/$ikona.svg" || blad "ikona nie jest poprawnym SVG"
typ=$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$WPIS")
[ "$typ" = application/x-zelvok-projekt ] || blad "MimeType=$typ"

# MIME: well formed, and a database made from it maps *.zelvok (in any letter case) to the type
# that the desktop entry opens.
xmllint --noout "$MIME" || blad "plik MIME nie jest poprawnym XML"
mkdir -p "$TMP/mime/packages"
cp "$MIME" "$TMP/mime/packages/"
update-mime-database "$TMP/mime" > "$TMP/mime.log" 2>&1 || blad "update-mime-database: $(cat "$TMP/mime.log")"
grep -qx "50:$typ:\*\.zelvok" "$TMP/mime/globs2" 2>/dev/null || blad "globs2 bez *.zelvok -> $typ"
grep -q "^$typ\$" "$TMP/mime/types" 2>/dev/null || blad "typ $typ nie trafił do bazy MIME"
grep -q 'xml:lang="pl"' "$TMP/mime/application/x-zelvok-projekt.xml" 2>/dev/null || blad "typ bez polskiego opisu"

# Manual page of the command line: roff whose text is the --help output.
zcat "$P/share/man/man1/porownaj_projekty_cli.1.gz" > "$TMP/cli.1" || blad "strona man nie jest gzipem"
head -n 1 "$TMP/cli.1" | grep -q '^\.TH POROWNAJ_PROJEKTY_CLI 1 ' || blad "strona man bez .TH"
# The text between .nf and .fi, unescaped, is exactly the --help output.
sed -n '/^\.nf$/,/^\.fi$/p' "$TMP/cli.1" | sed '1d;$d' | sed 's/^\\&//; s/\\-/-/g; s/\\e/\\/g' > "$TMP/tekst_man"
"$P/bin/porownaj_projekty_cli" --help > "$TMP/tekst_pomocy"
cmp -s "$TMP/tekst_man" "$TMP/tekst_pomocy" || blad "strona man różni się od --help: $(diff "$TMP/tekst_man" "$TMP/tekst_pomocy" | head -n 5)"

# --- Debian package
(cd "$TMP" && cpack -G DEB --config "$BUDOWA/CPackConfig.cmake" -B "$TMP/deb" > "$TMP/cpack.log" 2>&1) ||
    { cat "$TMP/cpack.log" >&2; exit 1; }
DEB=$(ls "$TMP"/deb/*.deb 2>/dev/null | head -n 1)
[ -n "$DEB" ] || { echo "cpack nie utworzył pakietu" >&2; exit 1; }
dpkg-deb -f "$DEB" Package Version Architecture Depends Recommends > "$TMP/control"
grep -qx 'Package: porownaj-projekty' "$TMP/control" || blad "nazwa pakietu: $(head -n 1 "$TMP/control")"
grep -qx "Version: $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUDOWA/CMakeCache.txt")" "$TMP/control" ||
    blad "wersja pakietu: $(grep Version "$TMP/control")"
zaleznosci=$(sed -n 's/^Depends: //p' "$TMP/control" | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for pakiet in libc6 libstdc++6 libfbclient2 libqt6core6 libqt6widgets6 firebird3.0-server-core qt6-qpa-plugins \
    qt6-translations-l10n; do
    grep -qx "$pakiet" <<< "$zaleznosci" || blad "Depends bez $pakiet: $(grep Depends "$TMP/control")"
done
# The server (and its system service) is not needed by the program.
grep -qx 'firebird3.0-server' <<< "$zaleznosci" && blad "Depends wymaga serwera firebird3.0-server"
dpkg-deb -c "$DEB" | awk '{print $6 $7 $8}' > "$TMP/zawartosc"
for wpis in ./usr/bin/porownaj_projekty-\>../libexec/porownaj_projekty/porownaj_projekty \
    ./usr/bin/porownaj_projekty_cli-\>../libexec/porownaj_projekty/porownaj_projekty_cli \
    ./usr/libexec/porownaj_projekty/porownaj_projekty ./usr/libexec/porownaj_projekty/porownaj_projekty_cli \
    ./usr/libexec/porownaj_projekty/porownaj_projekty_przyklady ./usr/libexec/porownaj_projekty/porownaj_projekty_proces \
    ./usr/share/applications/porownaj_projekty.desktop \
    ./usr/share/icons/hicolor/scalable/apps/porownaj_projekty.svg ./usr/share/mime/packages/porownaj_projekty.xml \
    ./usr/share/man/man1/porownaj_projekty_cli.1.gz ./usr/share/doc/porownaj_projekty/podrecznik.md; do
    grep -qxF -- "$wpis" "$TMP/zawartosc" || blad "pakiet bez $wpis"
done
# Nothing outside /usr, no test programs, no service.
grep -v '^\./usr/' "$TMP/zawartosc" | grep -v '^\./$' | grep -q . && blad "pakiet poza /usr: $(grep -v '^\./usr/' "$TMP/zawartosc" | head -n 3)"
grep -qE 'test_|systemd|init\.d' "$TMP/zawartosc" && blad "pakiet zawiera testy albo usługę"
# The folder shared by all users is made by the package's script.
dpkg-deb -e "$DEB" "$TMP/control.d"
grep -q 'MIRTAL KV/Zelvok' "$TMP/control.d/postinst" 2>/dev/null || blad "postinst nie tworzy folderu wspólnego"
# The packaged programs run from the package's own links.
dpkg-deb -x "$DEB" "$TMP/rozpakowany"
"$TMP/rozpakowany/usr/bin/porownaj_projekty_cli" --help > "$TMP/pomoc_z_pakietu" &&
    head -n 1 "$TMP/pomoc_z_pakietu" | grep -q '^Użycie: porownaj_projekty_cli' ||
    blad "porownaj_projekty_cli z pakietu nie odpowiada na --help"
"$TMP/rozpakowany/usr/bin/porownaj_projekty" --version | grep -q '^porownaj_projekty ' ||
    blad "porownaj_projekty z pakietu nie odpowiada na --version"
file -L "$TMP/rozpakowany/usr/bin/porownaj_projekty_cli" | grep -q 'not stripped' && blad "programy w pakiecie nie są okrojone"

[ "$bledy" = 0 ] || exit 1
echo "instalacja i pakiet: $(basename "$DEB"), Depends: $(sed -n 's/^Depends: //p' "$TMP/control")"
