/*
 * Decides whether a target named by imported data may be opened and opens it: pruefeOeffnen sorts
 * the trimmed text into a web address, a mail address, a local file or a refusal, and oeffneSicher
 * hands an accepted URL to QDesktopServices or shows a short message. A local file passes only
 * through erlaubteDatei, which checks the file's kind, owner and name, looks its extension up in
 * erlaubteEndungen, and then lets inhaltPasst compare the first bytes' detected MIME type with
 * that extension's family. The extension table and the mail pattern are built once and only read
 * afterwards.
 */
#include "platform/sicheroeffnen.h"
#include "platform/meldungsbox.h"

#include "platform/ordner.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QMessageBox>
#include <QRegularExpression>

#include <unistd.h>

namespace platform {

namespace {

// What the desktop may open for a link: plain documents, pictures, audio and
// video, by extension, and each extension's content family.
enum class Art { Text, Pdf, Buero, Bild, Ton, Film };

// Keys are lower-case, without the dot, and matched against QFileInfo::suffix, the part after the
// last dot: "Bericht.PDF" gives "pdf" (Pdf), while "a.tar.gz" gives "gz", which is not listed.
const QHash<QString, Art>& erlaubteEndungen()
{
    static const QHash<QString, Art> t = {
        {"txt", Art::Text},   {"text", Art::Text},  {"csv", Art::Text},   {"htm", Art::Text},
        {"html", Art::Text},  {"pdf", Art::Pdf},    {"rtf", Art::Text},   {"odt", Art::Buero},
        {"ods", Art::Buero},  {"odp", Art::Buero},  {"doc", Art::Buero},  {"docx", Art::Buero},
        {"xls", Art::Buero},  {"xlsx", Art::Buero}, {"ppt", Art::Buero},  {"pptx", Art::Buero},
        {"jpg", Art::Bild},   {"jpeg", Art::Bild},  {"png", Art::Bild},   {"gif", Art::Bild},
        {"bmp", Art::Bild},   {"tif", Art::Bild},   {"tiff", Art::Bild},  {"webp", Art::Bild},
        {"mp3", Art::Ton},    {"wav", Art::Ton},    {"ogg", Art::Ton},    {"oga", Art::Ton},
        {"flac", Art::Ton},   {"m4a", Art::Ton},    {"aac", Art::Ton},    {"opus", Art::Ton},
        {"mp4", Art::Film},   {"m4v", Art::Film},   {"mpg", Art::Film},   {"mpeg", Art::Film},
        {"avi", Art::Film},   {"mov", Art::Film},   {"mkv", Art::Film},   {"webm", Art::Film},
        {"wmv", Art::Film},   {"ogv", Art::Film},   {"3gp", Art::Film},
    };
    return t;
}

// The first bytes of the file say what it really is; a file whose content
// is a program, a script or a launcher is refused whatever its name says.
bool inhaltPasst(const QString& pfad, Art art)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Only the first 4096 bytes are read, so both the refusals and the MIME guess see just this
    // head.
    QByteArray kopf = f.read(4096);
    f.close();
    // At most one leading byte-order mark is dropped, so that a "#!" or launcher header behind one
    // is still found.
    QByteArray ohneBom = kopf;
    for (const QByteArray bom : {QByteArray("\xEF\xBB\xBF"), QByteArray("\xFF\xFE"), QByteArray("\xFE\xFF")})
        if (ohneBom.startsWith(bom)) {
            ohneBom = ohneBom.mid(bom.size());
            break;
        }
    // Trimmed and lower-cased, so leading blanks do not hide a marker and "[Desktop Entry]"
    // matches.
    const QByteArray anfang = ohneBom.trimmed().left(64).toLower();
    // These refusals come before the family check and so hold for every extension; the binary
    // headers are tested on the raw head, the text markers on the prepared start.
    if (anfang.startsWith("#!") || kopf.startsWith("\x7F" "ELF") || kopf.startsWith("MZ") ||
        anfang.startsWith("[desktop entry]") || anfang.startsWith("[flatpak") || anfang.startsWith("!<arch>") ||
        kopf.contains("<jnlp") || kopf.contains("<hta:") || kopf.contains("<HTA:"))
        return false;
    // An empty file passes only as text: an empty picture or PDF is refused.
    if (kopf.isEmpty())
        return art == Art::Text;
    // The guess comes from the bytes alone; the file's name plays no part here.
    const QMimeType mt = QMimeDatabase().mimeTypeForData(kopf);
    const QString name = mt.name();
    switch (art) {
    case Art::Text:
        // plain text has no magic: anything the content detector calls text
        // or cannot name (octet-stream for odd encodings) but not a program
        return name.startsWith("text/") || name == "application/octet-stream" || mt.inherits("text/plain");
    case Art::Pdf:
        return name == "application/pdf";
    case Art::Buero:
        // zip containers (OpenDocument, OOXML) and the old compound files
        return name.startsWith("application/vnd.") || name == "application/zip" ||
               name == "application/x-ole-storage" || name == "application/msword" ||
               name.startsWith("application/x-ms") || name == "text/rtf";
    case Art::Bild:
        return name.startsWith("image/");
    case Art::Ton:
        // Sound and film accept each other's types and Ogg, since one container extension may
        // carry either.
        return name.startsWith("audio/") || name == "application/ogg" || name.startsWith("video/");
    case Art::Film:
        return name.startsWith("video/") || name.startsWith("audio/") || name == "application/ogg" ||
               name == "application/vnd.rn-realmedia";
    }
    return false;
}

bool erlaubteDatei(const QFileInfo& real)
{
    if (!real.isFile() || real.isSymLink() || real.isExecutable() || !real.isReadable())
        return false;
    // only the user's own files: not the system's, not another user's
    if (real.ownerId() != uint(getuid()))
        return false;
    const QString name = real.fileName();
    // Names ending in a dot or a space are refused.
    if (name.endsWith('.') || name.endsWith(' '))
        return false;
    const auto art = erlaubteEndungen().constFind(real.suffix().toLower());
    if (art == erlaubteEndungen().constEnd())
        return false;
    return inhaltPasst(real.absoluteFilePath(), *art);
}

} // namespace

OeffnenUrteil pruefeOeffnen(const QString& zielIn, QUrl* url)
{
    const QString ziel = zielIn.trimmed();
    if (ziel.isEmpty())
        return OeffnenUrteil::Abgelehnt;
    const QString lower = ziel.toLower();
    if (lower.startsWith("http://") || lower.startsWith("https://") || lower.startsWith("www.")) {
        QUrl u(lower.startsWith("www.") ? "http://" + ziel : ziel, QUrl::StrictMode);
        if (!u.isValid() || u.host().isEmpty() || (u.scheme() != "http" && u.scheme() != "https"))
            return OeffnenUrteil::Abgelehnt;
        if (url) *url = u;
        return OeffnenUrteil::Web;
    }
    if (lower.startsWith("mailto:")) {
        static const QRegularExpression plain("^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}$");
        const QString addr = ziel.mid(7);
        if (!plain.match(addr).hasMatch())
            return OeffnenUrteil::Abgelehnt;
        // Built from its parts, so the URL holds the scheme and the checked address and nothing
        // else.
        QUrl u;
        u.setScheme("mailto");
        u.setPath(addr);
        if (url) *url = u;
        return OeffnenUrteil::Mail;
    }
    // Text without "://" is taken as a path, so "C:\x.pdf" goes on to the file test.
    if (lower.contains("://"))
        return OeffnenUrteil::Abgelehnt; // other schemes (file:, javascript:, smb: ...)
    QFileInfo fi(normalisierePfad(ziel));
    if (!fi.exists())
        return OeffnenUrteil::Abgelehnt;
    // The canonical path resolves links and "..", so the checks below judge the file that would
    // actually open.
    QFileInfo real(fi.canonicalFilePath());
    if (!erlaubteDatei(real))
        return OeffnenUrteil::Abgelehnt;
    if (url) *url = QUrl::fromLocalFile(real.absoluteFilePath());
    return OeffnenUrteil::Datei;
}

bool oeffneSicher(const QString& ziel, QWidget* parent)
{
    QUrl u;
    if (pruefeOeffnen(ziel, &u) == OeffnenUrteil::Abgelehnt) {
        // A message box needs a widget application; without a parent or a QApplication the refusal
        // stays silent. The target is cut to 300 characters.
        if (parent || qobject_cast<QApplication*>(QCoreApplication::instance()))
            meldungsfenster(parent, "Pelagor", QString("Kann nicht geöffnet werden:\n%1").arg(ziel.left(300)),
                            QMessageBox::Information);
        return false;
    }
    return QDesktopServices::openUrl(u);
}

} // namespace platform
