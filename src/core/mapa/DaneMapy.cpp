/*
 * Turns the comparison's per-project emitter lists and grid records into the map's data: each
 * emitter gets a status by how many emitters of each project carry its symbol, and each grid keeps
 * only the points that were read. The status helpers convert between the enum, the keys used as
 * SVG classes and the legend's Polish text.
 */
#include "mapa/DaneMapy.h"

#include "rekordy/emitor_v.h"
#include "rekordy/siatka_v.h"

namespace zelvok {

QString Klucz_stanu_emitora(StanEmitora s) {
    switch (s) {
    case StanEmitora::Zgodny:
        return QStringLiteral("zgodny");
    case StanEmitora::Rozny:
        return QStringLiteral("rozny");
    case StanEmitora::Tylko1:
        return QStringLiteral("tylko1");
    case StanEmitora::Tylko2:
        return QStringLiteral("tylko2");
    case StanEmitora::Powtorzony:
        return QStringLiteral("powtorzony");
    }
    // Reached only for a value outside the enum's five statuses; gives an empty key.
    return {};
}

// Scans every status and compares its key, so a key matches only exactly (case and spelling as
// Klucz_stanu_emitora writes it); anything else gives nullopt.
std::optional<StanEmitora> Stan_emitora_z_klucza(const QString& klucz) {
    for (StanEmitora s : kStanyEmitora)
        if (Klucz_stanu_emitora(s) == klucz) return s;
    return std::nullopt;
}

QString Opis_stanu_emitora(StanEmitora s) {
    switch (s) {
    case StanEmitora::Zgodny:
        return QStringLiteral("dane zgodne");
    case StanEmitora::Rozny:
        return QStringLiteral("dane różne");
    case StanEmitora::Tylko1:
        return QStringLiteral("tylko w projekcie 1");
    case StanEmitora::Tylko2:
        return QStringLiteral("tylko w projekcie 2");
    case StanEmitora::Powtorzony:
        return QStringLiteral("symbol powtórzony");
    }
    return {};
}

SiatkaMapy SiatkaMapy::Z_siatki(const Tsiatka& g, const std::vector<bool>& odczytane_punkty,
                                const std::vector<bool>& odczytane_dodatkowe) {
    SiatkaMapy s;
    s.rodzaj = g.rodzaj;
    s.X0 = g.X0;
    s.Y0 = g.Y0;
    s.Xk = g.Xk;
    s.Yk = g.Yk;
    s.Dx = g.Dx;
    s.Dy = g.Dy;
    s.kat = g.kat;
    s.ile_punktow = g.FIle_pktow;
    s.ile_dod_pktow = g.FIle_dod_pktow;
    // Element 0 of the point tables is not a point: points are numbered from 1.
    const auto jest = [](const std::vector<bool>& odczytane, std::size_t i) {
        return odczytane.empty() || (i < odczytane.size() && odczytane[i]);
    };
    for (std::size_t i = 1; i < g.Punkty.size(); ++i)
        if (jest(odczytane_punkty, i)) s.punkty.emplace_back(g.Punkty[i].x, g.Punkty[i].y);
    for (std::size_t i = 1; i < g.DodPkty.size(); ++i)
        if (jest(odczytane_dodatkowe, i)) s.dodatkowe.emplace_back(g.DodPkty[i].x, g.DodPkty[i].y);
    return s;
}

std::vector<ElementMapy> Zloz_emitory_mapy(const std::vector<EmitorDoMapy>& projekt1,
                                           const std::vector<EmitorDoMapy>& projekt2,
                                           const QHash<QString, bool>& zgodne) {
    // jedyny2 keeps the last index seen per symbol; it is used only when ile2 is 1, where that
    // index is the only one.
    QHash<QString, int> ile1, ile2, jedyny2; // emitters per symbol; the one emitter of project 2
    for (const EmitorDoMapy& e : projekt1) ++ile1[Klucz_symbolu(e.symbol)];
    for (std::size_t i = 0; i < projekt2.size(); ++i) {
        const QString klucz = Klucz_symbolu(projekt2[i].symbol);
        ++ile2[klucz];
        jedyny2.insert(klucz, static_cast<int>(i));
    }
    std::vector<ElementMapy> wynik;
    wynik.reserve(projekt1.size() + projekt2.size());
    for (const EmitorDoMapy& e : projekt1) {
        const QString klucz = Klucz_symbolu(e.symbol);
        const int w1 = ile1.value(klucz), w2 = ile2.value(klucz);
        // Starts as Powtorzony: any case below that does not choose another status stays repeated.
        ElementMapy m{e.symbol, StanEmitora::Powtorzony, e.g, std::nullopt};
        // Absence from project 2 wins over repetition: project 1 {A, B, B} against project 2 {A,
        // C} gives A paired, each B Tylko1, then C Tylko2.
        if (w2 == 0) {
            m.stan = StanEmitora::Tylko1;
        } else if (w1 == 1 && w2 == 1) {
            // A symbol missing from zgodne counts as different.
            m.stan = zgodne.value(klucz, false) ? StanEmitora::Zgodny : StanEmitora::Rozny;
            m.g2 = projekt2[static_cast<std::size_t>(jedyny2.value(klucz))].g;
        }
        wynik.push_back(std::move(m));
    }
    // Project 2's leftovers come after all of project 1's elements, in their own order.
    for (const EmitorDoMapy& e : projekt2) {
        const QString klucz = Klucz_symbolu(e.symbol);
        const int w1 = ile1.value(klucz), w2 = ile2.value(klucz);
        if (w1 == 1 && w2 == 1) continue; // with its pair above
        wynik.push_back({e.symbol, w1 == 0 ? StanEmitora::Tylko2 : StanEmitora::Powtorzony, std::nullopt, e.g});
    }
    return wynik;
}

} // namespace zelvok
