#include "platform/sicheroeffnen.h"

#include "platform/ordner.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

namespace platform {

namespace {
bool istSkriptOderStarter(const QFileInfo& fi)
{
    static const QStringList bad = {"desktop", "sh", "bash", "zsh", "csh", "ksh", "py", "pl", "rb",
                                    "exe", "bat", "cmd", "com", "vbs", "js", "jar", "appimage",
                                    "run", "bin", "lnk", "url", "ps1", "msi", "scr", "command"};
    if (bad.contains(fi.suffix().toLower()))
        return true;
    QFile f(fi.absoluteFilePath());
    if (f.open(QIODevice::ReadOnly)) {
        QByteArray head = f.read(2);
        if (head == "#!")
            return true;
    }
    return false;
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
        QUrl u;
        u.setScheme("mailto");
        u.setPath(addr);
        if (url) *url = u;
        return OeffnenUrteil::Mail;
    }
    if (lower.contains("://"))
        return OeffnenUrteil::Abgelehnt; // other schemes (file:, javascript:, smb: ...)
    QFileInfo fi(normalisierePfad(ziel));
    if (!fi.exists())
        return OeffnenUrteil::Abgelehnt;
    QFileInfo real(fi.canonicalFilePath());
    if (!real.isFile() || real.isExecutable() || istSkriptOderStarter(real))
        return OeffnenUrteil::Abgelehnt;
    if (url) *url = QUrl::fromLocalFile(real.absoluteFilePath());
    return OeffnenUrteil::Datei;
}

bool oeffneSicher(const QString& ziel, QWidget* parent)
{
    QUrl u;
    if (pruefeOeffnen(ziel, &u) == OeffnenUrteil::Abgelehnt) {
        if (parent || qobject_cast<QApplication*>(QCoreApplication::instance()))
            QMessageBox::information(parent, "Pelagor",
                                     QString("Kann nicht geöffnet werden:\n%1").arg(ziel.left(300)));
        return false;
    }
    return QDesktopServices::openUrl(u);
}

} // namespace platform
