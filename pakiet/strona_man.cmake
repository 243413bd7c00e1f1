# Writes a gzipped manual page whose text is the program's own --help output, so that the page and
# the help never differ. Called as:
#   cmake -DPROGRAM=path -DNAZWA=name -DOPIS="one line" -DWERSJA=x.y.z -DWYJSCIE=file.1.gz -P strona_man.cmake
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE pomoc RESULT_VARIABLE kod)
if(NOT kod EQUAL 0 OR pomoc STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help: exit code ${kod}")
endif()
# roff: a backslash is written \e, a minus \- (a plain one may become a hyphen), and a line that
# starts with a dot or an apostrophe would be a request.
string(REPLACE "\\" "\\e" pomoc "${pomoc}")
string(REPLACE "-" "\\-" pomoc "${pomoc}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" pomoc "${pomoc}")
string(REPLACE "-" "\\-" nazwa_roff "${NAZWA}")
string(TOUPPER "${NAZWA}" naglowek)
file(WRITE "${WYJSCIE}.tmp"
  ".TH ${naglowek} 1 \"\" \"porownaj_projekty ${WERSJA}\" \"Polecenia użytkownika\"\n"
  ".SH NAZWA\n${nazwa_roff} \\- ${OPIS}\n"
  ".SH OPIS\n.nf\n${pomoc}.fi\n"
  ".SH ZOBACZ TAKŻE\n.BR porownaj_projekty (1),\n.BR porownaj_projekty_cli (1),\n"
  ".BR porownaj_projekty_przyklady (1)\n")
# gzip -n: no name or time stamp in the header, the same page gives the same file.
execute_process(COMMAND gzip -9nf "${WYJSCIE}.tmp" RESULT_VARIABLE kod)
if(NOT kod EQUAL 0)
  message(FATAL_ERROR "gzip: exit code ${kod}")
endif()
file(RENAME "${WYJSCIE}.tmp.gz" "${WYJSCIE}")
