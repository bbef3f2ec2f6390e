#include "platform/dateisatz.h"
#include "platform/ordner.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <atomic>
#include <cstdio>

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

bool Dateisatz::aufDenDatentraeger()
{
    for (auto& e : eintraege_)
        if (e->datei) {
            if (!e->datei->flush()) {
                fehler_ = e->ziel;
                return false;
            }
            ausschreibenAnstossen(*e->datei);
        }
    for (auto& e : eintraege_)
        if (e->datei && !aufDemDatentraeger(*e->datei)) {
            fehler_ = e->ziel;
            return false;
        }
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
    auto nichts = [&](const QString& pfad) {
        fehler_ = pfad;
        sicherungenEntfernen();
        if (!umbauMarke.isEmpty())
            QFile::remove(umbauMarke);
        return Einsetzung::Unveraendert;
    };
    if (eintraege_.empty())
        return Einsetzung::Ganz;
    // the new files complete under their own names
    for (auto& e : eintraege_)
        if (e->datei) {
            if (!e->datei->flush())
                return nichts(e->ziel);
            e->datei->close();
        }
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
    // 2. the mark of a set half in place
    if (!umbauMarke.isEmpty()) {
        QFile m(umbauMarke);
        if (!m.open(QIODevice::WriteOnly))
            return nichts(umbauMarke);
    }
    // 3. the set counts as incomplete from here on
    Eintrag& letzte = *eintraege_.back();
    if (letzteMarktGanz && letzte.hatteVorher && !QFile::remove(letzte.ziel))
        return nichts(letzte.ziel);
    // 4. the new files into their places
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
    sicherungenEntfernen();
    if (!umbauMarke.isEmpty())
        QFile::remove(umbauMarke);
    return Einsetzung::Ganz;
}

} // namespace platform
