// encconvertfenster: encconvert with the import window (what
// "encconvert --window" starts): the window shows the cell name, the
// activity picture, the folder progress and the Cancel button while the
// cells are converted.
//   encconvertfenster [--window] CELL.000|FOLDER/|LIST.039 CACHEFOLDER
#include "enc/ecdisform.h"
#include "tools/encconvert.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    if (werkzeug::hilfeGefragt(argc, argv))
        return werkzeug::hilfe(werkzeug::EncconvertBenutzung);
    QApplication app(argc, argv);
    QStringList a = app.arguments();
    a.removeAll("--window");
    std::unique_ptr<TEcdisForm> form;
    // (the form checks the cache date first, as at program start)
    return werkzeug::encconvert(a, [&] { form = std::make_unique<TEcdisForm>(); });
}
