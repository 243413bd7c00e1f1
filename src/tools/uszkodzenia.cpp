// porownaj_projekty_uszkodzenia: compares N seeded damaged copies of a project with the command
// line and through the window's comparison process, and counts how each ended. A run that does not
// end within the tool's own limit counts as hung (and is killed).
//
//   porownaj_projekty_uszkodzenia [--kopie N] [--ziarno S] [--bez-okna]
#include "Generator.h"
#include "baza/Silnik.h"
#include "narzedzia/Komunikat.h"
#include "narzedzia/Opcje_programu.h"
#include "narzedzia/Pomoc_programu.h"
#include "proces/KlientProcesu.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <random>

using namespace Qt::StringLiterals;
using namespace zelvok;

namespace {

const char* const kPomoc =
    "Użycie: porownaj_projekty_uszkodzenia [--kopie N] [--ziarno S] [--bez-okna]\n"
    "Tworzy małą parę projektów i N uszkodzonych kopii projektu 2 (na przemian: nadpisane bajty,\n"
    "wyzerowana strona, strona skopiowana na inną, odwrócone bity nagłówka; uszkodzenia losowe z\n"
    "podanego ziarna), porównuje każdą wierszem poleceń i procesem porównania okna i wypisuje, jak\n"
    "porównania się skończyły oraz najdłuższy czas. Porównanie, które nie skończy się w 60 s, jest\n"
    "liczone jako zawieszone i zabijane. Czas oczekiwania na postęp odczytu: 5 s.\n"
    "\n"
    "Opcje:\n"
    "  --kopie N    liczba kopii (100)\n"
    "  --ziarno S   ziarno losowania uszkodzeń (1)\n"
    "  --bez-okna   tylko wiersz poleceń\n"
    "  --zachowaj FOLDER  zapisuje tam kopie, na których porównanie zawisło lub proces padł\n"
    "  --help           wyświetla ten opis\n"
    "  --version        wyświetla wersję programu\n";

// Page size used to place the damage, and the 60 s limit given in the help.
constexpr int kStrona = 8192;
constexpr int kLimitMs = 60000;

// Labels for the damage kinds, indexed by n % 4 in the same order as the cases of Uszkodz.
const char* const kRodzaje[] = {"bajty", "zerowa strona", "kopia strony", "bity naglowka"};

// Damages a copy of d and returns it at the same size. strona() never picks page 0: with 10 pages,
// los() % 9 gives pages 1 to 9, and with fewer than 2 pages it always gives page 1.
QByteArray Uszkodz(QByteArray d, int rodzaj, std::mt19937& los) {
    const int stron = static_cast<int>(d.size() / kStrona);
    auto strona = [&] { return 1 + static_cast<int>(los() % static_cast<unsigned>(std::max(stron - 1, 1))); };
    switch (rodzaj) {
    // 16 bytes at random positions past the first page, each set to a random value.
    case 0:
        for (int i = 0; i < 16; ++i) {
            const qsizetype p = kStrona + static_cast<qsizetype>(los() % static_cast<unsigned>(d.size() - kStrona));
            d[p] = static_cast<char>(los() & 0xFF);
        }
        break;
    // Zeroes one whole page.
    case 1:
        std::fill_n(d.begin() + qsizetype(strona()) * kStrona, kStrona, '\0');
        break;
    // Copies page z over page na. The two may be the same page, in which case the file is left
    // unchanged.
    case 2: {
        const int z = strona(), na = strona();
        std::copy_n(d.constBegin() + qsizetype(z) * kStrona, kStrona, d.begin() + qsizetype(na) * kStrona);
        break;
    }
    // Flips 4 random bits within the first 1024 bytes.
    default:
        for (int i = 0; i < 4; ++i) {
            const unsigned bit = los() % (1024 * 8);
            d[bit / 8] = static_cast<char>(d[bit / 8] ^ (1 << (bit % 8)));
        }
    }
    return d;
}

// Sibling tools are looked up next to this executable.
QString Folder_programu_narzedzia(const QString& nazwa) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(nazwa);
}

} // namespace

int main(int argc, char** argv) {
    if (Pomoc_lub_wersja(argc, argv, kPomoc)) return 0;
    QCoreApplication app(argc, argv);
    Przygotuj_silnik_wbudowany();
    Nazwy_plikow_w_utf8();
    OpcjeProgramu opcje(
        u"porownaj_projekty_uszkodzenia"_s,
        {{{u"kopie"_s}, u"N"_s}, {{u"ziarno"_s}, u"S"_s}, {{u"bez-okna"_s}}, {{u"zachowaj"_s}, u"FOLDER"_s}}, 0, 0);
    if (const QString blad = opcje.Czytaj(app.arguments().mid(1)); !blad.isEmpty()) {
        std::fprintf(stderr, "%s\n", blad.toUtf8().constData());
        return 2;
    }
    // A non-numeric --kopie becomes 1. A non-numeric --ziarno converts to 0 and is used as the
    // seed.
    const int kopie = opcje.Jest(u"kopie"_s) ? std::max(1, opcje.Wartosc(u"kopie"_s).toInt()) : 100;
    const unsigned ziarno = opcje.Jest(u"ziarno"_s) ? opcje.Wartosc(u"ziarno"_s).toUInt() : 1;
    const bool okno = !opcje.Jest(u"bez-okna"_s);
    const QString zachowaj = opcje.Wartosc(u"zachowaj"_s);
    // With no --zachowaj nothing is saved. Saved copies are named kopia_N.zelvok, and QFile::copy
    // does not overwrite an existing file.
    const auto zachowaj_kopie = [&zachowaj](const QString& kopia, int n) {
        if (!zachowaj.isEmpty() && QDir().mkpath(zachowaj))
            QFile::copy(kopia, QDir(zachowaj).filePath(QStringLiteral("kopia_%1.zelvok").arg(n)));
    };
    QTemporaryDir dir;
    qputenv("ZELVOK_FOLDER_UZYTKOWNIKA", QFile::encodeName(dir.filePath(u"uzytkownik"_s)));
    qputenv("ZELVOK_FOLDER_WSPOLNY", QFile::encodeName(dir.filePath(u"wspolny"_s)));
    Start_programu(u"porownaj_projekty"_s);
    // Sets the Firebird wait time in the program's ini file to 5, the read-progress wait that the
    // help describes.
    PlikIni(Plik_ini_programu()).Zapisz(u"FIREBIRD"_s, u"CZAS_OCZEKIWANIA"_s, u"5"_s);
    // A small pair of 40 emitters, 50 points and 30 library substances keeps each comparison
    // short.
    budowa::ParametryGeneratora g;
    g.emitory = 40;
    g.punkty = 50;
    g.biblioteka = 30;
    const budowa::PlikiPary para = budowa::Generuj_pare(dir.filePath(u"para"_s), g);
    QFile zrodlo(para.projekt2);
    if (!zrodlo.open(QIODevice::ReadOnly)) return 2;
    // Read once. Every copy damages a fresh copy of this pattern, so damage never accumulates.
    const QByteArray wzor = zrodlo.readAll();
    zrodlo.close();

    // Only Uszkodz draws from los, so a given seed gives the same sequence of damages with or
    // without --bez-okna.
    std::mt19937 los(ziarno);
    // Outcome label to count. std::map prints the labels sorted.
    std::map<QString, int> cli, proces;
    qint64 cli_max = 0, proces_max = 0;
    int cli_bez_komunikatu = 0, proces_bez_komunikatu = 0;
    for (int n = 0; n < kopie; ++n) {
        const int rodzaj = n % 4;
        const QString kopia = dir.filePath(u"kopia.zelvok"_s);
        // Every copy reuses the same path.
        QFile::remove(kopia);
        {
            QFile f(kopia);
            // A failed open or a short write ends the run with code 2.
            if (!f.open(QIODevice::WriteOnly) || f.write(Uszkodz(wzor, rodzaj, los)) != wzor.size()) return 2;
        }
        // Only stdout is discarded. stderr is kept so an exit code 2 can be checked for a message.
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        p.start(Folder_programu_narzedzia(u"porownaj_projekty_cli"_s),
                {u"--tak"_s, u"--biblioteka"_s, para.biblioteka, para.projekt1, kopia});
        QString wynik;
        // Past the limit the process is killed and reaped, then counted as hung.
        if (!p.waitForFinished(kLimitMs)) {
            p.kill();
            p.waitForFinished(-1);
            wynik = u"zawieszony"_s;
        } else if (p.exitStatus() == QProcess::CrashExit) {
            wynik = u"awaria (sygnał)"_s;
        } else {
            wynik = u"kod "_s + QString::number(p.exitCode());
            if (p.exitCode() == 2 && p.readAllStandardError().trimmed().isEmpty()) ++cli_bez_komunikatu;
        }
        // Hung runs also count toward the maximum, at about 60 s each.
        cli_max = std::max(cli_max, t.elapsed());
        ++cli[wynik];
        if (wynik.startsWith(u"zaw"_s) || wynik.startsWith(u"awa"_s)) zachowaj_kopie(kopia, n);
        if (wynik.startsWith(u"zaw"_s) || wynik.startsWith(u"awa"_s))
            std::fprintf(stderr, "kopia %d (%s): wiersz poleceń: %s\n", n, kRodzaje[rodzaj], qPrintable(wynik));

        if (!okno) continue;
        // The same copy is run through the window's process client. Questions are answered ID_TAK,
        // and koniec stores the result.
        std::optional<proces::WynikProcesu> w;
        proces::ObslugaProcesu o;
        o.komunikat = [](const QString&, const QString&, int f) {
            return f == MB_YESNO_PYTANIE ? int(ID_TAK) : int(ID_OK);
        };
        o.koniec = [&w](const proces::WynikProcesu& r) { w = r; };
        proces::KlientProcesu k(o);
        proces::ZadanieProcesu z;
        z.program = Folder_programu_narzedzia(u"porownaj_projekty_proces"_s);
        z.argumenty = {u"--biblioteka"_s, para.biblioteka, u"--"_s, u"porownaj"_s, para.projekt1, kopia};
        z.projekt1 = para.projekt1;
        z.projekt2 = kopia;
        z.biblioteka = para.biblioteka;
        z.czas_bez_postepu_ms = 5000;
        t.restart();
        k.Uruchom(z);
        while (!w && t.elapsed() < kLimitMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        proces_max = std::max(proces_max, t.elapsed());
        const QString stan = w ? Klucz_stanu(w->stan) : u"zawieszony"_s;
        ++proces[stan];
        // Counts errors that carry neither a message nor a cause.
        if (w && w->stan == StanKonca::Blad && w->komunikat.isEmpty() && w->przyczyna.isEmpty())
            ++proces_bez_komunikatu;
        // Copies are kept when there is no result, or when the result is an error with a message.
        if (!w || (w->stan == StanKonca::Blad && !w->komunikat.isEmpty())) zachowaj_kopie(kopia, n);
        if (!w || (w->stan == StanKonca::Blad && !w->komunikat.isEmpty()))
            std::fprintf(stderr, "kopia %d (%s): proces: %s %s\n", n, kRodzaje[rodzaj], qPrintable(stan),
                         w ? qPrintable(Jedna_linia(w->komunikat)) : "");
    }
    std::printf("kopie: %d (ziarno %u)\n", kopie, ziarno);
    std::printf("wiersz poleceń:");
    for (const auto& [k, v] : cli) std::printf(" %s: %d;", qPrintable(k), v);
    std::printf(" kod 2 bez komunikatu: %d; najdłużej %.1f s\n", cli_bez_komunikatu, cli_max / 1000.0);
    if (okno) {
        std::printf("proces okna:");
        for (const auto& [k, v] : proces) std::printf(" %s: %d;", qPrintable(k), v);
        std::printf(" błąd bez komunikatu: %d; najdłużej %.1f s\n", proces_bez_komunikatu, proces_max / 1000.0);
    }
    // The exit code is 0 whatever the outcomes were.
    return Zamknij_silnik(0);
}
