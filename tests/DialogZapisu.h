// Drives the report's save dialog in window tests.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace zelvok::test {

// Answers the next save dialog: checks its Polish texts, then types the name and picks the kind.
struct OdpowiedzDialogu {
    QString plik, filtr;
    bool anuluj = false;
    bool widziany = false;
    QStringList etykiety, filtry;
    void Uzbroj() {
        QTimer::singleShot(0, [this] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return Uzbroj(); // not open yet
            widziany = true;
            EXPECT_EQ(d->objectName(), QStringLiteral("ZapisRaportu"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Zapisz raport"));
            for (QLabel* l : d->findChildren<QLabel*>()) etykiety << l->text();
            filtry = d->nameFilters();
            if (anuluj) return d->reject();
            d->selectNameFilter(filtr);
            d->selectFile(plik);
            static_cast<QDialog*>(d)->accept(); // QFileDialog hides it
        });
    }
};

} // namespace zelvok::test
