/*
 * Holds the names of sections and end states, and the answers derived from a model: which sections
 * a run reached, how its end is described, and which note each section gets. These answers rest on
 * the fields stan and sekcja_konca and on Sekcja's numeric order, which the static_cast<int>
 * comparisons treat as the order the run visits the sections. It also has the text helpers the
 * report writers share: one-line text, readable file size and the number test.
 */
#include "raport/ModelRaportu.h"

#include "narzedzia/Bibl.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace zelvok {

const std::array<OpisSekcji, kLiczbaSekcji>& Opisy_sekcji() {
    // Opis_sekcji indexes this array by the enum's value, so the entries must stay in Sekcja's
    // order, one per value.
    static const std::array<OpisSekcji, kLiczbaSekcji> opisy = {{
        {Sekcja::Okresy, QStringLiteral("okresy"), QStringLiteral("okresy obliczeniowe"),
         QStringLiteral("Okresy obliczeniowe")},
        {Sekcja::Emitory, QStringLiteral("emitory"), QStringLiteral("emitory"), QStringLiteral("Emitory")},
        {Sekcja::Siatka, QStringLiteral("siatka"), QStringLiteral("siatka obliczeniowa"),
         QStringLiteral("Siatka obliczeniowa")},
        {Sekcja::Tlo, QStringLiteral("tlo"), QStringLiteral("tło i opcje substancji"),
         QStringLiteral("Tło i opcje substancji")},
        {Sekcja::Roza, QStringLiteral("roza"), QStringLiteral("róża wiatrów"), QStringLiteral("Róża wiatrów")},
        {Sekcja::Przebieg, QStringLiteral("przebieg"), QStringLiteral("przebieg porównania"),
         QStringLiteral("Przebieg porównania")},
    }};
    return opisy;
}

QString Klucz_sekcji(Sekcja s) { return Opis_sekcji(s).klucz; }

QString Nazwa_sekcji(Sekcja s) { return Opis_sekcji(s).nazwa; }

QString Tytul_sekcji(Sekcja s) { return Opis_sekcji(s).tytul; }

QString Klucz_stanu(StanKonca s) {
    switch (s) {
    case StanKonca::Ukonczony:
        return QStringLiteral("ukonczony");
    case StanKonca::Zatrzymany:
        return QStringLiteral("zatrzymany");
    case StanKonca::Przerwany:
        return QStringLiteral("przerwany");
    case StanKonca::Niewykonany:
        return QStringLiteral("niewykonany");
    case StanKonca::Blad:
        // Blad falls out of the switch to the return below, so any value outside the enum is also
        // reported as "blad".
        break;
    }
    return QStringLiteral("blad");
}

OpisPliku OpisPliku::Z_pliku(const QString& sciezka) {
    OpisPliku o;
    o.sciezka = sciezka;
    const QFileInfo f(sciezka);
    // Only a regular file sets the size and time; a missing path or a directory keeps rozmiar at
    // -1.
    if (f.isFile()) {
        o.rozmiar = f.size();
        o.zmieniony = f.lastModified();
    }
    return o;
}

std::vector<Sekcja> ModelRaportu::Nieporownane() const {
    std::vector<Sekcja> wynik;
    if (stan == StanKonca::Ukonczony) return wynik;
    // With no end section, or for a run not done, all five comparison sections are listed.
    // Otherwise only those after sekcja_konca are listed: a run stopped in Siatka gives Tlo and
    // Roza, and the section it stopped in is not among them.
    const bool zadna = stan == StanKonca::Niewykonany || !sekcja_konca;
    for (Sekcja s : kSekcjePorownania)
        if (zadna || static_cast<int>(s) > static_cast<int>(*sekcja_konca)) wynik.push_back(s);
    return wynik;
}

bool ModelRaportu::Porownana(Sekcja s) const {
    if (stan == StanKonca::Ukonczony) return true;
    if (stan == StanKonca::Niewykonany || !sekcja_konca) return false;
    // The comparison is strict, so the section the run ended in counts as not compared in full.
    return static_cast<int>(s) < static_cast<int>(*sekcja_konca);
}

QString ModelRaportu::Opis_konca(bool z_przyczyna) const {
    QString t;
    const QString w_sekcji = sekcja_konca
                                 ? QStringLiteral(" (sekcja: ") + Nazwa_sekcji(*sekcja_konca) + QStringLiteral(").")
                                 : QStringLiteral(" (przed porównaniem pierwszej sekcji).");
    // Ukonczony and Niewykonany return early, so only the three early-end states get the list of
    // uncompared sections. A stop in Okresy gives "Porównanie zatrzymane (sekcja: okresy
    // obliczeniowe). Nie porównano: emitory, siatka obliczeniowa, tło i opcje substancji, róża
    // wiatrów."
    switch (stan) {
    case StanKonca::Ukonczony:
        return QStringLiteral("Porównanie ukończone.");
    case StanKonca::Zatrzymany:
        t = QStringLiteral("Porównanie zatrzymane") + w_sekcji;
        break;
    case StanKonca::Przerwany:
        t = QStringLiteral("Porównanie przerwane przez użytkownika") + w_sekcji;
        break;
    case StanKonca::Niewykonany:
        t = QStringLiteral("Porównania nie wykonano.");
        // The reason is joined on one line, so the whole description stays a single line.
        if (z_przyczyna && !przyczyna.isEmpty()) t += QLatin1Char(' ') + Jedna_linia(przyczyna);
        return t;
    case StanKonca::Blad:
        t = QStringLiteral("Porównanie przerwał błąd") + w_sekcji;
        break;
    }
    const std::vector<Sekcja> brak = Nieporownane();
    if (!brak.empty()) {
        QStringList nazwy;
        for (Sekcja s : brak) nazwy << Nazwa_sekcji(s);
        t += QStringLiteral(" Nie porównano: ") + nazwy.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    return t;
}

TListaRoznic ModelRaportu::Lista() const { return TListaRoznic(wiersze.begin(), wiersze.end()); }

QString Linia_podsumowania(const ModelRaportu& m) {
    const QString p = m.podsumowanie.trimmed();
    // An empty or blank summary leaves only the end text, with no leading blank.
    return p.isEmpty() ? m.Opis_konca() : p + QLatin1Char(' ') + m.Opis_konca();
}

QString Rozmiar_czytelny(qint64 bajty) {
    if (bajty < 1000) return QString::number(bajty) + QStringLiteral(" B");
    static const char* const jednostki[] = {" kB", " MB", " GB", " TB"};
    double w = static_cast<double>(bajty);
    int j = -1;
    // Each pass divides by 1000 while the value would round to 1000,0 at one decimal; the loop
    // always runs at least once, since bajty is at least 1000 here. For 14 200 B this gives 14.2
    // and j=0, so "14,2 kB". For 999 960 B the first pass gives 999.96, which is still at least
    // 999.95, so a second pass gives 0.99996 and "1,0 MB" rather than "1000,0 kB". TB is the last
    // unit, so larger values stay in TB; the dot goes through Kropka_na_separator.
    while (w >= 999.95 && j < 3) {
        w /= 1000;
        ++j;
    }
    return Kropka_na_separator(QString::number(w, 'f', 1)) + QLatin1String(jednostki[j]);
}

QString Jedna_linia(const QString& s) {
    QString t = s;
    while (t.endsWith(QLatin1Char('\r')) || t.endsWith(QLatin1Char('\n'))) t.chop(1);
    // Trailing breaks are cut first so they leave no trailing blanks. "\r\n" is replaced before
    // single CR and LF, so it becomes one blank: "a\r\nb\r" gives "a b".
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

bool Wyglada_na_liczbe(const QString& s) {
    // Accepts "12", "-2,5", "+3" and "1.5e3"; rejects "1 000", "12%" and the empty string.
    static const QRegularExpression liczba(QStringLiteral("^[-+]?[0-9]+([.,][0-9]+)?([eE][-+]?[0-9]+)?$"));
    return liczba.match(s).hasMatch();
}

std::vector<Sekcja> ModelRaportu::Sekcje_raportu() const {
    // The five comparison sections are always listed, even without rows; Przebieg is added once
    // when any row belongs to it.
    std::vector<Sekcja> sekcje(std::begin(kSekcjePorownania), std::end(kSekcjePorownania));
    for (const WierszRaportu& w : wiersze)
        if (w.sekcja == Sekcja::Przebieg) {
            sekcje.push_back(Sekcja::Przebieg);
            break;
        }
    return sekcje;
}

ModelRaportu::Uwaga ModelRaportu::Uwaga_sekcji(Sekcja s, bool ma_wiersze) const {
    if (s == Sekcja::Przebieg) return {};
    // s == sekcja_konca is false when no end section is set, so only the section the run stopped
    // in gets "not compared to the end". Other unreached sections get "Nie porównano.", and
    // Przebieg never gets a note.
    if (!Porownana(s) && stan != StanKonca::Niewykonany && s == sekcja_konca)
        return {QStringLiteral("Tej sekcji nie porównano do końca."), true};
    if (!Porownana(s)) return {QStringLiteral("Nie porównano."), true};
    if (!ma_wiersze) return {QStringLiteral("Brak różnic."), false};
    return {};
}

QString Naglowek_emitora(const QString& symbol) {
    // A symbol made only of blanks counts as no symbol.
    return symbol.trimmed().isEmpty() ? QStringLiteral("Emitor bez symbolu") : QStringLiteral("Emitor ") + symbol;
}

std::optional<StanKonca> Stan_z_klucza(const QString& k) {
    // Tries the five states through Klucz_stanu, so it reverses that function; an unknown key
    // gives nullopt.
    for (StanKonca s :
         {StanKonca::Ukonczony, StanKonca::Zatrzymany, StanKonca::Przerwany, StanKonca::Niewykonany, StanKonca::Blad})
        if (Klucz_stanu(s) == k) return s;
    return std::nullopt;
}

QString Opis_bledu_przebiegu(const QString& komunikat_bazy) {
    return QStringLiteral("Porównanie przerwał błąd odczytu danych. Projekt lub biblioteka mogą być uszkodzone albo "
                          "pochodzić z innej wersji pakietu.\r\r") +
           komunikat_bazy;
}

} // namespace zelvok
