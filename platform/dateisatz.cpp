#include "platform/dateisatz.h"
#include "platform/ordner.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {
std::atomic<Umbenenner> eingesetzterUmbenenner{nullptr};
} // namespace

void setzeUmbenenner(Umbenenner u)
{
    eingesetzterUmbenenner.store(u);
}

bool umbenennen(const QString& alt, const QString& neu)
{
    const Umbenenner u = eingesetzterUmbenenner.load();
    const QByteArray a = QFile::encodeName(alt), n = QFile::encodeName(neu);
    return (u ? u(a.constData(), n.constData()) : std::rename(a.constData(), n.constData())) == 0;
}

struct Dateisatz::Eintrag {
    QString ziel;
    QString quelle;                         // the new file's own name
    std::unique_ptr<QTemporaryFile> datei;  // written here (neu), or none (verschiebe)
    QString sicherung;                      // the earlier file's second name
    bool hatteVorher = false;
    bool eingesetzt = false;
};

Dateisatz::Dateisatz() = default;
Dateisatz::~Dateisatz() = default;

QFileDevice* Dateisatz::neu(const QString& ziel)
{
    auto e = std::make_unique<Eintrag>();
    e->ziel = ziel;
    e->datei = std::make_unique<QTemporaryFile>(ziel + QStringLiteral(".XXXXXX"));
    if (!e->datei->open()) {
        fehler_ = ziel;
        return nullptr;
    }
    const QFileInfo alt(ziel);
    e->datei->setPermissions(alt.exists() ? alt.permissions()
                                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                QFileDevice::WriteUser | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther);
    e->quelle = e->datei->fileName();
    eintraege_.push_back(std::move(e));
    return eintraege_.back()->datei.get();
}

void Dateisatz::verschiebe(const QString& datei, const QString& ziel)
{
    auto e = std::make_unique<Eintrag>();
    e->ziel = ziel;
    e->quelle = datei;
    eintraege_.push_back(std::move(e));
}

void Dateisatz::dazu(QFileDevice& datei)
{
    dazu_.push_back(&datei);
}

void Dateisatz::ordnerDazu(const QString& ordner)
{
    ordnerDazu_ << ordner;
}

bool Dateisatz::sichern(const QStringList& ordner)
{
    std::vector<QFileDevice*> dateien = dazu_;
    // a file moved in is synced through a handle of its own
    std::vector<std::unique_ptr<QFile>> verschobene;
    for (auto& e : eintraege_) {
        if (e->datei) {
            if (!e->datei->flush()) {
                fehler_ = e->ziel;
                return false;
            }
            dateien.push_back(e->datei.get());
        } else {
            auto f = std::make_unique<QFile>(e->quelle);
            if (!f->open(QIODevice::ReadOnly)) {
                fehler_ = e->ziel;
                return false;
            }
            dateien.push_back(f.get());
            verschobene.push_back(std::move(f));
        }
    }
    const QString fehlt = platform::aufDenDatentraeger(dateien, ordner);
    if (fehlt.isEmpty())
        return true;
    fehler_ = fehlt;
    for (auto& e : eintraege_)
        if (e->quelle == fehlt || (e->datei && e->datei->fileName() == fehlt))
            fehler_ = e->ziel;
    return false;
}

bool Dateisatz::aufDenDatentraeger()
{
    if (!sichern({}))
        return false;
    gesichert_ = true;
    return true;
}

void Dateisatz::sicherungenEntfernen()
{
    for (auto& e : eintraege_)
        if (e->hatteVorher)
            QFile::remove(e->sicherung); // (gone already where it was put back)
}

bool Dateisatz::zuruecknehmen(std::size_t bis, bool letzteMarktGanz)
{
    bool gut = true;
    for (std::size_t j = bis; j-- > 0;) {
        Eintrag& e = *eintraege_[j];
        if (e.hatteVorher ? umbenennen(e.sicherung, e.ziel) : (QFile::remove(e.ziel) || !QFileInfo::exists(e.ziel)))
            e.eingesetzt = false;
        else
            gut = false;
    }
    // the file that says the set is complete comes back only to a set that
    // is whole again
    Eintrag& l = *eintraege_.back();
    if (letzteMarktGanz && l.hatteVorher && !l.eingesetzt && (!gut || !umbenennen(l.sicherung, l.ziel)))
        gut = false;
    return gut;
}

Einsetzung Dateisatz::einsetzen(const QString& umbauMarke, bool letzteMarktGanz)
{
    fehler_.clear();
    // the mark goes again only when this set made it
    bool eigeneMarke = false;
    auto nichts = [&](const QString& pfad) {
        fehler_ = pfad;
        sicherungenEntfernen();
        if (eigeneMarke)
            QFile::remove(umbauMarke);
        return Einsetzung::Unveraendert;
    };
    if (eintraege_.empty())
        return Einsetzung::Ganz;
    for (auto& e : eintraege_)
        if (e->datei && !e->datei->flush())
            return nichts(e->ziel);
    // 1. what is replaced keeps a second name
    for (auto& e : eintraege_) {
        e->sicherung = e->ziel + QStringLiteral(".vorher");
        QFile::remove(e->sicherung); // one that a killed run left
        if (!QFileInfo::exists(e->ziel))
            continue;
        if (!zweitenNamenGeben(e->ziel, e->sicherung))
            return nichts(e->ziel);
        e->hatteVorher = true;
    }
    // 2. the mark of a set half in place (one that is there already is
    // another set's)
    QStringList markenordner;
    if (!umbauMarke.isEmpty()) {
        const QByteArray m = QFile::encodeName(umbauMarke);
        int fd;
        do
            fd = ::open(m.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            ::close(fd);
            eigeneMarke = true;
            markenordner << QFileInfo(umbauMarke).absolutePath();
        } else if (errno != EEXIST || !QFileInfo(umbauMarke).isFile()) {
            return nichts(umbauMarke);
        }
    }
    // 3. the set counts as incomplete from here on
    Eintrag& letzte = *eintraege_.back();
    const bool letzteWeg = letzteMarktGanz && letzte.hatteVorher;
    if (letzteWeg) {
        if (!QFile::remove(letzte.ziel))
            return nichts(letzte.ziel);
        markenordner << QFileInfo(letzte.ziel).absolutePath();
    }
    // 4. the new files, the mark's name and the last place emptied on the
    // disk before any new name is given
    if (!gesichert_ || !markenordner.isEmpty()) {
        const bool gut = gesichert_ ? platform::aufDenDatentraeger({}, markenordner).isEmpty() : sichern(markenordner);
        if (!gut) {
            const QString pfad = fehler_.isEmpty() ? markenordner.value(0) : fehler_;
            // (a set whose last file cannot come back stays marked as incomplete)
            if (letzteWeg && !umbenennen(letzte.sicherung, letzte.ziel)) {
                fehler_ = pfad;
                sicherungenEntfernen();
                return Einsetzung::Gemischt;
            }
            return nichts(pfad);
        }
        gesichert_ = true;
    }
    for (auto& e : eintraege_)
        if (e->datei)
            e->datei->close();
    // 5. the new files into their places
    for (std::size_t i = 0; i < eintraege_.size(); ++i) {
        Eintrag& e = *eintraege_[i];
        if (!umbenennen(e.quelle, e.ziel)) {
            const bool zurueck = zuruecknehmen(i, letzteMarktGanz);
            if (zurueck)
                return nichts(e.ziel);
            fehler_ = e.ziel;
            sicherungenEntfernen();
            return Einsetzung::Gemischt;
        }
        e.eingesetzt = true;
        if (e.datei)
            e.datei->setAutoRemove(false);
    }
    // 6. the new names on the disk: the folders of the places (and those the
    // caller names), all at once
    QStringList ordner = ordnerDazu_;
    for (auto& e : eintraege_) {
        const QString o = QFileInfo(e->ziel).absolutePath();
        if (!ordner.contains(o))
            ordner << o;
    }
    platform::aufDenDatentraeger({}, ordner);
    sicherungenEntfernen();
    if (eigeneMarke)
        QFile::remove(umbauMarke);
    return Einsetzung::Ganz;
}

} // namespace platform
