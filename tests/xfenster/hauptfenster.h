// The program's windows as its start makes them (the subsystems registered
// once in the test program), the main window shown at one place for every
// test of this folder.
#pragma once

#include "app/anmeldung.h"
#include "app/formulare.h"
#include "app/pelagorform.h"

#include <QTest>

#include <memory>

namespace testutil {

// Null when the windows could not be made or the main window was not shown.
inline std::unique_ptr<app::Formulare> hauptfensterZeigen()
{
    static const bool angemeldet = (app::subsystemeAnmelden(), true);
    (void)angemeldet;
    auto formulare = app::erzeugeFormulare();
    if (!formulare)
        return formulare;
    PelagorForm->setGeometry(40, 40, 1200, 800);
    PelagorForm->show();
    if (!QTest::qWaitForWindowExposed(PelagorForm))
        formulare.reset();
    return formulare;
}

} // namespace testutil
