#include "Pomoc.h"
#include "Schemat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::Przebieg;

namespace {

struct Wynik {
    int kod = -1;
    QByteArray wyjscie, bledy;
};

class WierszPolecen : public Przebieg {
  protected:
    Wynik Uruchom_cli(const QStringList& argumenty) {
        QProcess p;
        p.setProgram(QStringLiteral(SCIEZKA_CLI));
        p.setArguments(argumenty);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start();
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
    void Projekty_z_roznicami() {
        for (const bool drugi : {false, true}) {
            Projekt p(drugi ? p2 : p1);
            p.Emitor("E1", {{"WYSOKOSC", drugi ? 12.5 : 10.0}, {"XE", drugi ? 3.0 : 2.0}});
            if (!drugi) p.Emitor("E2");
        }
    }
    QStringList Argumenty(const QStringList& dodatkowe = {}) {
        return QStringList{"--biblioteka", lib, "--separator", ","} + dodatkowe + QStringList{p1, p2};
    }
};

TEST_F(WierszPolecen, WyjscieTsvBajtPoBajcieIKodyWyjscia) {
    Projekty_z_roznicami();
    const Wynik nie = Uruchom_cli(Argumenty());
    EXPECT_EQ(nie.kod, 1);
    EXPECT_EQ(nie.wyjscie, QByteArray("Liczba emitor\xC3\xB3w \t2\t1\r\n"));
    EXPECT_TRUE(nie.bledy.contains("Testowanie emitor\xC3\xB3w..."));

    const Wynik tak = Uruchom_cli(Argumenty({"--tak"}));
    EXPECT_EQ(tak.kod, 1) << tak.bledy.toStdString();
    EXPECT_EQ(QString::fromUtf8(tak.wyjscie),
              QStringLiteral("Liczba emitorów \t2\t1\r\nE1 Wysokości \t10\t12,5\r\n   Współrzędna X\r\t2\t3\r\n"
                             "Brak w projekcie nr 2 emitora o symbolu: \"E2\"\t\t\r\n"));

    const Wynik kropka = Uruchom_cli({"--tak", "--separator", ".", "--biblioteka", lib, p1, p2});
    EXPECT_TRUE(kropka.wyjscie.contains("\t12.5\r\n"));
}

TEST_F(WierszPolecen, BezRoznicKod0) {
    for (const QString& plik : {p1, p2}) {
        Projekt p(plik);
        p.Emitor("E1");
    }
    const Wynik w = Uruchom_cli(Argumenty());
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_TRUE(w.wyjscie.isEmpty());
    EXPECT_TRUE(w.bledy.contains("Znaleziono 1 emitor o zgodnych danych."));
}

TEST_F(WierszPolecen, JsonIPlikWyjsciowy) {
    Projekty_z_roznicami();
    const QString plik = Plik("wynik.json");
    const Wynik w = Uruchom_cli(Argumenty({"--tak", "--format", "json", "-o", plik}));
    EXPECT_EQ(w.kod, 1);
    EXPECT_TRUE(w.wyjscie.isEmpty());
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(o["wynik"].toString(), QStringLiteral("ukonczony"));
    EXPECT_EQ(o["podsumowanie"].toString(), QString());
    const QJsonArray wiersze = o["wiersze"].toArray();
    ASSERT_EQ(wiersze.size(), 4);
    EXPECT_EQ(wiersze[2].toObject()["opis"].toString(), QStringLiteral("   Współrzędna X\r"));
    EXPECT_EQ(wiersze[1].toObject()["projekt2"].toString(), QStringLiteral("12,5"));
}

TEST_F(WierszPolecen, BledyKod2IWierszeDotadZachowane) {
    Projekty_z_roznicami();
    const Wynik brak_pliku = Uruchom_cli({"--biblioteka", lib, Plik("nie_ma.zelvok"), p2});
    EXPECT_EQ(brak_pliku.kod, 2);
    EXPECT_TRUE(brak_pliku.bledy.contains("Informacja: brak pliku : Nie znaleziono pliku: "));

    const Wynik brak_biblioteki = Uruchom_cli({"--biblioteka", Plik("nie_ma.fb"), p1, p2});
    EXPECT_EQ(brak_biblioteki.kod, 2);
    EXPECT_TRUE(
        brak_biblioteki.bledy.contains("B\xC5\x82\xC4\x85\x64 podczas pr\xC3\xB3\x62y po\xC5\x82\xC4\x85\x63zenia: "));
    EXPECT_FALSE(brak_biblioteki.bledy.contains("Ponowi\xC4\x87"));

    {
        Projekt p(p2);
        p.Emitor("E1", {{"WYSOKOSC", 11.0}});
        p.Emitor("E2");
        p.Wykonaj("DROP TABLE OPCJE_ZANIECZ");
    }
    const Wynik blad = Uruchom_cli(Argumenty({"--format", "json"}));
    EXPECT_EQ(blad.kod, 2);
    const QJsonObject o = QJsonDocument::fromJson(blad.wyjscie).object();
    EXPECT_EQ(o["wynik"].toString(), QStringLiteral("blad"));
    EXPECT_TRUE(o["blad"].toString().contains(QStringLiteral("OPCJE_ZANIECZ")));
    EXPECT_EQ(o["wiersze"].toArray().size(), 2); // E1: height and X, before the failing section

    EXPECT_EQ(Uruchom_cli({"--format", "xml", p1, p2}).kod, 2);
    EXPECT_EQ(Uruchom_cli({p1}).kod, 2);
    const Wynik pomoc = Uruchom_cli({"--help"});
    EXPECT_EQ(pomoc.kod, 0);
    EXPECT_TRUE(pomoc.wyjscie.startsWith("U\xC5\xBCycie: porownaj_projekty_cli"));
}

TEST_F(WierszPolecen, DrugiProcesOtwieraProjektTrzymanyPrzezNas) {
    Projekty_z_roznicami();
    // The run keeps its connections open, as the window does between runs.
    test::RaportTestowy r;
    r.odpowiedz_tak = true;
    ASSERT_EQ(Uruchom(r), WynikTestu::Ukonczony);
    const Wynik w = Uruchom_cli(Argumenty({"--tak"}));
    EXPECT_EQ(w.kod, 1) << w.bledy.toStdString();
    EXPECT_EQ(QString::fromUtf8(w.wyjscie).count("\r\n"), 4);
}

} // namespace
