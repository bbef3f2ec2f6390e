// The projection of positions to map pixels, per position: chart vertices
// in 1/10,000,000 degree one by one and as a run, and positions in degrees
// (tracks, routes, grids), at the chart view of the redraw benchmark
// (38.97 N 76.48 W, 1:20,000, 1920 x 1080). The vertices are lines of short
// random steps over half a degree, as a chart's coast and depth contours
// run. Prints items_per_second (positions).
#include "mapview/kartenzustand.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<TGeoInt> kartenpunkte()
{
    std::vector<TGeoInt> p;
    uint32_t zufall = 4711;
    auto naechste = [&] { return zufall = zufall * 1664525u + 1013904223u; };
    for (int linie = 0; linie < 400; ++linie) {
        int32_t lat = 387000000 + int32_t(naechste() % 5000000u), lon = -767300000 + int32_t(naechste() % 5000000u);
        for (int i = 0; i < 500; ++i) {
            lat += int32_t(naechste() % 2001u) - 1000;
            lon += int32_t(naechste() % 2001u) - 1000;
            p.push_back({lat, lon});
        }
    }
    return p;
}

void ansicht()
{
    Karte = TKartenZustand();
    Karte.Hochwert = 38.97;
    Karte.Rechtswert = -76.48;
    Karte.Masstab = 24;
    Karte.KartenXMax = 1919;
    Karte.KartenYMax = 1079;
    Karte.KartenMitteX = 960;
    Karte.KartenMitteY = 540;
    setprojektion();
}

void BM_ProjektionEinzeln(benchmark::State& state)
{
    ansicht();
    const std::vector<TGeoInt> p = kartenpunkte();
    for (auto _ : state) {
        int64_t summe = 0;
        for (const TGeoInt& g : p) {
            int32_t x, y;
            geointtopixel(g.lat, g.lon, x, y);
            summe += x + y;
        }
        benchmark::DoNotOptimize(summe);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(p.size()));
}

void BM_ProjektionLauf(benchmark::State& state)
{
    ansicht();
    const std::vector<TGeoInt> p = kartenpunkte();
    std::vector<TPixelPunkt> pixel(p.size());
    for (auto _ : state) {
        geointtopixel(p.data(), p.size(), pixel.data());
        benchmark::DoNotOptimize(pixel.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(p.size()));
}

void BM_ProjektionGrad(benchmark::State& state)
{
    ansicht();
    const std::vector<TGeoInt> p = kartenpunkte();
    std::vector<double> lat, lon;
    for (const TGeoInt& g : p) {
        lat.push_back(g.lat / 1e7 + 3e-9);
        lon.push_back(g.lon / 1e7);
    }
    for (auto _ : state) {
        int64_t summe = 0;
        for (std::size_t i = 0; i < lat.size(); ++i) {
            int32_t x, y;
            geotopixel(lat[i], lon[i], x, y);
            summe += x + y;
        }
        benchmark::DoNotOptimize(summe);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(p.size()));
}

} // namespace

BENCHMARK(BM_ProjektionEinzeln)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjektionLauf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjektionGrad)->Unit(benchmark::kMillisecond);
