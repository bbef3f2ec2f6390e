#pragma once
// The one place where the subsystems are wired to the map at start: each
// registers its layers with the map (mapview/ebene.h), its services in the
// service table and its hooks, before any window exists. The windows are
// created afterwards (erzeugeFormulare); no window constructor registers a
// subsystem. tools/kartenbild, the benchmarks and the tests call this same
// function.
namespace app {
void subsystemeAnmelden();
} // namespace app
