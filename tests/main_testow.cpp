#include "baza/Silnik.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#ifdef TESTY_OKIEN
#include <QApplication>
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    zelvok::Przygotuj_silnik_wbudowany();
#ifdef TESTY_OKIEN
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    const int wynik = RUN_ALL_TESTS();
    return zelvok::Zamknij_silnik(wynik);
}
