/*
 * Turns stored SYNOP and METAR records into the text lines of a report display, and holds the
 * tables that name the weather and cloud codes. synopAnzeige and metarAnzeige each read one index
 * record and the report record with the same number. They then add the decoded values, the station
 * from a station list, and every METAR and TAF recorded at the same position. Each index record is
 * matched to its report record by its sequence number in the .idx file. If a read fails, the
 * result keeps Gelesen false and has no lines.
 */
#include "weather/wettertexte.h"

#include "coords/geostring.h"
#include "coords/wertetexte.h"
#include "platform/zahlen.h"

#include <QFile>

// Rows joined by a dash: 30 to 32 with an en dash (byte 0x96), the others
// with a hyphen.
const char* const WetterTexte[200] = {
    // 0-19: code table 4677
    "Cloud development not observed or not observable",
    "Clouds generally dissolving or becoming less developed",
    "State of sky on the whole unchanged",
    "Clouds generally forming or developing",
    "Visibility reduced by smoke, e.g. veldt or forest fires, industrial smoke or volcanic ashes",
    "Haze",
    "Widespread dust in suspension in the air, not raised by wind at or near the station at the time of observation",
    "Dust or sand raised by wind at or near the station at the time of observation, but no well-developed whirls and no sandstorm",
    "Well-developed dust whirl(s) or sand whirl(s) seen at or near the station during the preceding hour or at time of obs.",
    "Duststorm or sandstorm within sight at the time of observation, or at the station during the preceding hour",
    "Mist",
    "Patches of shallow fog or ice fog at the station, not deeper than about 2 metres on land or 10 metres at sea",
    "More or less continuous shallow fog or ice fog at the station, not deeper than about 2 metres on land or 10 metres at sea",
    "Lightning visible, no thunder heard",
    "Precipitation within sight, not reaching the ground or the surface of the sea",
    "Precipitation within sight, reaching the ground or the surface of the sea, but distant (more than 5 km from the station)",
    "Precipitation within sight, reaching the ground or the surface of the sea, near to, but not at the station",
    "Thunderstorm, but no precipitation at the time of observation",
    "Squalls at or within sight of the station during the preceding hour or at the time of observation",
    "Funnel cloud(s) (tornado cloud or waterspout) at or within sight of the station during the preceding hour or at time of obs.",
    // 20-29
    "Drizzle (not freezing) or snow grains, not falling as shower(s)-during the preceding hour but not at time of observation",
    "Rain (not freezing), not falling as shower(s)-during the preceding hour but not at time of observation",
    "Snow, not falling as shower(s)-during the preceding hour but not at time of observation",
    "Rain and snow or ice pellets, not falling as shower(s)-during the preceding hour but not at time of observation",
    "Freezing drizzle or freezing rain-during the preceding hour but not at time of observation",
    "Shower(s) of rain-during the preceding hour but not at time of observation",
    "Shower(s) of snow, or of rain and snow-during the preceding hour but not at time of observation",
    "Shower(s) of hail, or of rain and hail-during the preceding hour but not at time of observation",
    "Fog or ice fog-during the preceding hour but not at time of observation",
    "Thunderstorm (with or without precipitation)-during the preceding hour but not at time of observation",
    // 30-39
    "Slight or moderate duststorm or sandstorm\x96has decreased during the preceding hour",
    "Slight or moderate duststorm or sandstorm\x96no appreciable change during the preceding hour",
    "Slight or moderate duststorm or sandstorm\x96has begun or has increased during the preceding hour",
    "Severe duststorm or sandstorm-has decreased during the preceding hour",
    "Severe duststorm or sandstorm-no appreciable change during the preceding hour",
    "Severe duststorm or sandstorm-has begun or has increased during the preceding hour",
    "Slight or moderate blowing snow-generally low (below eye level)",
    "Heavy drifting snow-generally low (below eye level)",
    "Slight or moderate blowing snow-generally high (above eye level)",
    "Heavy drifting snow-generally high (above eye level)",
    // 40-49
    "Fog or ice fog at a distance at the time of observation, but not at the station during the preceding hour",
    "Fog or ice fog in patches",
    "Fog or ice fog, sky visible-has become thinner during the preceding hour",
    "Fog or ice fog, sky invisible-has become thinner during the preceding hour",
    "Fog or ice fog, sky visible-no appreciable change during the preceding hour",
    "Fog or ice fog, sky invisible-no appreciable change during the preceding hour",
    "Fog or ice fog, sky visible-has begun or has become thicker during the preceding hour",
    "Fog or ice fog, sky invisible-has begun or has become thicker during the preceding hour",
    "Fog, depositing rime, sky visible",
    "Fog, depositing rime, sky invisible",
    // 50-59
    "Drizzle, not freezing, intermittent-slight at time of observation",
    "Drizzle, not freezing, continuous-slight at time of observation",
    "Drizzle, not freezing, intermittent-moderate at time of observation",
    "Drizzle, not freezing, continuous-moderate at time of observation",
    "Drizzle, not freezing, intermittent-heavy (dense) at time of observation",
    "Drizzle, not freezing, continuous-heavy (dense) at time of observation",
    "Drizzle, freezing, slight",
    "Drizzle, freezing, moderate or heavy (dense)",
    "Drizzle and rain, slight",
    "Drizzle and rain, moderate or heavy",
    // 60-69
    "Rain, not freezing, intermittent-slight at time of observation",
    "Rain, not freezing, continuous-slight at time of observation",
    "Rain, not freezing, intermittent-moderate at time of observation",
    "Rain, not freezing, continuous-moderate at time of observation",
    "Rain, not freezing, intermittent-heavy at time of observation",
    "Rain, not freezing, continuous-heavy at time of observation",
    "Rain, freezing, slight",
    "Rain, freezing, moderate or heavy",
    "Rain or drizzle and snow, slight",
    "Rain or drizzle and snow, moderate or heavy",
    // 70-79
    "Intermittent fall of snowflakes-slight at time of observation",
    "Continuous fall of snowflakes-slight at time of observation",
    "Intermittent fall of snowflakes-moderate at time of observation",
    "Continuous fall of snowflakes-moderate at time of observation",
    "Intermittent fall of snowflakes-heavy at time of observation",
    "Continuous fall of snowflakes-heavy at time of observation",
    "Diamond dust (with or without fog)",
    "Snow grains (with or without fog)",
    "Isolated star-like snow crystals (with or without fog)",
    "Ice pellets",
    // 80-89
    "Rain shower(s), slight",
    "Rain shower(s), moderate or heavy",
    "Rain shower(s), violent",
    "Shower(s) of rain and snow mixed, slight",
    "Shower(s) of rain and snow mixed, moderate or heavy",
    "Snow shower(s), slight",
    "Snow shower(s), moderate or heavy",
    "Shower(s) of snow pellets or small hail, with or without rain or rain and snow mixed-slight",
    "Shower(s) of snow pellets or small hail, with or without rain or rain and snow mixed-moderate or heavy",
    "Shower(s) of hail, with or without rain or rain and snow mixed, not associated with thunder-slight",
    // 90-99
    "Shower(s) of hail, with or without rain or rain and snow mixed, not associated with thunder-moderate or heavy",
    "Slight rain at time of observation-thunderstorm during the preceding hour but not at time of observation",
    "Moderate or heavy rain at time of observation-thunderstorm during the preceding hour but not at time of observation",
    "Slight snow, or rain and snow mixed or hail at time of observation-thunderstorm during the preceding hour",
    "Moderate or heavy snow, or rain and snow mixed or hail at time of observation-thunderstorm during the preceding hour",
    "Thunderstorm, slight or moderate, without hail, but with rain and/or snow at time of observation",
    "Thunderstorm, slight or moderate, with hail at time of observation",
    "Thunderstorm, heavy, without hail, but with rain and/or snow at time of observation",
    "Thunderstorm combined with duststorm or sandstorm at time of observation",
    "Thunderstorm, heavy, with hail at time of observation",
    // 100-119: code table 4680 (automatic station)
    "No significant weather observed",
    "Clouds generally dissolving or becoming less developed during the past hour",
    "State of sky on the whole unchanged during the past hour",
    "Clouds generally forming or developing during the past hour",
    "Haze or smoke, or dust in suspension in the air, visibility equal to, or greater than, 1 km",
    "Haze or smoke, or dust in suspension in the air, visibility less than 1 km",
    "", "", "", "",
    "Mist",
    "Diamond dust",
    "Distant lightning",
    "", "", "", "", "",
    "Squalls",
    "",
    // 120-129
    "Preceding hour fog",
    "Preceding hour PRECIPITATION",
    "Preceding hour drizzle (not freezing) or snow grains",
    "Preceding hour rain (not freezing)",
    "Preceding hour snow",
    "Preceding hour freezing drizzle or freezing rain",
    "Preceding hour thunderstorm (with or without precipitation)",
    "BLOWING OR DRIFTING SNOW OR SAND",
    "Blowing or drifting snow or sand, visibility equal to, or greater than, 1 km",
    "Blowing or drifting snow or sand, visibility less than 1 km",
    // 130-139
    "FOG",
    "Fog or ice fog in patches",
    "Fog or ice fog, has become thinner during the past hour",
    "Fog or ice fog, no appreciable change during the past hour",
    "Fog or ice fog, has begun or become thicker during the past hour",
    "Fog, depositing rime",
    "", "", "", "",
    // 140-149
    "PRECIPITATION",
    "Precipitation, slight or moderate",
    "Precipitation, heavy",
    "Liquid precipitation, slight or moderate",
    "Liquid precipitation, heavy",
    "Solid precipitation, slight or moderate",
    "Solid precipitation, heavy",
    "Freezing precipitation, slight or moderate",
    "Freezing precipitation, heavy",
    "",
    // 150-159
    "DRIZZLE",
    "Drizzle, not freezing, slight",
    "Drizzle, not freezing, moderate",
    "Drizzle, not freezing, heavy",
    "Drizzle, freezing, slight",
    "Drizzle, freezing, moderate",
    "Drizzle, freezing, heavy",
    "Drizzle and rain, slight",
    "Drizzle and rain, moderate or heavy",
    "",
    // 160-169
    "RAIN",
    "Rain, not freezing, slight",
    "Rain, not freezing, moderate",
    "Rain, not freezing, heavy",
    "Rain, freezing, slight",
    "Rain, freezing, moderate",
    "Rain, freezing, heavy",
    "Rain (or drizzle) and snow, slight",
    "Rain (or drizzle) and snow, moderate or heavy",
    "",
    // 170-179
    "SNOW",
    "Snow, slight",
    "Snow, moderate",
    "Snow, heavy",
    "Ice pellets, slight",
    "Ice pellets, moderate",
    "Ice pellets, heavy",
    "Snow grains",
    "Ice crystals",
    "",
    // 180-189
    "SHOWER(S) or INTERMITTENT PRECIPITATION",
    "Rain shower(s) or intermittent rain, slight",
    "Rain shower(s) or intermittent rain, moderate",
    "Rain shower(s) or intermittent rain, heavy",
    "Rain shower(s) or intermittent rain, violent",
    "Snow shower(s) or intermittent snow, slight",
    "Snow shower(s) or intermittent snow, moderate",
    "Snow shower(s) or intermittent snow, heavy",
    "",
    "Hail",
    // 190-199
    "THUNDERSTORM",
    "Thunderstorm, slight or moderate, with no precipitation",
    "Thunderstorm, slight or moderate, with rain showers and/or snow showers",
    "Thunderstorm, slight or moderate, with hail",
    "Thunderstorm, heavy, with no precipitation",
    "Thunderstorm, heavy, with rain showers and/or snow showers",
    "Thunderstorm, heavy, with hail",
    "", "",
    "Tornado",
};

// Indexed by CL 0..9. Every entry is six bytes wide, and entry 0 is blank, so the cloud line keeps
// its columns. MittelWolken and HoheWolken follow the same layout for CM and CH.
const char* const TiefeWolken[10] = {"      ", "Cu hum", "Cu med", "Cb cal", "Sc cug",
                                     "Sc str", "St neb", "St fra", "Cu+Sc ", "Cb cap"};
const char* const MittelWolken[10] = {"      ", "As tr ", "Ns    ", "Ac tr ", "Ac len",
                                      "Ac pr.", "Ac cug", "Ac+As ", "Ac cas", "Ac cao"};
const char* const HoheWolken[10] = {"      ", "Ci fib", "Ci spi", "Ci cbg", "Ci pr.",
                                    "Cs<45\xB0", "Cs>45\xB0", "Cs    ", "Cs    ", "Cc    "};
// Two-letter genus names indexed by the layer's cloud type C 0..9, used in the cloud layer line.
const char* const WolkenGattungen[10] = {"Ci", "Cc", "Cs", "Ac", "As", "Ns", "Sc", "St", "Cu", "Cb"};

namespace {

// Station lines pass through coords::kappe with this width both before they are compared and after
// the result is built.
constexpr int StationszeileMax = 63;

// Looks up a station by key in a station list file and returns the first line whose first
// schluesselbreite bytes equal the key. An empty array means the file could not be opened or no
// line matched. A key longer than schluesselbreite can never match.
QByteArray stationSuchen(const QString& datei, QByteArray key, int schluesselbreite)
{
    key = coords::kappe(key, 15);
    QFile f(weather::wetterdatei(datei));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    while (!f.atEnd()) {
        QByteArray z = f.readLine();
        // Trailing CR and LF are removed first, so files with either line ending compare and cut
        // the same way.
        while (z.endsWith('\n') || z.endsWith('\r'))
            z.chop(1);
        z = coords::kappe(z, StationszeileMax);
        if (z.left(schluesselbreite) != key)
            continue;
        // The result is two spaces, then everything from column 12 on. For example, a line whose
        // bytes 7..10 read " 123" and whose description starts at column 12 gives "  <description>
        // 123m".
        QByteArray r = coords::kappe("  " + z.mid(12), StationszeileMax);
        int code = 0;
        const int hoehe = platform::valInt(z.mid(7, 4), &code);
        // The height is appended only when bytes 7..10 parse as an integer (platform::valInt
        // reports code 0). It is also skipped when the line is shorter than 8 bytes.
        if (code == 0 && z.size() >= 8)
            r = coords::kappe(r + "  " + QByteArray::number(hoehe) + "m", StationszeileMax);
        return r;
    }
    return {};
}

// Up to the first zero byte, cut after the first "=".
QByteArray anzeigetext(const QByteArray& satz, int groesse)
{
    return weather::bisGleichheitszeichen(weather::berichtText(satz, groesse));
}

// Every report of a file pair ("Metar", "Taf") recorded at exactly this
// position, handed to `nimm` as its display text.
template <class F>
void berichteDerPosition(const char* name, int groesse, const TWetterIndexSatz& pos, F nimm)
{
    // Index record i and report record i belong together, so the loop counts records while it
    // scans. It reads the .idx file to its end, and a position can match several records.
    QFile idx(weather::wetterdatei(QString::fromLatin1(name) + ".idx"));
    if (!idx.open(QIODevice::ReadOnly))
        return;
    TWetterIndexSatz s;
    for (int64_t i = 0; weather::leseNaechstenIndexSatz(idx, s); ++i) {
        // Records are compared with the whole TWetterIndexSatz equality, so only an exactly equal
        // position is taken, not a nearby one.
        if (!(s == pos))
            continue;
        // The .wet file is opened again for each match. A match whose report cannot be opened or
        // read is skipped silently, and the scan goes on.
        QFile wet(weather::wetterdatei(QString::fromLatin1(name) + ".wet"));
        QByteArray satz;
        if (!wet.open(QIODevice::ReadOnly) || !weather::leseSatzAn(wet, i, groesse, satz))
            continue;
        nimm(anzeigetext(satz, groesse));
    }
}

// The METAR reports recorded at exactly this position, each after an empty line.
void metarDerPosition(const TWetterIndexSatz& pos, QList<QByteArray>& zeilen)
{
    // The empty QByteArray pushed before each text separates consecutive reports in the display.
    berichteDerPosition("Metar", MetarSatzGroesse, pos,
                        [&](const QByteArray& t) { zeilen << QByteArray() << t; });
}

// The TAF reports of this position, each after an empty line, split at CR LF.
void tafDerPosition(const TWetterIndexSatz& pos, QList<QByteArray>& zeilen)
{
    berichteDerPosition("Taf", TafSatzGroesse, pos, [&](QByteArray t) {
        zeilen << QByteArray();
        // Each line break is taken to be two bytes long: the cut skips the CR and the byte after
        // it. For example, "TAF X\r\nBECMG" gives the lines "TAF X" and "BECMG". A lone CR would
        // drop the following character.
        for (qsizetype cr; (cr = t.indexOf('\r')) >= 0;) {
            zeilen << t.left(cr);
            t = t.mid(cr + 2);
        }
        zeilen << t;
    });
}

// Reads index record i and report record i of a file pair.
bool lesePaar(const QString& idxName, const QString& wetName, int32_t index, int groesse, TWetterIndexSatz& pos,
              QByteArray& satz)
{
    // Fails when either file cannot be opened or record `index` cannot be read. pos may already be
    // filled when only the report read fails.
    QFile idx(weather::wetterdatei(idxName));
    if (!idx.open(QIODevice::ReadOnly) || !weather::leseIndexSatzAn(idx, index, pos))
        return false;
    // The index file is closed before the report file is opened, so only one of the pair is open
    // at a time.
    idx.close();
    QFile wet(weather::wetterdatei(wetName));
    return wet.open(QIODevice::ReadOnly) && weather::leseSatzAn(wet, index, groesse, satz);
}

// Values of -999 or lower count as missing, so every temperature test below skips such a field.
bool vorhanden(int32_t zehntel) { return zehntel > -999; }

} // namespace

// SYNOP keys are compared on 5 bytes and METAR keys on 4, each against the start of a line in its
// own list.
QByteArray getsynopstation(const QByteArray& key) { return stationSuchen("Synopstationen.txt", key, 5); }
QByteArray getmetarstation(const QByteArray& key) { return stationSuchen("Metarstationen.txt", key, 4); }

namespace weather {

// Builds one text line per present value group. A group with nothing to show adds no line, except
// the pressure line, which is always added. datum is split into three two-digit parts: 123456
// gives "12-34-56". zeit is in hours and minutes, but only the hour is printed, so 1230 becomes
// "12:00 Z".
QList<QByteArray> synopWertzeilen(const TSynopWerte& w, int32_t datum, int32_t zeit, const QByteArray& positionszeile)
{
    QList<QByteArray> z;
    z << "Station: " + w.Station + "     Time: " + formatzahl2(datum / 10000) + "-" + formatzahl2(datum / 100 % 100) +
             "-" + formatzahl2(datum % 100) + " " + formatzahl2(zeit / 100) + ":00 Z";
    z << positionszeile;

    if (w.dd >= 0) {
        // dd is in tens of degrees, and a literal "0" restores the units digit. For example, dd
        // 27, ff 15 and gust 25 give "Wind   : 27015G25KT". A negative dd leaves out the whole
        // wind line.
        QByteArray s = "Wind   : " + formatzahl2(w.dd) + "0" + formatzahl2(w.ff);
        if (w.gust > 0)
            s += "G" + formatzahl2(w.gust);
        z << s + "KT";
    }
    if (w.VV >= 0)
        z << "Visib. : " + formatsicht(w.VV) + " km";

    auto zeile = [](const char* const* tabelle, int32_t code) -> QByteArray {
        return code >= 0 && code <= 9 ? QByteArray(tabelle[code]) : QByteArray("??????");
    };
    // The label is 10 bytes long. The size check below adds the line only when at least one cloud
    // item was appended.
    QByteArray wolken = "Clouds :  ";
    if (w.Nh > 0)
        wolken += QByteArray::number(w.Nh) + "/8 ";
    if (w.CL > 0)
        wolken += zeile(TiefeWolken, w.CL) + " ";
    if (w.CM > 0)
        wolken += zeile(MittelWolken, w.CM) + " ";
    if (w.CH > 0)
        wolken += zeile(HoheWolken, w.CH) + " ";
    // N 9 prints "---" instead of an okta count, and N 0 adds nothing.
    if (w.N == 9)
        wolken += "---";
    else if (w.N > 0)
        wolken += "all " + QByteArray::number(w.N) + "/8";
    if (wolken.size() > 10)
        z << wolken;

    // When the first layer's Ns is 9, the single word "Fog" replaces every layer. Otherwise each
    // layer with Ns above 0 adds its amount, its genus ("//" if C is out of range) and its height,
    // and the line starts with 10 spaces to sit under the cloud text.
    if (w.Wolkenschicht[0].Ns == 9) {
        z << "Fog";
    } else {
        QByteArray s(10, ' ');
        for (const TWolkenschicht& l : w.Wolkenschicht) {
            if (l.Ns <= 0)
                continue;
            s += QByteArray::number(l.Ns) + (l.C >= 0 && l.C <= 9 ? QByteArray(WolkenGattungen[l.C]) : "//") +
                 formatsicht3(l.hshs) + "     ";
        }
        if (s.size() > 10)
            z << s;
    }

    // Dew point and water temperature appear only when the air temperature is present. In the same
    // way, minimum and ground temperature appear only when the maximum is present.
    if (vorhanden(w.TTT)) {
        QByteArray s = "Temp   : " + formattemperatur(w.TTT);
        if (vorhanden(w.TdTdTd))
            s += "  Dew:" + formattemperatur(w.TdTdTd);
        if (vorhanden(w.TwTwTw))
            s += "  WaTe:" + formattemperatur(w.TwTwTw);
        z << s;
    }
    if (vorhanden(w.TxTxTx)) {
        QByteArray s = "Tempmx : " + formattemperatur(w.TxTxTx);
        if (vorhanden(w.TnTnTn))
            s += "  Tmn:" + formattemperatur(w.TnTnTn);
        if (vorhanden(w.TgTg))
            s += "  Tbn:" + formattemperatur(w.TgTg);
        z << s;
    }

    // With no station pressure, eleven spaces take its place, so the sea-level value and the
    // tendency text stay in the same place.
    QByteArray druck = "Press  : " + (w.P0P0P0P0 > 0 ? formatdruck(w.P0P0P0P0) : QByteArray(11, ' '));
    if (w.PPPP > 0)
        druck += "  NN:" + formatdruck(w.PPPP);
    // The tendency text depends only on a, so 1, 2 and 3 print the same words, as do 6, 7 and 8.
    // Values outside 0..8 add nothing.
    switch (w.a) {
    case 0: druck += " increasing, then decreasing"; break;
    case 1: case 2: case 3: druck += " now higher than three hours ago"; break;
    case 4: druck += " pressure the same as three hours ago"; break;
    case 5: druck += " decreasing, then increasing"; break;
    case 6: case 7: case 8: druck += " now lower than three hours ago"; break;
    default: break;
    }
    z << druck;

    if (w.RRR > 0) {
        static const char* const zeitraum[10] = {"", "/ 6 h", "/12 h", "/18 h", "/24 h",
                                                 "/ 1 h", "/ 2 h", "/ 3 h", "/ 9 h", "/15 h"};
        // RRR is divided by 100 and printed with one decimal, so 250 gives "    2.5 mm". RRR 5
        // prints "  < 0.1" instead. tR 1..9 picks the period suffix, and 0 or any other value adds
        // none.
        QByteArray s = "Rain   : " + (w.RRR == 5 ? QByteArray("  < 0.1") : platform::strFixed(w.RRR / 100.0, 7, 1)) + " mm";
        if (w.tR >= 1 && w.tR <= 9)
            s += zeitraum[w.tR];
        z << s;
    }
    if (w.sss > 0) {
        QByteArray s = "Snow   :  ";
        // Codes up to 996 are printed as a depth in cm. 997, 998 and 999 are printed as words, and
        // anything above 999 leaves just the label.
        if (w.sss <= 996)
            s += platform::strInt(w.sss, 6) + " cm";
        else if (w.sss == 997)
            s += "Less than 0.5 cm";
        else if (w.sss == 998)
            s += "Snow cover, not continuous";
        else if (w.sss == 999)
            s += "Measurement impossible or inaccurate";
        z << s;
    }
    // Only codes 1..199 index WetterTexte, so ww 0 and anything outside the table add no line.
    if (w.ww > 0 && w.ww < 200)
        z << "Weather:  " + QByteArray(WetterTexte[w.ww]);
    // A wave line needs a height of 0 or more. The period is inserted only when PwaPwa is 0 or
    // more.
    if (w.HwaHwa >= 0) {
        QByteArray s = "Wave";
        if (w.PwaPwa >= 0)
            s += "Per: " + QByteArray::number(w.PwaPwa) + " s ";
        z << s + "     Height:" + formathoehe(w.HwaHwa);
    }
    return z;
}

// The report is read from the SYNOP file pair chosen by date and time. index is the record number
// in both files of that pair.
TWetteranzeige synopAnzeige(int32_t index, int32_t datum, int32_t zeit)
{
    TWetteranzeige a;
    QByteArray satz;
    if (!lesePaar(synopDateiname(datum, zeit, ".idx"), synopDateiname(datum, zeit, ".wet"), index, SynopSatzGroesse,
                  a.Position, satz))
        return a;
    a.Gelesen = true;

    const QByteArray text = anzeigetext(satz, SynopSatzGroesse);
    // Everything from " 333 " on goes onto a second line with one leading space. This keeps the
    // part before the first "333 " group apart from the rest.
    const qsizetype p = text.indexOf(" 333 ");
    if (p >= 0)
        a.Zeilen << text.left(p) << " " + text.mid(p);
    else
        a.Zeilen << text;
    // The empty line separates the raw report from the decoded values.
    a.Zeilen << QByteArray();

    const TSynopWerte w = parsesynop(satz);
    // The position line is the decoded index position followed by the station list entry found
    // with the report's station key.
    const QByteArray position =
        makepositiontext(a.Position.breiteGrad(), a.Position.laengeGrad()) + getsynopstation(w.Station);
    a.Zeilen << synopWertzeilen(w, datum, zeit, position);
    // METARs and then TAFs recorded at the very same index position follow the decoded values,
    // each group of lines after an empty line.
    metarDerPosition(a.Position, a.Zeilen);
    tafDerPosition(a.Position, a.Zeilen);
    return a;
}

// The report is read from the fixed pair Metar.idx and Metar.wet at record index. There are no
// decoded values; the lines are the position, an empty line, the report text and then the matching
// TAFs.
TWetteranzeige metarAnzeige(int32_t index)
{
    TWetteranzeige a;
    QByteArray satz;
    if (!lesePaar("Metar.idx", "Metar.wet", index, MetarSatzGroesse, a.Position, satz))
        return a;
    a.Gelesen = true;
    const QByteArray text = anzeigetext(satz, MetarSatzGroesse);
    // The station key is the four bytes at offset 6 of the report text, matching the 4-byte key
    // width of getmetarstation.
    a.Zeilen << makepositiontext(a.Position.breiteGrad(), a.Position.laengeGrad()) + getmetarstation(text.mid(6, 4));
    a.Zeilen << QByteArray() << text;
    tafDerPosition(a.Position, a.Zeilen);
    return a;
}

} // namespace weather
