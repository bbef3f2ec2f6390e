#pragma once
// The program's resources (symbols, cursors, sounds, the default background)
// are compiled in under ":/". Names are looked up case-insensitively and
// without regard to the file extension, as resource names were.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// Full resource path (":/symbole/PIN.png") of a resource named `name`
// ("pin", "symbole/Pin" or "PIN.png"), or an empty string.
QString ressourcenPfad(const QString& name);
QByteArray ladeRessource(const QString& name);
// A picture resource as RGB32 (purple 0x800080 is the transparent colour when drawn).
QImage ladeBild(const QString& name);

// Has the index of the names made beside the caller (a thread of its own),
// for the first look-up to find it ready; once, before any look-up.
void ressourcenVorbereiten();
// Waits until that index is made. The making uses Qt's globals, which go
// when the program ends: a program that ends before its first look-up
// calls this first.
void ressourcenVorbereitungAbwarten();

} // namespace platform
