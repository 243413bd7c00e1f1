#include "odczyt/wiersze_paczkami.h"

#include <QStringList>
#include <algorithm>

namespace zelvok {

namespace {

// A name the block can spell exactly: printable ASCII, quoted with its quotes doubled.
bool Do_zapisania(const QString& nazwa) {
    return !nazwa.isEmpty() &&
           std::all_of(nazwa.begin(), nazwa.end(), [](QChar z) { return z.unicode() >= 0x20 && z.unicode() < 0x7f; });
}

QString Nazwa_sql(const QString& nazwa) {
    QString n = nazwa;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Room a fetched row may take, well within the engine's limit of 64 kB for a message.
constexpr unsigned kBajtyWiersza = 16384;

} // namespace

PaczkiWierszy::PaczkiWierszy(Baza& baza, const QString& tabela, const Zapytanie& zwykle) : q_(baza) {
    const int liczba = zwykle.Liczba_pol();
    if (liczba == 0 || !Do_zapisania(tabela)) return;
    QStringList kolumny;
    unsigned bajty = 0;
    for (int c = 0; c < liczba; ++c) {
        const Pole& p = zwykle.Pole_nr(c);
        if (p.Jest_blobem() || !Do_zapisania(p.Nazwa())) return;
        kolumny << Nazwa_sql(p.Nazwa());
        bajty += p.Dlugosc() + 8; // the value, its alignment and its null flag
    }
    const int wierszy = std::min<int>(kNajwiecej, static_cast<int>(kBajtyWiersza / bajty));
    if (wierszy < 2) return;

    // EXECUTE BLOCK RETURNS (ILE, one variable of each column's own type per row and column)
    // fetching up to `wierszy` rows into them before each SUSPEND; ILE says how many it fetched.
    const QString t = Nazwa_sql(tabela);
    const auto zmienna = [](int w, int c) { return QStringLiteral("\"K%1_%2\"").arg(w).arg(c); };
    QStringList wyjscie = {QStringLiteral("\"ILE\" INTEGER")};
    for (int w = 0; w < wierszy; ++w)
        for (int c = 0; c < liczba; ++c)
            wyjscie << zmienna(w, c) + QStringLiteral(" TYPE OF COLUMN ") + t + QLatin1Char('.') + kolumny[c];
    QStringList sql = {QStringLiteral("EXECUTE BLOCK RETURNS (") + wyjscie.join(QStringLiteral(", ")) +
                           QStringLiteral(") AS"),
                       QStringLiteral("DECLARE C CURSOR FOR (SELECT T.") + kolumny.join(QStringLiteral(", T.")) +
                           QStringLiteral(" FROM ") + t + QStringLiteral(" T);"),
                       QStringLiteral("BEGIN"), QStringLiteral("OPEN C;"), QStringLiteral("WHILE (1 = 1) DO BEGIN")};
    for (int w = 0; w < wierszy; ++w) {
        QStringList cele;
        for (int c = 0; c < liczba; ++c) cele << QLatin1Char(':') + zmienna(w, c);
        sql << QStringLiteral("FETCH C INTO ") + cele.join(QStringLiteral(", ")) + QLatin1Char(';');
        if (w == 0)
            sql << QStringLiteral("IF (ROW_COUNT = 0) THEN LEAVE;");
        else
            sql << QStringLiteral("IF (ROW_COUNT = 0) THEN BEGIN ILE = %1; SUSPEND; LEAVE; END").arg(w);
    }
    sql << QStringLiteral("ILE = %1; SUSPEND;").arg(wierszy) << QStringLiteral("END") << QStringLiteral("CLOSE C;")
        << QStringLiteral("END");
    q_.Ustaw_linie(sql);
    try {
        q_.Otworz();
    } catch (const BladBazy& b) {
        if (Blad_anulowania(b.Gdscode())) throw; // stopped: no other way to read
        return; // a view or a computed column the block cannot name, a failing first fetch: read plainly
    }
    for (int w = 0; w < wierszy; ++w)
        for (int c = 0; c < liczba; ++c) {
            const int i = 1 + w * liczba + c;
            if (!q_.Pole_nr(i).Ten_sam_typ(zwykle.Pole_nr(c))) {
                q_.Zamknij();
                return;
            }
            q_.Nazwij_w_komunikatach(i, zwykle.Pole_nr(c).Nazwa()); // "pola EMAX", not "pola K5_4"
        }
    gotowe_ = true;
    wierszy_ = wierszy;
    liczba_ = liczba;
    pierwsza_ = &zwykle.Pole_nr(0);
}

} // namespace zelvok
