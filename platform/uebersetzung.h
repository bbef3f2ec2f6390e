#pragma once
// Qt's own German texts for its standard dialogs (file, colour, print and
// message-box buttons) and the German locale for its widgets (month and day
// names of the calendar), so they speak the language of the program. The
// program's own captions are German already and are not translated.
class QCoreApplication;

namespace platform {

// Sets the German locale as Qt's default. First thing in main, before any
// other thread runs: Qt replaces the default unguarded while every QLocale
// made meanwhile (by the thread that indexes the resources, for one) copies
// it.
void setzeGebietsschema();
// Installs Qt's German translations (from the Debian package
// qt6-translations-l10n) into the application; false when no translation
// is found.
bool ladeQtUebersetzung(QCoreApplication& app);

} // namespace platform
