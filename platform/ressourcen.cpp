#include "platform/ressourcen.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <exception>
#include <future>
#include <system_error>

namespace platform {

namespace {
using Index = QHash<QString, QString>;

Index baueIndex()
{
    Index h;
    QDirIterator it(":/", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (p.startsWith(":/qt-project.org") || p.startsWith(":/qpdf"))
            continue;
        QString rel = p.mid(2).toLower();
        h.insert(rel, p);
        int dot = int(rel.lastIndexOf('.'));
        int slash = int(rel.lastIndexOf('/'));
        QString noExt = dot > slash ? rel.left(dot) : rel;
        h.insert(noExt, p);
        QString base = rel.mid(slash + 1);
        h.insert(base, p);
        int bdot = int(base.lastIndexOf('.'));
        if (bdot > 0)
            h.insert(base.left(bdot), p);
    }
    return h;
}

// The index being made beside the start, taken by the first look-up.
struct Vorbereitung {
    QMutex sperre;
    bool begonnen = false;
    std::future<Index> kommend;
};

Vorbereitung& vorbereitung()
{
    static Vorbereitung v;
    return v;
}

const Index& index()
{
    static const Index idx = [] {
        Vorbereitung& v = vorbereitung();
        const QMutexLocker halten(&v.sperre);
        if (v.kommend.valid())
            try {
                return v.kommend.get();
            } catch (const std::exception&) {
                // made again here
            }
        return baueIndex();
    }();
    return idx;
}
} // namespace

void ressourcenVorbereiten()
{
    Vorbereitung& v = vorbereitung();
    const QMutexLocker halten(&v.sperre);
    if (v.begonnen)
        return;
    v.begonnen = true;
    try {
        v.kommend = std::async(std::launch::async, baueIndex);
    } catch (const std::system_error&) {
        // no thread to spare: the first look-up makes it
    }
}

void ressourcenVorbereitungAbwarten()
{
    Vorbereitung& v = vorbereitung();
    const QMutexLocker halten(&v.sperre);
    if (v.kommend.valid())
        v.kommend.wait();
}

QString ressourcenPfad(const QString& name)
{
    QString key = name.toLower();
    if (key.startsWith(":/"))
        key = key.mid(2);
    return index().value(key);
}

QByteArray ladeRessource(const QString& name)
{
    QFile f(ressourcenPfad(name));
    if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QImage ladeBild(const QString& name)
{
    // The pictures are built into the program and never change: each is
    // decoded once (the map asks for its symbols and patterns on every
    // redraw) and handed out as a shared copy.
    const QString p = ressourcenPfad(name);
    if (p.isEmpty())
        return {};
    static QMutex sperre;
    static QHash<QString, QImage> geladen; // by resource path
    const QMutexLocker halten(&sperre);
    const auto schon = geladen.constFind(p);
    if (schon != geladen.constEnd())
        return *schon;
    QImage img(p);
    if (!img.isNull())
        img = img.convertToFormat(QImage::Format_RGB32);
    geladen.insert(p, img);
    return img;
}

} // namespace platform
