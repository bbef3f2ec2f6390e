// The decoder against other decoders' results on real and test reports:
// pymetdecoder's expected values and ecCodes' decode of the BUFR that
// synop2bufr made from a Romanian bulletin. Each comparison names the report
// and the field, so a mismatch reads as a finding.
#include "weather/synop.h"
#include "tests/common/testutil.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Compares parsesynop with values decoded by other tools: pymetdecoder's expected JSON per case,
// and ecCodes' decode of BUFR made from a Romanian bulletin whose reports are cut into records
// here. A Cuban bulletin is also checked for consistency and plausibility. Reference values come
// in physical units such as °C, K, Pa, hPa, m or m/s, and each check converts them to the
// decoder's tenths, hundredths or doubled m/s, mapping missing values to -10001 or -1.
// leseJsonZeilen feeds both JSON sources; bulletinberichte takes each record's station from its
// first five group characters, and eccodesDecodes keys each subset by its file-name stem, so the
// two can be joined by station.
int32_t zehntel(double v) { return int32_t(std::lround(v * 10.0)); }

QList<QJsonObject> leseJsonZeilen(const QString& pfad)
{
    QList<QJsonObject> r;
    QFile f(pfad);
    // A missing file yields an empty list, which the callers' size checks turn into a failure.
    if (!f.open(QIODevice::ReadOnly))
        return r;
    while (!f.atEnd()) {
        // trimmed drops the line end; a line that is not valid JSON becomes an empty object, whose
        // lookups all read as absent.
        const QByteArray z = f.readLine().trimmed();
        if (!z.isEmpty())
            r.append(QJsonDocument::fromJson(z).object());
    }
    return r;
}

// The code figure of a pymetdecoder entry, -1 when it is null.
int32_t code(const QJsonValue& v) { return v.isObject() ? v.toObject().value("_code").toInt(-1) : -1; }

} // namespace

TEST(SynopReferenz, PymetdecoderCases)
{
    REQUIRE_TESTDATA("weather/pymetdecoder/synop_cases.jsonl");
    const auto faelle = leseJsonZeilen(testutil::testdata("weather/pymetdecoder/synop_cases.jsonl"));
    // More than 20 rows are required, so an empty or unreadable file cannot pass.
    ASSERT_GT(faelle.size(), 20);
    int geprueft = 0;
    for (const QJsonObject& fall : faelle) {
        const QString bericht = fall.value("report").toString();
        // The records hold the report without its AAXX/BBXX line; OOXX
        // (mobile land stations) is not a record form.
        if (!bericht.startsWith("AAXX ") && !bericht.startsWith("BBXX "))
            continue;
        // mid(5) drops the "AAXX " or "BBXX " prefix and "=" supplies the terminator, so "AAXX
        // 01124 10147 ..." becomes "01124 10147 ...=".
        const QByteArray satz = bericht.mid(5).toLatin1() + "=";
        SCOPED_TRACE(fall.value("case").toString().toStdString() + ": " + satz.toStdString());
        const TSynopWerte w = parsesynop(satz);
        const QJsonObject e = fall.value("expected").toObject();
        // Only reports past the prefix filter are counted; the final check demands 25 of them.
        ++geprueft;

        // pymetdecoder gives wind in the report's unit; with m/s the decoder's figures are
        // doubled, so the expected speed and gust are doubled too.
        const bool ms = e.value("wind_indicator").toObject().value("unit").toString() == "m/s";
        if (e.contains("station_id")) {
            EXPECT_EQ(w.Station, e["station_id"].toObject()["value"].toString().toLatin1());
        }
        if (e.contains("callsign")) {
            EXPECT_EQ(w.Station, e["callsign"].toObject()["value"].toString().toLatin1());
        }
        if (e.contains("lowest_cloud_base")) {
            EXPECT_EQ(w.h, code(e["lowest_cloud_base"]));
        }
        if (e.contains("visibility")) {
            EXPECT_EQ(w.VV, code(e["visibility"]));
        }
        if (e.contains("cloud_cover")) {
            EXPECT_EQ(w.N, code(e["cloud_cover"]));
        }
        if (e.contains("surface_wind")) {
            const QJsonObject sw = e["surface_wind"].toObject();
            EXPECT_EQ(w.dd, code(sw["direction"]));
            const QJsonValue sp = sw["speed"];
            const int32_t ff = sp.isObject() ? sp.toObject()["value"].toInt() : -1;
            // 12 m/s is expected as 24; a null speed stays -1 and is not doubled.
            EXPECT_EQ(w.ff, ff >= 0 && ms ? 2 * ff : ff) << "wind speed";
        }
        // Serves pressures as well: 1012.3 hPa or 3.2 °C becomes 10123 or 32 through zehntel; an
        // absent key skips the check, and null expects -10001.
        auto temperatur = [&](const char* key, int32_t ist) {
            if (!e.contains(key))
                return;
            const QJsonValue v = e[key];
            EXPECT_EQ(ist, v.isObject() ? zehntel(v.toObject()["value"].toDouble()) : -10001) << key;
        };
        temperatur("air_temperature", w.TTT);
        temperatur("dewpoint_temperature", w.TdTdTd);
        temperatur("station_pressure", w.P0P0P0P0);
        temperatur("sea_level_pressure", w.PPPP);
        temperatur("sea_surface_temperature", w.TwTwTw);
        temperatur("maximum_temperature", w.TxTxTx);
        temperatur("minimum_temperature", w.TnTnTn);
        // A humidity group without a dew point entry must leave TdTdTd missing.
        if (e.contains("relative_humidity") && !e.contains("dewpoint_temperature")) {
            EXPECT_EQ(w.TdTdTd, -10001) << "relative humidity read as dew point";
        }
        if (e.contains("geopotential") && !e.contains("sea_level_pressure")) {
            EXPECT_EQ(w.PPPP, -10001) << "geopotential read as sea-level pressure";
        }
        if (e.contains("cloud_base_below_station")) {
            EXPECT_EQ(w.TnTnTn, -10001) << "section 4 read as section 3";
        }
        if (e.contains("ground_state")) {
            const QJsonValue t = e["ground_state"].toObject()["temperature"];
            EXPECT_EQ(w.TgTg, t.isObject() ? zehntel(t.toObject()["value"].toDouble()) : -10001);
        }
        if (e.contains("pressure_tendency")) {
            const QJsonObject pt = e["pressure_tendency"].toObject();
            const QJsonValue a = pt["tendency"];
            EXPECT_EQ(w.a, a.isObject() ? a.toObject()["value"].toInt() : -1);
            const QJsonValue p = pt["change"];
            // A change of 1.2 hPa is expected as ppp 12; null gives -1.
            EXPECT_EQ(w.ppp, p.isObject() ? zehntel(p.toObject()["value"].toDouble()) : -1);
        }
        if (e.contains("precipitation_s1")) {
            const QJsonObject ps = e["precipitation_s1"].toObject();
            const QJsonObject am = ps["amount"].toObject();
            // Amounts in mm become hundredths, so 0.5 gives 50; a trace is the fixed value 5.
            EXPECT_EQ(w.RRR, am["trace"].toBool() ? 5 : int32_t(std::lround(am["value"].toDouble() * 100)));
            EXPECT_EQ(w.tR, code(ps["time_before_obs"]));
        }
        if (e.contains("present_weather")) {
            const QJsonObject pw = e["present_weather"].toObject();
            // Table 4680 codes are stored with 100 added, as 72006 gives 120.
            EXPECT_EQ(w.ww, pw["value"].toInt() + (pw["_table"].toString() == "4680" ? 100 : 0));
        }
        if (e.contains("past_weather")) {
            const QJsonArray pw = e["past_weather"].toArray();
            const int32_t W[2] = {w.W1, w.W2};
            for (int k = 0; k < 2 && k < pw.size(); ++k) {
                const QJsonObject o = pw[k].toObject();
                // Table 4531 codes are stored with 10 added.
                EXPECT_EQ(W[k], o["value"].toInt() + (o["_table"].toString() == "4531" ? 10 : 0)) << "W" << k + 1;
            }
        }
        if (e.contains("cloud_types")) {
            const QJsonObject ct = e["cloud_types"].toObject();
            auto wert = [&](const char* k) {
                const QJsonValue v = ct[k];
                return v.isObject() ? v.toObject()["value"].toInt() : -1;
            };
            EXPECT_EQ(w.Nh, wert("low_cloud_amount"));
            EXPECT_EQ(w.CL, wert("low_cloud_type"));
            EXPECT_EQ(w.CM, wert("middle_cloud_type"));
            EXPECT_EQ(w.CH, wert("high_cloud_type"));
        }
        if (e.contains("wind_waves")) {
            // The measured waves when reported, else the estimated ones.
            const QJsonArray ww = e["wind_waves"].toArray();
            QJsonObject welle = ww.first().toObject();
            for (const QJsonValue& v : ww)
                if (v.toObject()["instrumental"].toBool()) { welle = v.toObject(); break; }
            EXPECT_EQ(w.PwaPwa, welle["period"].toObject()["value"].toInt());
            // Height in metres becomes decimetres, so 1.5 gives 15.
            EXPECT_EQ(w.HwaHwa, zehntel(welle["height"].toObject()["value"].toDouble()));
        }
        if (e.contains("cloud_layer")) {
            const QJsonArray cl = e["cloud_layer"].toArray();
            for (int k = 0; k < cl.size() && k < 4; ++k) {
                const QJsonObject o = cl[k].toObject();
                EXPECT_EQ(w.Wolkenschicht[k].Ns, code(o["cloud_cover"]));
                EXPECT_EQ(w.Wolkenschicht[k].C, code(o["cloud_genus"]));
                EXPECT_EQ(w.Wolkenschicht[k].hshs, code(o["cloud_height"]));
            }
        }
        if (e.contains("highest_gust")) {
            const QJsonArray hg = e["highest_gust"].toArray();
            // Prefers the first entry that carries a measure period, otherwise the first entry.
            QJsonObject boe = hg.first().toObject();
            for (const QJsonValue& v : hg)
                if (v.toObject().contains("measure_period")) { boe = v.toObject(); break; }
            const int32_t kn = boe["speed"].toObject()["value"].toInt();
            EXPECT_EQ(w.gust, ms ? 2 * kn : kn);
        }
    }
    EXPECT_GE(geprueft, 25);
}

namespace {

// The reports of a bulletin as records: "YYGGi " from the AAXX line and the
// report's groups joined by single blanks, up to and including "=".
struct Bulletinbericht {
    QByteArray satz;
    QByteArray station;
};

QList<Bulletinbericht> bulletinberichte(const QString& pfad)
{
    QList<Bulletinbericht> r;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    const QByteArray text = f.readAll();
    const qsizetype aaxx = text.indexOf("AAXX ");
    if (aaxx < 0)
        return r;
    // The five characters after "AAXX " are the date group put in front of every record.
    const QByteArray yyggi = text.mid(aaxx + 5, 5);
    // The AAXX line holds no report, so reports start after its newline.
    qsizetype nl = text.indexOf('\n', aaxx);
    // Everything after that line is split at "=", so each piece is one report whatever its line
    // breaks.
    const QList<QByteArray> berichte = text.mid(nl + 1).split('=');
    for (const QByteArray& b : berichte) {
        // simplified turns line breaks and runs of blanks into single blanks, e.g. "15360
        // 32970\r\n 333 ..." becomes "15360 32970 333 ...".
        const QByteArray gruppen = b.simplified();
        // NNNN closes the bulletin and yields no report; case is ignored.
        if (gruppen.isEmpty() || gruppen.toUpper() == "NNNN")
            continue;
        // The station is the report's first five characters, used to find its BUFR subset.
        r.append({yyggi + " " + gruppen + "=", gruppen.left(5)});
    }
    return r;
}

// ecCodes' values of one subset: each key with the list of its values in order.
using Bufrwerte = std::map<QString, QList<double>>;

std::map<QString, Bufrwerte> eccodesDecodes(const QString& pfad)
{
    std::map<QString, Bufrwerte> r;
    for (const QJsonObject& o : leseJsonZeilen(pfad)) {
        Bufrwerte w;
        for (const QJsonValue& v : o["values"].toArray()) {
            const QJsonArray a = v.toArray();
            // Only numeric values are kept; a key whose values are null or text is left out, so
            // erster reads it as NaN.
            if (a.size() >= 2 && a[1].isDouble())
                w[a[0].toString()].append(a[1].toDouble());
        }
        const QString datei = o["file"].toString();
        // The key is the file name up to its first dot; the lookup by station relies on this stem.
        r[datei.left(datei.indexOf('.'))] = w;
    }
    return r;
}

} // namespace

TEST(SynopReferenz, RomanianBulletinAgainstEcCodes)
{
    REQUIRE_TESTDATA("weather/synop2bufr/expected_decoded_from_reference_bufr.jsonl");
    const auto bufr = eccodesDecodes(testutil::testdata("weather/synop2bufr/expected_decoded_from_reference_bufr.jsonl"));
    const QString bulletin = testutil::testdata("weather/synop2bufr/A_SMRO01YRBK211200_C_EDZW_20220321120500_12524785.txt");
    const auto berichte = bulletinberichte(bulletin);
    ASSERT_GE(berichte.size(), 20);

    int verglichen = 0;
    for (const Bulletinbericht& b : berichte) {
        const auto it = bufr.find(QString::fromLatin1(b.station));
        // Reports without a BUFR subset are skipped; the final count demands at least 20 matches.
        if (it == bufr.end())
            continue;
        ++verglichen;
        SCOPED_TRACE(b.satz.toStdString());
        const Bufrwerte& e = it->second;
        // Gives the key's first value, or NaN when ecCodes gave none, so the checks below can map
        // NaN to the missing value.
        auto erster = [&](const char* k) { return e.count(k) ? e.at(k).first() : NAN; };
        const TSynopWerte w = parsesynop(b.satz);
        EXPECT_EQ(w.Station, b.station);

        auto kelvin = [&](const char* k, int32_t ist) {
            const double v = erster(k);
            // Kelvin becomes tenths of °C: 276.35 K gives 3.2 °C, so 32.
            EXPECT_EQ(ist, std::isnan(v) ? -10001 : int32_t(std::lround((v - 273.15) * 10))) << k;
        };
        kelvin("airTemperature", w.TTT);
        kelvin("dewpointTemperature", w.TdTdTd);
        auto pascal = [&](const char* k, int32_t ist) {
            const double v = erster(k);
            // Pascal becomes tenths of hPa: 101230 Pa gives 10123.
            EXPECT_EQ(ist, std::isnan(v) ? -10001 : int32_t(std::lround(v / 10))) << k;
        };
        pascal("nonCoordinatePressure", w.P0P0P0P0);
        pascal("pressureReducedToMeanSeaLevel", w.PPPP); // absent where 4a3hhh is reported
        EXPECT_EQ(w.a, int32_t(erster("characteristicOfPressureTendency")));
        // BUFR gives a signed change in Pa, while ppp is unsigned tenths of hPa: -120 Pa gives 12.
        EXPECT_EQ(w.ppp, int32_t(std::lround(std::fabs(erster("3HourPressureChange")) / 10)));

        // Visibility in metres from the code's distance.
        EXPECT_EQ(weather::sichtweiteZehntelKm(w.VV) * 100, int32_t(erster("horizontalVisibility")));
        // Cloud cover: oktas as percent (113 for an obscured sky).
        static const int prozent[] = {0, 13, 25, 38, 50, 63, 75, 88, 100, 113};
        // N is checked first because -1 would index outside the table.
        ASSERT_GE(w.N, 0);
        EXPECT_EQ(prozent[w.N], int32_t(erster("cloudCoverTotal")));

        // Wind in m/s (iw 1): the decoder gives the doubled figure in knots.
        EXPECT_EQ(w.dd * 10, int32_t(erster("windDirection")));
        EXPECT_EQ(w.ff, 2 * int32_t(erster("windSpeed")));
        // The gust of the last ten minutes is the first gust of the subset
        // (one subset, 15360, carries no gust although its report has 91007).
        if (e.count("maximumWindGustSpeed")) {
            EXPECT_EQ(w.gust, 2 * int32_t(e.at("maximumWindGustSpeed").first()));
        }

        // Present weather: 508 in BUFR is "no significant weather reported"
        // (group 7 left out), which the decoder leaves missing.
        const int32_t pw = int32_t(erster("presentWeather"));
        EXPECT_EQ(w.ww, pw == 508 ? -1 : pw);
        // Past weather "/" is missing here and 10 in the BUFR.
        if (w.W1 >= 0) {
            EXPECT_EQ(w.W1, int32_t(erster("pastWeather1")));
        }
        if (w.W2 >= 0) {
            EXPECT_EQ(w.W2, int32_t(erster("pastWeather2")));
        }
        const double schnee = erster("totalSnowDepth");
        // Snow depth in metres is compared with sss in cm: 0.05 gives 5, and an absent value gives
        // -1.
        EXPECT_EQ(w.sss, std::isnan(schnee) ? -1 : int32_t(std::lround(schnee * 100))) << "snow depth";

        // Cloud types: BUFR 10+CH, 20+CM, 30+CL when group 8 was reported.
        if (w.CL >= 0) {
            // The cloudType list is read in the order low, middle, high: with CL 5, CM 3 and CH 0
            // the values are 35, 23 and 10.
            const QList<double> typ = e.at("cloudType");
            EXPECT_EQ(30 + w.CL, int32_t(typ[0]));
            EXPECT_EQ(20 + w.CM, int32_t(typ[1]));
            EXPECT_EQ(10 + w.CH, int32_t(typ[2]));
            EXPECT_EQ(w.Nh, int32_t(erster("cloudAmount")));
        }
        // Section 1 precipitation (first amount of the subset) in hundredths.
        if (w.RRR >= 0) {
            EXPECT_EQ(w.RRR, int32_t(std::lround(erster("totalPrecipitationOrTotalWaterEquivalent") * 100)));
        }
    }
    EXPECT_GE(verglichen, 20);
}

TEST(SynopReferenz, CubanBulletinDecodesEveryReport)
{
    REQUIRE_TESTDATA("weather/synop2bufr/WX.00_cuba_gts_bulletin.txt");
    const auto berichte = bulletinberichte(testutil::testdata("weather/synop2bufr/WX.00_cuba_gts_bulletin.txt"));
    ASSERT_GE(berichte.size(), 10);
    for (const Bulletinbericht& b : berichte) {
        SCOPED_TRACE(b.satz.toStdString());
        // The bulletin's line breaks as the download program may leave them.
        QByteArray mitUmbruch = b.satz;
        mitUmbruch.replace(" 333 ", "\r\n333 ");
        const TSynopWerte w = parsesynop(b.satz);
        const TSynopWerte u = parsesynop(mitUmbruch);
        EXPECT_EQ(w.Station, b.station);
        EXPECT_EQ(w.TxTxTx, u.TxTxTx);
        EXPECT_EQ(w.Wolkenschicht[0].hshs, u.Wolkenschicht[0].hshs);
        // Reports containing nil carry no observation, so only the station and line-break checks
        // apply to them.
        if (b.satz.contains("nil"))
            continue;
        // Tropical stations: plausible temperatures and pressures where
        // given; high stations report 4a3hhh in place of the sea-level
        // pressure.
        if (w.TTT != -10001) {
            // The plausible range is 15.0 to 40.0 °C, in tenths.
            EXPECT_GT(w.TTT, 150);
            EXPECT_LT(w.TTT, 400);
        }
        // A " 40" or " 41" anywhere in the record is taken as a sea-level pressure group, expected
        // between 1000.0 and 1030.0 hPa; without one the station is expected to report 4a3hhh, and
        // PPPP stays missing.
        if (b.satz.contains(" 40") || b.satz.contains(" 41")) {
            EXPECT_GT(w.PPPP, 10000);
            EXPECT_LT(w.PPPP, 10300);
        } else {
            EXPECT_EQ(w.PPPP, -10001);
        }
    }
    // One report checked by hand: 78310 with gusts and four cloud layers.
    const auto it = std::find_if(berichte.begin(), berichte.end(), [](const Bulletinbericht& b) { return b.station == "78310"; });
    ASSERT_NE(it, berichte.end());
    const TSynopWerte w = parsesynop(it->satz);
    EXPECT_EQ(w.TTT, 250);
    EXPECT_EQ(w.TdTdTd, 214);
    EXPECT_EQ(w.P0P0P0P0, 10094);
    EXPECT_EQ(w.PPPP, 10104);
    // RRR is in hundredths, so 1100 is 11 mm.
    EXPECT_EQ(w.RRR, 1100);
    EXPECT_EQ(w.tR, 1);
    EXPECT_EQ(w.ww, 3);
    EXPECT_EQ(w.TxTxTx, 320);
    EXPECT_EQ(w.TnTnTn, 240);
    EXPECT_EQ(w.Wolkenschicht[0].Ns, 2);
    EXPECT_EQ(w.Wolkenschicht[0].C, 8);
    EXPECT_EQ(w.Wolkenschicht[0].hshs, 18);
    EXPECT_EQ(w.Wolkenschicht[2].Ns, 4);
    EXPECT_EQ(w.Wolkenschicht[2].C, 9);
    EXPECT_EQ(w.gust, 36); // 91118 with iw 1: 18 m/s, doubled
}
