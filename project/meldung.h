#pragma once
// The short message box of the project code ("Error write data", a file too
// large to import). Tests replace the function to catch the text.
#include <QString>
#include <functional>

namespace project {

using Meldungsfunktion = std::function<void(const QString& text)>;
Meldungsfunktion& meldungsfunktion();
// Shows `text` through the function set (nothing when it is empty).
void meldung(const QString& text);
// A message of an import about the data file `pfad`: shown as meldung()
// shows it, once for the file as it is (platform/dateimeldung.h).
void dateimeldung(const QString& pfad, const QString& text);
// The program's message box, the function set from the start: a warning
// without caption (none where no screen is, as in the headless tests).
void meldungsfenster(const QString& text);

} // namespace project
