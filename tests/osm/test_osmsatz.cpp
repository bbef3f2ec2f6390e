// Cache records: byte layout of the writers, and readers that never trust a
// length or size from the file.
#include "osm/osmsatz.h"
#include "osm/osmtext.h"
#include "platform/bytecursor.h"

#include <gtest/gtest.h>

using namespace osm;

TEST(OsmSatz, KopfPunktRingendeUndObjektendeSindByteGenau)
{
    QByteArray b;
    // Each record is 16 bytes. In a header, offset 0 holds type code 1 and offset 2 holds 0.
    // Category 150 sits at 4, subtype 1 at 6, number 4727 at 8 and maximum scale 100000000 at 12,
    // as the reads below check.
    putKopf(b, 150, 1, 4727, 100000000);
    putPunkt(b, Punkt, 437320136, -74280560);
    putRingende(b, 2);
    putObjektende(b);
    putPunkt(b, GrenzeNO, 1, 2);
    // Five calls at 16 bytes each give 80 bytes, so no writer pads or merges records.
    ASSERT_EQ(b.size(), 5 * 16);
    const char* p = b.constData();
    EXPECT_EQ(platform::getI16(p), 1);
    EXPECT_EQ(platform::getI16(p + 2), 0);
    EXPECT_EQ(platform::getU16(p + 4), 150);
    EXPECT_EQ(platform::getU16(p + 6), 1);
    EXPECT_EQ(platform::getI32(p + 8), 4727);
    EXPECT_EQ(platform::getI32(p + 12), 100000000);
    p += 16;
    // A point has type code 5, latitude at offset 4 and longitude at offset 8; bytes 12 to 15 stay
    // zero.
    EXPECT_EQ(platform::getI16(p), 5);
    EXPECT_EQ(platform::getI32(p + 4), 437320136);
    EXPECT_EQ(platform::getI32(p + 8), -74280560);
    EXPECT_EQ(platform::getI32(p + 12), 0);
    p += 16;
    // A ring end has type code 8, and its role is an int32 at offset 2, not at a four-byte
    // boundary.
    EXPECT_EQ(platform::getI16(p), 8);
    EXPECT_EQ(platform::getI32(p + 2), 2);
    p += 16;
    // An object end is type code 9 with the other 15 bytes all zero.
    EXPECT_EQ(QByteArray(p, 16), QByteArray("\x09\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    p += 16;
    EXPECT_EQ(platform::getI16(p), 12);

    // The reader maps the same offsets back to fields: MaxMasstab from header offset 12, Laenge
    // from point offset 8, Rolle from ring end offset 2.
    const auto s = leseOsmSaetze(b);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].MaxMasstab, 100000000);
    EXPECT_EQ(s[1].Laenge, -74280560);
    EXPECT_EQ(s[2].Rolle, 2);
    EXPECT_EQ(s[3].Typ, Objektende);
}

TEST(OsmSatz, TexteWerdenInStueckeVonDreizehnGeteilt)
{
    QByteArray b;
    // Each text record holds at most 13 characters (offsets 3 to 15), so 30 characters split as 13
    // + 13 + 4.
    putTextTeile(b, NameTeil, QByteArray(30, 'x'));
    const auto s = leseOsmSaetze(b);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].Text.size(), 13);
    EXPECT_EQ(s[1].Text.size(), 13);
    EXPECT_EQ(s[2].Text, "xxxx");
    // The length byte of each text record is at offset 2.
    EXPECT_EQ(b[2], char(13));

    QByteArray lang;
    // 200 characters are first cut to 127, and 127 / 13 rounds up to 10 records.
    putTextTeile(lang, ZusatztextTeil, QByteArray(200, 'y'));
    EXPECT_EQ(lang.size(), 10 * 16) << "a text is kept up to 127 characters";
}

TEST(OsmSatz, LeserKlemmtLaengenbyteUndIgnoriertTeilsatz)
{
    QByteArray b(16, '\0');
    b[0] = 2;
    // The reader clamps a length byte above 13 to the 13 characters the record can hold.
    b[2] = char(200); // length byte beyond the 13 characters of the record
    // Seven trailing bytes make no whole record, so the reader stops before them rather than
    // reading past the buffer.
    b += QByteArray(7, '\x05'); // a partial record at the end
    const auto s = leseOsmSaetze(b);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].Text.size(), 13);
}

// Decoding into a record used again gives what a fresh record gets, field
// for field, whatever kind came before (the drawing reads every record so).
TEST(OsmSatz, WiederverwendeterSatzGleichtDemFrischen)
{
    QByteArray b;
    putKopf(b, 118, 7, 123456, 2000000);
    putTextTeil(b, NameTeil, "Quai Antoine");
    putPunkt(b, Punkt, 437300000, -74200000);
    putTextTeil(b, RefTeil, "");
    putPunkt(b, GrenzeNO, -1, 2147483647);
    putRingende(b, 2);
    putTextTeil(b, ZusatztextTeil, "Hafen");
    putObjektende(b);
    // A hand-built type 3 record with an oversized length byte and 13 text characters.
    QByteArray lang(16, '\0');
    lang[0] = 3;
    lang[2] = char(250); // length byte beyond the record: 13 characters
    for (int i = 3; i < 16; ++i)
        lang[i] = char('a' + i);
    b += lang;
    for (int i = 0; i < 4 * 16; ++i) // garbage, unknown kinds among them
        b += char((i * 37 + 11) & 0xFF);
    TOsmSatz wieder;
    // Steps in whole records and stops before any partial record at the end.
    for (qsizetype p = 0; p + 16 <= b.size(); p += 16) {
        const TOsmSatz frisch = leseOsmSatz(b.constData() + p);
        // The filling overload writes into the same object each time, so any field it failed to
        // reset would keep the previous record's value and differ from the fresh decode.
        leseOsmSatz(b.constData() + p, wieder);
        // Failures report the record index, that is, the byte offset divided by 16.
        SCOPED_TRACE(p / 16);
        EXPECT_EQ(wieder.Typ, frisch.Typ);
        EXPECT_EQ(wieder.Kategorie, frisch.Kategorie);
        EXPECT_EQ(wieder.Subtyp, frisch.Subtyp);
        EXPECT_EQ(wieder.Satz, frisch.Satz);
        EXPECT_EQ(wieder.MaxMasstab, frisch.MaxMasstab);
        EXPECT_EQ(wieder.Breite, frisch.Breite);
        EXPECT_EQ(wieder.Laenge, frisch.Laenge);
        EXPECT_EQ(wieder.Rolle, frisch.Rolle);
        EXPECT_EQ(wieder.Text, frisch.Text);
    }
}

TEST(OsmSatz, ObjekteLesenUeberspringtFremdeKategorien)
{
    QByteArray b;
    // A point before any header belongs to no object. The two bound records instead fill g:
    // GrenzeSW gives Sued = 1 and West = 2, GrenzeNO gives Nord = 3 and Ost = 4.
    putPunkt(b, Punkt, 9, 9);          // before any header: ignored
    putPunkt(b, GrenzeSW, 1, 2);
    putPunkt(b, GrenzeNO, 3, 4);
    putKopf(b, 8, 1, 5, 50001);
    putTextTeile(b, NameTeil, "Hafenstrasse am Kai");
    putPunkt(b, Punkt, 10, 20);
    putPunkt(b, Punkt, 11, 21);
    // After two points this ring end is stored as the pair (2, 1): the point count so far and the
    // role.
    putRingende(b, 1);
    putObjektende(b);
    putKopf(b, 0, 1, 6, 10001);        // category 0 ...
    putPunkt(b, Punkt, 12, 22);
    putObjektende(b);
    putKopf(b, 999, 1, 7, 10001);      // ... and beyond 159 are skipped
    // This text belongs to the skipped category 999 object, so it must not leak into the next
    // object's Ref (checked below).
    putTextTeil(b, RefTeil, "x");
    // The last object has no end record, yet it is still returned when the data ends.
    putKopf(b, 91, 8, 8, 10001);       // points file: no end record
    putPunkt(b, Punkt, 13, 23);
    TOsmGrenzen g;
    // The three appended bytes form no whole record and are ignored.
    const auto o = leseOsmObjekte(b + "xyz", &g);
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[0].Name, "Hafenstrasse am Kai");
    EXPECT_EQ(o[0].Punkte.size(), 2u);
    ASSERT_EQ(o[0].Ringenden.size(), 1u);
    EXPECT_EQ(o[0].Ringenden[0], std::make_pair(2, 1));
    EXPECT_EQ(o[1].Kopf.Kategorie, 91);
    EXPECT_TRUE(o[1].Ref.isEmpty());
    ASSERT_EQ(o[1].Punkte.size(), 1u);
    EXPECT_TRUE(g.da);
    EXPECT_EQ(std::make_tuple(g.Sued, g.West, g.Nord, g.Ost), std::make_tuple(1, 2, 3, 4));
}

TEST(OsmSatz, AttributtexteMitFortsetzung)
{
    // Attribute records are 32 bytes. Byte 0 is a length of at most 31, or 32 as a continuation
    // mark on a record carrying 31 characters that goes on in the next record.
    struct Fall { int laenge; std::vector<int> laengenbytes; };
    const Fall faelle[] = {
        {0, {}},
        {31, {31}},
        {32, {32, 1}},
        {62, {32, 31}},
        {255, {32, 32, 32, 32, 32, 32, 32, 32, 7}},
        {400, {32, 32, 32, 32, 32, 32, 32, 32, 7}}, // cut to 255
    };
    for (const Fall& f : faelle) {
        QByteArray text(f.laenge, 'a');
        for (int i = 0; i < f.laenge; ++i)
            text[i] = char('a' + i % 26);
        const QByteArray r = attrSaetze(text);
        ASSERT_EQ(r.size(), qsizetype(f.laengenbytes.size()) * 32) << f.laenge;
        for (std::size_t i = 0; i < f.laengenbytes.size(); ++i)
            EXPECT_EQ(uint8_t(r[qsizetype(i) * 32]), f.laengenbytes[i]) << f.laenge << " record " << i;
        // Empty text writes no record at all, so there is nothing to read back.
        if (f.laenge > 0) {
            const auto alle = leseAttrAlle(r);
            ASSERT_EQ(alle.size(), 1u);
            EXPECT_EQ(alle[0].text, text.left(255));
        }
    }
}

TEST(OsmSatz, AttributblockLesenEndetBeiSternenUndKlemmt)
{
    QByteArray d = attrSatzKurz("Open Street Map") + attrSaetze("Name: Hafen") + attrSatzKurz("**")
        + attrSatzKurz("Other");
    // Reading from entry 1 collects lines until the "**" record, so "Other" after it is left out.
    QList<QByteArray> zeilen = leseAttrBlock(d, 1);
    ASSERT_EQ(zeilen.size(), 1);
    EXPECT_EQ(zeilen[0], "Name: Hafen");
    // A start index past the end or below zero gives an empty list instead of reading out of
    // range.
    EXPECT_TRUE(leseAttrBlock(d, 99).isEmpty());
    EXPECT_TRUE(leseAttrBlock(d, -5).isEmpty());

    QByteArray kaputt(32, 'z');
    // A first byte of 250 is clamped to the 31 characters the record holds.
    kaputt[0] = char(250); // neither a length nor the continuation mark
    ASSERT_EQ(leseAttrAlle(kaputt).size(), 1u);
    EXPECT_EQ(leseAttrAlle(kaputt)[0].text.size(), 31);

    QByteArray endlos;
    for (int i = 0; i < 1000; ++i) {
        QByteArray r(32, 'q');
        r[0] = 32;
        endlos += r;
    }
    // 1000 chained continuations would give 31000 characters; the reader stops near 4096, and the
    // extra 31 allow for the last record read.
    EXPECT_LE(leseAttrBlock(endlos, 0).value(0).size(), 4096 + 31) << "a run of continuations is bounded";
}

TEST(OsmSatz, KatalogsatzLayout)
{
    TOsmCatalogSatz k;
    k.Name = "monaco.osx";
    k.Satz = 7;
    k.MinBreite = 1;
    k.MaxBreite = 2;
    k.MinLaenge = 3;
    k.MaxLaenge = 4;
    k.MasstabMin = 5000000;
    k.MasstabMax = 10;
    const QByteArray b = schreibeCatalogSatz(k);
    // A catalog record is a fixed 256 bytes. Byte 0 holds the name length, the name starts at 1,
    // zero padding runs to 224, Satz is at 224, the scales are at 244 and 248, and 252 to 255 are
    // zero.
    ASSERT_EQ(b.size(), 256);
    EXPECT_EQ(b[0], char(10));
    EXPECT_EQ(b.mid(1, 10), "monaco.osx");
    EXPECT_EQ(b.mid(11, 213), QByteArray(213, '\0'));
    EXPECT_EQ(platform::getI32(b.constData() + 224), 7);
    EXPECT_EQ(platform::getI32(b.constData() + 244), 5000000);
    EXPECT_EQ(platform::getI32(b.constData() + 248), 10);
    EXPECT_EQ(b.mid(252), QByteArray(4, '\0'));

    // The trailing 100 bytes make less than a record and yield no entry.
    const auto v = leseCatalog(b + b + QByteArray(100, 'x'));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].Name, "monaco.osx");
    EXPECT_EQ(v[1].MaxLaenge, 4);
}

TEST(OsmSatz, HeliLaufBisNullpaarUndInnerhalbDerDatei)
{
    // Eight zero bytes come first, then int32 values in host byte order starting at offset 8.
    QByteArray d(8, '\0');
    for (int32_t v : {10, 20, 30, 40, 0, 0, 50})
        d.append(reinterpret_cast<const char*>(&v), 4);
    // The start is an index of four-byte words: 2 means offset 8. The reader yields (10,20) and
    // (30,40), then stops at the (0,0) pair.
    const auto lauf = leseHeliLauf(d, 2);
    ASSERT_EQ(lauf.size(), 2u);
    EXPECT_EQ(lauf[1], std::make_pair(30, 40));
    // Word 8 holds 50, but its partner would lie past the 36-byte file, so the whole run is
    // dropped.
    EXPECT_TRUE(leseHeliLauf(d, 8).empty()) << "a run cut off by the end of the file";
    EXPECT_TRUE(leseHeliLauf(d, 1 << 30).empty());
}

TEST(OsmSatz, Basisname)
{
    // The directory and the last extension are removed, so "x.y.osmzip" keeps its inner dot.
    EXPECT_EQ(osmBasisname("/a/b/monaco.osm"), "monaco");
    EXPECT_EQ(osmBasisname("/a/b/x.y.osmzip"), "x.y");
    EXPECT_EQ(osmBasisname("/a/b/ohne"), "ohne");
    // a long name is cut to 127 characters before its extension is replaced
    const QString lang = "/t/" + QString(130, 'n') + ".osm";
    // Cutting "nnn…n.osm" (134 characters) to 127 leaves only n's and no dot, so nothing is
    // stripped.
    EXPECT_EQ(osmBasisname(lang), QByteArray(127, 'n')) << "cut first; no extension is left to replace";
}

TEST(OsmSatz, CachenameUnterscheidetOrdnerUndBleibtKurz)
{
    const QByteArray a = osmCachename("/eins/karte.osm");
    const QByteArray b = osmCachename("/zwei/karte.osm");
    // The same file name in different folders must give different cache names.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith("karte_"));
    // Even a 300-character name leaves room for four more characters within 127.
    EXPECT_LE(osmCachename("/t/" + QString(300, 'n') + ".osm").size() + 4, 127);
}

TEST(OsmText, KoordinatentexteUndZahlen)
{
    // 0xB0 is the Latin-1 degree sign, so the output is bytes, not UTF-8.
    const QByteArray grad(1, char(0xB0));
    // 0.08333333 degrees times 60 is 5.000 minutes. Latitudes get two degree digits after a space,
    // and longitudes get three.
    EXPECT_EQ(makebreite(54.08333333), " 54" + grad + "05.000 N");
    EXPECT_EQ(makebreite(-0.5), " 00" + grad + "30.000 S");
    EXPECT_EQ(makelaenge(123.5), "123" + grad + "30.000 E");
    EXPECT_EQ(makelaenge(-7.4), " 07" + grad + "24.000 W");
    // 54.9999999 gives 59.999994 minutes, which carries into 55 degrees. 54.999995 gives 59.9997
    // minutes, which does not carry but still prints as 60.000.
    EXPECT_EQ(makebreite(54.9999999), " 55" + grad + "00.000 N");
    EXPECT_EQ(makebreite(54.999995), " 54" + grad + "60.000 N") << "below the round-up limit the minutes round up when written";
    // Pads to two digits and leaves longer numbers whole.
    EXPECT_EQ(formatzahl2(7), "07");
    EXPECT_EQ(formatzahl2(2015), "2015");
    // Only named entities and &#39; are decoded; &#233; and the unknown &zz stay as written.
    EXPECT_EQ(decodexmltext("Caf&#233; &amp; Bar &lt;1&gt; &quot;x&quot; &#39;y&#39; &zz"),
              QString::fromUtf8("Caf&#233; & Bar <1> \"x\" 'y' &zz"));
    // Input bytes are taken as UTF-8.
    EXPECT_EQ(decodexmltext("P\xc3\xaa" "cheurs"), QString::fromUtf8("Pêcheurs"));
}
