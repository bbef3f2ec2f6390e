#pragma once
// A real map window (800 x 600, centre 54.5 N / 10.25 E, scale step 12), the
// map's own layers and the editors' services, for the tool-window tests;
// everything is put back afterwards.
#include "app/pelagorform.h"
#include "editors/anmeldung.h"
#include "mapview/dienste.h"
#include "mapview/ebene_anmeldung.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "platform/canvas.h"
#include "platform/einstellungen.h"
#include "platform/ordner.h"

#include <QFile>
#include <gtest/gtest.h>
#include "tests/common/ebenenhilfe.h"

struct KartenUmgebung : ::testing::Test {
    TDienste gesichert = Dienste;
    testutil::EbenenSicherung ebenen;

    void SetUp() override
    {
        platform::initOrdner();
        QFile::remove(platform::einstellungsDatei());
        PelagorForm = new TPelagorForm;
        KartenForm = new TKartenForm;
        PelagorForm->setCentralWidget(KartenForm);
        KartenForm->Parameter = {"/S800X600", "/HW54.5", "/RW10.25", "/MS12"};
        KartenForm->ParameterGesetzt = true;
        KartenForm->FormCreate();
        editors::anmelden();
        mapview::ebenenAnmelden(); // the map's own layers: graticule, grid, search mark
        KartenForm->neuzeichnen();
    }
    void TearDown() override
    {
        ProgrammBereit = 0;
        delete PelagorForm;
        PelagorForm = nullptr;
        KartenForm = nullptr;
        Dienste = gesichert;
        setzestandardeinstellungen();
        Ebenen.MarkeSichtbar = 0;
        Maus = TMausZustand{};
        Objektregister.leeren();
        QFile::remove(platform::einstellungsDatei());
    }
    platform::TColor pixel(int x, int y) { return KartenForm->canvas().pixel(x, y); }
};
