// encconvert: converts an S-57 cell, an exchange-set folder or a cell list
// (.039/.040) into a chart cache folder, exactly as the program's import does.
//   encconvert [--window] CELL.000|FOLDER/|LIST.039 CACHEFOLDER
// With --window the import window shows the cell name, the activity picture,
// the folder progress and the Cancel button while it converts: that is
// encconvertfenster beside this program, which takes over the call. Without
// it, this program needs no window library and starts quickly.
#include "tools/encconvert.h"

#include <QCoreApplication>
#include <cstring>
#include <string_view>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (werkzeug::hilfeGefragt(argc, argv))
        return werkzeug::hilfe(werkzeug::EncconvertBenutzung);
    bool fenster = false;
    for (int i = 1; i < argc; ++i) fenster = fenster || std::string_view(argv[i]) == "--window";
    QCoreApplication app(argc, argv);
    if (fenster) {
        const QByteArray fensterprogramm =
            QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/encconvertfenster"));
        argv[0] = const_cast<char*>(fensterprogramm.constData());
        ::execv(fensterprogramm.constData(), argv);
        std::fprintf(stderr, "encconvert: %s: %s\n", fensterprogramm.constData(), std::strerror(errno));
        return 1;
    }
    return werkzeug::encconvert(app.arguments(), {});
}
