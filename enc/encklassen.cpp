// English names of the S-57 object classes and of the additional layers,
// shown by the hover hint, the object information and the search.
#include "enc/enczeichnen.h"

namespace {

// Names of the class codes 1 to 169, read at index code − 1: code 42 reads entry 41, "Depth area".
// The array holds exactly 169 entries, so every code that encgetklasse lets through lands inside
// it. Its last six entries are empty strings, so codes 164 to 169 give an empty name rather than
// the "unknown" text: the range test returns before the fallback is reached.
const char* const Klassen1[169] = {
    "Administration Area", // 1
    "Airport/airfield", // 2
    "Anchor berth", // 3
    "Anchorage area", // 4
    "Beacon, cardinal", // 5
    "Beacon, isolated danger", // 6
    "Beacon, lateral", // 7
    "Beacon, safe water", // 8
    "Beacon, special purpose/general", // 9
    "Berth", // 10
    "Bridge", // 11
    "Building, single", // 12
    "Built-up area", // 13
    "Buoy, cardinal", // 14
    "Buoy, installation", // 15
    "Buoy, isolated danger", // 16
    "Buoy, lateral", // 17
    "Buoy, safe water", // 18
    "Buoy, special purpose/general", // 19
    "Cable area", // 20
    "Cable, overhead", // 21
    "Cable, submarine", // 22
    "Canal", // 23
    "Canal bank", // 24
    "Cargo transhipment area", // 25
    "Causeway", // 26
    "Caution area", // 27
    "Checkpoint", // 28
    "Coastguard station", // 29
    "Coastline", // 30
    "Contiguous zone", // 31
    "Continental shelf area", // 32
    "Control point", // 33
    "Conveyor", // 34
    "Crane", // 35
    "Current - non-gravitational", // 36
    "Custom zone", // 37
    "Dam", // 38
    "Daymark", // 39
    "Deep water route centerline", // 40
    "Deep water route part", // 41
    "Depth area", // 42
    "Depth contour", // 43
    "Distance mark", // 44
    "Dock area", // 45
    "Dredged area", // 46
    "Dry dock", // 47
    "Dumping ground", // 48
    "Dyke", // 49
    "Exclusive economic zone", // 50
    "Fairway", // 51
    "Fence/wall", // 52
    "Ferry route", // 53
    "Fishery zone", // 54
    "Fishing facility", // 55
    "Fishing ground", // 56
    "Floating dock", // 57
    "Fog signal", // 58
    "Fortified structure", // 59
    "Free port area", // 60
    "Gate", // 61
    "Gridiron", // 62
    "Harbour area (administrative)", // 63
    "Harbour facility", // 64
    "Hulk", // 65
    "Ice area", // 66
    "Incineration area", // 67
    "Inshore traffic zone", // 68
    "Lake", // 69
    "Lake shore", // 70
    "Land area", // 71
    "Land elevation", // 72
    "Land region", // 73
    "Landmark", // 74
    "Light", // 75
    "Light float", // 76
    "Light vessel", // 77
    "Local magnetic anomaly", // 78
    "Lock basin", // 79
    "Log pond", // 80
    "Magnetic variation", // 81
    "Marine farm/culture", // 82
    "Military practice area", // 83
    "Mooring/Warping facility", // 84
    "Navigation line", // 85
    "Obstruction", // 86
    "Offshore platform", // 87
    "Offshore production area", // 88
    "Oil barrier", // 89
    "Pile", // 90
    "Pilot boarding place", // 91
    "Pipeline area", // 92
    "Pipeline, overhead", // 93
    "Pipeline, submarine/on land", // 94
    "Pontoon", // 95
    "Precautionary area", // 96
    "Production/storage area", // 97
    "Pylon/bridge support", // 98
    "Radar line", // 99
    "Radar range", // 100
    "Radar reflector", // 101
    "Radar station", // 102
    "Radar transponder beacon", // 103
    "Radio calling-in point", // 104
    "Radio station", // 105
    "Railway", // 106
    "Rapids", // 107
    "Recommended route centerline", // 108
    "Recommended track", // 109
    "Recommended traffic lane part", // 110
    "Rescue station", // 111
    "Restricted area", // 112
    "Retro-reflector", // 113
    "River", // 114
    "River bank", // 115
    "Road", // 116
    "Runway", // 117
    "Sand waves", // 118
    "Sea area/named water area", // 119
    "Sea-plane landing area", // 120
    "Seabed area", // 121
    "Shoreline construction", // 122
    "Signal station, traffic", // 123
    "Signal station, warning", // 124
    "Silo/tank", // 125
    "Slope topline", // 126
    "Sloping ground", // 127
    "Small craft facility", // 128
    "Sounding", // 129
    "Spring", // 130
    "Square", // 131
    "Straight territorial sea basel.", // 132
    "Submarine transit lane", // 133
    "Swept Area", // 134
    "Territorial sea area", // 135
    "Tidal stream - harm. prediction", // 136
    "Tidal stream - non-harm. pred.", // 137
    "Tidal stream panel data", // 138
    "Tidal stream - time series", // 139
    "Tide - harmonic prediction", // 140
    "Tide - non-harmonic prediction", // 141
    "Tide - time series", // 142
    "Tideway", // 143
    "Topmark", // 144
    "Traffic separation line", // 145
    "Traffic sep. scheme boundary", // 146
    "Traffic sep. scheme crossing", // 147
    "Traffic sep. scheme lane part", // 148
    "Traffic sep. scheme roundabout", // 149
    "Traffic separation zone", // 150
    "Tunnel", // 151
    "Two-way route part", // 152
    "Underwater/awash rock", // 153
    "Unsurveyed area", // 154
    "Vegetation", // 155
    "Water turbulence", // 156
    "Waterfall", // 157
    "Weed/Kelp", // 158
    "Wreck", // 159
    "Tidal stream - flood/ebb", // 160
    "Archipelagic Sea Lane", // 161
    "Archipelagic Sea Lane axis", // 162
    "New object", // 163
    "", // 164
    "", // 165
    "", // 166
    "", // 167
    "", // 168
    "", // 169
};

// Names of the contiguous codes 20484 to 20544, read at index code − 20484. 20544 − 20484 + 1 = 61
// matches the array size, so the bound test keeps the index inside it. Example: 20517 gives index
// 33, "Geological layer". Codes just outside, such as 20483 or 20545, are not found here and go on
// to the list of single codes.
const char* const Klassen2[61] = {
    "ATS route centreline", // 20484
    "Airspace restriction", // 20485
    "Area of imagery coverage", // 20486
    "Beach exit", // 20487
    "Beach profile", // 20488
    "Beach survey", // 20489
    "Bedrock area", // 20490
    "Bottom feature", // 20491
    "Centre Line", // 20492
    "Contact", // 20493
    "Contact history", // 20494
    "Controlled airspace", // 20495
    "Diving location", // 20496
    "Drinking water location", // 20497
    "Drop zone", // 20498
    "Environmentally sensitive area", // 20499
    "Fishing activity area", // 20500
    "Impact scour", // 20501
    "Landing area", // 20502
    "Landing place", // 20503
    "Landing point", // 20504
    "Landing site", // 20505
    "Landing strip", // 20506
    "Landing zone", // 20507
    "Marine management area", // 20508
    "Maritime safety info. area", // 20509
    "MCM area", // 20510
    "Military exercise airspace", // 20511
    "Mine", // 20512
    "Patrol area", // 20513
    "Q-Route leg", // 20514
    "Radio broadcast area", // 20515
    "Regulated airspace", // 20516
    "Geological layer", // 20517
    "Seismic activity area", // 20518
    "Sensor anomaly", // 20519
    "Shelter location", // 20520
    "Superficial sediment deposits", // 20521
    "Trafficability area", // 20522
    "Trawl scours", // 20523
    "Turning point", // 20524
    "Viewpoint", // 20525
    "Bottom tactical data area", // 20526
    "Burial probability area", // 20527
    "Leisure activity area", // 20528
    "Performance data area", // 20529
    "Resource location", // 20530
    "Risk data area", // 20531
    "Navigation system (NAVAID)", // 20532
    "Internal waters area", // 20533
    "Sea ice", // 20534
    "Ice advisory area", // 20535
    "Iceberg area", // 20536
    "Land ice", // 20537
    "Ice line", // 20538
    "Ice route", // 20539
    "Ice polynya", // 20540
    "Ice lead", // 20541
    "Iceberg", // 20542
    "Ice movement", // 20543
    "Traffic route", // 20544
};

// A single code paired with its name, for codes that lie outside both contiguous tables.
struct Festname {
    int32_t code;
    const char* name;
};
// Searched from the top, one entry at a time. Each of the 34 codes appears once, so the order does
// not change the result. None of them falls inside 1..169 or 20484..20544, so every entry can be
// reached. An entry added inside those ranges would never be found, because the table tests come
// first.
const Festname Festnamen[] = {
    {300, "Accuracy of data"}, {301, "Compilation scale of data"}, {302, "Coverage"},
    {303, "Horizontal datum of data"}, {400, "Aggregation"}, {401, "Association"},
    {402, "Stacked on/stacked under"}, {500, "Cartographic area"}, {501, "Cartographic line"},
    {502, "Cartographic symbol"}, {503, "Compass"}, {504, "Text"}, {20717, "User defined"},
    {20718, "Small bottom object"}, {21006, "International date line"}, {21007, "Time zone"},
    {21484, "Completeness for the product specification"}, {21486, "Vertical datum shift area"},
    {22001, "Annotation"}, {22009, "Border of restricted area"}, {22010, "Traffic line"},
    {22011, "Generic navaid"}, {40001, "Shipping place or port"}, {40101, "General boundary line"},
    {40103, "Cultivation"}, {40104, "Ferry crossing"}, {40106, "Inland shoreline"}, {40107, "Landform"},
    {40109, "Maritime objects"}, {40112, "Recreation zone"}, {40116, "Stations"},
    {40117, "Treatment area"}, {40118, "Water objects"}, {40119, "Text object for build-up areas"},
};

} // namespace

QString encgetklasse(int32_t code)
{
    // The range test comes first, so the subtraction never yields a negative index. Code 0, or any
    // negative code, falls through both tests to the list and then to the fallback.
    if (code >= 1 && code <= 169) return QString::fromLatin1(Klassen1[code - 1]);
    if (code >= 20484 && code <= 20544) return QString::fromLatin1(Klassen2[code - 20484]);
    // A linear scan over the list, done on every call that misses both tables.
    for (const Festname& f : Festnamen)
        if (f.code == code) return QString::fromLatin1(f.name);
    // Codes named nowhere get "unknown " followed by the decimal number. For example, 170 gives
    // "unknown 170" and −5 gives "unknown -5", so such codes always get a non-empty text.
    return QStringLiteral("unknown ") + QString::number(code);
}
