// --help and --version of every program, answered before anything else starts: neither needs a
// display, the database engine or a settings folder.
#pragma once

namespace zelvok {

// When an argument before "--" is --help, -h or --version, prints the help text (or the program's
// name and version) on standard output and returns true: the program then ends with exit code 0.
bool Pomoc_lub_wersja(int argc, char** argv, const char* pomoc);

} // namespace zelvok
