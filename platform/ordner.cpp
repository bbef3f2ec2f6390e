#include "platform/ordner.h"
#include "platform/dateisatz.h"
#include "platform/dateisperre.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDateTime>
#include <QLockFile>
#include <QMutex>
#include <QSet>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
QString& gemeinsam()
{
    static QString g;
    return g;
}
} // namespace


Ordner& ordner()
{
    static Ordner o;
    return o;
}

QString mitSchraegstrich(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith('/'))
        return folder;
    return folder + '/';
}

namespace {
QString fehlergrund(int fehler)
{
    switch (fehler) {
    case EACCES:
    case EPERM: return QString::fromUtf8("keine Berechtigung");
    case EROFS: return QString::fromUtf8("der Datenträger ist schreibgeschützt");
    case ENOSPC:
    case EDQUOT: return QString::fromUtf8("der Datenträger ist voll");
    case ENOTDIR: return QString::fromUtf8("ein Teil des Pfades ist eine Datei, kein Ordner");
    case ENAMETOOLONG: return QString::fromUtf8("der Pfad ist zu lang");
    case ELOOP: return QString::fromUtf8("zu viele Verweise im Pfad");
    default: return QString::fromLocal8Bit(std::strerror(fehler));
    }
}
} // namespace

bool ordnerAnlegen(const QString& ordner, QString* grund)
{
    auto nein = [grund](const QString& g) {
        if (grund)
            *grund = g;
        return false;
    };
    const QString ziel = QDir::cleanPath(QDir(ordner).absolutePath());
    // each part from the root on: an existing one must be a folder, a
    // missing one is made
    qsizetype ende = 0;
    while (ende < ziel.size()) {
        ende = ziel.indexOf('/', ende + 1);
        if (ende < 0)
            ende = ziel.size();
        const QString teil = ziel.left(ende);
        if (teil.isEmpty())
            continue;
        const QByteArray pfad = QFile::encodeName(teil);
        struct stat st;
        if (::stat(pfad.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return nein(QString::fromUtf8("%1 ist eine Datei, kein Ordner").arg(QDir::toNativeSeparators(teil)));
            continue;
        }
        if (errno != ENOENT)
            return nein(fehlergrund(errno));
        if (::mkdir(pfad.constData(), 0777) != 0 && errno != EEXIST)
            return nein(fehlergrund(errno));
    }
    if (::access(QFile::encodeName(ziel).constData(), W_OK | X_OK) != 0)
        return nein(fehlergrund(errno));
    return true;
}

QString cacheOrdnerFehler(const QString& ordner, const QString& grund)
{
    return QString::fromUtf8("Der Cache-Ordner %1 kann nicht angelegt oder beschrieben werden: %2.")
        .arg(QDir::toNativeSeparators(ordner), grund);
}

void initOrdner()
{
    Ordner& o = ordner();
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + "/.local/share";

    o.Projektordner = mitSchraegstrich(QDir::cleanPath(docs + "/Pelagor"));
    o.Datenordner = mitSchraegstrich(QDir::cleanPath(data + "/Halvorix/Pelagor"));
    gemeinsam() = o.Datenordner;
    o.Trackordner = o.Projektordner + "Tracks/";
    o.EncOrdner = o.Datenordner + "Enc_data/";
    o.OsmOrdner = o.Datenordner + "Osm_data/";
    o.Wetterordner = o.Datenordner + "Weather_data/";
    o.Benutzerordner = o.Projektordner;
    for (const QString& f : {o.Projektordner, o.Datenordner, o.Trackordner, o.EncOrdner, o.OsmOrdner, o.Wetterordner})
        QDir().mkpath(f);
}

QString gemeinsamerDatenordner()
{
    return gemeinsam().isEmpty() ? ordner().Datenordner : gemeinsam();
}

int sperreDatenordner()
{
    static std::unique_ptr<QLockFile> sperre;
    static int nummer = 0;
    if (sperre)
        return nummer;
    Ordner& o = ordner();
    const QString basis = o.Datenordner;
    if (basis.isEmpty())
        return 0;
    for (int n = 1; n <= 99; ++n) {
        const QString ordnerN = n == 1 ? basis : basis + QStringLiteral("Instanz%1/").arg(n);
        if (!QDir().mkpath(ordnerN))
            return 0;
        const QString datei = ordnerN + QStringLiteral("Pelagor.lock");
        auto s = std::make_unique<QLockFile>(datei);
        // A running instance holds its lock however long it runs; only the
        // lock of a process that has ended counts as left over, and one
        // whose holder cannot be read and that no process holds.
        s->setStaleLockTime(0);
        bool genommen = s->tryLock(0);
        if (!genommen && s->error() == QLockFile::LockFailedError && sperrdateiOhneHalterEntfernen(datei))
            genommen = s->tryLock(0);
        if (!genommen)
            continue;
        sperre = std::move(s);
        nummer = n;
        o.Datenordner = ordnerN;
        if (n > 1) {
            // Opening a project clears the chart and OSM caches of what it
            // does not list; a cache of its own keeps that from reaching the
            // files another instance draws from.
            o.EncOrdner = ordnerN + QStringLiteral("Enc_data/");
            o.OsmOrdner = ordnerN + QStringLiteral("Osm_data/");
            QDir().mkpath(o.EncOrdner);
            QDir().mkpath(o.OsmOrdner);
        }
        return n;
    }
    return 0;
}

QString normalisierePfad(const QString& path)
{
    QString p = path.trimmed();
    p.replace('\\', '/');
    return p;
}

bool istAbsolut(const QString& path)
{
    QString p = normalisierePfad(path);
    if (p.startsWith('/'))
        return true;
    return p.size() >= 2 && p[1] == ':' && p[0].isLetter();
}

QString loesePfad(const QString& base, const QString& path)
{
    QString p = normalisierePfad(path);
    if (istAbsolut(p) || base.isEmpty())
        return p;
    return mitSchraegstrich(normalisierePfad(base)) + p;
}

QString findeOhneGross(const QString& folder, const QString& name)
{
    QDir d(folder);
    if (QFileInfo::exists(d.filePath(name)))
        return d.filePath(name);
    const QStringList all = d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : all)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    return {};
}

QString endungGross(const QString& path)
{
    QString n = normalisierePfad(path);
    int slash = int(n.lastIndexOf('/'));
    int dot = int(n.lastIndexOf('.'));
    if (dot <= slash)
        return {};
    return n.mid(dot).toUpper();
}

QStringList programmdatenOrdner()
{
    QStringList dirs;
    dirs << QDir::currentPath();
    const QString app = QCoreApplication::applicationDirPath();
    if (!app.isEmpty()) {
        dirs << app << QDir::cleanPath(app + "/../share/pelagor");
    }
    dirs << QStringLiteral(PELAGOR_SOURCE_DIR) + "/data";
    return dirs;
}

QString findeProgrammdatei(const QString& relPath)
{
    const QString rel = normalisierePfad(relPath);
    for (const QString& d : programmdatenOrdner()) {
        // case-insensitive on the last component, as Windows would
        QFileInfo fi(d + "/" + rel);
        if (fi.exists())
            return fi.absoluteFilePath();
        QString hit = findeOhneGross(fi.absolutePath(), fi.fileName());
        if (!hit.isEmpty())
            return QFileInfo(hit).absoluteFilePath();
    }
    return {};
}

bool loeschenErlaubt(const QString& folder)
{
    const Ordner& o = ordner();
    QString f = mitSchraegstrich(QDir::cleanPath(folder));
    for (const QString& allowed : {o.Datenordner, o.EncOrdner, o.OsmOrdner}) {
        if (allowed.isEmpty() || !QDir::isAbsolutePath(allowed))
            continue;
        static const QRegularExpression weitereInstanz(QStringLiteral("/Halvorix/Pelagor/Instanz\\d+/$"));
        if (!allowed.endsWith("/Halvorix/Pelagor/") && !allowed.endsWith("/Enc_data/") &&
            !allowed.endsWith("/Osm_data/") && !weitereInstanz.match(allowed).hasMatch())
            continue;
        if (f == mitSchraegstrich(QDir::cleanPath(allowed)))
            return true;
    }
    return false;
}

int loescheMitMaske(const QString& folder, const QString& mask)
{
    if (!loeschenErlaubt(folder))
        return 0;
    QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask),
                          QRegularExpression::CaseInsensitiveOption);
    QDir d(folder);
    int n = 0;
    const QFileInfoList list = d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : list) {
        if (fi.isSymLink() || !fi.isFile())
            continue;
        // The locks stay: the one that keeps the folder to this instance and
        // the one through which processes take turns on a shared cache.
        if (fi.fileName() == QLatin1String("Pelagor.lock") || fi.fileName() == QLatin1String(SperrDateiname))
            continue;
        if (re.match(fi.fileName()).hasMatch() && QFile::remove(fi.absoluteFilePath()))
            ++n;
    }
    return n;
}

bool schreibeSicher(const QString& path, const QByteArray& data)
{
    QSaveFile f(path);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok && f.write(data) != data.size()) {
        f.cancelWriting();
        ok = false;
    }
    ok = ok && festschreiben(f);
    if (!ok)
        merkeSchreibfehler(path);
    return ok;
}

bool festschreiben(QSaveFile& f)
{
    // The data on the disk before the file is named: the commit syncs them
    // too, but gives the file its name even when that fails.
    if (!f.flush() || !aufDenDatentraeger({&f}).isEmpty()) {
        f.cancelWriting(); // the temporary file goes with the object
        return false;
    }
    const QString ziel = f.fileName(), ordner = QFileInfo(ziel).absolutePath();
    // the earlier file keeps a second name until the new one is named on the
    // disk too
    const QString vorher = ziel + QStringLiteral(".vorher");
    QFile::remove(vorher); // one that a killed run left
    const bool hatteVorher = QFileInfo::exists(ziel);
    if (hatteVorher && !zweitenNamenGeben(ziel, vorher)) {
        f.cancelWriting();
        return false;
    }
    bool gut = f.commit();
    if (gut && !aufDenDatentraeger({}, {ordner}).isEmpty()) {
        // not known on the disk: the earlier file comes back (or the new one
        // goes where there was none), and so on the disk as far as it can be
        gut = false;
        if (hatteVorher ? umbenennen(vorher, ziel) : QFile::remove(ziel))
            aufDenDatentraeger({}, {ordner});
    }
    if (hatteVorher)
        QFile::remove(vorher);
    return gut;
}

void offeneDeskriptoren(const std::function<bool(const QString& pid, const QByteArray& ziel)>& jeder)
{
#ifdef Q_OS_LINUX
    const QStringList prozesse = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : prozesse) {
        if (pid.isEmpty() || !pid[0].isDigit())
            continue;
        const QString fdOrdner = QStringLiteral("/proc/") + pid + QStringLiteral("/fd/");
        for (const QString& fd : QDir(fdOrdner).entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot)) {
            const QByteArray pfad = QFile::encodeName(fdOrdner + fd);
            char ziel[4096];
            const ssize_t n = ::readlink(pfad.constData(), ziel, sizeof ziel);
            if (n > 0 && !jeder(pid, QByteArray(ziel, int(n))))
                break;
        }
    }
#else
    (void)jeder;
#endif
}

namespace {
struct Schreibfehler {
    QMutex sperre;
    int zahl = 0;
    QStringList letzte; // the files of the last failures, the latest last
};
Schreibfehler& schreibfehler()
{
    static Schreibfehler s;
    return s;
}

// Paths of every file that a process of this user has open.
QSet<QString> offeneDateien()
{
    QSet<QString> offen;
    offeneDeskriptoren([&offen](const QString&, const QByteArray& ziel) {
        offen.insert(QFile::decodeName(ziel));
        return true;
    });
    return offen;
}

const QDateTime& prozessStart()
{
    static const QDateTime t = QDateTime::currentDateTimeUtc();
    return t;
}
[[maybe_unused]] const bool prozessStartGemerkt = (prozessStart(), true);
} // namespace

void merkeSchreibfehler(const QString& path)
{
    Schreibfehler& s = schreibfehler();
    QMutexLocker l(&s.sperre);
    ++s.zahl;
    s.letzte << path;
    if (s.letzte.size() > 100)
        s.letzte.removeFirst();
}

int schreibfehlerZahl()
{
    Schreibfehler& s = schreibfehler();
    QMutexLocker l(&s.sperre);
    return s.zahl;
}

QStringList schreibfehlerSeit(int zahl)
{
    Schreibfehler& s = schreibfehler();
    QMutexLocker l(&s.sperre);
    const qsizetype neu = std::min<qsizetype>(std::max(0, s.zahl - zahl), s.letzte.size());
    return s.letzte.mid(s.letzte.size() - neu);
}

namespace {

// A file name with an extension and the six letters and digits of a
// temporary name after it: "Catalog.dat.Ab12Cd" (a second name
// "Linien.dat.vorher" has the same form); the name it stands for in group 1.
const QRegularExpression& temporaerForm()
{
    static const QRegularExpression t(QStringLiteral("^([^.].*\\.[A-Za-z0-9]{1,8})\\.[A-Za-z0-9]{6}$"));
    return t;
}

int loescheIn(const QStringList& ordnerListe, const std::function<bool(const QString&)>& eigene)
{
    QFileInfoList kandidaten;
    for (const QString& f : ordnerListe) {
        if (f.isEmpty())
            continue;
        for (const QFileInfo& fi : QDir(f).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (fi.isSymLink() || !fi.isFile() || fi.lastModified().toUTC() >= prozessStart())
                continue;
            const QRegularExpressionMatch m = temporaerForm().match(fi.fileName());
            if (m.hasMatch() && (!eigene || eigene(m.captured(1))))
                kandidaten << fi;
        }
    }
    if (kandidaten.isEmpty())
        return 0;
    const QSet<QString> offen = offeneDateien();
    int n = 0;
    for (const QFileInfo& fi : kandidaten)
        if (!offen.contains(fi.canonicalFilePath()) && !offen.contains(fi.absoluteFilePath()) &&
            QFile::remove(fi.absoluteFilePath()))
            ++n;
    return n;
}

} // namespace

QStringList unterordner(const QString& ordner)
{
    QStringList liste;
    for (const QFileInfo& u : QDir(ordner).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!u.isSymLink())
            liste << u.absoluteFilePath() + '/';
    return liste;
}

int loescheVerwaisteTemporaere()
{
    const Ordner& o = ordner();
    int n = 0;
    // Only the program's own folders, and the cell folders directly in
    // EncOrdner. The caches are cleaned under their locks: a converter that
    // writes into one meanwhile keeps the earlier files of a set under
    // second names that no process has open. A cache whose wait was given
    // up keeps what is left in it until the next time.
    if (loeschenErlaubt(o.EncOrdner)) {
        const Dateisperre sperre(o.EncOrdner);
        if (sperre.gesperrt())
            n += loescheIn(QStringList{o.EncOrdner} + unterordner(o.EncOrdner), {});
    }
    if (loeschenErlaubt(o.OsmOrdner)) {
        const Dateisperre sperre(o.OsmOrdner);
        if (sperre.gesperrt())
            n += loescheIn({o.OsmOrdner}, {});
    }
    if (loeschenErlaubt(o.Datenordner))
        n += loescheIn({o.Datenordner}, {});
    return n;
}

int loescheVerwaisteTemporaere(const QStringList& ordner, const std::function<bool(const QString& name)>& eigene)
{
    return eigene ? loescheIn(ordner, eigene) : 0;
}

namespace {

bool dateiSichern(int fd)
{
    int r;
    do
        r = ::fdatasync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

int oeffne(const QString& pfad, int flags)
{
    const QByteArray p = QFile::encodeName(pfad.isEmpty() ? QStringLiteral(".") : pfad);
    int fd;
    do
        fd = ::open(p.constData(), flags | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A file named by its path: opened for its sync only.
bool dateiSichern(const QString& pfad)
{
    const int fd = oeffne(pfad, O_RDONLY);
    if (fd < 0)
        return false;
    const bool gut = dateiSichern(fd);
    ::close(fd);
    return gut;
}

bool ordnerSichern(const QString& ordner)
{
    const int fd = oeffne(ordner, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int r;
    do
        r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    // (a file system that does not sync folders says EINVAL)
    const bool gut = r == 0 || errno == EINVAL;
    ::close(fd);
    return gut;
}

} // namespace

QString aufDenDatentraeger(const std::vector<QFileDevice*>& dateien, const QStringList& ordner)
{
    return aufDenDatentraeger(dateien, {}, ordner);
}

QString aufDenDatentraeger(const std::vector<QFileDevice*>& dateien, const QStringList& dateinamen,
                           const QStringList& ordner)
{
    enum class Art { Offen, Benannt, Ordner };
    struct Auftrag {
        QString name;
        Art art;
        int fd = -1; // an open file's
    };
    std::vector<Auftrag> auftraege;
    for (QFileDevice* f : dateien) {
        if (!f)
            continue;
        // what the object still buffers goes to the system first
        if (f->isOpen() && !f->flush())
            return f->fileName();
        if (f->handle() >= 0)
            auftraege.push_back({f->fileName(), Art::Offen, f->handle()});
    }
    for (const QString& d : dateinamen)
        auftraege.push_back({d, Art::Benannt});
    for (const QString& o : ordner)
        if (std::none_of(auftraege.begin(), auftraege.end(),
                         [&](const Auftrag& a) { return a.art == Art::Ordner && a.name == o; }))
            auftraege.push_back({o, Art::Ordner});
    if (auftraege.empty())
        return {};
    // A few syncs at a time: the system writes them out together and a
    // journal commits them at once, and at most one file per thread is open
    // for it, however many the set holds. This thread is one of them.
    constexpr std::size_t Faeden = 4;
    std::vector<char> gut(auftraege.size(), 0);
    std::atomic<std::size_t> naechster{0};
    auto arbeite = [&] {
        for (std::size_t i; (i = naechster.fetch_add(1)) < auftraege.size();) {
            const Auftrag& a = auftraege[i];
            gut[i] = a.art == Art::Offen ? dateiSichern(a.fd) : a.art == Art::Benannt ? dateiSichern(a.name)
                                                                                        : ordnerSichern(a.name);
        }
    };
    std::vector<std::thread> helfer;
    for (std::size_t i = 1; i < std::min(Faeden, auftraege.size()); ++i) {
        try {
            helfer.emplace_back(arbeite);
        } catch (const std::system_error&) {
            break; // no further thread to be had: those there do the rest
        }
    }
    arbeite();
    for (std::thread& t : helfer)
        t.join();
    for (std::size_t i = 0; i < auftraege.size(); ++i)
        if (!gut[i])
            return auftraege[i].name;
    return {};
}

bool zweitenNamenGeben(const QString& quelle, const QString& ziel)
{
    const QByteArray q = QFile::encodeName(quelle), z = QFile::encodeName(ziel);
    if (::link(q.constData(), z.constData()) == 0)
        return true;
    if (!QFile::copy(quelle, ziel))
        return false;
    // The copy stands for the file: it keeps its time of last change, which
    // the caches compare with their sources.
    struct stat st;
    if (::stat(q.constData(), &st) == 0) {
        const struct timespec zeiten[2] = {st.st_atim, st.st_mtim};
        if (::utimensat(AT_FDCWD, z.constData(), zeiten, 0) == 0)
            return true;
    }
    QFile::remove(ziel);
    return false;
}

} // namespace platform
