// porownaj_projekty_cli: the comparison of two projects without a window, for scripts.
#include "Wyjscie.h"
#include "Wywolanie_gita.h"
#include "baza/Baza.h"
#include "baza/Silnik.h"
#include "mapa/MapaSvg.h"
#include "narzedzia/Bibl.h"
#include "narzedzia/Komunikat.h"
#include "narzedzia/Opcje_programu.h"
#include "narzedzia/Pomoc_programu.h"
#include "narzedzia/Rodzaj_pliku.h"
#include "narzedzia/Sygnaly.h"
#include "narzedzia/Znaki_sterujace.h"
#include "odczyt/Zrzut_projektu.h"
#include "odczyt/numery_substancji.h"
#include "przebieg/ZapisPrzebiegu.h"
#include "przebieg/porownanie.h"
#include "raport/Formaty.h"
#include "raport/Wiersze.h"
#include "raport/Xlsx.h"
#include "raport/Zmiana.h"
#include "straz/Straz.h"
#include "ustawienia/Konfiguracja.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelvok;

namespace {

// The options, declared once: what is read and what --help says.
const DeklaracjaOpcji& Deklaracja() {
    static const DeklaracjaOpcji d{
        QStringLiteral("porownaj_projekty_cli"),
        "Użycie: porownaj_projekty_cli [opcje] PROJEKT1 PROJEKT2\n"
        "       porownaj_projekty_cli --zrzut [--dla-gita] [-o PLIK] PROJEKT\n"
        "Porównuje dwa projekty pakietu \"Zelvok FB\" i wypisuje różnice, które mogą zmienić\n"
        "wyniki obliczeń stężeń i opadu pyłu.\n"
        "\n"
        "Opcje:\n",
        {
            {{QStringLiteral("biblioteka")},
             QStringLiteral("PLIK"),
             "baza biblioteki substancji i róż wiatrów (domyślnie jak w oknie:\n"
             "z pliku zelvok.ini, a bez niego SUBST_WSK_ROZE.FB obok programu)"},
            {{QStringLiteral("tak")},
             QString(),
             "odpowiada \"Tak\" na pytanie o porównanie emitorów mimo różnej\n"
             "ich liczby (bez tej opcji: \"Nie\", a przy terminalu pyta)"},
            {{QStringLiteral("format")},
             QStringLiteral("FORMAT"),
             "postać listy różnic:\n"
             "  tsv   (domyślna do pliku i potoku) jak po \"Kopiuj\": opis,\n"
             "        wartość w projekcie 1, wartość w projekcie 2, rozdzielone\n"
             "        tabulatorem, wiersz kończy CR LF; opisy zachowują znaki CR\n"
             "  csv   dla arkuszy: RFC 4180, pola rozdziela ';', UTF-8 ze znakiem\n"
             "        BOM; kolumny sekcja, emitor, opis, projekt 1, projekt 2,\n"
             "        zmiana [%]; na końcu wiersze sekcji \"przebieg\"\n"
             "        z podsumowaniem\n"
             "  html  jedna strona do wydruku: ścieżki, rozmiary i daty plików,\n"
             "        biblioteka, data porównania, wersja, wynik, różnice\n"
             "        według sekcji i emitorów, ze zmianą w procentach\n"
             "  tekst (domyślna na terminalu) wyrównane kolumny, bez znaków CR\n"
             "  json  obiekt: wiersze (opis, projekt1, projekt2, sekcja, emitor,\n"
             "        zmiana), podsumowanie, wynik, koniec, nieporownane, naglowek,\n"
             "        blad\n"
             "  xlsx  arkusz kalkulacyjny, tylko z -o PLIK: arkusz \"Różnice\"\n"
             "        (sekcja, emitor, opis, projekt 1, projekt 2, zmiana), liczby\n"
             "        zapisane jako liczby, zamrożony wiersz nagłówka, autofiltr"},
            {{QStringLiteral("zmiana")},
             QString(),
             "dodaje kolumnę zmiany w procentach także w formatach tsv i tekst:\n"
             "|w1 - w2| / max(|w1|, |w2|), gdy obie wartości są liczbami (0 dla\n"
             "dwóch zer); csv, html, json i xlsx mają ją zawsze"},
            {{QStringLiteral("prog")},
             QStringLiteral("PROCENT"),
             "pomija wiersze, których obie wartości są liczbami, a zmiana jest\n"
             "mniejsza niż PROCENT (np. 5 albo 0,5); wiersze z tekstem zostają;\n"
             "liczbę pominiętych wierszy podaje standardowe wyjście błędów;\n"
             "kod wyjścia liczy wszystkie różnice"},
            {{QStringLiteral("szczegoly")},
             QString(),
             "wypisuje każdy komunikat o postępie w osobnym wierszu (także\n"
             "\"Odczyt emitora ...\" dla każdego emitora)"},
            {{QStringLiteral("q")}, QString(), "wypisuje tylko błędy i ostatni wiersz o zakończeniu"},
            {{QStringLiteral("nowe-emitory")},
             QString(),
             "wymienia też emitory, których nie ma w projekcie nr 1\n"
             "(wiersze \"Brak w projekcie nr 1 emitora o symbolu: ...\")"},
            {{QStringLiteral("separator")},
             QStringLiteral("ZNAK"),
             "separator dziesiętny liczb (domyślnie z ustawień regionalnych)"},
            {{QStringLiteral("o")},
             QStringLiteral("PLIK"),
             "zapisuje listę do pliku zamiast na standardowe wyjście (nigdy do\n"
             "pliku projektu ani biblioteki; plik powstaje w całości albo wcale);\n"
             "bez --format postać wynika z rozszerzenia: .tsv, .csv, .html, .htm,\n"
             ".txt (tekst), .json, .xlsx; inne rozszerzenie daje tsv, .pdf błąd"},
            {{QStringLiteral("mapa")},
             QStringLiteral("PLIK"),
             "zapisuje też mapę emitorów i siatek obu projektów jako SVG (każdy\n"
             "emitor to element class=\"emitor STAN\" z symbolem w <title>;\n"
             "STAN: zgodny, rozny, tylko1, tylko2, powtorzony); mapa powstaje,\n"
             "gdy porównanie dojdzie do końca emitorów; raport --format html\n"
             "ma ją na końcu strony"},
            {{QStringLiteral("zrzut")},
             QString(),
             "zamiast porównania wypisuje tekst jednego projektu: każdą\n"
             "wartość, którą czyta porównanie, jedną w wierszu, emitory według\n"
             "symbolu; ten sam projekt daje zawsze te same bajty (dla\n"
             "diff.zelvok.textconv gita); biblioteka nie jest potrzebna"},
            {{QStringLiteral("dla-gita")},
             QString(),
             "z --zrzut: projekt, którego nie można odczytać, daje tekst z\n"
             "przyczyną i kod 0, żeby git pokazał pozostałe pliki (do\n"
             "diff.zelvok.textconv)"},
            {{}, QString(), "kończy opcje: dalej są już tylko pliki projektów", "--"},
            {{}, QString(), "wyświetla ten opis", "--help"},
            {{}, QString(), "wyświetla wersję programu", "--version"},
        },
        19,
        "\n"
        "Komunikaty i podsumowanie trafiają na standardowe wyjście błędów (na terminalu postęp\n"
        "pokazuje jeden zmieniający się wiersz); ostatni wiersz mówi,\n"
        "jak porównanie się skończyło (ukończone, zatrzymane lub przerwane i których sekcji nie\n"
        "porównano, niewykonane, przerwane błędem).\n"
        "Jako program różnic gita (diff.zelvok.command, plik .gitattributes z wierszem\n"
        "\"*.zelvok diff=zelvok\") porównuje obie wersje projektu i kończy się kodem 0;\n"
        "opcje (np. --biblioteka PLIK) można podać w diff.zelvok.command przed argumentami\n"
        "gita. Nagłówek podaje plik, wersje i bibliotekę; po udanym porównaniu standardowe\n"
        "wyjście błędów jest puste.\n"
        "Kod wyjścia: 0 - brak różnic, 1 - są różnice, 2 - porównania nie można było wykonać,\n"
        "130, 143, 129 - porównanie przerwane sygnałem SIGINT, SIGTERM, SIGHUP (wypisane są\n"
        "różnice znalezione do tej chwili). Z --zrzut: 0 - tekst wypisany, 2 - błąd\n"
        "(z --dla-gita także 0, z przyczyną w tekście). Jako program różnic gita kończy się\n"
        "kodem 0 także wtedy, gdy wersji nie można porównać: przyczyna jest w raporcie.\n",
        0,
        2};
    return d;
}

// A message's line breaks (CR between its parts, as in the window's boxes) as lines, and the
// control characters of the names in it written out (a name may hold escape sequences).
QString Dla_terminala(const QString& t) {
    QString s = t;
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Znaki_sterujace_jawnie(s);
}

void Na_stderr(const QString& t) { std::fprintf(stderr, "%s\n", Dla_terminala(t).toUtf8().constData()); }

// Straight to standard output, before the list (git's header lines); false after a write error,
// which is then reported.
bool Na_stdout(const QByteArray& dane) {
    if (std::fwrite(dane.constData(), 1, static_cast<std::size_t>(dane.size()), stdout) ==
            static_cast<std::size_t>(dane.size()) &&
        std::fflush(stdout) == 0)
        return true;
    Na_stderr(QStringLiteral("Błąd zapisu na standardowe wyjście: ") + QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// Both descriptors are the same terminal.
bool Ten_sam_terminal(int a, int b) {
    struct stat sa {
    }, sb{};
    return isatty(a) && isatty(b) && ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

// How much the command line says while it works.
enum class Gadatliwosc {
    Cicho,   // -q: errors and the end only
    Zwykle,  // on a terminal one line that rewrites itself, elsewhere the sections and messages
    Wszystko // --szczegoly: every status text, one line each
};

class RaportKonsoli : public IRaport {
  public:
    bool tak = false;
    Gadatliwosc gadatliwosc = Gadatliwosc::Zwykle;
    bool terminal = false; // standard error is a terminal

    void Status(const QString& tekst, RodzajStatusu rodzaj) override {
        if (tekst.isEmpty()) return;
        if (gadatliwosc == Gadatliwosc::Wszystko) {
            Na_stderr(tekst);
            return;
        }
        if (rodzaj == RodzajStatusu::Uwaga) {
            if (gadatliwosc != Gadatliwosc::Cicho) Wypisz(tekst);
            return;
        }
        const bool emitor = rodzaj == RodzajStatusu::Emitor;
        if (emitor) {
            ++emitor_;
        } else {
            sekcja_ = tekst;
            emitor_ = 0;
            procent_ = odczyt_ = -1;
        }
        if (gadatliwosc == Gadatliwosc::Cicho) return;
        // On a terminal a new section, its first and its last emitter at once, between them ten
        // times a second.
        if (terminal)
            Rysuj(!emitor || emitor_ == 1 || emitor_ == emitorow_);
        else if (!emitor)
            Na_stderr(tekst);
    }
    void Podsumowanie(const QString&) override {} // kept by the run's record, written at the end
    void Liczba_emitorow(int projekt1, int) override { emitorow_ = projekt1; }
    void Wiersz(const QString&, const QString&, const QString&) override {}
    void Postep(int procent) override {
        procent_ = procent;
        odczyt_ = -1;
        // The last emitter drawn at once: the line does not stay at an earlier one.
        if (terminal && gadatliwosc == Gadatliwosc::Zwykle) Rysuj(emitorow_ > 0 && emitor_ >= emitorow_);
    }
    void Postep_odczytu(int procent) override {
        odczyt_ = procent;
        if (terminal && gadatliwosc == Gadatliwosc::Zwykle) Rysuj(false);
    }
    int Komunikat(const QString& tytul, const QString& tekst, int flagi) override {
        Wyczysc_linie();
        if (flagi != MB_YESNO_PYTANIE) {
            Na_stderr(tytul.trimmed() + QStringLiteral(": ") + tekst); // the package's captions may end in a blank
            return ID_OK;
        }
        if (tak) return ID_TAK;
        if (!isatty(STDIN_FILENO)) {
            // Nobody to ask: the run goes on as after "Nie", and says why it stopped.
            if (gadatliwosc != Gadatliwosc::Cicho)
                Na_stderr(tytul.trimmed() + QStringLiteral(": ") + Jedna_linia(tekst) +
                          QStringLiteral(" - bez opcji --tak wiersz poleceń odpowiada \"Nie\" (z --tak: \"Tak\")."));
            return ID_NIE;
        }
        std::fprintf(stderr, "%s [t/N] ",
                     Dla_terminala(tytul.trimmed() + QStringLiteral(": ") + tekst).toUtf8().constData());
        QByteArray odp;
        if (!Czytaj_linie_przerywalnie(odp)) return ID_NIE;
        return (!odp.isEmpty() && (odp[0] == 't' || odp[0] == 'T')) ? ID_TAK : ID_NIE;
    }
    bool Wybierz_plik_biblioteki(QString&) override { return false; }
    void Dodaj_do_historii(const QString&, const QString&) override {}
    bool Przerwac() const override { return Otrzymany_sygnal() != 0; }

    // A line of its own, after the progress line is cleared.
    void Wypisz(const QString& tekst) {
        Wyczysc_linie();
        Na_stderr(tekst);
    }
    void Wyczysc_linie() {
        if (!linia_) return;
        std::fputs("\r\033[K", stderr);
        linia_ = false;
    }

  private:
    // The progress line: the section, the emitter i of n, the percent; at most ten times a second
    // unless the section changed or its first emitter came.
    void Rysuj(bool teraz) {
        if (!teraz && zegar_.isValid() && zegar_.elapsed() < 100) return;
        zegar_.start();
        QString t = sekcja_;
        if (odczyt_ >= 0 && emitor_ == 0) t += QStringLiteral(" odczyt tabel %1%").arg(odczyt_);
        if (emitor_ > 0)
            t += QStringLiteral(" emitor %1").arg(emitor_) +
                 (emitorow_ > 0 ? QStringLiteral(" z %1").arg(emitorow_) : QString());
        if (procent_ >= 0) t += QStringLiteral(" (%1%)").arg(procent_);
        std::fprintf(stderr, "\r%s\033[K", Dla_terminala(t).toUtf8().constData());
        std::fflush(stderr);
        linia_ = true;
    }

    QString sekcja_;
    int emitor_ = 0, emitorow_ = 0, procent_ = -1, odczyt_ = -1;
    bool linia_ = false;
    QElapsedTimer zegar_;
};

int Blad_uzycia(const QString& tekst) {
    Na_stderr(tekst);
    Na_stderr(QStringLiteral("Opis opcji: porownaj_projekty_cli --help"));
    return 2;
}

// --zrzut PROJEKT: the project's text on standard output (or to -o), for git's textconv.
int Zrzut(const OpcjeProgramu& opcje, const std::vector<QByteArray>& surowe) {
    for (const char* inna : {"format", "separator", "mapa", "nowe-emitory", "zmiana", "prog"})
        if (opcje.Jest(QLatin1String(inna)))
            return Blad_uzycia(QStringLiteral("Opcja --") + QLatin1String(inna) +
                               QStringLiteral(" nie działa z --zrzut."));
    if (opcje.Pozycyjne().size() != 1) return Blad_uzycia(QStringLiteral("Po --zrzut podaj jeden plik projektu."));
    const QByteArray bajty = Bajty_pozycyjnych(opcje.Pozycyjne(), surowe).front();
    const QString projekt = Sciezka_do_otwarcia(bajty);
    const QString nazwa = opcje.Pozycyjne().front(); // for the messages
    // For git's textconv a project that cannot be read must not end git's work (git stops at the
    // first file its textconv fails on): the reason becomes the text, under the name as git writes it.
    const bool dla_gita = opcje.Jest(QStringLiteral("dla-gita"));
    const auto nie_odczytano = [&](const QString& powod, WyjscieCli& wyjscie, int kod) {
        Na_stderr(powod);
        if (!dla_gita || kod != 2) return kod;
        const QByteArray tekst = "# Nie można odczytać projektu " + Nazwa_jak_w_gicie(bajty) + ": " +
                                 Znaki_sterujace_jawnie(Jedna_linia(powod)).toUtf8() + '\n';
        if (const QString blad = wyjscie.Zapisz(tekst); !blad.isEmpty()) {
            Na_stderr(blad);
            return 2;
        }
        return 0;
    };
    WyjscieCli wyjscie(opcje.Jest(QStringLiteral("o")) ? opcje.Wartosc(QStringLiteral("o")) : QString());
    if (opcje.Jest(QStringLiteral("o")) && opcje.Wartosc(QStringLiteral("o")).isEmpty())
        return Blad_uzycia(QStringLiteral("Brak nazwy pliku po -o"));
    std::vector<Wiadomosc> wiadomosci;
    const UstawieniaPorownania ustawienia = UstawieniaPorownania::Z_plikow_ustawien(&wiadomosci);
    // Through a server a path in a Windows form is the server's own: the server says when it has none.
    const std::optional<QString> nie_plik = ustawienia.parametry.serwer.isEmpty() || !Sciezka_windows(projekt)
                                                ? Dlaczego_nie_plik(projekt, nazwa)
                                                : std::nullopt;
    if (nie_plik && !dla_gita) {
        Na_stderr(*nie_plik);
        return 2;
    }
    if (const QString blad = wyjscie.Przygotuj({{projekt, QStringLiteral("plikiem projektu")}}); !blad.isEmpty()) {
        Na_stderr(blad);
        return 2;
    }
    if (nie_plik) return nie_odczytano(*nie_plik, wyjscie, 2);
    for (const Wiadomosc& w : wiadomosci) Na_stderr(w.tytul + QStringLiteral(": ") + w.tekst);
    UstawieniaStrazy straz;
    straz.bez_postepu_s = std::max(ustawienia.parametry.czas_oczekiwania, 1);
    straz.projekt1 = projekt;
    Uruchom_straz(straz);
    QByteArray tekst;
    try {
        Baza baza;
        baza.Ustaw_role(RolaPliku::Projekt1);
        baza.Polacz(projekt, ustawienia.parametry);
        tekst = Zrzut_projektu(baza);
    } catch (const BladBazy& b) {
        const QString zastoj = Opis_zastoju();
        const QString powod = QStringLiteral("Błąd odczytu pliku projektu \"") + nazwa + QStringLiteral("\": ") +
                              (zastoj.isEmpty() ? b.Komunikat() : zastoj);
        if (Otrzymany_sygnal() != 0 || !dla_gita) wyjscie.Porzuc();
        return nie_odczytano(powod, wyjscie, Otrzymany_sygnal() != 0 ? 128 + Otrzymany_sygnal() : 2);
    }
    if (const QString blad = wyjscie.Zapisz(tekst); !blad.isEmpty()) {
        Na_stderr(blad);
        return 2;
    }
    return 0;
}

void Pokaz(const Wiadomosc& w) { Na_stderr(w.tytul + QStringLiteral(": ") + w.tekst); }

// The engine and what the process sets for itself before it reads its arguments. The exit code when
// the program cannot go on.
std::optional<int> Przygotuj_proces() {
    if (const QString blad = Przygotuj_silnik_wbudowany(); !blad.isEmpty()) {
        Na_stderr(QStringLiteral("Błąd: ") + blad);
        return 2;
    }
    if (const QString uwaga = Uwaga_o_folderach(); !uwaga.isEmpty()) Na_stderr(QStringLiteral("Uwaga: ") + uwaga);
    Przejmij_sygnaly_silnika();
    // A reader that has gone away (a closed pipe) is a write error with its message and code 2.
    std::signal(SIGPIPE, SIG_IGN);
    Nazwy_plikow_w_utf8();
    Ustaw_separator_z_locale();
    for (const Wiadomosc& w : Start_programu(QStringLiteral("porownaj_projekty"))) Pokaz(w);
    return std::nullopt;
}

// What the command line asks for, once its options are read.
struct ZlecenieCli {
    QString biblioteka, wyjscie, plik_mapy;
    FormatRaportu format = FormatRaportu::Tsv;
    bool nowe_emitory = false;
    bool zmiana = false;        // --zmiana
    std::optional<double> prog; // --prog, in percent
    QStringList projekty;
    QString uwaga_o_postaci; // -o's extension named no form: said once the list is written
};

// --zrzut, and what a call by git as its diff program does not take or answers at once. The exit
// code when the program ends here.
std::optional<int> Bez_porownania(const OpcjeProgramu& opcje, const std::optional<WywolanieGita>& git,
                                  const std::vector<QByteArray>& surowe) {
    if (opcje.Jest(QStringLiteral("dla-gita")) && !opcje.Jest(QStringLiteral("zrzut")))
        return Blad_uzycia(QStringLiteral("Opcja --dla-gita działa tylko z --zrzut."));
    if (opcje.Jest(QStringLiteral("zrzut"))) {
        if (git)
            return Blad_uzycia(QStringLiteral("Opcja --zrzut nie działa w wywołaniu przez git jako "
                                              "diff.zelvok.command; podaj ją w diff.zelvok.textconv."));
        return Zrzut(opcje, surowe);
    }
    if (git) {
        if (opcje.Jest(QStringLiteral("o")) || opcje.Jest(QStringLiteral("mapa")))
            return Blad_uzycia(QStringLiteral("Opcje -o i --mapa nie działają w wywołaniu przez git "
                                              "(diff.zelvok.command): różnice trafiają na standardowe wyjście."));
        if (git->dodany || git->usuniety) {
            Na_stdout((git->dodany ? QByteArray("Nowy plik projektu: ") : QByteArray("Usunięty plik projektu: ")) +
                      Nazwa_jak_w_gicie(git->sciezka) + " (" +
                      (git->dodany ? git->nowy_hex : git->stary_hex).left(7).toLatin1() + ")\n");
            return 0;
        }
    }
    return std::nullopt;
}

// The options' values into the order and the report. The exit code of a wrong one.
std::optional<int> Czytaj_wartosci(const OpcjeProgramu& opcje, RaportKonsoli& raport, ZlecenieCli& z) {
    raport.tak = opcje.Jest(QStringLiteral("tak"));
    if (opcje.Jest(QStringLiteral("szczegoly"))) raport.gadatliwosc = Gadatliwosc::Wszystko;
    if (opcje.Jest(QStringLiteral("q"))) raport.gadatliwosc = Gadatliwosc::Cicho;
    z.nowe_emitory = opcje.Jest(QStringLiteral("nowe-emitory"));
    if (opcje.Jest(QStringLiteral("biblioteka"))) {
        z.biblioteka = opcje.Wartosc(QStringLiteral("biblioteka"));
        if (z.biblioteka.isEmpty()) return Blad_uzycia(QStringLiteral("Brak nazwy pliku po --biblioteka"));
    }
    z.format = Format_domyslny(opcje.Jest(QStringLiteral("o")), isatty(STDOUT_FILENO) != 0);
    if (opcje.Jest(QStringLiteral("format"))) {
        const std::optional<FormatRaportu> f = Format_z_nazwy(opcje.Wartosc(QStringLiteral("format")));
        if (!f) return Blad_uzycia(QStringLiteral("Opcja --format przyjmuje tsv, csv, html, tekst, json albo xlsx"));
        z.format = *f;
    }
    z.zmiana = opcje.Jest(QStringLiteral("zmiana"));
    if (opcje.Jest(QStringLiteral("prog"))) {
        z.prog = Prog_z_tekstu(opcje.Wartosc(QStringLiteral("prog")));
        if (!z.prog)
            return Blad_uzycia(QStringLiteral("Opcja --prog przyjmuje liczbę procent nie mniejszą od zera, np. 5 "
                                              "albo 0,5"));
    }
    if (opcje.Jest(QStringLiteral("separator")) && !Ustaw_separator_z_opcji(opcje.Wartosc(QStringLiteral("separator"))))
        return Blad_uzycia(Opis_separatora_z_opcji());
    if (opcje.Jest(QStringLiteral("o"))) {
        z.wyjscie = opcje.Wartosc(QStringLiteral("o"));
        if (z.wyjscie.isEmpty()) return Blad_uzycia(QStringLiteral("Brak nazwy pliku po -o"));
        // Without --format the file's extension says the form (-o raport.csv writes csv).
        if (!opcje.Jest(QStringLiteral("format"))) {
            const QString rozszerzenie = QFileInfo(z.wyjscie).suffix();
            if (const std::optional<FormatRaportu> f = Format_z_rozszerzenia(z.wyjscie)) {
                z.format = *f;
            } else if (rozszerzenie.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
                return Blad_uzycia(QStringLiteral("Wiersz poleceń nie zapisuje raportu PDF: zapisz go w oknie "
                                                  "(\"Zapisz raport…\") albo podaj plik .html i wydrukuj go do PDF."));
            } else if (!rozszerzenie.isEmpty() && raport.gadatliwosc != Gadatliwosc::Cicho) {
                // Kept as before, for the scripts that name their lists so: tsv, said once it is written.
                z.uwaga_o_postaci = QStringLiteral("Uwaga: rozszerzenie \".%1\" pliku -o nie wskazuje postaci "
                                                   "listy; zapisano ją jako tsv (postać wybiera --format albo "
                                                   "rozszerzenie .tsv, .csv, .html, .txt, .json, .xlsx).")
                                        .arg(rozszerzenie);
            }
        }
    }
    if (z.format == FormatRaportu::Xlsx) {
        if (const QString blad = Blad_wyjscia_arkusza(z.wyjscie); !blad.isEmpty()) return Blad_uzycia(blad);
    }
    if (opcje.Jest(QStringLiteral("mapa"))) {
        z.plik_mapy = opcje.Wartosc(QStringLiteral("mapa"));
        if (z.plik_mapy.isEmpty()) return Blad_uzycia(QStringLiteral("Brak nazwy pliku po --mapa"));
        if (!z.wyjscie.isEmpty() &&
            QFileInfo(z.plik_mapy).absoluteFilePath() == QFileInfo(z.wyjscie).absoluteFilePath())
            return Blad_uzycia(QStringLiteral("Opcje -o i --mapa wskazują ten sam plik"));
    }
    return std::nullopt;
}

// The two projects: git's two versions (quietly, as text unless a format is given) or the two
// files named. The exit code when they are not two.
std::optional<int> Projekty(const OpcjeProgramu& opcje, const std::optional<WywolanieGita>& git,
                            const std::vector<QByteArray>& surowe, RaportKonsoli& raport, ZlecenieCli& z) {
    if (git) {
        raport.tak = true;
        if (raport.gadatliwosc == Gadatliwosc::Zwykle) raport.gadatliwosc = Gadatliwosc::Cicho;
        if (!opcje.Jest(QStringLiteral("format"))) z.format = FormatRaportu::Tekst;
        z.projekty = {Sciezka_do_otwarcia(git->stary), Sciezka_do_otwarcia(git->nowy)};
        return std::nullopt;
    }
    if (opcje.Pozycyjne().size() != 2) return Blad_uzycia(QStringLiteral("Podaj dwa pliki projektów."));
    for (const QByteArray& b : Bajty_pozycyjnych(opcje.Pozycyjne(), surowe)) z.projekty << Sciezka_do_otwarcia(b);
    return std::nullopt;
}

UstawieniaPorownania Ustawienia_zlecenia(const ZlecenieCli& z) {
    std::vector<Wiadomosc> wiadomosci;
    UstawieniaPorownania ustawienia = UstawieniaPorownania::Z_plikow_ustawien(&wiadomosci);
    for (const Wiadomosc& w : wiadomosci) Pokaz(w);
    if (!z.biblioteka.isEmpty()) ustawienia.plik_biblioteki = z.biblioteka;
    ustawienia.ponawiaj_biblioteke = false;
    ustawienia.wskazowka_biblioteki =
        QStringLiteral("\r\rBiblioteka substancji i róż wiatrów to baza pakietu Zelvok FB (zwykle plik "
                       "SUBST_WSK_ROZE.FB; jego położenie podaje plik zelvok.ini pakietu). Wskaż ją opcją "
                       "--biblioteka PLIK.");
    ustawienia.nowe_emitory = z.nowe_emitory;
    ustawienia.numery_substancji = true; // for the warning about a library too short
    ustawienia.mapa = !z.plik_mapy.isEmpty() || z.format == FormatRaportu::Html; // the HTML report holds the map
    return ustawienia;
}

// For git: which project, which versions and which library, as git shows no header of its own for
// it. The exit code when the program ends here (a version moved or copied as it was, a write error).
std::optional<int> Naglowek_gita(const WywolanieGita& git, const QString& plik_biblioteki) {
    QByteArray naglowek = "Porównanie projektu ";
    if (git.Przeniesiony()) {
        naglowek += Nazwa_jak_w_gicie(git.nowa_sciezka) +
                    (git.Skopiowany() ? QByteArray(" (kopia: ") : QByteArray(" (dawniej: ")) +
                    Nazwa_jak_w_gicie(git.sciezka);
        if (const int p = git.Podobienstwo(); p >= 0) naglowek += ", podobieństwo " + QByteArray::number(p) + '%';
        naglowek += ')';
    } else {
        naglowek += Nazwa_jak_w_gicie(git.sciezka);
    }
    naglowek += ": " + git.stary_hex.left(7).toLatin1() + " (projekt 1) -> " + git.nowy_hex.left(7).toLatin1() +
                " (projekt 2)\n";
    if (git.stary_hex == git.nowy_hex) { // moved or copied as it was: nothing to compare
        Na_stdout(naglowek + "Treść pliku bez zmian.\n");
        return 0;
    }
    naglowek += "Biblioteka: " +
                Nazwa_jak_w_gicie(QFile::encodeName(
                    plik_biblioteki.isEmpty() ? plik_biblioteki : QFileInfo(plik_biblioteki).absoluteFilePath())) +
                '\n';
    if (!Na_stdout(naglowek)) return 2;
    return std::nullopt;
}

// The list's file and the map's, checked before any work. The exit code of a refused one.
std::optional<int> Przygotuj_wyjscia(const ZlecenieCli& z, const QString& plik_biblioteki, WyjscieCli& wyjscie_cli,
                                     WyjscieCli& wyjscie_mapy) {
    std::vector<std::pair<QString, QString>> wejscia = {
        {Sciezka_z_pola(z.projekty[0]), QStringLiteral("plikiem projektu 1")},
        {Sciezka_z_pola(z.projekty[1]), QStringLiteral("plikiem projektu 2")},
        {plik_biblioteki, QStringLiteral("plikiem biblioteki")}};
    if (const QString blad = wyjscie_cli.Przygotuj(wejscia); !blad.isEmpty()) {
        Na_stderr(blad);
        return 2;
    }
    if (z.plik_mapy.isEmpty()) return std::nullopt;
    wejscia.push_back({z.wyjscie, QStringLiteral("plikiem listy różnic (-o)")});
    if (const QString blad = wyjscie_mapy.Przygotuj(wejscia); !blad.isEmpty()) {
        wyjscie_cli.Porzuc();
        Na_stderr(blad);
        return 2;
    }
    return std::nullopt;
}

// Whatever the engine does, the process ends in time: signals, crashes, reads without progress.
void Pilnuj_przebiegu(const ZlecenieCli& z, const UstawieniaPorownania& ustawienia) {
    UstawieniaStrazy straz;
    straz.bez_postepu_s = std::max(ustawienia.parametry.czas_oczekiwania, 1);
    straz.projekt1 = Sciezka_z_pola(z.projekty[0]);
    straz.projekt2 = Sciezka_z_pola(z.projekty[1]);
    straz.biblioteka = ustawienia.plik_biblioteki;
    Uruchom_straz(straz);
}

// The run's end on standard error, the list and the map written; the exit code.
int Zakoncz(ModelRaportu& wynik, const ZlecenieCli& z, bool git, RaportKonsoli& raport, WyjscieCli& wyjscie_cli,
            WyjscieCli& wyjscie_mapy) {
    raport.Wyczysc_linie();
    // The exit code and the count after a signal take every difference, also those --prog hides.
    const std::size_t roznic = wynik.wiersze.size();
    if (wynik.stan == StanKonca::Blad) Na_stderr(QStringLiteral("Błąd: ") + Opis_bledu_przebiegu(wynik.przyczyna));
    // The text report on the terminal that shows standard error as well ends with the summary and
    // the end itself: they are not said twice.
    const bool koniec_w_raporcie = !git && z.wyjscie.isEmpty() && z.format == FormatRaportu::Tekst &&
                                   Ten_sam_terminal(STDOUT_FILENO, STDERR_FILENO);
    // A person at a terminal hears that nothing differs, as the window's status says it.
    if (raport.terminal && !git && raport.gadatliwosc != Gadatliwosc::Cicho && wynik.stan == StanKonca::Ukonczony &&
        wynik.wiersze.empty())
        Na_stderr(QStringLiteral("Brak różnic."));
    if (!wynik.podsumowanie.isEmpty() && raport.gadatliwosc != Gadatliwosc::Cicho && !koniec_w_raporcie)
        Na_stderr(wynik.podsumowanie);
    if (!wynik.ostrzezenie.isEmpty() && !git && !koniec_w_raporcie && raport.gadatliwosc != Gadatliwosc::Cicho)
        Na_stderr(wynik.ostrzezenie);
    if (z.prog) {
        const int ukryte = Ukryj_ponizej_progu(wynik.wiersze, *z.prog);
        if (raport.gadatliwosc != Gadatliwosc::Cicho) Na_stderr(Opis_ukrytych(ukryte, *z.prog));
    }
    // For git the list on standard output ends with the same line; standard error, which git shows
    // outside its pager, says something only when the comparison could not be done.
    if ((!git && !koniec_w_raporcie) || wynik.stan == StanKonca::Blad || wynik.stan == StanKonca::Niewykonany ||
        raport.gadatliwosc == Gadatliwosc::Wszystko)
        Na_stderr(wynik.Opis_konca(false)); // a run not done: its message stands above, whole

    QByteArray dane;
    if (z.format == FormatRaportu::Xlsx) {
        QString blad;
        const std::optional<QByteArray> arkusz = Raport_xlsx(wynik, &blad);
        if (!arkusz) {
            wyjscie_cli.Porzuc();
            Na_stderr(blad);
            return 2;
        }
        dane = *arkusz;
    } else {
        dane = Raport_w_formacie(z.format, wynik, z.zmiana);
    }
    if (const QString blad_zapisu = wyjscie_cli.Zapisz(dane); !blad_zapisu.isEmpty()) {
        Na_stderr(blad_zapisu);
        return 2;
    }
    if (!z.uwaga_o_postaci.isEmpty()) Na_stderr(z.uwaga_o_postaci);
    if (!z.plik_mapy.isEmpty()) {
        if (!wynik.mapa) {
            wyjscie_mapy.Porzuc();
            Na_stderr(QStringLiteral("Mapy nie zapisano: porównanie nie doszło do końca emitorów."));
        } else if (const QString blad = wyjscie_mapy.Zapisz(Mapa_svg(*wynik.mapa)); !blad.isEmpty()) {
            Na_stderr(blad);
            return 2;
        }
    }
    int kod = roznic == 0 ? 0 : 1;
    if (wynik.stan == StanKonca::Blad || wynik.stan == StanKonca::Niewykonany) kod = 2;
    // git takes any other code than 0 for a failure and stops at that file, hiding every file after
    // it: a pair that could not be compared says why in the report above, and git goes on.
    if (git) kod = 0;
    if (const int sygnal = Otrzymany_sygnal(); sygnal != 0) {
        Na_stderr(QStringLiteral("Porównanie przerwane sygnałem %1; wypisano różnice znalezione do tej chwili (%2).")
                      .arg(Nazwa_sygnalu(sygnal))
                      .arg(roznic));
        kod = 128 + sygnal;
    }
    return kod;
}

} // namespace

int Glowna(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (const std::optional<int> kod = Przygotuj_proces()) return *kod;

    RaportKonsoli raport;
    // The arguments as bytes: a file name need not be valid UTF-8, and QCoreApplication::arguments()
    // would keep such a name only with U+FFFD in place of its bytes.
    std::vector<QByteArray> surowe;
    for (int i = 1; i < argc; ++i) surowe.emplace_back(argv[i]);
    QStringList args;
    for (const QByteArray& a : surowe) args << QFile::decodeName(a);
    // As git's diff driver (diff.zelvok.command, with options of its own before git's arguments):
    // the readable report of the two versions, exit 0.
    const std::optional<WywolanieGita> git = Jako_wywolanie_gita(surowe);
    if (git) args = args.mid(0, args.size() - git->liczba_argumentow);
    DeklaracjaOpcji deklaracja = Deklaracja();
    if (git) deklaracja.najwiecej = 0; // git's own arguments are taken off before
    OpcjeProgramu opcje(deklaracja);
    if (const QString blad = opcje.Czytaj(args); !blad.isEmpty()) {
        Na_stderr(blad);
        return 2;
    }
    if (const std::optional<int> kod = Bez_porownania(opcje, git, surowe)) return *kod;
    ZlecenieCli z;
    if (const std::optional<int> kod = Czytaj_wartosci(opcje, raport, z)) return *kod;
    if (const std::optional<int> kod = Projekty(opcje, git, surowe, raport, z)) return *kod;

    Porownanie porownanie(Ustawienia_zlecenia(z));
    if (git)
        if (const std::optional<int> kod = Naglowek_gita(*git, porownanie.Ustawienia().plik_biblioteki)) return *kod;
    WyjscieCli wyjscie_cli(z.wyjscie);
    WyjscieCli wyjscie_mapy(z.plik_mapy, QStringLiteral("--mapa"));
    if (const std::optional<int> kod =
            Przygotuj_wyjscia(z, porownanie.Ustawienia().plik_biblioteki, wyjscie_cli, wyjscie_mapy))
        return *kod;
    Pilnuj_przebiegu(z, porownanie.Ustawienia());

    raport.terminal = isatty(STDERR_FILENO) != 0;
    ModelRaportu wynik = Porownaj_projekty(porownanie, z.projekty[0], z.projekty[1], raport);
    // Substance numbers beyond the library: said in every report and on standard error, as the window
    // says it. A stopped run does not open the projects again.
    wynik.ostrzezenie = Ostrzezenie_po_przebiegu(
        porownanie.Najwyzsze_numery_substancji(),
        porownanie.Substancje_wczytane() ? porownanie.Substancje().Count() : -1, Sciezka_z_pola(z.projekty[0]),
        Sciezka_z_pola(z.projekty[1]), porownanie.Ustawienia().parametry, Otrzymany_sygnal() == 0);
    return Zakoncz(wynik, z, git.has_value(), raport, wyjscie_cli, wyjscie_mapy);
}

int main(int argc, char** argv) {
    Zabezpiecz_deskryptory_standardowe();
    if (Pomoc_lub_wersja(argc, argv, Tekst_pomocy(Deklaracja()).constData())) return 0;
    return Zamknij_silnik(Glowna(argc, argv));
}
