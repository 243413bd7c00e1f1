// The comparison process's side of the protocol: the run's report written as messages on standard
// output, the window's answers and its stop request read from standard input by a thread of its own,
// and a heartbeat that tells the window how far the engine has come.
#pragma once

#include "baza/Aktywnosc.h"
#include "zdarzenia/IRaport.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace zelvok::proces {

class RaportProcesu : public IRaport {
  public:
    // Reads from fd_we, writes to fd_wy; writes the greeting at once. The heartbeat comes every
    // co_ile_ms_zyje milliseconds.
    explicit RaportProcesu(int fd_we, int fd_wy, int co_ile_ms_zyje = 200);
    ~RaportProcesu() override;
    RaportProcesu(const RaportProcesu&) = delete;
    RaportProcesu& operator=(const RaportProcesu&) = delete;

    // One encoded message (Wiadomosci.h); sent at once, or with the next ones when od_razu is false.
    void Wyslij(const QByteArray& linia, bool od_razu = true);

    void Status(const QString& tekst, RodzajStatusu rodzaj) override;
    void Podsumowanie(const QString& tekst) override;
    void Wiersz(const QString& opis, const QString& w1, const QString& w2) override;
    void Wiersz_emitora(const QString& symbol, const QString& opis, const QString& w1, const QString& w2) override;
    void Poczatek_sekcji(Sekcja s) override;
    void Postep(int pozycja) override;
    int Komunikat(const QString& tytul, const QString& tekst, int flagi) override;
    bool Wybierz_plik_biblioteki(QString& sciezka) override;
    void Dodaj_do_historii(const QString& sciezka1, const QString& sciezka2) override;
    bool Przerwac() const override;
    void Emitory_mapy(const std::vector<ElementMapy>& emitory) override;
    void Siatki_mapy(const SiatkaMapy& siatka1, const SiatkaMapy& siatka2) override;

    // Called with the file the user chose in the library dialog.
    std::function<void(const QString&)> wybrano_biblioteke;

  private:
    struct Wspolne;
    std::shared_ptr<Wspolne> w_;
    std::thread serce_;
};

} // namespace zelvok::proces
