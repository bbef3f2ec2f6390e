/*
 * Finds a video's length in milliseconds. It loads the file into a player and waits in a local
 * event loop until the player reports loaded, invalid, an error or a length, or until the time
 * runs out. It returns -1 for failures and for unknown lengths.
 */
#include "platform/medien.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace platform {

qint64 videolaenge(const QString& pfad, int wartezeitMs)
{
    if (!QFileInfo(pfad).isFile())
        return -1;
    QMediaPlayer spieler;
    QEventLoop schleife;
    bool fertig = false;
    auto pruefe = [&] {
        const auto s = spieler.mediaStatus();
        if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia || spieler.error() != QMediaPlayer::NoError ||
            spieler.duration() > 0) {
            fertig = true;
            schleife.quit();
        }
    };
    QObject::connect(&spieler, &QMediaPlayer::mediaStatusChanged, &schleife, pruefe);
    QObject::connect(&spieler, &QMediaPlayer::durationChanged, &schleife, pruefe);
    QObject::connect(&spieler, &QMediaPlayer::errorOccurred, &schleife, pruefe);
    QTimer::singleShot(wartezeitMs, &schleife, &QEventLoop::quit);
    spieler.setSource(QUrl::fromLocalFile(QFileInfo(pfad).absoluteFilePath()));
    // The first check covers a status reached during setSource, before any signal could end the
    // loop.
    pruefe();
    if (!fertig)
        schleife.exec(QEventLoop::ExcludeUserInputEvents);
    if (spieler.error() != QMediaPlayer::NoError || spieler.mediaStatus() == QMediaPlayer::InvalidMedia)
        return -1;
    const qint64 d = spieler.duration();
    // A timeout with no length reported yet also gives -1.
    return d > 0 ? d : -1;
}

} // namespace platform
