#include "platform/einstellungen.h"

#include "platform/datumzeit.h"
#include "platform/zahlen.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

#include <algorithm>
#include <cmath>

namespace platform {

QString einstellungsDatei()
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Halvorix", "Pelagor");
    return s.fileName();
}

Einstellungen::Einstellungen(const QString& fileName)
{
    if (fileName.isEmpty())
        s_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Halvorix", "Pelagor");
    else
        s_ = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
}

Einstellungen::~Einstellungen() = default;

bool Einstellungen::contains(const QString& name) const { return s_->contains(name); }
void Einstellungen::remove(const QString& name) { s_->remove(name); }

int Einstellungen::readInteger(const QString& name, int def) const
{
    if (!s_->contains(name))
        return def;
    QByteArray t = s_->value(name).toString().trimmed().toLatin1();
    int code = 0;
    int v = valInt(t, &code);
    return code == 0 ? v : def;
}

int Einstellungen::readInteger(const QString& name, int def, int lo, int hi) const
{
    return std::clamp(readInteger(name, def), lo, hi);
}

double Einstellungen::readFloat(const QString& name, double def) const
{
    if (!s_->contains(name))
        return def;
    QByteArray t = s_->value(name).toString().trimmed().toLatin1();
    int code = 0;
    double v = val(t, &code);
    return (code == 0 && std::isfinite(v)) ? v : def;
}

bool Einstellungen::readBool(const QString& name, bool def) const
{
    if (!s_->contains(name))
        return def;
    QString t = s_->value(name).toString().trimmed().toLower();
    if (t == "true" || t == "1")
        return true;
    if (t == "false" || t == "0")
        return false;
    return def;
}

QString Einstellungen::readString(const QString& name, const QString& def) const
{
    if (!s_->contains(name))
        return def;
    QVariant v = s_->value(name);
    if (!v.canConvert<QString>())
        return def;
    return v.toString();
}

double Einstellungen::readDateTime(const QString& name, double def) const
{
    if (!s_->contains(name))
        return def;
    QDateTime t = QDateTime::fromString(s_->value(name).toString().trimmed(), Qt::ISODateWithMs);
    if (!t.isValid())
        return def;
    return fromQDateTime(t);
}

void Einstellungen::writeInteger(const QString& name, int v) { s_->setValue(name, QString::number(v)); }
void Einstellungen::writeFloat(const QString& name, double v)
{
    s_->setValue(name, QString::fromLatin1(roundTrip(v)));
}
void Einstellungen::writeBool(const QString& name, bool v) { s_->setValue(name, v ? "true" : "false"); }
void Einstellungen::writeString(const QString& name, const QString& v) { s_->setValue(name, v); }
void Einstellungen::writeDateTime(const QString& name, double dt)
{
    s_->setValue(name, toQDateTime(dt, Qt::LocalTime).toString(Qt::ISODateWithMs));
}

bool Einstellungen::sync()
{
    // The file is replaced through a temporary file, but a disk that fills
    // while it is written can still leave it cut short: the replacement goes
    // ahead with what reached the disk. A second name for the old file keeps
    // it (without a copy) until the new one is known to be whole.
    const QByteArray datei = QFile::encodeName(s_->fileName());
    const QByteArray alt = datei + ".alt";
    ::unlink(alt.constData());
    const bool gesichert = ::link(datei.constData(), alt.constData()) == 0;
    s_->sync();
    const bool ok = s_->status() == QSettings::NoError && vollstaendig();
    if (gesichert) {
        // A save that failed before it replaced the file leaves both names on
        // the old one (renaming one onto the other would then do nothing).
        struct stat a {}, d {};
        const bool ersetzt = ::stat(alt.constData(), &a) != 0 || ::stat(datei.constData(), &d) != 0 ||
                             a.st_dev != d.st_dev || a.st_ino != d.st_ino;
        if (ok || !ersetzt || ::rename(alt.constData(), datei.constData()) != 0)
            ::unlink(alt.constData());
    }
    return ok;
}

bool Einstellungen::vollstaendig() const
{
    // Every value's line is in the file: a file cut short lacks the last ones.
    QFile f(s_->fileName());
    if (!f.open(QIODevice::ReadOnly))
        return s_->allKeys().isEmpty();
    const QByteArray inhalt = '\n' + f.readAll();
    for (const QString& key : s_->allKeys())
        if (!inhalt.contains('\n' + key.section('/', -1).toUtf8() + '='))
            return false;
    return inhalt.endsWith('\n');
}

QString Einstellungen::schreibfehlerText() const
{
    return QString::fromUtf8("Die Einstellungen konnten nicht gespeichert werden (Datenträger voll oder nicht "
                             "beschreibbar):\n%1\nDie Änderungen dieser Sitzung gehen verloren; die zuvor "
                             "gespeicherten Einstellungen bleiben erhalten.")
        .arg(QDir::toNativeSeparators(fileName()));
}
QString Einstellungen::fileName() const { return s_->fileName(); }

} // namespace platform
