// The map's data on the wire (docs/protokol.md, "mapa_…" messages): the process writes them after
// the emitter section and after the grids were read; the window puts them together again.
#pragma once

#include "mapa/DaneMapy.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace zelvok::proces {

using WyslijWiadomosc = std::function<void(const QString& rodzaj, const QStringList& pola)>;

void Wyslij_emitory_mapy(const std::vector<ElementMapy>& emitory, const WyslijWiadomosc& wyslij);
void Wyslij_siatki_mapy(const SiatkaMapy& siatka1, const SiatkaMapy& siatka2, const WyslijWiadomosc& wyslij);

// Whether a message kind is one of the map's.
bool Wiadomosc_mapy(const QString& rodzaj);
// Adds one map message to `mapa`; false, with the reason in *blad, when its fields are not valid.
bool Czytaj_wiadomosc_mapy(const QString& rodzaj, const QStringList& pola, DaneMapy& mapa, QString* blad);

} // namespace zelvok::proces
