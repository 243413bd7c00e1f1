/*
 * Wraps the Firebird client interfaces for the comparison engine. Baza holds one attachment and
 * the one transaction that is always open on it; Zapytanie prepares statements on that attachment,
 * binds parameters, runs them and exposes the output message columns as Pole values. Every engine
 * call goes through Klient, which turns an FbException into a BladBazy that carries a Polish
 * explanation where one applies, and most calls are wrapped in a Wywolanie so the activity tracker
 * knows which file is being waited on. Baza's pokolenie_ counter is raised on every attach or
 * hand-over, and Zapytanie compares its own copy against it to know when to prepare again. Rows
 * can be packed into a compact byte form, either whole or as the difference from a pattern row,
 * and unpacked back into the output buffer.
 */
#include "baza/Baza.h"

#include "baza/Silnik.h"
#include "narzedzia/Kodowanie.h"
#include "narzedzia/Sygnaly.h"
#include "narzedzia/Zapis_zwiezly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Firebird;

namespace zelvok {

namespace {

// Character set ids given to text parameters (WIN1250) and to raw byte parameters (OCTETS) when
// the input metadata is built.
constexpr unsigned kCharsetWin1250 = 51;
constexpr unsigned kCharsetOctets = 1;

// Walks a status vector of (kind, value) pairs up to isc_arg_end. A null vector gives false.
bool Zawiera_kod(const ISC_STATUS* s, std::initializer_list<ISC_STATUS> kody) {
    while (s && *s != isc_arg_end) {
        const ISC_STATUS rodzaj = *s++;
        const ISC_STATUS wartosc = *s++;
        if (rodzaj == isc_arg_gds)
            for (const ISC_STATUS k : kody)
                if (wartosc == k) return true;
        // A counted string takes a third word (the pointer after its length), so one more word is
        // skipped to stay on the pair boundary.
        if (rodzaj == isc_arg_cstring) ++s;
    }
    return false;
}

// The operating system's error number the engine passed along, or 0.
int Kod_systemu(const ISC_STATUS* s) {
    // Only the first isc_arg_unix entry counts. The same pair walk and counted-string skip as in
    // Zawiera_kod apply here.
    while (s && *s != isc_arg_end) {
        const ISC_STATUS rodzaj = *s++;
        const ISC_STATUS wartosc = *s++;
        if (rodzaj == isc_arg_unix) return static_cast<int>(wartosc);
        if (rodzaj == isc_arg_cstring) ++s;
    }
    return 0;
}

// A Polish lead for the errors a user can act on; the engine's own text follows it.
QString Wyjasnienie(const ISC_STATUS* s, const QString& tekst) {
    // The checks run in order and the first match wins. For example, an I/O error on a "lock"
    // operation with EACCES skips the first branch because of the EACCES test. It then falls
    // through to the permissions message.
    const int systemowy = Kod_systemu(s);
    const auto ma = [&](const char* fragment) { return tekst.contains(QLatin1String(fragment), Qt::CaseInsensitive); };
    if (Zawiera_kod(s, {isc_already_opened}) || ma("incompatible with current") ||
        (Zawiera_kod(s, {isc_io_error}) && ma("\"lock\" operation") && systemowy != EACCES))
        return QStringLiteral("Plik jest otwarty przez inny program w sposób, który wyklucza wspólny dostęp. "
                              "Spróbuj ponownie, gdy tamten program go zamknie.");
    if (Zawiera_kod(s, {isc_lock_timeout, isc_lock_conflict, isc_deadlock}))
        return QStringLiteral("Inny program zablokował dane dłużej, niż pozwala ustawiony czas oczekiwania "
                              "(sekcja [FIREBIRD], klucz CZAS_OCZEKIWANIA).");
    if (Zawiera_kod(s, {isc_net_lookup_err}) || ma("Failed to locate host"))
        return QStringLiteral("Nie znaleziono komputera o nazwie podanej jako serwer Firebird (sekcja [FIREBIRD], "
                              "klucz SERWER). Sprawdź nazwę serwera i połączenie z siecią.");
    // A connect error whose text mentions a timeout is left for the timeout branch below rather
    // than reported as a refusal.
    if (systemowy == ECONNREFUSED || (Zawiera_kod(s, {isc_net_connect_err}) && !ma("timeout") && !ma("timed out")))
        return QStringLiteral("Serwer Firebird odmówił połączenia: na wskazanym komputerze i porcie nie działa "
                              "serwer Firebird albo połączenie blokuje zapora (sekcja [FIREBIRD], klucz SERWER).");
    // Any network-class code. The branches below tell timeouts apart before this flag alone picks
    // the generic network message.
    const bool sieciowy = Zawiera_kod(s, {isc_network_error, isc_net_connect_err, isc_net_read_err, isc_net_write_err,
                                          isc_conn_lost, isc_net_server_shutdown});
    if (systemowy == ETIMEDOUT || (sieciowy && (ma("timeout") || ma("timed out"))))
        return QStringLiteral("Serwer Firebird nie odpowiedział w ustawionym czasie oczekiwania (sekcja [FIREBIRD], "
                              "klucz CZAS_OCZEKIWANIA).");
    // What a server that keeps silent past the connection time limit also gets.
    if (Zawiera_kod(s, {isc_connect_reject}))
        return QStringLiteral("Serwer Firebird nie odpowiedział w ustawionym czasie oczekiwania (sekcja [FIREBIRD], "
                              "klucz CZAS_OCZEKIWANIA) albo odrzucił połączenie.");
    if (sieciowy)
        return QStringLiteral("Połączenie z serwerem Firebird nie powiodło się albo zostało zerwane (sekcja "
                              "[FIREBIRD], klucz SERWER).");
    if (Zawiera_kod(s, {isc_lock_dir_access, isc_no_priv}) || systemowy == EACCES || systemowy == EPERM ||
        (Zawiera_kod(s, {isc_io_error}) && ma("Permission denied")))
        return QStringLiteral("Brak uprawnień do pliku lub do folderu blokad silnika bazy danych.");
    if (systemowy == ENOENT || (Zawiera_kod(s, {isc_io_error}) && ma("No such file")))
        return QStringLiteral("Nie znaleziono pliku bazy danych (przy pracy przez serwer: pod tą ścieżką na "
                              "komputerze serwera).");
    // Both the code and the engine's wording are matched, because the same damage can come back
    // under different codes.
    if (Zawiera_kod(s, {isc_bad_db_format}) || ma("size is less than expected") || ma("page appears encrypted") ||
        ma("not a valid database"))
        return QStringLiteral("Plik nie jest bazą danych Firebird albo jest niepełny lub uszkodzony (na przykład "
                              "przerwane kopiowanie). Sprawdź plik lub weź jego kopię zapasową.");
    if (Zawiera_kod(s, {isc_db_corrupt, isc_bug_check, isc_badpagtyp}) || ma("consistency check") || ma("checksum") ||
        ma("wrong page type") || ma("corrupt"))
        return QStringLiteral("Plik bazy danych jest uszkodzony (błędna strona danych). Sprawdź go narzędziem "
                              "do naprawy baz Firebird lub weź jego kopię zapasową.");
    // An empty result means there is no lead, and Zamien then uses the engine's text alone.
    return QString();
}

// Builds the exception from the status: formatted text, SQLCODE, and the GDS code of the first
// entry. When an explanation exists, it is joined to the engine text by two "\r".
BladBazy Zamien(const FbException& e) {
    IStatus* s = e.getStatus();
    char tekst[4096] = {};
    // The buffer starts zeroed and one byte is held back, so the text always ends with a
    // terminating zero.
    Master()->getUtilInterface()->formatStatus(tekst, sizeof tekst - 1, s);
    const ISC_STATUS* bledy = s->getErrors();
    const int sqlcode = static_cast<int>(isc_sqlcode(bledy));
    // The GDS code is taken only when the vector opens with an isc_arg_gds pair, and is 0
    // otherwise. Podlacz's fallback and Blad_anulowania compare against this value.
    const long gds = (bledy[0] == isc_arg_gds) ? static_cast<long>(bledy[1]) : 0;
    const QString opis = QString::fromUtf8(tekst).trimmed();
    const QString wyjasnienie = Wyjasnienie(bledy, opis);
    return BladBazy(wyjasnienie.isEmpty() ? opis : wyjasnienie + QStringLiteral("\r\r") + opis, sqlcode, gds);
}

// A status wrapper whose exceptions leave as BladBazy.
class Status {
  public:
    // status_ is declared before wrapper_, so the IStatus exists before the wrapper is built
    // around it. Each Status has its own IStatus, taken from Master().
    Status() : status_(Master()->getStatus()), wrapper_(status_.get()) {}
    // Overloading unary & makes "&st" yield the ThrowStatusWrapper* that the client calls expect,
    // not the address of this object.
    ThrowStatusWrapper* operator&() { return &wrapper_; }

  private:
    Wlasny<IStatus> status_;
    ThrowStatusWrapper wrapper_;
};

// Runs f with a fresh status and returns whatever f returns. Lambdas with no result return 0 only
// to give the template a type. Engine errors leave as BladBazy.
template <class F> auto Klient(F&& f) {
    Status st;
    try {
        return f(&st);
    } catch (const FbException& e) {
        throw Zamien(e);
    }
}

// Ends what a call may end (commit, detach, close): after success the client has released the
// object itself; after a failure it is released here.
template <class T, class F> void Zakoncz(Wlasny<T>& obiekt, F&& konczenie) noexcept {
    // An empty handle is skipped. When the call succeeds, ownership is dropped with release()
    // because the client has already freed the object. When anything throws, even from building
    // the Status, reset() frees it and the exception is swallowed.
    if (!obiekt) return;
    try {
        Status st;
        konczenie(obiekt.get(), &st);
        (void)obiekt.release();
    } catch (...) {
        obiekt.reset();
    }
}

// Without a server the path is always a local file (a snapshot's, when reading); the server setting
// is the one way to name a server.
QByteArray Nazwa_bazy(const QString& sciezka, const ParametryPolaczenia& p) {
    // With no server, the path is passed as it is. With server "srv" and a relative path "d/a.fdb"
    // that exists here, the name becomes "srv:" plus the absolute local path. A relative path that
    // does not exist locally is sent unchanged.
    if (p.serwer.isEmpty()) return sciezka.toUtf8();
    // The server resolves a relative path against its own folder, not ours.
    const QFileInfo info(sciezka);
    const QString pelna = info.isRelative() && info.exists() ? info.absoluteFilePath() : sciezka;
    return (p.serwer + QLatin1Char(':') + pelna).toUtf8();
}

// isc_dpb_utf8_filename matches Nazwa_bazy's UTF-8 encoding of the file name. A zero or negative
// czas_oczekiwania adds no connect timeout.
Wlasny<IXpbBuilder> Dpb(ThrowStatusWrapper* st, const ParametryPolaczenia& p, bool do_zapisu) {
    Wlasny<IXpbBuilder> dpb(Master()->getUtilInterface()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0));
    dpb->insertTag(st, isc_dpb_utf8_filename);
    dpb->insertString(st, isc_dpb_user_name, p.uzytkownik.toUtf8().constData());
    dpb->insertString(st, isc_dpb_password, p.haslo.toUtf8().constData());
    dpb->insertString(st, isc_dpb_lc_ctype, p.zestaw_znakow.toUtf8().constData());
    if (p.czas_oczekiwania > 0) dpb->insertInt(st, isc_dpb_connect_timeout, p.czas_oczekiwania);
    // Reading leaves old record versions for their owners to collect.
    if (!do_zapisu) dpb->insertTag(st, isc_dpb_no_garbage_collect);
    return dpb;
}

} // namespace

namespace {
// When non-null, this replaces the client's master interface for every Master() call.
// Zastap_master(nullptr) goes back to the client's own.
std::atomic<IMaster*> g_zastepczy{nullptr};
}

IMaster* Master() {
    // Initialised once, on the first call, by the function-local static.
    static IMaster* const klienta = fb_get_master_interface();
    IMaster* const zastepczy = g_zastepczy.load(std::memory_order_acquire);
    return zastepczy ? zastepczy : klienta;
}

void Zastap_master(IMaster* zastepczy) { g_zastepczy.store(zastepczy, std::memory_order_release); }

Baza::Baza() = default;
Baza::~Baza() { Rozlacz(); }

// Rozlacz runs first, so any previous attachment and snapshot are gone before the fields are
// overwritten. Raising pokolenie_ makes every Zapytanie prepare again, and the computed-column
// cache is dropped because the new file may hold other tables.
void Baza::Podlacz(const QString& sciezka, const ParametryPolaczenia& parametry, bool tworz) {
    Rozlacz();
    sciezka_ = sciezka;
    czas_oczekiwania_ = parametry.czas_oczekiwania;
    ++pokolenie_;
    kolumny_tabel_.clear();
    // The engine writes a file's header on every attachment: it reads a snapshot, never the user's
    // file. A server keeps its own files (no snapshot can be made of them from here).
    if (!tworz && !do_zapisu_ && parametry.serwer.isEmpty()) migawka_ = Migawka::Utworz(sciezka);
    wyzwalacze_wlaczone_ = false;
    // Attaches or creates through the provider. bez_wyzwalaczy asks the engine to skip database
    // triggers.
    const auto dolacz = [&](bool bez_wyzwalaczy) {
        const Wywolanie w(rola_);
        Klient([&](ThrowStatusWrapper* st) {
            Wlasny<IXpbBuilder> dpb = Dpb(st, parametry, do_zapisu_);
            if (bez_wyzwalaczy) dpb->insertInt(st, isc_dpb_no_db_triggers, 1);
            if (tworz) {
                dpb->insertInt(st, isc_dpb_page_size, 8192);
                dpb->insertInt(st, isc_dpb_sql_dialect, 3);
                dpb->insertString(st, isc_dpb_set_db_charset, "WIN1250");
                // Files we create are fixtures, samples and benchmark pairs: written once and
                // thrown away, so no synchronous writes.
                dpb->insertInt(st, isc_dpb_force_write, 0);
            }
            Wlasny<IProvider> prov(Master()->getDispatcher());
            // A snapshot, when one was made, is what gets attached instead of the user's file.
            const QByteArray nazwa = Nazwa_bazy(migawka_.Pusta() ? sciezka : migawka_.Sciezka(), parametry);
            attachment_.reset(
                tworz ? prov->createDatabase(st, nazwa.constData(), dpb->getBufferLength(st), dpb->getBuffer(st))
                      : prov->attachDatabase(st, nazwa.constData(), dpb->getBufferLength(st), dpb->getBuffer(st)));
            return 0;
        });
    };
    try {
        // Creating and writing always attach with triggers on. Reading tries without triggers
        // first.
        if (tworz || do_zapisu_) {
            dolacz(false);
        } else {
            try {
                dolacz(true);
            } catch (const BladBazy& b) {
                // Only the two privilege codes lead to the second try; any other failure of the
                // first attach propagates.
                if (b.Gdscode() != isc_adm_task_denied && b.Gdscode() != isc_no_priv) throw;
                // Not the owner, nor SYSDBA: the file is read with its triggers on, as any other
                // program of this user would open it.
                dolacz(false);
                wyzwalacze_wlaczone_ = true;
            }
        }
        // Registered only after the attach has succeeded. Rozlacz unregisters it before detaching,
        // so Anuluj_operacje never reaches a detached attachment.
        Zarejestruj_polaczenie(attachment_.get());
        // The client puts its own signal handlers in place when it is first used.
        Odnow_przejecie_sygnalow();
        // A failure here is caught below like an attach failure, and Rozlacz then detaches.
        Rozpocznij_transakcje();
    } catch (const BladBazy& b) {
        // The engine's text names the snapshot; the user knows the file by its own name.
        const QString kopia = migawka_.Sciezka();
        Rozlacz();
        if (kopia.isEmpty() || !b.Komunikat().contains(kopia)) throw;
        throw BladBazy(QString(b.Komunikat()).replace(kopia, sciezka), b.Sqlcode(), b.Gdscode());
    } catch (...) {
        Rozlacz();
        throw;
    }
}

// Rewrites a leading "SELECT * FROM T" into an explicit list of the stored columns, dropping
// computed ones, for example A, B (computed), C becomes SELECT "A", "C" FROM T. Only an unquoted
// name is matched, and the lookahead keeps a longer name from matching in part. The answer is
// cached per upper-cased table name, where an empty string means no rewrite. The cache query runs
// on this connection, so it must be attached.
QString Baza::Bez_kolumn_wyliczanych(const QString& sql) {
    static const QRegularExpression wzor(
        QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+([A-Z_][A-Z0-9_$]*)(?![A-Z0-9_$\"])"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = wzor.match(sql);
    if (!m.hasMatch()) return sql;
    const QString tabela = m.captured(1).toUpper();
    auto jest = kolumny_tabel_.constFind(tabela);
    if (jest == kolumny_tabel_.constEnd()) {
        Zapytanie q(*this);
        q.Ustaw_linie(
            {QStringLiteral("SELECT RF.RDB$FIELD_NAME, F.RDB$COMPUTED_BLR IS NULL FROM RDB$RELATION_FIELDS RF"),
             QStringLiteral("JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"),
             QStringLiteral("WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION")});
        q.Ustaw_parametr(1, tabela);
        QStringList kolumny;
        bool wyliczane = false;
        for (q.Otworz(); !q.Eof(); q.Nastepny()) {
            // The second column is the boolean "COMPUTED_BLR IS NULL", so a non-zero value marks a
            // stored column.
            const bool zapisana = q.Pole_nr(1).Jako_int64() != 0;
            // A computed column is left out only once some column is already listed, so a computed
            // first column is kept and the list is never empty.
            if (!zapisana && !kolumny.isEmpty()) {
                wyliczane = true;
                continue;
            }
            QString nazwa = q.Pole_nr(0).Jako_tekst().trimmed();
            // Catalogue names are padded CHAR values, so they are trimmed first. Each name is then
            // quoted, with inner quotes doubled, to keep its case and characters.
            kolumny << QLatin1Char('"') + nazwa.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        }
        q.Zamknij();
        // A table with no computed column is cached as an empty string, so the query is not
        // repeated and the SQL is passed through unchanged.
        jest = kolumny_tabel_.insert(tabela, wyliczane ? kolumny.join(QStringLiteral(", ")) : QString());
    }
    if (jest->isEmpty()) return sql;
    QString w = sql;
    // Only the matched prefix is replaced. The table name keeps its original spelling, and the
    // rest of the statement (WHERE, ORDER BY) follows unchanged.
    w.replace(m.capturedStart(0), m.capturedLength(0),
              QStringLiteral("SELECT ") + *jest + QStringLiteral(" FROM ") + m.captured(1));
    return w;
}

// A read or write transaction, chosen by do_zapisu_, in concurrency (snapshot) mode that waits on
// locks. A lock timeout is set only when czas_oczekiwania_ is positive.
void Baza::Rozpocznij_transakcje() {
    const Wywolanie w(rola_);
    Klient([&](ThrowStatusWrapper* st) {
        Wlasny<IXpbBuilder> tpb(Master()->getUtilInterface()->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0));
        // One snapshot: every statement of the transaction sees the database as it was at its start.
        tpb->insertTag(st, do_zapisu_ ? isc_tpb_write : isc_tpb_read);
        tpb->insertTag(st, isc_tpb_concurrency);
        tpb->insertTag(st, isc_tpb_wait);
        if (czas_oczekiwania_ > 0) tpb->insertInt(st, isc_tpb_lock_timeout, czas_oczekiwania_);
        transakcja_.reset(attachment_->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st)));
        return 0;
    });
}

void Baza::Polacz(const QString& sciezka, const ParametryPolaczenia& parametry) {
    // Must be set before Podlacz, which reads it to decide on the snapshot, the DPB, the trigger
    // fallback and the transaction mode.
    do_zapisu_ = false;
    Podlacz(sciezka, parametry, false);
}

void Baza::Utworz(const QString& sciezka, const ParametryPolaczenia& parametry) {
    do_zapisu_ = true;
    Podlacz(sciezka, parametry, true);
}

void Baza::Polacz_do_zapisu(const QString& sciezka, const ParametryPolaczenia& parametry) {
    do_zapisu_ = true;
    Podlacz(sciezka, parametry, false);
}

// Commits and starts a fresh transaction, so a connected Baza always has one open. If the commit
// throws, the handle stays held and no new transaction is started.
void Baza::Zatwierdz() {
    if (!transakcja_) return;
    Klient([&](ThrowStatusWrapper* st) {
        transakcja_->commit(st);
        (void)transakcja_.release();
        return 0;
    });
    Rozpocznij_transakcje();
}

// Takes over the other Baza's attachment, transaction and snapshot after closing its own. Both
// generation counters rise, so statements prepared on either object prepare again. rola_ is not
// taken over, and the registration made for the attachment stays valid because the pointer itself
// moves.
void Baza::Przejmij(Baza& inna) noexcept {
    if (&inna == this) return;
    Rozlacz();
    attachment_ = std::move(inna.attachment_);
    transakcja_ = std::move(inna.transakcja_);
    sciezka_ = std::move(inna.sciezka_);
    migawka_ = std::move(inna.migawka_); // the snapshot is removed by its new owner
    czas_oczekiwania_ = inna.czas_oczekiwania_;
    do_zapisu_ = inna.do_zapisu_;
    ++pokolenie_;
    kolumny_tabel_.clear();
    ++inna.pokolenie_;
    inna.kolumny_tabel_.clear();
}

// The transaction is ended first, then the attachment is unregistered and detached, and the
// snapshot is removed last. Zakoncz skips handles that are already empty, so a second call finds
// nothing to end.
void Baza::Rozlacz() noexcept {
    const Wywolanie w(rola_); // a detach the engine never returns from names its file too
    // A read-only transaction has nothing to keep; a writable one left open is undone.
    Zakoncz(transakcja_, [this](ITransaction* t, ThrowStatusWrapper* st) {
        if (do_zapisu_)
            t->rollback(st);
        else
            t->commit(st);
    });
    if (attachment_) Wyrejestruj_polaczenie(attachment_.get());
    Zakoncz(attachment_, [](IAttachment* a, ThrowStatusWrapper* st) { a->detach(st); });
    migawka_.Usun();
}

// ---------------------------------------------------------------------------------------------

static_assert(Pole::kTypDouble == SQL_DOUBLE && Pole::kTypLong == SQL_LONG && Pole::kTypShort == SQL_SHORT);

namespace {

// memcpy reads a value from the message buffer at any alignment without breaking aliasing rules.
template <class T> T Czytaj(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The stored integer of a SMALLINT, INTEGER or BIGINT column (before its scale).
qint64 Calkowita_surowa(unsigned typ, const unsigned char* d) {
    // Any type other than SHORT or LONG is read as 8 bytes.
    return typ == SQL_SHORT ? Czytaj<short>(d) : typ == SQL_LONG ? Czytaj<int>(d) : Czytaj<qint64>(d);
}

// Zero or a negative n gives 1.
double Potega_dziesieciu(int n) {
    double w = 1;
    for (int i = 0; i < n; ++i) w *= 10;
    return w;
}

// NaN and infinities give 0. Rounding follows the current mode, so 2.5 gives 2 under the default
// round-to-nearest-even. Values at or beyond ±9.2e18 are clamped to the qint64 limits instead of
// overflowing the cast.
qint64 Na_int64(double v) {
    if (!std::isfinite(v)) return 0;
    const double r = std::nearbyint(v);
    if (r >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (r <= -9.2e18) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r);
}

} // namespace

// NULL gives 0. A scaled integer is divided down and rounded: 12345 at scale -2 is 123.45, which
// gives 123. Text and other types are parsed, and a value that does not parse throws BladBazy with
// the value and field name.
qint64 Pole::Jako_int64_innego() const {
    if (Jest_null()) return 0;
    const unsigned char* d = Dane();
    switch (typ_) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 v = Calkowita_surowa(typ_, d);
        if (skala_ >= 0) return v;
        return Na_int64(static_cast<double>(v) / Potega_dziesieciu(-skala_));
    }
    case SQL_FLOAT:
        return Na_int64(Czytaj<float>(d));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Na_int64(Czytaj<double>(d));
    case SQL_BOOLEAN:
        return *d ? 1 : 0;
    default: {
        const QString t = Jako_tekst().trimmed();
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (!ok) throw BladBazy(QStringLiteral("Wartość \"%1\" pola %2 nie jest liczbą całkowitą").arg(t, nazwa_));
        return v;
    }
    }
}

// The same dispatch as Jako_int64_innego without rounding. 12345 at scale -2 gives 123.45, and 7
// at scale 2 gives 700.
double Pole::Jako_double_innego() const {
    if (Jest_null()) return 0;
    const unsigned char* d = Dane();
    switch (typ_) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 v = Calkowita_surowa(typ_, d);
        if (skala_ >= 0) return static_cast<double>(v) * Potega_dziesieciu(skala_);
        return static_cast<double>(v) / Potega_dziesieciu(-skala_);
    }
    case SQL_FLOAT:
        return Czytaj<float>(d);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Czytaj<double>(d);
    case SQL_BOOLEAN:
        return *d ? 1 : 0;
    default: {
        const QString t = Jako_tekst().trimmed();
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok) throw BladBazy(QStringLiteral("Wartość \"%1\" pola %2 nie jest liczbą").arg(t, nazwa_));
        return v;
    }
    }
}

// NULL and unknown types give an empty QString. CHAR keeps its padding blanks. VARCHAR reads its
// two-byte length word first. A blob is fetched through the owning Zapytanie. Timestamps and times
// drop fractions of a second.
QString Pole::Jako_tekst() const {
    if (Jest_null()) return QString();
    const unsigned char* d = Dane();
    switch (typ_) {
    case SQL_TEXT:
        return Z_win1250(reinterpret_cast<const char*>(d), static_cast<int>(dlugosc_));
    case SQL_VARYING:
        return Z_win1250(reinterpret_cast<const char*>(d) + 2, Czytaj<unsigned short>(d));
    case SQL_BLOB:
        return Z_win1250(zapytanie_->Czytaj_blob(d));
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 v = Calkowita_surowa(typ_, d);
        if (skala_ >= 0) return QString::number(v * static_cast<qint64>(Potega_dziesieciu(skala_)));
        // Prints exactly -skala_ decimals: 12345 at scale -2 gives "123.45".
        return QString::number(static_cast<double>(v) / Potega_dziesieciu(-skala_), 'f', -skala_);
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QString::number(Jako_double(), 'g', 15);
    case SQL_BOOLEAN:
        return *d ? QStringLiteral("true") : QStringLiteral("false");
    case SQL_TYPE_DATE: {
        unsigned r, m, dz;
        Master()->getUtilInterface()->decodeDate(Czytaj<ISC_DATE>(d), &r, &m, &dz);
        return QString::asprintf("%04u-%02u-%02u", r, m, dz);
    }
    case SQL_TIMESTAMP: {
        unsigned r, m, dz, g, mi, s, f;
        const ISC_TIMESTAMP ts = Czytaj<ISC_TIMESTAMP>(d);
        Master()->getUtilInterface()->decodeDate(ts.timestamp_date, &r, &m, &dz);
        Master()->getUtilInterface()->decodeTime(ts.timestamp_time, &g, &mi, &s, &f);
        return QString::asprintf("%04u-%02u-%02u %02u:%02u:%02u", r, m, dz, g, mi, s);
    }
    case SQL_TYPE_TIME: {
        unsigned g, mi, s, f;
        Master()->getUtilInterface()->decodeTime(Czytaj<ISC_TIME>(d), &g, &mi, &s, &f);
        return QString::asprintf("%02u:%02u:%02u", g, mi, s);
    }
    default:
        return QString();
    }
}

// Arrays count as blobs here, so Ten_sam_uklad refuses layouts that contain them.
bool Pole::Jest_blobem() const { return typ_ == SQL_BLOB || typ_ == SQL_ARRAY; }

bool Pole::Jest_liczba() const {
    switch (typ_) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return true;
    default:
        return false;
    }
}

// True only for a single "T". A CHAR(2) holding "T " is false, and other types compare their text
// form.
bool Pole::Jako_flaga() const {
    if (Jest_null()) return false;
    const unsigned char* d = Dane();
    // The one letter is told from the stored byte, without decoding a text.
    if (typ_ == SQL_TEXT) return dlugosc_ == 1 && d[0] == 'T';
    if (typ_ == SQL_VARYING) return Czytaj<unsigned short>(d) == 1 && d[2] == 'T';
    return Jako_tekst() == QLatin1String("T");
}

// ---------------------------------------------------------------------------------------------

Zapytanie::Zapytanie(Baza& baza) : baza_(baza) {}

Zapytanie::~Zapytanie() { Zamknij(); }

// The same text keeps the prepared statement and the bound parameters. New text drops both, along
// with the name caches.
void Zapytanie::Ustaw_tekst(const QString& sql) {
    if (sql == tekst_) return;
    Zamknij();
    tekst_ = sql;
    instrukcja_.reset();
    meta_.reset();
    parametry_.clear();
    pola_.clear();
    indeks_pol_.clear();
    znane_nazwy_.clear();
}

// Parameters are numbered from 1, and a number below 1 is ignored. Setting number 3 first leaves
// numbers 1 and 2 as default-constructed values.
void Zapytanie::Ustaw_parametr(int nr, const WartoscParametru& wartosc) {
    if (nr < 1) return;
    if (static_cast<int>(parametry_.size()) < nr) parametry_.resize(nr);
    parametry_[nr - 1] = wartosc;
}

// Also marks the query as past its end and not executed, whether or not a cursor was open.
void Zapytanie::Zamknij() noexcept {
    Zakoncz(kursor_, [](IResultSet* k, ThrowStatusWrapper* st) { k->close(st); });
    eof_ = true;
    wykonane_ = false;
}

// Reuses the prepared statement while the Baza generation matches. Otherwise it prepares the text
// after the computed-column rewrite, sizes bufor_ to the output message, and records each column's
// type, offset and null offset.
void Zapytanie::Przygotuj() {
    if (!baza_.Polaczona()) throw BladBazy(QStringLiteral("Brak połączenia z bazą danych"));
    // A statement prepared on an earlier connection cannot be reused.
    if (instrukcja_ && meta_ && pokolenie_ == baza_.Pokolenie()) return;
    instrukcja_.reset();
    meta_.reset();
    pola_.clear();
    indeks_pol_.clear();
    znane_nazwy_.clear();
    pokolenie_ = baza_.Pokolenie();
    const QByteArray sql = Na_win1250(baza_.Bez_kolumn_wyliczanych(tekst_));
    const Wywolanie w(baza_.Rola());
    Klient([&](ThrowStatusWrapper* st) {
        instrukcja_.reset(baza_.Attachment()->prepare(st, baza_.Transakcja(), 0, sql.constData(), SQL_DIALECT_V6,
                                                      IStatement::PREPARE_PREFETCH_METADATA));
        meta_.reset(instrukcja_->getOutputMetadata(st));
        const unsigned n = meta_->getCount(st);
        bufor_.assign(meta_->getMessageLength(st), 0);
        pola_.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            Pole& p = pola_[i];
            p.nazwa_ = QString::fromUtf8(meta_->getAlias(st, i));
            // The low bit of a type is the nullable flag, and it is cleared so types compare
            // against the plain SQL_* values.
            p.typ_ = meta_->getType(st, i) & ~1u;
            p.podtyp_ = meta_->getSubType(st, i);
            p.skala_ = meta_->getScale(st, i);
            p.dlugosc_ = meta_->getLength(st, i);
            p.offset_ = meta_->getOffset(st, i);
            p.null_offset_ = meta_->getNullOffset(st, i);
            p.zapytanie_ = this;
            const QString klucz = p.nazwa_.toUpper();
            // For aliases that are the same in capitals, the first column keeps the index.
            if (!indeks_pol_.contains(klucz)) indeks_pol_.insert(klucz, static_cast<int>(i));
        }
        return 0;
    });
}

// Describes the input message from the bound values rather than from the statement's declared
// types, and leaves conversion to the engine. All types are marked nullable with +1. A value that
// is not an integer, double, text or bytes is sent as a one-byte VARCHAR flagged NULL. With no
// parameters, the statement's own metadata and empty data are returned.
std::vector<unsigned char> Zapytanie::Zbuduj_parametry(Wlasny<IMessageMetadata>& meta) {
    std::vector<unsigned char> dane;
    meta.reset();
    Klient([&](ThrowStatusWrapper* st) {
        Wlasny<IMessageMetadata> we(instrukcja_->getInputMetadata(st));
        const unsigned n = we->getCount(st);
        if (n == 0) {
            meta = std::move(we);
            return 0;
        }
        Wlasny<IMetadataBuilder> b(we->getBuilder(st));
        we.reset();
        std::vector<QByteArray> teksty(n);
        for (unsigned i = 0; i < n; ++i) {
            const WartoscParametru w = i < parametry_.size() ? parametry_[i] : WartoscParametru{};
            if (std::holds_alternative<qint64>(w)) {
                b->setType(st, i, SQL_INT64 + 1);
                b->setLength(st, i, 8);
                b->setScale(st, i, 0);
            } else if (std::holds_alternative<double>(w)) {
                b->setType(st, i, SQL_DOUBLE + 1);
                b->setLength(st, i, 8);
                b->setScale(st, i, 0);
            } else if (std::holds_alternative<QString>(w) || std::holds_alternative<QByteArray>(w)) {
                const bool tekst = std::holds_alternative<QString>(w);
                teksty[i] = tekst ? Na_win1250(std::get<QString>(w)) : std::get<QByteArray>(w);
                // A value longer than 32765 bytes is refused before any metadata is built.
                if (teksty[i].size() > 32765) throw BladBazy(QStringLiteral("Za długa wartość parametru"));
                b->setType(st, i, SQL_VARYING + 1);
                b->setCharSet(st, i, tekst ? kCharsetWin1250 : kCharsetOctets);
                // An empty string still declares a length of 1, while its length word below stays
                // 0.
                b->setLength(st, i, std::max<unsigned>(1, teksty[i].size()));
            } else {
                b->setType(st, i, SQL_VARYING + 1);
                b->setLength(st, i, 1);
            }
        }
        meta.reset(b->getMetadata(st));
        IMessageMetadata* m = meta.get();
        dane.assign(m->getMessageLength(st), 0);
        // Offsets are known only after getMetadata, hence this second pass that fills the message.
        for (unsigned i = 0; i < n; ++i) {
            const WartoscParametru w = i < parametry_.size() ? parametry_[i] : WartoscParametru{};
            unsigned char* p = dane.data() + m->getOffset(st, i);
            short null_flag = std::holds_alternative<std::monostate>(w) ? -1 : 0;
            std::memcpy(dane.data() + m->getNullOffset(st, i), &null_flag, sizeof null_flag);
            if (const auto* v = std::get_if<qint64>(&w)) std::memcpy(p, v, 8);
            if (const auto* v = std::get_if<double>(&w)) std::memcpy(p, v, 8);
            if (!teksty[i].isNull()) {
                const unsigned short dl = static_cast<unsigned short>(teksty[i].size());
                std::memcpy(p, &dl, 2);
                std::memcpy(p + 2, teksty[i].constData(), dl);
            }
        }
        return 0;
    });
    return dane;
}

// Statements with a cursor open one and fetch the first row at once, so Eof() is already true for
// an empty result. Others execute with any output going into bufor_ and set wykonane_, while eof_
// stays true because there is no cursor.
void Zapytanie::Otworz() {
    Zamknij();
    Przygotuj();
    Wlasny<IMessageMetadata> we;
    std::vector<unsigned char> dane = Zbuduj_parametry(we);
    const Wywolanie w(baza_.Rola());
    Klient([&](ThrowStatusWrapper* st) {
        if (instrukcja_->getFlags(st) & IStatement::FLAG_HAS_CURSOR) {
            kursor_.reset(instrukcja_->openCursor(st, baza_.Transakcja(), we.get(),
                                                  dane.empty() ? nullptr : dane.data(), meta_.get(), 0));
        } else {
            instrukcja_->execute(st, baza_.Transakcja(), we.get(), dane.empty() ? nullptr : dane.data(), meta_.get(),
                                 bufor_.empty() ? nullptr : bufor_.data());
            wykonane_ = true;
        }
        return 0;
    });
    eof_ = kursor_ == nullptr;
    if (kursor_) Nastepny();
}

void Zapytanie::Wykonaj() {
    Otworz();
    Zamknij();
}

// Any fetch result other than RESULT_OK, such as no more data, ends the iteration. Without a
// cursor it just sets eof_.
void Zapytanie::Nastepny() {
    if (!kursor_) {
        eof_ = true;
        return;
    }
    const Wywolanie w(baza_.Rola());
    const int wynik = Klient([&](ThrowStatusWrapper* st) { return kursor_->fetchNext(st, bufor_.data()); });
    eof_ = wynik != IStatus::RESULT_OK;
}

namespace {

// How a kept column starts: NULL (flag -1), a value kept compactly (flag 0), or an unusual flag with
// the value's bytes as they are.
constexpr unsigned char kKolumnaNull = 0;
constexpr unsigned char kKolumnaWartosc = 1;
constexpr unsigned char kKolumnaSurowa = 2;

// The bytes a column's value takes in the message: a VARCHAR's length word and its characters.
unsigned Bajty_wartosci(unsigned typ, unsigned dlugosc) { return typ == SQL_VARYING ? dlugosc + 2 : dlugosc; }

} // namespace

// Encodes one column of the current bufor_ row. A NULL flag of -1 becomes the NULL tag. Any other
// non-zero flag, or a VARCHAR length word larger than the declared length, is kept raw so it is
// restored byte for byte. Otherwise the value is kept compactly: VARCHAR as length plus bytes,
// CHAR without trailing blanks, integers and doubles through the writer's number forms, and
// everything else as its declared bytes.
void Zapytanie::Zapisz_kolumne(ZapisZwiezly& z, const Pole& p) const {
    short null;
    std::memcpy(&null, bufor_.data() + p.null_offset_, sizeof null);
    const unsigned char* d = bufor_.data() + p.offset_;
    if (null == -1) {
        z.Naturalna(kKolumnaNull);
        return;
    }
    const unsigned short dl_tekstu = p.typ_ == SQL_VARYING ? Czytaj<unsigned short>(d) : 0;
    if (null != 0 || dl_tekstu > p.dlugosc_) {
        z.Naturalna(kKolumnaSurowa);
        z.Bajty(&null, sizeof null);
        z.Bajty(d, Bajty_wartosci(p.typ_, p.dlugosc_));
        return;
    }
    z.Naturalna(kKolumnaWartosc);
    switch (p.typ_) {
    case SQL_VARYING:
        z.Naturalna(dl_tekstu);
        z.Bajty(d + 2, dl_tekstu);
        break;
    case SQL_TEXT: { // the padding blanks are put back when shown
        unsigned n = p.dlugosc_;
        while (n > 0 && d[n - 1] == ' ') --n;
        z.Naturalna(n);
        z.Bajty(d, n);
        break;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        z.Calkowita(Calkowita_surowa(p.typ_, d));
        break;
    case SQL_DOUBLE:
        z.Liczba(Czytaj<double>(d));
        break;
    default:
        z.Bajty(d, p.dlugosc_);
    }
}

// Decodes one column into the message at komunikat and sets its null flag. It must read exactly
// what Zapisz_kolumne wrote for the same Pole, or every later column is misread.
void Zapytanie::Pokaz_kolumne(OdczytZwiezly& o, const Pole& p, unsigned char* komunikat) {
    unsigned char* d = komunikat + p.offset_;
    unsigned char* null = komunikat + p.null_offset_;
    const auto rodzaj = o.Naturalna();
    if (rodzaj == kKolumnaNull) {
        const short n = -1;
        std::memcpy(null, &n, sizeof n);
        return;
    }
    if (rodzaj == kKolumnaSurowa) {
        std::memcpy(null, o.Bajty(sizeof(short)), sizeof(short));
        const unsigned n = Bajty_wartosci(p.typ_, p.dlugosc_);
        std::memcpy(d, o.Bajty(n), n);
        return;
    }
    const short n = 0;
    std::memcpy(null, &n, sizeof n);
    switch (p.typ_) {
    case SQL_VARYING: {
        const auto dl = static_cast<unsigned short>(o.Naturalna());
        std::memcpy(d, &dl, sizeof dl);
        std::memcpy(d + 2, o.Bajty(dl), dl);
        break;
    }
    case SQL_TEXT: {
        const auto dl = static_cast<unsigned>(o.Naturalna());
        std::memcpy(d, o.Bajty(dl), dl);
        // Restores the CHAR padding trimmed when the row was kept.
        std::memset(d + dl, ' ', p.dlugosc_ - dl);
        break;
    }
    case SQL_SHORT: {
        const auto v = static_cast<short>(o.Calkowita());
        std::memcpy(d, &v, sizeof v);
        break;
    }
    case SQL_LONG: {
        const auto v = static_cast<int>(o.Calkowita());
        std::memcpy(d, &v, sizeof v);
        break;
    }
    case SQL_INT64: {
        const qint64 v = o.Calkowita();
        std::memcpy(d, &v, sizeof v);
        break;
    }
    case SQL_DOUBLE: {
        const double v = o.Liczba();
        std::memcpy(d, &v, sizeof v);
        break;
    }
    default:
        std::memcpy(d, o.Bajty(p.dlugosc_), p.dlugosc_);
    }
}

// Without a pattern, every column is written back to back. With one, a bitmap of (n+7)/8 bytes
// comes first, with bit i set where column i's bytes differ from the pattern's, followed by only
// those columns. For 10 columns where 0 and 9 differ, the map is 0x01 0x02. Passing kolumny_wzoru
// saves splitting the pattern again for each row.
void Zapytanie::Zapisz_wiersz(ZapisZwiezly& z, const unsigned char* wzor, const KolumnyZapisane* kolumny_wzoru) const {
    if (!wzor) {
        for (const Pole& p : pola_) Zapisz_kolumne(z, p);
        return;
    }
    const KolumnyZapisane wlasne = kolumny_wzoru ? KolumnyZapisane() : Kolumny_zapisane(wzor);
    const KolumnyZapisane& kolumny = kolumny_wzoru ? *kolumny_wzoru : wlasne;
    // The whole row first; then the map of the columns whose kept bytes differ from the pattern's
    // and those columns' bytes. A column's bytes are a function of its value and give it back, so
    // the same bytes mean the same value. The buffers stay with the thread: this runs for every row.
    thread_local ZapisZwiezly caly;
    thread_local std::vector<std::size_t> granice;
    thread_local std::vector<unsigned char> mapa;
    caly.Wyczysc();
    // Column i occupies caly bytes from granice[i] to granice[i + 1].
    granice.assign(1, 0);
    for (const Pole& p : pola_) {
        Zapisz_kolumne(caly, p);
        granice.push_back(caly.Rozmiar());
    }
    mapa.assign((pola_.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < pola_.size(); ++i) {
        const std::span<const unsigned char> kolumna(caly.Dane() + granice[i], caly.Dane() + granice[i + 1]);
        if (!std::ranges::equal(kolumna, kolumny[i])) mapa[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
    }
    z.Bajty(mapa.data(), mapa.size());
    for (std::size_t i = 0; i < pola_.size(); ++i)
        if (mapa[i / 8] & (1u << (i % 8))) z.Bajty(caly.Dane() + granice[i], granice[i + 1] - granice[i]);
}

// With a pattern, the whole pattern row is restored first through the single-pattern call, and
// then only the columns marked in the map are overwritten. The pattern must itself be a full row
// kept without a pattern.
void Zapytanie::Pokaz_wiersz(const unsigned char* zapisany, const unsigned char* wzor) {
    if (wzor) {
        Pokaz_wiersz(wzor);
        OdczytZwiezly o(zapisany);
        const unsigned char* mapa = o.Bajty((pola_.size() + 7) / 8);
        for (std::size_t i = 0; i < pola_.size(); ++i)
            if (mapa[i / 8] & (1u << (i % 8))) Pokaz_kolumne(o, pola_[i], bufor_.data());
        return;
    }
    OdczytZwiezly o(zapisany);
    for (const Pole& p : pola_) Pokaz_kolumne(o, p, bufor_.data());
    eof_ = false;
}

// Rows kept by one query can be shown by another only when this holds: the same column count,
// types, names, offsets and message size. Any blob or array column makes it false.
bool Zapytanie::Ten_sam_uklad(const Zapytanie& inne) const {
    if (pola_.size() != inne.pola_.size() || bufor_.size() != inne.bufor_.size()) return false;
    for (std::size_t i = 0; i < pola_.size(); ++i) {
        const Pole &a = pola_[i], &b = inne.pola_[i];
        if (a.Jest_blobem() || !a.Ten_sam_typ(b) || a.nazwa_ != b.nazwa_ || a.offset_ != b.offset_ ||
            a.null_offset_ != b.null_offset_)
            return false;
    }
    return true;
}

// Decoding into a scratch message is only a way to advance the reader. The span points into the
// kept row and stays valid as long as that memory does. The scratch buffer grows to the largest
// message seen on the thread.
std::span<const unsigned char> Zapytanie::Kolumna_zapisana(OdczytZwiezly& o, const Pole& p) const {
    // Showing the column into a scratch message is what finds where its bytes end.
    thread_local std::vector<unsigned char> brudnopis;
    brudnopis.resize(std::max(brudnopis.size(), bufor_.size()));
    const unsigned char* poczatek = o.Pozycja();
    Pokaz_kolumne(o, p, brudnopis.data());
    return {poczatek, o.Pozycja()};
}

// Splits a kept row into per-column byte spans. For a row kept against a pattern, it starts from
// the pattern's spans and replaces those of the columns marked in the map.
Zapytanie::KolumnyZapisane Zapytanie::Kolumny_zapisane(const unsigned char* zapisany,
                                                       const KolumnyZapisane* wzor) const {
    OdczytZwiezly o(zapisany);
    KolumnyZapisane kolumny;
    if (!wzor) {
        for (const Pole& p : pola_) kolumny.push_back(Kolumna_zapisana(o, p));
        return kolumny;
    }
    kolumny = *wzor;
    const unsigned char* mapa = o.Bajty((pola_.size() + 7) / 8);
    for (std::size_t i = 0; i < pola_.size(); ++i)
        if (mapa[i / 8] & (1u << (i % 8))) kolumny[i] = Kolumna_zapisana(o, pola_[i]);
    return kolumny;
}

// Compares two kept rows column by column on their bytes alone, which works because equal values
// give equal bytes. Column pomin is left out of the comparison, and a negative value compares all.
// With z_wzorem, both rows must have been kept against the same pattern.
bool Zapytanie::Te_same_zapisane(const unsigned char* a, const unsigned char* b, bool z_wzorem, int pomin) const {
    OdczytZwiezly oa(a), ob(b);
    const unsigned char *mapa_a = nullptr, *mapa_b = nullptr;
    if (z_wzorem) {
        mapa_a = oa.Bajty((pola_.size() + 7) / 8);
        mapa_b = ob.Bajty((pola_.size() + 7) / 8);
    }
    // Whether a row keeps column i itself; without a pattern every row does.
    const auto jest = [](const unsigned char* mapa, std::size_t i) { return !mapa || (mapa[i / 8] & (1u << (i % 8))); };
    for (std::size_t i = 0; i < pola_.size(); ++i) {
        const bool w_a = jest(mapa_a, i), w_b = jest(mapa_b, i);
        // The skipped column is still read so the following columns line up.
        const auto ka = w_a ? Kolumna_zapisana(oa, pola_[i]) : std::span<const unsigned char>();
        const auto kb = w_b ? Kolumna_zapisana(ob, pola_[i]) : std::span<const unsigned char>();
        // A column one row keeps and the other takes from the pattern differs from the pattern in
        // the one and not in the other.
        if (static_cast<int>(i) != pomin && (w_a != w_b || !std::ranges::equal(ka, kb))) return false;
    }
    return true;
}

// Caches lookups by the address of the name's characters and confirms each hit by content. Misses
// are cached as nullptr too. Growth stops at 4096 entries, after which lookups fall back to the
// index every time. The cache is cleared whenever pola_ is rebuilt, because it holds pointers into
// it.
const Pole* Zapytanie::Znajdz_pole(const QString& nazwa) const {
    // The address only points the way; the same characters prove it is the same name.
    const auto znana = znane_nazwy_.find(nazwa.constData());
    if (znana != znane_nazwy_.end() && znana->second.nazwa == nazwa) return znana->second.pole;
    // Names are mostly asked for in capitals, as the catalogue holds them.
    auto it = indeks_pol_.constFind(nazwa);
    // The exact spelling is tried first, then the upper-cased one.
    if (it == indeks_pol_.constEnd()) it = indeks_pol_.constFind(nazwa.toUpper());
    const Pole* pole = it == indeks_pol_.constEnd() ? nullptr : &pola_[it.value()];
    // A deep copy: a name on borrowed characters must not be trusted once they change.
    if (znane_nazwy_.size() < 4096)
        znane_nazwy_.insert_or_assign(nazwa.constData(), ZnanaNazwa{QString(nazwa.constData(), nazwa.size()), pole});
    return pole;
}

// Like Znajdz_pole, but an unknown name throws BrakPola instead of returning null.
const Pole& Zapytanie::Pole_o_nazwie(const QString& nazwa) const {
    const Pole* p = Znajdz_pole(nazwa);
    if (!p) throw BrakPola(nazwa);
    return *p;
}

// Reads the whole blob, whose id is the 8-byte quad in the message, in chunks of up to 16384
// bytes. RESULT_SEGMENT means a segment was longer than the chunk and more follows, and any other
// result ends the loop. After a successful close(), the handle is released because the client has
// freed it.
QByteArray Zapytanie::Czytaj_blob(const unsigned char* id) const {
    QByteArray wynik;
    const Wywolanie w(baza_.Rola());
    Klient([&](ThrowStatusWrapper* st) {
        ISC_QUAD quad;
        std::memcpy(&quad, id, sizeof quad);
        Wlasny<IBlob> blob(baza_.Attachment()->openBlob(st, baza_.Transakcja(), &quad, 0, nullptr));
        char kawalek[16384];
        for (;;) {
            unsigned dl = 0;
            const int r = blob->getSegment(st, sizeof kawalek, kawalek, &dl);
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
                wynik.append(kawalek, static_cast<qsizetype>(dl));
            else
                break;
        }
        blob->close(st);
        (void)blob.release();
        return 0;
    });
    return wynik;
}

} // namespace zelvok
