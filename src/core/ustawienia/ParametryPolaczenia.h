// How the program reaches a database: the user and password of the connection, the character set,
// the server (none: the embedded engine) and the time a lock may keep us waiting.
#pragma once

#include <QString>

namespace zelvok {

struct ParametryPolaczenia {
    QString uzytkownik = QStringLiteral("SYSDBA");
    QString haslo = QStringLiteral("qupfdlonx");
    QString zestaw_znakow = QStringLiteral("WIN1250");
    // Empty: the embedded engine opens the file itself. Otherwise a server ("localhost",
    // "host/port") that opens the file by its path.
    QString serwer;
    // Seconds that a connection or a lock held by another process may keep us waiting.
    int czas_oczekiwania = 20;
};

} // namespace zelvok
