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

bool Dateisatz::abschliessen(QFileDevice* datei)
{
    for (auto& e : eintraege_)
        if (e->datei.get() == datei) {
            if (!datei->isOpen())
                return true;
            if (!datei->flush()) {
                fehler_ = e->ziel;
                return false;
            }
            datei->close();
            return true;
        }
    return false;
}

bool Dateisatz::sichern(const QStringList& ordner)
{
    std::vector<QFileDevice*> offen = dazu_;
    // a file moved in, or one of the set already closed, is opened for its
    // sync only
    QStringList benannt;
    for (auto& e : eintraege_) {
        if (e->datei && e->datei->isOpen()) {
            if (!e->datei->flush()) {
                fehler_ = e->ziel;
                return false;
            }
            offen.push_back(e->datei.get());
        } else {
            benannt << e->quelle;
        }
    }
    const QString fehlt = platform::aufDenDatentraeger(offen, benannt, ordner);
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

QStringList Dateisatz::ordnerDerPlaetze() const
{
    QStringList ordner = ordnerDazu_;
    for (auto& e : eintraege_) {
        const QString o = QFileInfo(e->ziel).absolutePath();
        if (!ordner.contains(o))
            ordner << o;
    }
    return ordner;
}

bool Dateisatz::platzZurueck(Eintrag& e, bool leer)
{
    // A file moved in goes back where it came from: a second link there
    // first, so that the place gives it up only when it has one.
    if (!e.datei) {
        const QByteArray z = QFile::encodeName(e.ziel), q = QFile::encodeName(e.quelle);
        ::link(z.constData(), q.constData()); // (where it cannot, the place comes first)
    }
    const bool gut = e.hatteVorher && !leer ? umbenennen(e.sicherung, e.ziel)
                                            : (QFile::remove(e.ziel) || !QFileInfo::exists(e.ziel));
    if (gut)
        e.eingesetzt = false;
    return gut;
}

Einsetzung Dateisatz::zurueck(std::size_t bis, const QString& fehler, const Zustand& z)
{
    fehler_ = fehler;
    const std::size_t letzte = eintraege_.size() - 1;
    bool gut = true;
    // 1. the last place of a set that its last file marks complete is
    // emptied first, and so on the disk before any other place changes back
    if (z.letzteMarktGanz && bis > letzte && eintraege_[letzte]->eingesetzt)
        gut = platzZurueck(*eintraege_[letzte], true) &&
              platform::aufDenDatentraeger({}, {QFileInfo(eintraege_[letzte]->ziel).absolutePath()}).isEmpty();
    // 2. the places [0, bis) get their earlier files back, the latest first
    for (std::size_t j = bis; gut && j-- > 0;)
        if (eintraege_[j]->eingesetzt && !platzZurueck(*eintraege_[j], false))
            gut = false;
    // 3. those on the disk before the file that says the set is complete
    // comes back, and before the mark goes
    bool aufDerPlatte = bis == 0;
    auto sichereOrdner = [&] {
        aufDerPlatte = gut = gut && platform::aufDenDatentraeger({}, ordnerDerPlaetze()).isEmpty();
    };
    if (bis > 0)
        sichereOrdner();
    // 4. that file back, last
    if (gut && z.letzteWeg) {
        Eintrag& l = *eintraege_[letzte];
        gut = umbenennen(l.sicherung, l.ziel);
        aufDerPlatte = false;
    }
    if (gut && z.eigeneMarke && !aufDerPlatte)
        sichereOrdner();
    sicherungenEntfernen();
    if (!gut)
        // mixed: the mark stays, and the last place is empty
        return Einsetzung::Gemischt;
    if (z.eigeneMarke)
        QFile::remove(z.umbauMarke);
    return Einsetzung::Unveraendert;
}

Einsetzung Dateisatz::einsetzen(const QString& umbauMarke, bool letzteMarktGanz)
{
    fehler_.clear();
    if (eintraege_.empty())
        return Einsetzung::Ganz;
    Zustand z;
    z.umbauMarke = umbauMarke;
    z.letzteMarktGanz = letzteMarktGanz;
    // nothing changed yet: the earlier state stays as it is
    auto nichts = [&](const QString& pfad) { return zurueck(0, pfad, z); };
    for (auto& e : eintraege_)
        if (e->datei && e->datei->isOpen() && !e->datei->flush())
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
            z.eigeneMarke = true;
            markenordner << QFileInfo(umbauMarke).absolutePath();
        } else if (errno != EEXIST || !QFileInfo(umbauMarke).isFile()) {
            return nichts(umbauMarke);
        }
    }
    // 3. the set counts as incomplete from here on
    Eintrag& letzte = *eintraege_.back();
    if (letzteMarktGanz && letzte.hatteVorher) {
        if (!QFile::remove(letzte.ziel))
            return nichts(letzte.ziel);
        z.letzteWeg = true;
        markenordner << QFileInfo(letzte.ziel).absolutePath();
    }
    // 4. the new files, the mark's name and the last place emptied on the
    // disk before any new name is given
    if (!gesichert_ || !markenordner.isEmpty()) {
        const bool gut = gesichert_ ? platform::aufDenDatentraeger({}, markenordner).isEmpty() : sichern(markenordner);
        if (!gut)
            return nichts(fehler_.isEmpty() ? markenordner.value(0) : fehler_);
        gesichert_ = true;
    }
    for (auto& e : eintraege_)
        if (e->datei)
            e->datei->close();
    // 5. the new files into their places
    for (std::size_t i = 0; i < eintraege_.size(); ++i) {
        Eintrag& e = *eintraege_[i];
        if (!umbenennen(e.quelle, e.ziel))
            return zurueck(i, e.ziel, z);
        e.eingesetzt = true;
        if (e.datei)
            e.datei->setAutoRemove(false); // (its temporary name is gone)
    }
    // 6. the new names on the disk: the folders of the places (and those the
    // caller names), all at once; the set is in place only when they are
    if (const QString o = platform::aufDenDatentraeger({}, ordnerDerPlaetze()); !o.isEmpty())
        return zurueck(eintraege_.size(), o, z);
    sicherungenEntfernen();
    if (z.eigeneMarke)
        QFile::remove(umbauMarke);
    return Einsetzung::Ganz;
}

} // namespace platform
