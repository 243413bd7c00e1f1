#include "proces/KlientProcesu.h"

#include "proces/MapaWProtokole.h"
#include "proces/Protokol.h"
#include "proces/RolaPliku.h"
#include "proces/Wiadomosci.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <limits>

namespace zelvok::proces {

namespace {
// Lines handled in one turn of the event loop; the rest in the next, so that the window repaints.
constexpr int kLiniiNaRaz = 2000;
// After its end message the process closes the engine; it is ended if that takes longer.
constexpr int kCzasNaWyjscie = 3000;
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
    jest_status_ = w_obsludze_ = powitany_ = jest_koniec_ = zakonczony_ = zatrzymano_ = pytanie_ = false;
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
        // What the process said before the limit counts: its end may be among the lines not read yet.
        Dokoncz_czytanie();
        if (!dziala_ || termin_->isActive()) return; // ended, or a question answered restarted the limit
        wynik_.zakonczony_przez_okno = true;
        wynik_.stan = StanKonca::Przerwany;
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
    Wyslij(Zakoduj(wiad::Stop{}));
    // The process takes an open question as answered "Nie"; the stop's limit starts when the dialog
    // on this side has closed (Pytanie()).
    if (!pytanie_) termin_->start(zadanie_.termin_stopu_ms);
}

void KlientProcesu::Zakoncz_teraz() {
    dziala_ = false;
    if (proces_) Odpraw(proces_, true);
    proces_ = nullptr;
    const QObjectList dzieci = kontekst_.children(); // the timers
    for (QObject* o : dzieci) delete o;
    straz_ = termin_ = nullptr;
}

namespace {

// The processes let go of that have not ended yet. When the program ends before one of them has,
// it is ended and reaped here, before Qt's own clean-up would warn that it is still running.
class Odprawione : public QObject {
  public:
    using QObject::QObject;
    ~Odprawione() override {
        for (QProcess* p : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
            p->disconnect();
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(1000);
        }
    }
};

QObject* Rodzic_odprawionych() {
    static QPointer<Odprawione> r;
    if (!r && QCoreApplication::instance()) r = new Odprawione(QCoreApplication::instance());
    return r;
}

} // namespace

void KlientProcesu::Odpraw(QProcess* p, bool zabij) {
    // The process is no longer ours to listen to, but it is reaped: it outlives this client, and a
    // process that is still running is never waited for here.
    p->disconnect();
    p->setParent(Rodzic_odprawionych());
    if (p->state() == QProcess::NotRunning) {
        p->deleteLater();
        return;
    }
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    if (zabij)
        p->kill();
    else // it is closing the engine after its end: ended if that takes too long
        QTimer::singleShot(kCzasNaWyjscie, p, [p] { p->kill(); });
}

void KlientProcesu::Wyslij(const QByteArray& linia) {
    if (proces_ && proces_->state() == QProcess::Running) proces_->write(linia);
}

void KlientProcesu::Postep_widoczny() {
    if (straz_ && !pytanie_ && dziala_) straz_->start(zadanie_.czas_bez_postepu_ms);
}

bool KlientProcesu::Pytanie(const std::function<QByteArray()>& zapytaj) {
    // Rows before the question are shown first. The process waits for the answer: no limit runs
    // meanwhile, the stop's included, and nothing further is read.
    Oddaj_wiersze();
    if (zakonczony_) return true; // a process that has gone gets no answer; its end follows
    pytanie_ = true;
    straz_->stop();
    termin_->stop();
    const QByteArray odpowiedz = zapytaj();
    pytanie_ = false;
    if (!dziala_) return false;
    // After "stop" nothing more is sent: the process no longer waits for this answer.
    if (!zatrzymano_) Wyslij(odpowiedz);
    Postep_widoczny();
    if (zatrzymano_) termin_->start(zadanie_.termin_stopu_ms);
    return true;
}

void KlientProcesu::Czytaj() {
    if (w_obsludze_ || !dziala_ || !proces_) return;
    Czytaj_linie(kLiniiNaRaz);
    if (!dziala_) return;
    if (proces_->canReadLine())
        QTimer::singleShot(0, &kontekst_, [this] { Czytaj(); });
    else if (zakonczony_)
        Zakonczono_proces();
}

void KlientProcesu::Czytaj_linie(int najwiecej) {
    w_obsludze_ = true;
    int linii = 0;
    bool dalej = true;
    while (dalej && dziala_ && proces_->canReadLine() && linii++ < najwiecej) {
        QByteArray linia = proces_->readLine();
        linia.chop(1);
        dalej = Obsluz(linia);
    }
    if (dziala_ && dalej && !proces_->canReadLine() && proces_->bytesAvailable() > kNajdluzszaLinia)
        Przerwij_z_bledem(QStringLiteral("Błąd protokołu procesu porównania: zbyt długi wiersz."));
    Oddaj_wiersze();
    w_obsludze_ = false;
}

void KlientProcesu::Dokoncz_czytanie() {
    if (w_obsludze_ || !dziala_ || !proces_) return;
    proces_->waitForReadyRead(0); // what the pipe holds now
    Czytaj_linie(std::numeric_limits<int>::max());
}

void KlientProcesu::Oddaj_wiersze() {
    if (!wiersze_.empty() && obsluga_.wiersze) obsluga_.wiersze(std::move(wiersze_));
    wiersze_.clear();
    if (jest_status_ && obsluga_.status) obsluga_.status(status_);
    jest_status_ = false;
}

namespace {
template <class... F> struct Przypadki : F... { using F::operator()...; };
} // namespace

bool KlientProcesu::Blad_protokolu(const QString& opis) {
    Przerwij_z_bledem(QStringLiteral("Błąd protokołu procesu porównania: ") + opis + QLatin1Char('.'));
    return false;
}

bool KlientProcesu::Powitanie(const WiadomoscProcesu& w) {
    const auto* powitanie = std::get_if<wiad::Powitanie>(&w);
    if (!powitanie) return Blad_protokolu(QStringLiteral("brak powitania"));
    if (powitanie->wersja != kWersjaProtokolu)
        return Blad_protokolu(
            QStringLiteral("nieobsługiwana wersja %1 (obsługiwana: %2)").arg(powitanie->wersja).arg(kWersjaProtokolu));
    powitany_ = true;
    return true;
}

bool KlientProcesu::Obsluz(const QByteArray& linia) {
    QString blad;
    const std::optional<WiadomoscProcesu> w = Odczytaj_od_procesu(linia, &blad);
    if (!w) return Blad_protokolu(blad);
    if (!powitany_) return Powitanie(*w);
    if (const auto* z = std::get_if<wiad::Zyje>(&*w)) {
        // Progress: a call has returned, or none is waiting in the engine.
        if (z->wywolania != wywolania_ || z->pliki == 0) Postep_widoczny();
        wywolania_ = z->wywolania;
        if (!awaria_) pliki_ = z->pliki; // after a crash line, the crashing thread's file stays named
        return true;
    }
    Postep_widoczny();
    return Obsluz_wiadomosc(*w);
}

bool KlientProcesu::Obsluz_wiadomosc(const WiadomoscProcesu& w) {
    return std::visit(
        Przypadki{
            [&](const wiad::Powitanie&) { return Blad_protokolu(QStringLiteral("powtórzone powitanie")); },
            [&](const wiad::Zyje&) { return true; },
            [&](const wiad::Status& m) {
                status_ = m.tekst;
                jest_status_ = true;
                return true;
            },
            [&](const wiad::Podsumowanie& m) {
                Oddaj_wiersze();
                if (obsluga_.podsumowanie) obsluga_.podsumowanie(m.tekst);
                return true;
            },
            [&](const wiad::Sekcja_& m) {
                sekcja_ = m.sekcja;
                wynik_.sekcja_konca = m.sekcja;
                return true;
            },
            [&](const wiad::Wiersz& m) {
                wiersze_.push_back({sekcja_, QString(), m.opis, m.w1, m.w2});
                return true;
            },
            [&](const wiad::WierszEmitora& m) {
                wiersze_.push_back({sekcja_, m.symbol, m.opis, m.w1, m.w2});
                return true;
            },
            [&](const wiad::Mapa& m) {
                if (!wynik_.mapa) wynik_.mapa = std::make_shared<DaneMapy>();
                QString zle;
                return Czytaj_wiadomosc_mapy(m.rodzaj, m.pola, *wynik_.mapa, &zle) || Blad_protokolu(zle);
            },
            [&](const wiad::Postep& m) {
                if (obsluga_.postep) obsluga_.postep(m.procent);
                return true;
            },
            [&](const wiad::Komunikat& m) { return Odpowiedz(m); },
            [&](const wiad::WybierzBiblioteke& m) { return Odpowiedz(m); },
            [&](const wiad::Historia& m) {
                if (obsluga_.historia) obsluga_.historia(m.sciezka1, m.sciezka2);
                return true;
            },
            [&](const wiad::Awaria& m) {
                awaria_ = true;
                pliki_ = m.rola != RolaPliku::Brak ? 1u << static_cast<int>(m.rola) : 0; // the crashing thread's
                return true;
            },
            [&](const wiad::Naglowek& m) {
                wynik_.naglowek = m.naglowek;
                wynik_.jest_naglowek = true;
                return true;
            },
            [&](const wiad::Koniec& m) {
                static_cast<wiad::Koniec&>(wynik_) = m;
                jest_koniec_ = true;
                Koniec(); // the window is ready at once; the process closes the engine by itself
                return true;
            },
        },
        w);
}

bool KlientProcesu::Odpowiedz(const wiad::Komunikat& m) {
    return Pytanie([&] {
        const int przycisk = obsluga_.komunikat ? obsluga_.komunikat(m.tytul, m.tekst, m.flagi) : 0;
        return Zakoduj(wiad::Przycisk{przycisk});
    });
}

bool KlientProcesu::Odpowiedz(const wiad::WybierzBiblioteke& m) {
    return Pytanie([&] {
        const std::optional<QString> plik =
            obsluga_.wybierz_biblioteke ? obsluga_.wybierz_biblioteke(m.sciezka) : std::nullopt;
        if (!plik) return Zakoduj(wiad::BrakPliku{});
        zadanie_.biblioteka = *plik; // the file read from now on
        return Zakoduj(wiad::Plik{*plik});
    });
}

QString KlientProcesu::Opis_roli() const {
    return Opis_plikow(pliki_, zadanie_.projekt1, zadanie_.projekt2, zadanie_.biblioteka);
}

void KlientProcesu::Zakonczono_proces() {
    if (!dziala_) return;
    // Every line the process wrote before it went is read first; a question it left is not shown.
    Dokoncz_czytanie();
    if (!dziala_) return;
    if (zatrzymano_) {
        wynik_.stan = StanKonca::Przerwany;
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
    if (straz_) straz_->stop();
    if (termin_) termin_->stop();
    // A process that has sent its end has closed its databases and may finish closing the engine
    // by itself; any other is ended now.
    if (proces_) Odpraw(proces_, !jest_koniec_);
    proces_ = nullptr;
    const WynikProcesu wynik = wynik_;
    if (obsluga_.koniec) obsluga_.koniec(wynik);
}

} // namespace zelvok::proces
