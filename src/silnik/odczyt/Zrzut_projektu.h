// The text of one project (porownaj_projekty_cli --zrzut, git's textconv): every stored value that
// the comparison reads, one per line, so that a line diff of two such texts shows what changed.
#pragma once

#include <QByteArray>

namespace zelvok {

class Baza;

// The project attached to `baza`, in UTF-8: the plant record and the grid, the periods, the grid's
// points, the per-substance options, then every emitter in the order of its symbol with its
// parameters, emissions, emissions per period and dust fractions. Each line names its place:
// 'emitor "E1" emisja 2 okres 1: EMAX = 0.15'. Rows are read under the comparison's conditions
// (ID_ZRODLA = 0, numbers within the counts); no library is read. A stored value is written as it
// is: NULL, a number in its shortest form that reads back as the same double ('.' before the
// fraction, whatever the locale), a text in double quotes with \", \\ and \ooo for control
// characters. Identical contents give identical bytes. Throws BladBazy.
QByteArray Zrzut_projektu(Baza& baza);

// A number as the text writes it (exposed for tests).
QByteArray Liczba_zrzutu(double v);

} // namespace zelvok
