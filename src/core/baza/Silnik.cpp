#include "Silnik.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <firebird/Interface.h>
#include <ibase.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvok {

namespace {

// The installed engine's root: <folder of libfbclient>/firebird/3.0 on Debian.
QString Katalog_firebirda() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&Firebird::fb_get_master_interface), &info) == 0 || !info.dli_fname)
        return QString();
    const QString lib = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
    for (const QString& kandydat : {lib + QStringLiteral("/firebird/3.0"), lib + QStringLiteral("/.."),
                                    QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0")})
        if (QFileInfo::exists(kandydat + QStringLiteral("/plugins"))) return QFileInfo(kandydat).canonicalFilePath();
    return QString();
}

} // namespace

void Przygotuj_silnik_wbudowany() {
    if (qEnvironmentVariableIsSet("FIREBIRD")) return;
    const QString zrodlo = Katalog_firebirda();
    if (zrodlo.isEmpty()) return;
    const QString folder =
        QDir::tempPath() + QStringLiteral("/porownaj_projekty-firebird-") + QString::number(getuid());
    const QByteArray f = QFile::encodeName(folder);
    mkdir(f.constData(), 0700);
    struct stat st {};
    // Only a folder of ours, closed to others, may decide which engine plugins are loaded.
    if (lstat(f.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 022)) return;
    for (const char* nazwa : {"plugins", "firebird.msg", "plugins.conf", "UDF", "lib"}) {
        const QString cel = zrodlo + QLatin1Char('/') + QLatin1String(nazwa);
        const QString link = folder + QLatin1Char('/') + QLatin1String(nazwa);
        if (QFileInfo::exists(cel) && QFileInfo(link).symLinkTarget() != cel) {
            QFile::remove(link);
            QFile::link(cel, link);
        }
    }
    // The engine does not find the character sets through a linked intl folder or a linked
    // fbintl.conf, so these two files are copied.
    QDir().mkpath(folder + QStringLiteral("/intl"));
    for (const char* nazwa : {"intl/libfbintl.so", "intl/fbintl.conf"}) {
        const QString cel = QFileInfo(zrodlo + QLatin1Char('/') + QLatin1String(nazwa)).canonicalFilePath();
        const QString kopia = folder + QLatin1Char('/') + QLatin1String(nazwa);
        if (cel.isEmpty()) continue;
        if (QFileInfo(kopia).size() != QFileInfo(cel).size() || QFileInfo(kopia).isSymLink()) {
            QFile::remove(kopia);
            QFile::copy(cel, kopia);
        }
    }
    QFile konf(folder + QStringLiteral("/firebird.conf"));
    if (!konf.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    konf.write(
        "# Written by porownaj_projekty: the embedded engine shares database files.\nServerMode = SuperClassic\n");
    konf.close();
    qputenv("FIREBIRD", f);
}

void Zamknij_silnik() { fb_shutdown(0, fb_shutrsn_app_stopped); }

} // namespace zelvok
