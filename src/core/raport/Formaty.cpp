#include "raport/Formaty.h"

namespace zelvok {

std::optional<FormatRaportu> Format_z_nazwy(const QString& nazwa) {
    static const std::pair<const char*, FormatRaportu> formaty[] = {{"tsv", FormatRaportu::Tsv},
                                                                    {"csv", FormatRaportu::Csv},
                                                                    {"html", FormatRaportu::Html},
                                                                    {"tekst", FormatRaportu::Tekst},
                                                                    {"json", FormatRaportu::Json}};
    for (const auto& [n, f] : formaty)
        if (nazwa == QLatin1String(n)) return f;
    return std::nullopt;
}

QByteArray Raport_tsv(const ModelRaportu& m) { return Tekst_schowka(m.Lista()).toUtf8(); }

QByteArray Raport_w_formacie(FormatRaportu f, const ModelRaportu& m) {
    switch (f) {
    case FormatRaportu::Tsv:
        return Raport_tsv(m);
    case FormatRaportu::Csv:
        return Raport_csv(m);
    case FormatRaportu::Html:
        return Raport_html(m).toUtf8();
    case FormatRaportu::Tekst:
        return Raport_tekst(m);
    case FormatRaportu::Json:
        break;
    }
    return Raport_json(m);
}

} // namespace zelvok
