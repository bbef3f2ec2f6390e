#include "platform/einstellungen.h"

#include "platform/datumzeit.h"
#include "platform/zahlen.h"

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

void Einstellungen::sync() { s_->sync(); }
QString Einstellungen::fileName() const { return s_->fileName(); }

} // namespace platform
