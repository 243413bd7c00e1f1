// Shared test helpers: a temporary folder per test, settings folders inside it, a recording report.
#pragma once

#include "przebieg/Wiersze.h"
#include "przebieg/porownanie.h"

#include "Drukuj.h"
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace zelvok::test {

// Every test gets its own folder; the settings folders of the program point inside it.
class Srodowisko : public ::testing::Test {
  protected:
    void SetUp() override;
    QString Plik(const QString& nazwa) const { return dir_.path() + QLatin1Char('/') + nazwa; }
    QString Folder() const { return dir_.path(); }
    QTemporaryDir dir_;
};

// Records what a run reports; answers questions from a script.
class RaportTestowy : public IRaport {
  public:
    std::vector<QString> statusy;
    QString podsumowanie;
    std::vector<QString> podsumowania; // every summary text, in order
    TListaRoznic wiersze;
    std::vector<std::pair<QString, QString>> komunikaty; // caption, text
    std::vector<int> postep;
    std::vector<std::pair<QString, QString>> historia;
    bool odpowiedz_tak = false;
    std::function<bool(QString&)> wybor_biblioteki;         // the library file dialog
    std::function<bool(const RaportTestowy&)> przerwij_gdy; // the abort flag, asked at check points

    void Status(const QString& t, bool) override { statusy.push_back(t); }
    void Podsumowanie(const QString& t) override {
        podsumowanie = t;
        podsumowania.push_back(t);
    }
    void Wiersz(const QString& o, const QString& a, const QString& b) override { wiersze.push_back({o, a, b}); }
    void Postep(int p) override { postep.push_back(p); }
    int Komunikat(const QString& t, const QString& s, int flagi) override;
    bool Wybierz_plik_biblioteki(QString& s) override { return wybor_biblioteki ? wybor_biblioteki(s) : false; }
    void Dodaj_do_historii(const QString& a, const QString& b) override { historia.push_back({a, b}); }
    bool Przerwac() const override { return przerwij_gdy && przerwij_gdy(*this); }
};

QString Opisy(const TListaRoznic& w); // rows as text, one per line, for readable failures

// A library and two project files in the test's folder; the projects are built by each test.
class Przebieg : public Srodowisko {
  protected:
    void SetUp() override;
    // A run of the test's comparison object on p1 and p2 (or on the given files).
    WynikTestu Uruchom(RaportTestowy& r, const QString& a = QString(), const QString& b = QString());
    // The comparison object, built from `ustawienia` on first use and kept for later runs.
    Porownanie& Porownanie_testu();
    // The next use builds a new object from `ustawienia` as they are then.
    void Nowe_porownanie() { porownanie_.reset(); }
    QString lib, p1, p2;
    UstawieniaPorownania ustawienia; // the library lib, the connection parameters of the settings

  private:
    std::unique_ptr<Porownanie> porownanie_;
};

} // namespace zelvok::test
