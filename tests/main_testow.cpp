/*
 * Runs every Google Test in the binary between preparing the built-in engine and closing it, and
 * passes the tests' result through Zamknij_silnik as the exit code. Built with TESTY_OKIEN, it
 * starts a QApplication, on the offscreen platform unless QT_QPA_PLATFORM names another, with
 * three screens described in a temporary file; otherwise it starts a QCoreApplication.
 */
#include "baza/Silnik.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <unistd.h>
#ifdef TESTY_OKIEN
#include <QApplication>
#include <QDir>
#include <QFile>
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    zelvok::Przygotuj_silnik_wbudowany();
#ifdef TESTY_OKIEN
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Offscreen, the window tests see three screens side by side: the one they start on (800 × 600,
    // the platform's own) and two laptop screens, 1366 × 768 and 1024 × 768 (tests/Ekrany.h).
    QFile ekrany(QDir::tempPath() + QStringLiteral("/porownaj_projekty_ekrany_%1.json").arg(getpid()));
    // Screens are described only when the platform is exactly "offscreen"; any other value, such
    // as "xcb", is kept as it is. The process id in the file name keeps test processes running at
    // the same time apart.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && ekrany.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ekrany.write(R"({"screens": [
  {"name": "testowy", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "1366", "x": 800, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "1024", "x": 2166, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
]})");
        ekrany.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(ekrany.fileName()));
    }
    QApplication app(argc, argv);
    // The offscreen platform reads the file while QApplication is built, so the file can go once
    // that is done.
    ekrany.remove();
#else
    QCoreApplication app(argc, argv);
#endif
    const int wynik = RUN_ALL_TESTS();
    // Zamknij_silnik gets the tests' result and gives back the exit code.
    return zelvok::Zamknij_silnik(wynik);
}
