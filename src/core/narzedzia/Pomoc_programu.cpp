/*
 * Scans the raw argv for help or version before any parsing, so neither answer needs anything else
 * started first.
 */
#include "narzedzia/Pomoc_programu.h"

#include <cstdio>
#include <cstring>

namespace zelvok {

bool Pomoc_lub_wersja(int argc, char** argv, const char* pomoc) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--") == 0) break;
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            std::fputs(pomoc, stdout);
            return true;
        }
        if (std::strcmp(a, "--version") == 0) {
            // Prints the name without its folders, so "/usr/bin/prog" prints as "prog".
            const char* ukosnik = std::strrchr(argv[0], '/');
            std::printf("%s %s\n", ukosnik ? ukosnik + 1 : argv[0], WERSJA_PROGRAMU);
            return true;
        }
    }
    return false;
}

} // namespace zelvok
