// porownaj_projekty_cli: the comparison of two projects without a window, for scripts.
#include "Wyjscie.h"
#include "baza/Silnik.h"
#include "baza/Sygnaly.h"
#include "narzedzia/Bibl.h"
#include "narzedzia/Komunikat.h"
#include "narzedzia/Pomoc_programu.h"
#include "przebieg/Wiersze.h"
#include "przebieg/porownanie.h"
#include "ustawienia/Konfiguracja.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <unistd.h>

using namespace zelvok;

namespace {

const char* const kPomoc = "Użycie: porownaj_projekty_cli [opcje] PROJEKT1 PROJEKT2\n"
                           "Porównuje dwa projekty pakietu \"Zelvok FB\" i wypisuje różnice, które mogą zmienić\n"
                           "wyniki obliczeń stężeń i opadu pyłu.\n"
                           "\n"
                           "Opcje:\n"
                           "  --biblioteka PLIK  baza biblioteki substancji i róż wiatrów (domyślnie jak w oknie:\n"
                           "                     z pliku zelvok.ini, a bez niego SUBST_WSK_ROZE.FB obok programu)\n"
                           "  --tak              odpowiada \"Tak\" na pytanie o porównanie emitorów mimo różnej\n"
                           "                     ich liczby (bez tej opcji: \"Nie\", a przy terminalu pyta)\n"
                           "  --format tsv|json  postać listy różnic (domyślnie tsv: opis, wartość w projekcie 1,\n"
                           "                     wartość w projekcie 2, rozdzielone tabulatorem, wiersz kończy CR LF)\n"
                           "  --separator ZNAK   separator dziesiętny liczb (domyślnie z ustawień regionalnych)\n"
                           "  -o PLIK            zapisuje listę do pliku zamiast na standardowe wyjście (nigdy do\n"
                           "                     pliku projektu ani biblioteki; plik powstaje w całości albo wcale)\n"
                           "  --                 kończy opcje: dalej są już tylko pliki projektów\n"
                           "  --help             wyświetla ten opis\n"
                           "  --version          wyświetla wersję programu\n"
                           "\n"
                           "Komunikaty i podsumowanie trafiają na standardowe wyjście błędów.\n"
                           "Kod wyjścia: 0 - brak różnic, 1 - są różnice, 2 - porównania nie można było wykonać,\n"
                           "130, 143, 129 - porównanie przerwane sygnałem SIGINT, SIGTERM, SIGHUP (wypisane są\n"
                           "różnice znalezione do tej chwili).\n";

void Na_stderr(const QString& t) {
    QString s = t;
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "%s\n", s.toUtf8().constData());
}

class RaportKonsoli : public IRaport {
  public:
    bool tak = false;
    TListaRoznic wiersze;
    QString info2;

    void Status(const QString& tekst, bool) override {
        if (!tekst.isEmpty()) Na_stderr(tekst);
    }
    void Podsumowanie(const QString& tekst) override { info2 = tekst; }
    void Wiersz(const QString& opis, const QString& w1, const QString& w2) override {
        wiersze.push_back({opis, w1, w2});
    }
    void Postep(int) override {}
    int Komunikat(const QString& tytul, const QString& tekst, int flagi) override {
        if (flagi != MB_YESNO_PYTANIE) {
            Na_stderr(tytul + QStringLiteral(": ") + tekst);
            return ID_OK;
        }
        if (tak) return ID_TAK;
        if (!isatty(STDIN_FILENO)) return ID_NIE;
        std::fprintf(stderr, "%s: %s [t/N] ", tytul.toUtf8().constData(), tekst.toUtf8().constData());
        QByteArray odp;
        if (!Czytaj_linie_przerywalnie(odp)) return ID_NIE;
        return (!odp.isEmpty() && (odp[0] == 't' || odp[0] == 'T')) ? ID_TAK : ID_NIE;
    }
    bool Wybierz_plik_biblioteki(QString&) override { return false; }
    void Dodaj_do_historii(const QString&, const QString&) override {}
    bool Przerwac() const override { return Otrzymany_sygnal() != 0; }
};

const char* Nazwa_wyniku(WynikTestu w) {
    switch (w) {
    case WynikTestu::Ukonczony:
        return "ukonczony";
    case WynikTestu::Zatrzymany:
        return "zatrzymany";
    case WynikTestu::Przerwany:
        return "przerwany";
    case WynikTestu::Niewykonany:
        return "niewykonany";
    }
    return "";
}

int Blad_uzycia(const QString& tekst) {
    Na_stderr(tekst);
    Na_stderr(QStringLiteral("Opis opcji: porownaj_projekty_cli --help"));
    return 2;
}

} // namespace

int Glowna(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (const QString blad = Przygotuj_silnik_wbudowany(); !blad.isEmpty()) {
        Na_stderr(QStringLiteral("Błąd: ") + blad);
        return 2;
    }
    Przejmij_sygnaly();
    Ustaw_separator_z_locale();
    const auto pokaz = [](const Wiadomosc& w) { Na_stderr(w.tytul + QStringLiteral(": ") + w.tekst); };
    for (const Wiadomosc& w : Start_programu(QStringLiteral("porownaj_projekty"))) pokaz(w);

    QString biblioteka, format = QStringLiteral("tsv"), wyjscie;
    QStringList projekty;
    RaportKonsoli raport;
    const QStringList args = app.arguments().mid(1);
    bool opcje = true; // "--" ends them
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!opcje || a == QLatin1String("--")) {
            if (!opcje) projekty << a;
            opcje = false;
            continue;
        }
        auto wartosc = [&](QString& cel) {
            if (i + 1 >= args.size()) return false;
            cel = args[++i];
            return true;
        };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kPomoc, stdout);
            return 0;
        } else if (a == QLatin1String("--tak")) {
            raport.tak = true;
        } else if (a == QLatin1String("--biblioteka")) {
            if (!wartosc(biblioteka)) return Blad_uzycia(QStringLiteral("Brak nazwy pliku po --biblioteka"));
        } else if (a == QLatin1String("--format")) {
            if (!wartosc(format) || (format != QLatin1String("tsv") && format != QLatin1String("json")))
                return Blad_uzycia(QStringLiteral("Opcja --format przyjmuje tsv albo json"));
        } else if (a == QLatin1String("--separator")) {
            QString s;
            if (!wartosc(s) || s.size() != 1)
                return Blad_uzycia(QStringLiteral("Opcja --separator przyjmuje jeden znak"));
            Ustaw_separator_dziesietny(s.at(0));
        } else if (a == QLatin1String("-o")) {
            if (!wartosc(wyjscie)) return Blad_uzycia(QStringLiteral("Brak nazwy pliku po -o"));
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return Blad_uzycia(QStringLiteral("Nieznana opcja: ") + a);
        } else {
            projekty << a;
        }
    }
    if (projekty.size() != 2) return Blad_uzycia(QStringLiteral("Podaj dwa pliki projektów."));

    std::vector<Wiadomosc> wiadomosci;
    UstawieniaPorownania ustawienia = UstawieniaPorownania::Z_plikow_ustawien(&wiadomosci);
    for (const Wiadomosc& w : wiadomosci) pokaz(w);
    if (!biblioteka.isEmpty()) ustawienia.plik_biblioteki = biblioteka;
    ustawienia.ponawiaj_biblioteke = false;
    Porownanie porownanie(ustawienia);

    WyjscieCli wyjscie_cli(wyjscie);
    if (const QString blad_wyjscia =
            wyjscie_cli.Przygotuj({{Bez_cudzyslowow(projekty[0]), QStringLiteral("plikiem projektu 1")},
                                   {Bez_cudzyslowow(projekty[1]), QStringLiteral("plikiem projektu 2")},
                                   {porownanie.Ustawienia().plik_biblioteki, QStringLiteral("plikiem biblioteki")}});
        !blad_wyjscia.isEmpty()) {
        Na_stderr(blad_wyjscia);
        return 2;
    }

    WynikTestu wynik = WynikTestu::Niewykonany;
    QString blad;
    try {
        wynik = porownanie.Testuj(projekty[0], projekty[1], raport);
    } catch (const BladBazy& b) {
        blad = b.Komunikat();
    } catch (const std::exception& e) {
        blad = QString::fromLocal8Bit(e.what());
    }
    if (!blad.isEmpty()) Na_stderr(QStringLiteral("Błąd: ") + Opis_bledu_przebiegu(blad));
    if (!raport.info2.isEmpty()) Na_stderr(raport.info2);

    QByteArray dane;
    if (format == QLatin1String("json")) {
        QJsonArray wiersze;
        for (const WierszRoznicy& w : raport.wiersze)
            wiersze.append(QJsonObject{{"opis", w.opis}, {"projekt1", w.projekt1}, {"projekt2", w.projekt2}});
        QJsonObject o{{"wiersze", wiersze},
                      {"podsumowanie", raport.info2},
                      {"wynik", blad.isEmpty() ? QString::fromLatin1(Nazwa_wyniku(wynik)) : QStringLiteral("blad")}};
        if (!blad.isEmpty()) o.insert("blad", blad);
        dane = QJsonDocument(o).toJson(QJsonDocument::Indented);
    } else {
        dane = Tekst_schowka(raport.wiersze).toUtf8();
    }
    if (const QString blad_zapisu = wyjscie_cli.Zapisz(dane); !blad_zapisu.isEmpty()) {
        Na_stderr(blad_zapisu);
        return 2;
    }
    int kod = raport.wiersze.empty() ? 0 : 1;
    if (!blad.isEmpty() || wynik == WynikTestu::Niewykonany) kod = 2;
    if (const int sygnal = Otrzymany_sygnal(); sygnal != 0) {
        Na_stderr(QStringLiteral("Porównanie przerwane sygnałem %1; wypisano różnice znalezione do tej chwili (%2).")
                      .arg(Nazwa_sygnalu(sygnal))
                      .arg(raport.wiersze.size()));
        kod = 128 + sygnal;
    }
    return kod;
}

int main(int argc, char** argv) {
    Zabezpiecz_deskryptory_standardowe();
    if (Pomoc_lub_wersja(argc, argv, kPomoc)) return 0;
    const int kod = Glowna(argc, argv);
    Zamknij_silnik();
    return kod;
}
