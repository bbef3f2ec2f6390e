#pragma once
// A real map window that counts its full redraws and its set-ups for a
// project; it is the program's map window while it lives.
#include "mapview/kartenform.h"
#include "mapview/meldungen.h"

struct Kartenfenster {
    TKartenForm form;
    int neuZeichnen = 0;
    int eingerichtet = 0;
    Kartenfenster()
    {
        KartenForm = &form;
        mapview::abonniere<mapview::Meldung::Neugezeichnet>(&form, [this] { ++neuZeichnen; });
        mapview::abonniere<mapview::Meldung::ProjektEingerichtet>(&form, [this](bool) { ++eingerichtet; });
    }
    ~Kartenfenster() { KartenForm = nullptr; }
};
