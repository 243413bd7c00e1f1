// The comparison run with its result kept for the reports: every row with its section and
// emitter, the summary, and how the run ended.
#pragma once

#include "przebieg/porownanie.h"
#include "raport/ModelRaportu.h"

namespace zelvok {

// Passes everything on to the front's report and keeps what the reports need.
class ZapisPrzebiegu : public IRaport {
  public:
    explicit ZapisPrzebiegu(IRaport& front) : front_(front) {}

    void Status(const QString& tekst, RodzajStatusu rodzaj) override { front_.Status(tekst, rodzaj); }
    void Podsumowanie(const QString& tekst) override;
    void Wiersz(const QString& opis, const QString& w1, const QString& w2) override;
    void Wiersz_emitora(const QString& symbol, const QString& opis, const QString& w1, const QString& w2) override;
    void Poczatek_sekcji(Sekcja s) override;
    void Postep(int pozycja) override { front_.Postep(pozycja); }
    void Postep_odczytu(int procent) override { front_.Postep_odczytu(procent); }
    int Komunikat(const QString& tytul, const QString& tekst, int flagi) override;
    bool Wybierz_plik_biblioteki(QString& sciezka) override { return front_.Wybierz_plik_biblioteki(sciezka); }
    void Dodaj_do_historii(const QString& s1, const QString& s2) override { front_.Dodaj_do_historii(s1, s2); }
    bool Przerwac() const override { return front_.Przerwac(); }
    void Biblioteka_polaczona(const QString& plik) override { front_.Biblioteka_polaczona(plik); }
    void Substancje_wczytane(int ile) override { front_.Substancje_wczytane(ile); }
    void Liczba_emitorow(int projekt1, int projekt2) override { front_.Liczba_emitorow(projekt1, projekt2); }
    void Emitory_mapy(const std::vector<ElementMapy>& emitory) override;
    void Siatki_mapy(const SiatkaMapy& siatka1, const SiatkaMapy& siatka2) override;

    ModelRaportu model;
    QString ostatni_komunikat; // the text of the last message shown
    bool zachowaj_mape = true; // keep the map in the model (a front that passes it on needs no copy)

  private:
    // Rows belong to the section the run is in (to the first one before it has announced any).
    Sekcja Sekcja_wiersza() const { return model.sekcja_konca.value_or(Sekcja::Okresy); }
    DaneMapy& Mapa(); // the model's map, made on first use
    IRaport& front_;
    std::shared_ptr<DaneMapy> mapa_;
};

// Runs the comparison of two project files. An error that ends the run is not thrown on: the
// result says Blad, with the error's own text as przyczyna (shown by the front through
// Opis_bledu_przebiegu); the rows added before it stay.
// mapa_w_modelu: the result keeps the map the run reports (the comparison process only passes it on).
ModelRaportu Porownaj_projekty(Porownanie& porownanie, const QString& tekst1, const QString& tekst2, IRaport& front,
                               bool mapa_w_modelu = true);

} // namespace zelvok
