#!/usr/bin/env python3
"""The spreadsheet report read back by a reader that is not ours (openpyxl).

Makes the sample pair, writes its comparison as json and as xlsx, and checks that the workbook
holds the json's rows: the sheet's name, the header row frozen with an autofilter over the rows,
values that are numbers stored as numbers (equal to the row's text read as a number), texts as
texts, the change as a fraction in a percent format, the run's end below the rows. Then that
--format xlsx is refused without -o (standard output, a pipe).

    sprawdz_arkusz.py PRZYKLADY CLI
"""
import json
import os
import re
import subprocess
import sys
import tempfile

import openpyxl

PRZYKLADY, CLI = sys.argv[1], sys.argv[2]
TYTULY = {
    "okresy": "Okresy obliczeniowe",
    "emitory": "Emitory",
    "siatka": "Siatka obliczeniowa",
    "tlo": "Tło i opcje substancji",
    "roza": "Róża wiatrów",
    "przebieg": "Przebieg porównania",
}
LICZBA = re.compile(r"^[-+]?[0-9]+([.,][0-9]+)?([eE][-+]?[0-9]+)?$")
bledy = []


def sprawdz(warunek, opis):
    if not warunek:
        bledy.append(opis)


def jedna_linia(s):
    s = s.rstrip("\r\n")
    return s.replace("\r\n", " ").replace("\r", " ").replace("\n", " ")


def oczekiwana_wartosc(tekst):
    if tekst == "":
        return None
    if LICZBA.match(tekst):
        return float(tekst.replace(",", "."))
    return tekst


with tempfile.TemporaryDirectory() as tmp:
    env = dict(os.environ, ZELVOK_FOLDER_UZYTKOWNIKA=tmp + "/ustawienia", ZELVOK_FOLDER_WSPOLNY=tmp + "/wspolny")
    lib = tmp + "/SUBST_WSK_ROZE.FB"
    subprocess.run([PRZYKLADY, tmp + "/para", lib], env=env, check=True, stdout=subprocess.DEVNULL)
    wspolne = ["--biblioteka", lib, "--tak", "--nowe-emitory", "--separator", ","]
    projekty = [tmp + "/para/projekt1.zelvok", tmp + "/para/projekt2.zelvok"]
    js = subprocess.run([CLI, *wspolne, "--format", "json", *projekty], env=env, capture_output=True)
    sprawdz(js.returncode == 1, "json: exit code %d" % js.returncode)
    raport = json.loads(js.stdout)
    wiersze = raport["wiersze"]
    sprawdz(len(wiersze) > 5, "json: too few rows (%d)" % len(wiersze))

    plik = tmp + "/raport.xlsx"
    x = subprocess.run([CLI, *wspolne, "--format", "xlsx", "-o", plik, *projekty], env=env, capture_output=True)
    sprawdz(x.returncode == 1, "xlsx: exit code %d: %s" % (x.returncode, x.stderr.decode()))
    sprawdz(x.stdout == b"", "xlsx: something on standard output")
    sprawdz(not [n for n in os.listdir(tmp) if n.startswith(".") or n.endswith(".tmp")], "temporary files left")

    wb = openpyxl.load_workbook(plik)
    sprawdz(wb.sheetnames == ["Różnice"], "sheets: %r" % wb.sheetnames)
    ws = wb["Różnice"]
    sprawdz(ws.freeze_panes == "A2", "frozen: %r" % ws.freeze_panes)
    sprawdz(ws.auto_filter.ref == "A1:F%d" % (len(wiersze) + 1), "autofilter: %r" % ws.auto_filter.ref)
    naglowek = [c.value for c in ws[1]]
    sprawdz(naglowek == ["sekcja", "emitor", "opis", "projekt 1", "projekt 2", "zmiana"], "header: %r" % naglowek)
    sprawdz(all(c.font.b for c in ws[1]), "header not bold")
    for litera in "ABCDEF":
        szer = ws.column_dimensions[litera].width
        sprawdz(szer is not None and 8 <= szer <= 80, "column %s width %r" % (litera, szer))
    liczby = teksty = zmiany = 0
    for i, w in enumerate(wiersze):
        r = i + 2
        kom = [ws.cell(row=r, column=k) for k in range(1, 7)]
        sprawdz(kom[0].value == TYTULY[w["sekcja"]], "row %d section %r" % (r, kom[0].value))
        sprawdz(kom[1].value == (w["emitor"] or None), "row %d emitter %r" % (r, kom[1].value))
        sprawdz(kom[2].value == jedna_linia(w["opis"]), "row %d description %r" % (r, kom[2].value))
        for k, klucz in ((3, "projekt1"), (4, "projekt2")):
            e = oczekiwana_wartosc(w[klucz])
            v = kom[k].value
            if isinstance(e, float):
                liczby += 1
                sprawdz(kom[k].data_type == "n" and isinstance(v, (int, float)), "row %d %s: %r not a number" % (r, klucz, v))
                sprawdz(isinstance(v, (int, float)) and abs(v - e) <= 1e-12 * max(1.0, abs(e)), "row %d %s: %r != %r" % (r, klucz, v, e))
            else:
                if e is not None:
                    teksty += 1
                sprawdz(v == e and (e is None or kom[k].data_type == "s"), "row %d %s: %r != %r" % (r, klucz, v, e))
        z = w["zmiana"]
        if z is None:
            sprawdz(kom[5].value is None, "row %d change %r for a text" % (r, kom[5].value))
        else:
            zmiany += 1
            sprawdz(isinstance(kom[5].value, (int, float)) and abs(kom[5].value - z / 100) < 1e-12,
                    "row %d change %r != %r" % (r, kom[5].value, z / 100))
            sprawdz("%" in kom[5].number_format, "row %d change format %r" % (r, kom[5].number_format))
    sprawdz(liczby > 0 and teksty > 0 and zmiany > 0, "numbers %d, texts %d, changes %d" % (liczby, teksty, zmiany))
    koniec = [ws.cell(row=r, column=3).value for r in range(len(wiersze) + 2, ws.max_row + 1)]
    sprawdz(raport["koniec"] in koniec, "end of run %r not in %r" % (raport["koniec"], koniec))
    sprawdz(ws.cell(row=ws.max_row, column=1).value == "Przebieg porównania", "last row's section")

    # Nowhere but into a file.
    for argumenty in ([], ["-o", "/dev/stdout"]):
        p = subprocess.run([CLI, *wspolne, "--format", "xlsx", *argumenty, *projekty], env=env, capture_output=True)
        sprawdz(p.returncode == 2 and p.stdout == b"", "xlsx %r: exit code %d" % (argumenty, p.returncode))
        sprawdz("Format xlsx zapisuje arkusz tylko do pliku" in p.stderr.decode(), "xlsx %r: %s" % (argumenty, p.stderr.decode()))

for b in bledy:
    print("BŁĄD:", b, file=sys.stderr)
sys.exit(1 if bledy else 0)
