#include "rekordy/zelvok_v.h"

namespace zelvok {

QString NazwySezonow(int sezon) {
    static const char* const nazwy[] = {"roczny", "grzewczy", "letni", "dzień", "noc", "inny"};
    if (sezon >= 0 && sezon <= 5) return QString::fromUtf8(nazwy[sezon]);
    return QString::number(sezon); // a season the package does not know shows its number
}

void TZaklad::Clear() {
    ile_okresow = 1;
    okresy.Wypelnij(Tokres1{});
    okresy[1].ulamek = 1.0;
    siatka.Clear();
    siatka.Ukryc_Pkty_Wewn = true;
}

} // namespace zelvok
