// The working-file records: byte layout, bounded reading, appending.
#include "platform/bytecursor.h"
#include "platform/ordner.h"
#include "project/datensaetze.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstring>

namespace {

// Reads the double at byte offset off of a serialized record, using the same platform decoder that
// the layout checks below rely on.
double f64at(const QByteArray& b, int off)
{
    return platform::getF64(b.constData() + off);
}
// Reads the 32-bit integer at byte offset off of a serialized record.
int32_t i32at(const QByteArray& b, int off)
{
    return platform::getI32(b.constData() + off);
}

// Pins every field of the 512-byte object record to its offset: four 32-bit integers at 0 to 15,
// six doubles at 16 to 63, then three texts, each a length byte followed by its characters,
// starting at 64, 128 and 256.
TEST(Datensaetze, ObjektSatzLayoutIsByteExact)
{
    TObjektSatz s;
    s.Nummer = 7;
    s.Art = -1;
    s.MaxNenner = 1000000;
    s.MinNenner = 50000;
    s.Breite = 54.5;
    s.Laenge = -10.25;
    s.Nord = 55;
    s.Ost = 12.5;
    s.Hoehe = -20000;
    s.Zeit = 44000.5;
    s.Name = QByteArray(80, 'N');   // cut to 63
    s.Text = "A-B";
    s.Datei = "/tmp/x.jpg";
    const QByteArray b = s.toBytes();
    ASSERT_EQ(b.size(), 512);
    EXPECT_EQ(i32at(b, 0), 7);
    EXPECT_EQ(i32at(b, 4), -1);
    EXPECT_EQ(i32at(b, 8), 1000000);
    EXPECT_EQ(i32at(b, 12), 50000);
    EXPECT_EQ(f64at(b, 16), 54.5);
    EXPECT_EQ(f64at(b, 24), -10.25);
    EXPECT_EQ(f64at(b, 32), 55.0);
    EXPECT_EQ(f64at(b, 40), 12.5);
    EXPECT_EQ(f64at(b, 48), -20000.0);
    EXPECT_EQ(f64at(b, 56), 44000.5);
    // The name field runs from 64 to 127, so its length byte is at most 63 however long the name
    // is.
    EXPECT_EQ(uint8_t(b[64]), 63);
    EXPECT_EQ(b.mid(65, 63), QByteArray(63, 'N'));
    EXPECT_EQ(uint8_t(b[128]), 3);
    EXPECT_EQ(b.mid(129, 3), QByteArray("A-B"));
    // 132 is 129 plus the three text characters, and 124 bytes reach up to the start of the file
    // field at 256. The zero padding is part of the exact layout.
    EXPECT_EQ(b.mid(132, 124), QByteArray(124, '\0')) << "bytes beyond a text are zero";
    EXPECT_EQ(uint8_t(b[256]), 10);
    EXPECT_EQ(b.mid(257, 10), QByteArray("/tmp/x.jpg"));
    // 267 is 257 plus the ten path characters, so every one of the remaining 245 bytes must be
    // zero.
    EXPECT_EQ(b.mid(267), QByteArray(512 - 267, '\0'));

    TObjektSatz r;
    // Decoding and then encoding again gives back the same 512 bytes, so fromBytes keeps every
    // field, including the shortened name.
    ASSERT_TRUE(TObjektSatz::fromBytes(b.constData(), b.size(), r));
    EXPECT_EQ(r.toBytes(), b);
    // A buffer even one byte short of a whole record is refused.
    EXPECT_FALSE(TObjektSatz::fromBytes(b.constData(), 511, r));
}

// Track records are 40 bytes: a kind at offset 0, a second integer at 4, three doubles at 8, 16
// and 24, and an 8-byte tail.
TEST(Datensaetze, TrackSatzKinds)
{
    const QByteArray p = TTrackSatz::punkt(46.5, 13.75, 1614.678).toBytes();
    ASSERT_EQ(p.size(), 40);
    // Kind 1 is a point, and its second integer and its tail stay zero.
    EXPECT_EQ(i32at(p, 0), 1);
    EXPECT_EQ(i32at(p, 4), 0);
    EXPECT_EQ(f64at(p, 8), 46.5);
    EXPECT_EQ(f64at(p, 16), 13.75);
    EXPECT_EQ(f64at(p, 24), 1614.678);
    EXPECT_EQ(p.mid(32), QByteArray(8, '\0'));

    // A time record has kind 2, and its three values sit in the same double slots as a point's
    // coordinates.
    const QByteArray z = TTrackSatz::zeitsatz(40000.25, M_PI / 2, 3.888).toBytes();
    EXPECT_EQ(i32at(z, 0), 2);
    EXPECT_EQ(f64at(z, 8), 40000.25);
    EXPECT_EQ(f64at(z, 16), M_PI / 2);
    EXPECT_EQ(f64at(z, 24), 3.888);

    // a 40-character name keeps its first 27 characters in bytes 8..35
    const QByteArray t = TTrackSatz::textsatz(TTrackSatz::Name, QByteArray(40, 'x')).toBytes();
    // The kind passed to textsatz, here Name, is stored at offset 0 as the value 3.
    EXPECT_EQ(i32at(t, 0), 3);
    // The text slot is a length byte at 8 and 27 characters at 9 to 35, so 27 is the most that can
    // be kept. Bytes 36 to 39 stay zero.
    EXPECT_EQ(uint8_t(t[8]), 27);
    EXPECT_EQ(t.mid(9, 27), QByteArray(27, 'x'));
    EXPECT_EQ(t.mid(36), QByteArray(4, '\0'));

    // A segment end has kind 9 and nothing else. The default ende() has kind 0, so its whole
    // record is zero.
    EXPECT_EQ(TTrackSatz::ende(TTrackSatz::Segmentende).toBytes(), QByteArray("\x09\0\0\0", 4) + QByteArray(36, '\0'));
    EXPECT_EQ(TTrackSatz::ende().toBytes(), QByteArray(40, '\0'));
}

// Length bytes that claim more than their field holds are cut to the field's size, and a partial
// record at the end of a file is not returned.
TEST(Datensaetze, ReadersClampLengthsAndStopAtShortRecord)
{
    QTemporaryDir dir;
    // a name length byte of 200 in a field of 63, a text of 255 in 127
    QByteArray o = TObjektSatz().toBytes();
    // 200 is more than the 63-byte name field, so the reader keeps exactly the 63 'a's that were
    // written.
    o[64] = char(200);
    std::memset(o.data() + 65, 'a', 63);
    // 255 is more than the 127-byte text field, so the text comes back as 127 bytes, all of them
    // zero.
    o[128] = char(255);
    QByteArray o2 = TObjektSatz().toBytes();
    o2[0] = 1;
    QFile f(dir.filePath("Poi.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(o);
    f.write(o2);
    // 100 bytes are less than one 512-byte record, so the file counts as two records.
    f.write(QByteArray(100, 'z')); // torn record
    f.close();
    const auto s = project::leseObjektDatei(dir.filePath("Poi.dat"));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].Name, QByteArray(63, 'a'));
    EXPECT_EQ(s[0].Text.size(), 127);
    EXPECT_EQ(s[1].Nummer, 1);

    TObjektSatz one;
    // Records are counted from 0: index 1 is the second whole record, index 2 would be the partial
    // one, and -1 is out of range.
    EXPECT_TRUE(project::leseObjektSatz(dir.filePath("Poi.dat"), 1, one));
    EXPECT_FALSE(project::leseObjektSatz(dir.filePath("Poi.dat"), 2, one));
    EXPECT_FALSE(project::leseObjektSatz(dir.filePath("Poi.dat"), -1, one));
    // A file that does not exist gives an empty list.
    EXPECT_TRUE(project::leseTrackDatei(dir.filePath("missing.dat")).empty());

    // a track text length byte above 27 is clamped
    QByteArray t = TTrackSatz::textsatz(3, "abc").toBytes();
    // 39 is more than the 27 characters the slot holds.
    t[8] = char(39);
    QFile g(dir.filePath("Track.dat"));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(t);
    // Writes 39 bytes, one short of a 40-byte record, so only the first record is read.
    g.write(QByteArray(39, '\1'));
    g.close();
    const auto tr = project::leseTrackDatei(dir.filePath("Track.dat"));
    ASSERT_EQ(tr.size(), 1u);
    EXPECT_EQ(tr[0].Text.size(), 27);
}

// Route and track files are read in pieces: files that end before, on and
// after a piece's end, and over several pieces with a short last one, with
// and without a torn record at the end, give every whole record in order.
TEST(Datensaetze, TrackFilesAreReadWholeAcrossTheirPieces)
{
    // StueckSaetze is the number of records in one piece. The counts n-1, n, n+1 and 2n+5 make the
    // file end before a piece boundary, on one, just after one, and after several pieces with a
    // short last piece.
    constexpr qint64 n = project::TrackDateiLeser::StueckSaetze;
    QTemporaryDir dir;
    const QString p = dir.filePath("Track.dat");
    for (qint64 anzahl : {n - 1, n, n + 1, 2 * n + 5}) {
        for (bool zerrissen : {false, true}) {
            SCOPED_TRACE(testing::Message() << anzahl << " records" << (zerrissen ? " and a torn one" : ""));
            QByteArray alles;
            for (qint64 i = 0; i < anzahl; ++i)
                alles += TTrackSatz::punkt(double(i) / 1000, 1, 0).toBytes();
            if (zerrissen)
                alles += QByteArray(13, '\7');
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(alles);
            f.close();
            const auto s = project::leseTrackDatei(p);
            ASSERT_EQ(qint64(s.size()), anzahl);
            for (qint64 i = 0; i < anzahl; ++i)
                ASSERT_EQ(s[size_t(i)].breite(), double(i) / 1000) << "record " << i;
        }
    }
}

TEST(Datensaetze, AppendingContinuesAfterWholeRecords)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("Track.dat");
    {
        project::SatzAnhaenger a(p, TTrackSatz::Groesse);
        ASSERT_TRUE(a.offen());
        // A new file holds no records.
        EXPECT_EQ(a.anzahl(), 0);
        a.schreibe(TTrackSatz::punkt(1, 2, 3));
        a.schliesse();
    }
    {
        QFile f(p); // a damaged file with a torn record at its end
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Leaves 13 stray bytes after the one whole record.
        f.write(QByteArray(13, '\7'));
    }
    {
        project::SatzAnhaenger a(p, TTrackSatz::Groesse);
        // Only whole records are counted when the file is opened again.
        EXPECT_EQ(a.anzahl(), 1);
        // The scope ends without a call to schliesse, yet the record can still be read below.
        a.schreibe(TTrackSatz::punkt(4, 5, 6));
    }
    const auto s = project::leseTrackDatei(p);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].breite(), 4.0);
    // 80 bytes are exactly two 40-byte records, so the 13 stray bytes are not left in the file.
    EXPECT_EQ(QFileInfo(p).size(), 80);

    // an empty file is deleted on request
    const QString leer = dir.filePath("Route.dat");
    {
        project::SatzAnhaenger a(leer, TTrackSatz::Groesse);
        // schliesse(true) on a file that holds no record removes the file.
        a.schliesse(true);
    }
    EXPECT_FALSE(QFile::exists(leer));
}

} // namespace
