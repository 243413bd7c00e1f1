/*
 * Passes each report call on to the front while keeping in `model` what the reports need: the rows
 * with their section, the summary, the last section, the map and the last message's text.
 * Porownaj_projekty fills the header, runs the comparison through this recorder, and returns the
 * model. An error that ends the run becomes its state and przyczyna instead of being thrown on.
 */
#include "przebieg/ZapisPrzebiegu.h"

#include "baza/BladBazy.h"
#include "narzedzia/Bibl.h"
#include "narzedzia/Komunikat.h"
#include "straz/Straz.h"
#include "ustawienia/Konfiguracja.h"

namespace zelvok {

void ZapisPrzebiegu::Podsumowanie(const QString& tekst) {
    model.podsumowanie = tekst;
    front_.Podsumowanie(tekst);
}

void ZapisPrzebiegu::Wiersz(const QString& opis, const QString& w1, const QString& w2) {
    // An empty symbol marks a plain row, so rows and emitter rows share one list.
    model.wiersze.push_back({Sekcja_wiersza(), QString(), opis, w1, w2});
    front_.Wiersz(opis, w1, w2);
}

void ZapisPrzebiegu::Wiersz_emitora(const QString& symbol, const QString& opis, const QString& w1, const QString& w2) {
    model.wiersze.push_back({Sekcja_wiersza(), symbol, opis, w1, w2});
    front_.Wiersz_emitora(symbol, opis, w1, w2);
}

void ZapisPrzebiegu::Poczatek_sekcji(Sekcja s) {
    model.sekcja_konca = s;
    front_.Poczatek_sekcji(s);
}

DaneMapy& ZapisPrzebiegu::Mapa() {
    // The map is made once and shared with the model, so every later write through Mapa() lands in
    // the model too.
    if (!mapa_) {
        mapa_ = std::make_shared<DaneMapy>();
        model.mapa = mapa_;
    }
    return *mapa_;
}

void ZapisPrzebiegu::Emitory_mapy(const std::vector<ElementMapy>& emitory) {
    front_.Emitory_mapy(emitory);
    if (zachowaj_mape) Mapa().emitory = emitory;
}

void ZapisPrzebiegu::Siatki_mapy(const SiatkaMapy& siatka1, const SiatkaMapy& siatka2) {
    front_.Siatki_mapy(siatka1, siatka2);
    if (zachowaj_mape) {
        Mapa().siatka1 = siatka1;
        Mapa().siatka2 = siatka2;
    }
}

int ZapisPrzebiegu::Komunikat(const QString& tytul, const QString& tekst, int flagi) {
    // Yes/no questions are not kept: only an informational message can serve as the reason for a
    // run that was not done.
    if (flagi != MB_YESNO_PYTANIE) ostatni_komunikat = tekst;
    return front_.Komunikat(tytul, tekst, flagi);
}

ModelRaportu Porownaj_projekty(Porownanie& porownanie, const QString& tekst1, const QString& tekst2, IRaport& front,
                               bool mapa_w_modelu) {
    ZapisPrzebiegu zapis(front);
    zapis.zachowaj_mape = mapa_w_modelu;
    ModelRaportu& m = zapis.model;
    m.naglowek.data = QDateTime::currentDateTime();
    m.naglowek.wersja = Wersja_programu(true);
    m.naglowek.projekt1 = OpisPliku::Z_pliku(Sciezka_z_pola(tekst1));
    m.naglowek.projekt2 = OpisPliku::Z_pliku(Sciezka_z_pola(tekst2));
    // Described before the run: attaching writes the engine's header into a file, and with it the
    // file's time.
    const QString biblioteka = porownanie.Ustawienia().plik_biblioteki;
    m.naglowek.biblioteka = OpisPliku::Z_pliku(biblioteka);
    try {
        m.stan = porownanie.Testuj(tekst1, tekst2, zapis);
        if (m.stan == StanKonca::Niewykonany) m.przyczyna = zapis.ostatni_komunikat;
    } catch (const BladBazy& b) {
        // A statement interrupted because the user stopped the run (or a signal did) is a stop like
        // any other; one the guard interrupted for lack of progress is said with the file it read.
        if (Blad_anulowania(b.Gdscode()) && zapis.Przerwac()) {
            m.stan = StanKonca::Przerwany;
        } else {
            m.stan = StanKonca::Blad;
            const QString zastoj = Blad_anulowania(b.Gdscode()) ? Opis_zastoju() : QString();
            // An empty stall description falls back to the database error's own text.
            m.przyczyna = zastoj.isEmpty() ? b.Komunikat() : zastoj;
        }
    } catch (const std::exception& e) {
        m.stan = StanKonca::Blad;
        m.przyczyna = QString::fromLocal8Bit(e.what());
    }
    // The library may change during the run; the header then describes the one finally used.
    if (porownanie.Ustawienia().plik_biblioteki != biblioteka) // another one chosen during the run
        m.naglowek.biblioteka = OpisPliku::Z_pliku(porownanie.Ustawienia().plik_biblioteki);
    return std::move(zapis.model);
}

} // namespace zelvok
