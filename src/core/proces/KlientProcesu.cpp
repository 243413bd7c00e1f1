#include "proces/KlientProcesu.h"

#include "baza/Straz.h"
#include "proces/Protokol.h"
#include "proces/RaportProcesu.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTimer>

namespace zelvok::proces {

namespace {
// Lines handled in one turn of the event loop; the rest in the next, so that the window repaints.
constexpr int kLiniiNaRaz = 2000;
// A line longer than this is not a message of ours.
constexpr qint64 kNajdluzszaLinia = 16 * 1024 * 1024;
// After its end message the process closes the engine; it is ended if that takes longer.
constexpr int kCzasNaWyjscie = 3000;

std::optional<StanKonca> Stan_z_klucza(const QString& k) {
    for (StanKonca s :
         {StanKonca::Ukonczony, StanKonca::Zatrzymany, StanKonca::Przerwany, StanKonca::Niewykonany, StanKonca::Blad})
        if (Klucz_stanu(s) == k) return s;
    return std::nullopt;
}

OpisPliku Plik_z_pol(const QStringList& p, int i) {
    OpisPliku o;
    o.sciezka = p.value(i);
    o.rozmiar = p.value(i + 1).toLongLong();
    o.zmieniony = QDateTime::fromString(p.value(i + 2), Qt::ISODateWithMs);
    return o;
}
} // namespace

QString KlientProcesu::Program_domyslny() {
    const QString z_otoczenia = qEnvironmentVariable("POROWNAJ_PROJEKTY_PROCES");
    if (!z_otoczenia.isEmpty()) return z_otoczenia;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("porownaj_projekty_proces"));
}

KlientProcesu::KlientProcesu(ObslugaProcesu obsluga) : obsluga_(std::move(obsluga)) {}

KlientProcesu::~KlientProcesu() { Zakoncz_teraz(); }

void KlientProcesu::Uruchom(const ZadanieProcesu& zadanie) {
    Zakoncz_teraz();
    zadanie_ = zadanie;
    wynik_ = WynikProcesu{};
    wiersze_.clear();
    sekcja_ = Sekcja::Okresy;
    jest_sekcja_ = jest_status_ = w_obsludze_ = powitany_ = jest_koniec_ = zakonczony_ = zatrzymano_ = pytanie_ = false;
    wywolania_ = -1;
    pliki_ = 0;
    awaria_ = false;
    dziala_ = true;

    proces_ = new QProcess(&kontekst_);
    straz_ = new QTimer(&kontekst_);
    straz_->setSingleShot(true);
    termin_ = new QTimer(&kontekst_);
    termin_->setSingleShot(true);
    QObject::connect(straz_, &QTimer::timeout, &kontekst_, [this] {
        Przerwij_z_bledem(QStringLiteral("Odczyt ") + (pliki_ == 0 ? QStringLiteral("danych") : Opis_roli()) +
                          QStringLiteral(" nie postępuje od %1 s; porównanie przerwano. Plik może być uszkodzony.")
                              .arg(zadanie_.czas_bez_postepu_ms / 1000));
    });
    QObject::connect(termin_, &QTimer::timeout, &kontekst_, [this] {
        if (zatrzymano_ && !jest_koniec_) {
            wynik_.zakonczony_przez_okno = true;
            wynik_.stan = StanKonca::Przerwany;
        }
        if (proces_) proces_->kill();
        Koniec();
    });
    QObject::connect(proces_, &QProcess::readyReadStandardOutput, &kontekst_, [this] { Czytaj(); });
    QObject::connect(proces_, &QProcess::finished, &kontekst_, [this] {
        zakonczony_ = true;
        if (!w_obsludze_) Zakonczono_proces();
    });
    QObject::connect(proces_, &QProcess::errorOccurred, &kontekst_, [this](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;
        wynik_.stan = StanKonca::Blad;
        wynik_.komunikat = QStringLiteral("Nie można uruchomić procesu porównania:\r") + zadanie_.program +
                           QStringLiteral("\r\r") + proces_->errorString();
        Koniec();
    });
    // The process's own error output goes where the window's goes.
    proces_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proces_->start(zadanie_.program, zadanie_.argumenty);
    straz_->start(zadanie_.czas_bez_postepu_ms);
}

void KlientProcesu::Zatrzymaj() {
    if (!dziala_ || zatrzymano_) return;
    zatrzymano_ = true;
    Wyslij(QStringLiteral("stop"));
    // A process waiting for an answer to a question cannot stop before it has the answer.
    if (!pytanie_) termin_->start(zadanie_.termin_stopu_ms);
}

void KlientProcesu::Zakoncz_teraz() {
    dziala_ = false;
    if (proces_) {
        proces_->disconnect();
        proces_->kill();
        proces_->waitForFinished(1000); // a killed process is reaped at once
    }
    // Processes ended earlier and not reaped yet go too, each killed and reaped first.
    for (QObject* o : kontekst_.children()) {
        if (auto* p = qobject_cast<QProcess*>(o)) {
            p->disconnect();
            p->kill();
            p->waitForFinished(1000);
        }
        delete o;
    }
    proces_ = nullptr;
    straz_ = termin_ = nullptr;
}

void KlientProcesu::Wyslij(const QString& rodzaj, const QStringList& pola) {
    if (proces_ && proces_->state() == QProcess::Running) proces_->write(Zakoduj(rodzaj, pola));
}

void KlientProcesu::Postep_widoczny() {
    if (straz_ && !pytanie_ && dziala_) straz_->start(zadanie_.czas_bez_postepu_ms);
}

void KlientProcesu::Po_pytaniu() {
    pytanie_ = false;
    Postep_widoczny();
    if (zatrzymano_ && !termin_->isActive()) termin_->start(zadanie_.termin_stopu_ms);
}

void KlientProcesu::Czytaj() {
    if (w_obsludze_ || !dziala_ || !proces_) return;
    w_obsludze_ = true;
    int linii = 0;
    bool dalej = true;
    while (dalej && dziala_ && proces_->canReadLine() && linii++ < kLiniiNaRaz) {
        QByteArray linia = proces_->readLine();
        linia.chop(1);
        dalej = Obsluz(linia);
    }
    if (dziala_ && dalej && !proces_->canReadLine() && proces_->bytesAvailable() > kNajdluzszaLinia) {
        Przerwij_z_bledem(QStringLiteral("Błąd protokołu procesu porównania: zbyt długi wiersz."));
        dalej = false;
    }
    Oddaj_wiersze();
    w_obsludze_ = false;
    if (!dziala_) return;
    if (proces_->canReadLine())
        QTimer::singleShot(0, &kontekst_, [this] { Czytaj(); });
    else if (zakonczony_)
        Zakonczono_proces();
}

void KlientProcesu::Oddaj_wiersze() {
    if (!wiersze_.empty() && obsluga_.wiersze) obsluga_.wiersze(std::move(wiersze_));
    wiersze_.clear();
    if (jest_status_ && obsluga_.status) obsluga_.status(status_);
    jest_status_ = false;
}

bool KlientProcesu::Obsluz(const QByteArray& linia) {
    QString blad;
    const std::optional<Wiadomosc> w = Odczytaj(linia, Nadawca::Proces, &blad);
    const auto blad_protokolu = [this](const QString& opis) {
        Przerwij_z_bledem(QStringLiteral("Błąd protokołu procesu porównania: ") + opis + QLatin1Char('.'));
        return false;
    };
    if (!w) return blad_protokolu(blad);
    const QString& r = w->rodzaj;
    const QStringList& p = w->pola;
    if (!powitany_) {
        if (r != QLatin1String(kPowitanie)) return blad_protokolu(QStringLiteral("brak powitania"));
        if (p[0] != QString::number(kWersjaProtokolu))
            return blad_protokolu(
                QStringLiteral("nieobsługiwana wersja %1 (obsługiwana: %2)").arg(p[0].left(20)).arg(kWersjaProtokolu));
        powitany_ = true;
        return true;
    }
    if (r == QLatin1String("zyje")) {
        bool liczba = false;
        const qint64 n = p[0].toLongLong(&liczba);
        const std::optional<unsigned> pliki = Pliki_z_kluczy(p[1]);
        if (!liczba || !pliki) return blad_protokolu(QStringLiteral("niepoprawny sygnał życia"));
        // Progress: a call has returned, or none is waiting in the engine.
        if (n != wywolania_ || *pliki == 0) Postep_widoczny();
        wywolania_ = n;
        if (*pliki != 0) pliki_ = *pliki;
        return true;
    }
    Postep_widoczny();
    if (r == QLatin1String("status")) {
        status_ = p[0];
        jest_status_ = true;
    } else if (r == QLatin1String("podsumowanie")) {
        Oddaj_wiersze();
        if (obsluga_.podsumowanie) obsluga_.podsumowanie(p[0]);
    } else if (r == QLatin1String("sekcja")) {
        const std::optional<Sekcja> s = Sekcja_z_klucza(p[0]);
        if (!s) return blad_protokolu(QStringLiteral("nieznana sekcja"));
        sekcja_ = *s;
        jest_sekcja_ = true;
        wynik_.sekcja_konca = s;
    } else if (r == QLatin1String("wiersz")) {
        wiersze_.push_back({sekcja_, QString(), p[0], p[1], p[2]});
    } else if (r == QLatin1String("wiersz_emitora")) {
        wiersze_.push_back({sekcja_, p[0], p[1], p[2], p[3]});
    } else if (r == QLatin1String("postep")) {
        bool liczba = false;
        const int n = p[0].toInt(&liczba);
        if (!liczba || n < 0 || n > 100) return blad_protokolu(QStringLiteral("niepoprawny postęp"));
        if (obsluga_.postep) obsluga_.postep(n);
    } else if (r == QLatin1String("komunikat")) {
        bool liczba = false;
        const int flagi = p[0].toInt(&liczba);
        if (!liczba) return blad_protokolu(QStringLiteral("niepoprawne flagi komunikatu"));
        Oddaj_wiersze();
        // The process waits for the answer: no limit meanwhile.
        pytanie_ = true;
        straz_->stop();
        const int przycisk = obsluga_.komunikat ? obsluga_.komunikat(p[1], p[2], flagi) : 0;
        if (!dziala_) return false;
        Wyslij(QStringLiteral("przycisk"), {QString::number(przycisk)});
        Po_pytaniu();
    } else if (r == QLatin1String("wybierz_biblioteke")) {
        Oddaj_wiersze();
        pytanie_ = true;
        straz_->stop();
        const std::optional<QString> plik =
            obsluga_.wybierz_biblioteke ? obsluga_.wybierz_biblioteke(p[0]) : std::nullopt;
        if (!dziala_) return false;
        if (plik)
            Wyslij(QStringLiteral("plik"), {*plik});
        else
            Wyslij(QStringLiteral("brak_pliku"));
        Po_pytaniu();
    } else if (r == QLatin1String("historia")) {
        if (obsluga_.historia) obsluga_.historia(p[0], p[1]);
    } else if (r == QLatin1String("awaria")) {
        awaria_ = true;
        if (const std::optional<RolaPliku> rola = Rola_z_klucza(p[0]); rola && *rola != RolaPliku::Brak)
            pliki_ = 1u << static_cast<int>(*rola); // the crashing thread's own file
    } else if (r == QLatin1String("naglowek")) {
        NaglowekRaportu& n = wynik_.naglowek;
        n.projekt1 = Plik_z_pol(p, 0);
        n.projekt2 = Plik_z_pol(p, 3);
        n.biblioteka = Plik_z_pol(p, 6);
        n.data = QDateTime::fromString(p[9], Qt::ISODateWithMs);
        n.wersja = p[10];
        wynik_.jest_naglowek = true;
    } else if (r == QLatin1String("koniec")) {
        const std::optional<StanKonca> stan = Stan_z_klucza(p[0]);
        const std::optional<Sekcja> sekcja = p[1].isEmpty() ? std::optional<Sekcja>() : Sekcja_z_klucza(p[1]);
        bool liczba = false;
        const int substancje = p[5].toInt(&liczba);
        if (!stan || (!p[1].isEmpty() && !sekcja) || !liczba)
            return blad_protokolu(QStringLiteral("niepoprawny koniec"));
        wynik_.stan = *stan;
        wynik_.sekcja_konca = sekcja;
        wynik_.podsumowanie = p[2];
        wynik_.przyczyna = p[3];
        wynik_.plik_biblioteki = p[4];
        wynik_.substancje = substancje;
        wynik_.ostrzezenie = p[6];
        wynik_.plik = p[7];
        jest_koniec_ = true;
        straz_->stop();
        // The process now closes the engine; it is ended if it takes too long about it.
        if (!termin_->isActive()) termin_->start(kCzasNaWyjscie);
    }
    return true;
}

QString KlientProcesu::Opis_roli() const {
    return Opis_plikow(pliki_, zadanie_.projekt1, zadanie_.projekt2, zadanie_.biblioteka);
}

void KlientProcesu::Zakonczono_proces() {
    if (!dziala_) return;
    if (jest_koniec_ || zatrzymano_) {
        if (!jest_koniec_) wynik_.stan = StanKonca::Przerwany;
        Koniec();
        return;
    }
    // Gone without its end: a crash, a kill from outside, or the engine took the process down.
    const bool sygnal = proces_->exitStatus() == QProcess::CrashExit;
    QString jak = sygnal ? QStringLiteral("nieoczekiwanie") : QStringLiteral("z kodem %1").arg(proces_->exitCode());
    if (awaria_) jak = QStringLiteral("po błędzie krytycznym");
    wynik_.stan = StanKonca::Blad;
    wynik_.komunikat = QStringLiteral("Proces porównania zakończył się ") + jak +
                       (pliki_ == 0 ? QStringLiteral(". Projekty lub biblioteka mogą być uszkodzone.")
                                    : QStringLiteral(" podczas odczytu ") + Opis_roli() +
                                          QStringLiteral(". Plik może być uszkodzony."));
    Koniec();
}

void KlientProcesu::Przerwij_z_bledem(const QString& komunikat) {
    if (!dziala_) return;
    wynik_.stan = StanKonca::Blad;
    wynik_.komunikat = komunikat;
    if (proces_) proces_->kill();
    Koniec();
}

void KlientProcesu::Koniec() {
    if (!dziala_) return;
    Oddaj_wiersze();
    dziala_ = false;
    if (wynik_.komunikat.isEmpty() && wynik_.stan == StanKonca::Blad && wynik_.przyczyna.isEmpty())
        wynik_.komunikat = QStringLiteral("Proces porównania zakończył się bez wyniku.");
    if (!wynik_.komunikat.isEmpty()) {
        wynik_.przyczyna = wynik_.komunikat;
        wynik_.komunikat += QStringLiteral(" Różnice znalezione do tej chwili pozostają na liście.");
    }
    // The process and its timers go once this turn of the event loop is over; a process that is
    // still running has been killed and is reaped by its QProcess.
    QProcess* p = proces_;
    proces_ = nullptr;
    if (straz_) straz_->stop();
    if (termin_) termin_->stop();
    if (p) {
        p->disconnect(&kontekst_);
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        } else {
            p->deleteLater();
        }
    }
    const WynikProcesu wynik = wynik_;
    if (obsluga_.koniec) obsluga_.koniec(wynik);
}

} // namespace zelvok::proces
