#pragma once
// Opening links and files named by imported data (GPX, KML, OSM tags, chart
// files). Web addresses open only as http/https (mailto with one plain
// address); a local file opens with the desktop's default application only
// when it is an existing regular file of the user's own, not executable, whose
// extension is on a list of plain documents, pictures, audio and video and
// whose content agrees (a program, script or launcher under such a name is
// refused). Anything else is refused with a short message.
#include <QString>
#include <QUrl>

class QWidget;

namespace platform {

enum class OeffnenUrteil { Web, Mail, Datei, Abgelehnt };

// Decides without opening anything; `url` receives what would be opened.
OeffnenUrteil pruefeOeffnen(const QString& ziel, QUrl* url = nullptr);

// Opens `ziel` when the rule allows it; otherwise shows a short message
// (when `parent` is given or a GUI runs) and returns false.
bool oeffneSicher(const QString& ziel, QWidget* parent = nullptr);

} // namespace platform
