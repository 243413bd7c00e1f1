/*
 * Declares the window's command-line options once and parses arguments against that declaration
 * into ArgumentyOkna. A parse error returns early with only blad filled in.
 */
#include "ArgumentyOkna.h"

#include "narzedzia/Opcje_programu.h"

namespace zelvok::gui {

const DeklaracjaOpcji& Deklaracja_okna() {
    // A function-local static, built on the first call, so the parser and the help text always
    // share the same declaration.
    static const DeklaracjaOpcji d{
        QStringLiteral("porownaj_projekty"),
        "Użycie: porownaj_projekty [opcje] [--] [PROJEKT1 [PROJEKT2]]\n"
        "Okno porównania dwóch projektów pakietu \"Zelvok FB\" (pliki .zelvok): wypisuje różnice, które mogą\n"
        "zmienić wyniki obliczeń stężeń i opadu pyłu. Podane pliki trafiają do pól \"Projekt 1\" i \"Projekt 2\";\n"
        "porównanie rozpoczyna przycisk \"Testuj\".\n"
        "\n"
        "Opcje:\n",
        {
            {{QStringLiteral("testuj")},
             QString(),
             "rozpoczyna porównanie od razu po otwarciu okna (gdy podano oba projekty)"},
            {{}, QString(), "wyświetla ten opis", "--help"},
            {{}, QString(), "wyświetla wersję programu", "--version"},
            {{}, QString(), "kończy opcje: dalsze argumenty są nazwami plików", "--"},
        },
        12,
        "\n"
        "Biblioteka substancji: plik wskazany w ~/.config/MIRTAL KV/Zelvok/zelvok.ini (sekcja BIBLIOTEKA,\n"
        "klucz PLIK), a bez tego ustawienia SUBST_WSK_ROZE.FB w folderze programu.\n"
        "Porównanie bez okna (np. w skryptach): porownaj_projekty_cli --help.\n",
        0,
        2};
    return d;
}

ArgumentyOkna Czytaj_argumenty_okna(const QStringList& argumenty) {
    ArgumentyOkna a;
    OpcjeProgramu opcje(Deklaracja_okna());
    a.blad = opcje.Czytaj(argumenty);
    // On an error testuj stays false and sciezki stays empty, so a caller only needs to check
    // blad.
    if (!a.blad.isEmpty()) return a;
    a.testuj = opcje.Jest(QStringLiteral("testuj"));
    a.sciezki = opcje.Pozycyjne();
    return a;
}

} // namespace zelvok::gui
