// Local database files whose path holds a colon. The client library and the embedded engine read
// every such name as "host:file" and refuse it; links and relative names do not help, because the
// engine resolves them back to the name with the colon. Such a file is therefore given to the engine
// under a name without a colon in a private folder of ours: a hard link where one can be made, else
// a copy taken while the file did not change.
#pragma once

#include <QString>

namespace zelvok {

// The name under which the embedded engine opens the local file `sciezka`; the path itself when it
// has no colon or does not exist. Throws BladBazy when no such name can be made.
QString Nazwa_dla_silnika_wbudowanego(const QString& sciezka);

} // namespace zelvok
