#pragma once
// Qt's own German texts for its standard dialogs (file, colour, print and
// message-box buttons), so they speak the language of the program. The
// program's own captions are German already and are not translated.
class QCoreApplication;

namespace platform {

// Installs Qt's German translations (from the Debian package
// qt6-translations-l10n) into the application; false when none is found.
bool ladeQtUebersetzung(QCoreApplication& app);

} // namespace platform
