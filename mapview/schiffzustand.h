#pragma once
// The own-ship state: written by the position sources and the sentence
// parser, read by the map and the tools.
#include <cstdint>

struct TSchiffZustand {
    double Hochwertsh = 54.0833333;  // own latitude, degrees
    double Rechtswertsh = 12.0833333; // own longitude, degrees
    double SchiffKurs = 0;   // course over ground, radians 0..2π
    double SchiffGeschw = 0; // speed over ground, knots
    int16_t GpsJahr = 0, GpsMonat = 0, GpsTag = 0;
    int16_t GpsStunde = 0, GpsMinute = 0, GpsSekunde = 0;
    int32_t PositionFrische = 0; // 100 at a fix, -1 per timer tick
    bool NeuePosition = false;   // a fix waits for handling
    int32_t LetzteSekunde = 99;
    double LetzteHochwertsh = 0, LetzteRechtswertsh = 0;
    int32_t GpxSlot = 0;
    double ZielEntfernung = 0;
    int32_t LetzterDrehwinkel = 999;
    int32_t LetzteUhrSekunde = 0;
};

// The one own-ship state of the program.
extern TSchiffZustand Schiff;
