// Reading XML piece by piece and decoding its 8-bit texts.
#include "coords/xmldatei.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

std::vector<QByteArray> allPieces(const QByteArray& data, int capacity = 255)
{
    QBuffer buf;
    buf.setData(data);
    buf.open(QIODevice::ReadOnly);
    std::vector<QByteArray> out;
    for (int guard = 0; guard < 1000; ++guard) {
        QByteArray piece = "stale";
        readxmlelement(buf, piece, capacity);
        out.push_back(piece);
        if (buf.atEnd())
            break;
    }
    return out;
}

} // namespace

TEST(ReadXmlElement, SplitsAtEachClosingBracketWithoutLineBreaksOrLeadingBlanks)
{
    const QByteArray gpx =
        "<?xml version=\"1.0\"?>\r\n<gpx>\r\n  <trkpt lat=\"54.1\"\tlon=\"12.2\">\r\n"
        "    <ele>12.5</ele>\n  </trkpt>\n</gpx>\n";
    const std::vector<QByteArray> expected = {
        "<?xml version=\"1.0\"?>", "<gpx>", "<trkpt lat=\"54.1\"lon=\"12.2\">",
        "<ele>", "12.5</ele>", "</trkpt>", "</gpx>", ""};
    EXPECT_EQ(allPieces(gpx), expected);
}

TEST(ReadXmlElement, EndOfDataAndUnfinishedLastPiece)
{
    // Without a final '>' the rest is the piece; at the end an empty piece.
    EXPECT_EQ(allPieces("<a>text"), (std::vector<QByteArray>{"<a>", "text"}));
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    QByteArray piece = "x";
    readxmlelement(empty, piece);
    EXPECT_TRUE(piece.isEmpty());
}

TEST(ReadXmlElement, BlanksLeadingTrailingAndSingle)
{
    EXPECT_EQ(allPieces("   a b  >"), (std::vector<QByteArray>{"a b  >"}));
    // A piece of one blank stays one blank; leading blanks of ">" go.
    QBuffer buf;
    buf.setData(QByteArray(" "));
    buf.open(QIODevice::ReadOnly);
    EXPECT_EQ(readxmlelement(buf), QByteArray(" "));
    EXPECT_EQ(allPieces("  >"), (std::vector<QByteArray>{">"}));
}

TEST(ReadXmlElement, LongPieceIsCutButReadOnToItsEnd)
{
    const auto pieces = allPieces("<name>abcdefghijklmnop</name><b>", 8);
    const std::vector<QByteArray> expected = {"<name>", "abcdefgh", "<b>"};
    EXPECT_EQ(pieces, expected);
}

TEST(ReadXmlElement, BytesAreNotDecodedAndBracketInAttributeEndsPiece)
{
    const QByteArray data = "<name>K\xC3\xB6ln\xF6</name><a v=\"x>y\">";
    const auto pieces = allPieces(data);
    ASSERT_GE(pieces.size(), 4u);
    EXPECT_EQ(pieces[1], QByteArray("K\xC3\xB6ln\xF6</name>"));
    EXPECT_EQ(pieces[2], QByteArray("<a v=\"x>"));
    EXPECT_EQ(pieces[3], QByteArray("y\">"));
}

TEST(DecodeXmlText, EntitiesAreResolvedOnceAndCaseSensitively)
{
    struct Case { QByteArray in; QString out; } cases[] = {
        {"", ""},
        {"a &lt; b &gt; c", "a < b > c"},
        {"&quot;&apos;&amp;&#34;&#35;&#36;&#37;&#38;&#39;", "\"'&\"#$%&'"},
        {"&amp;lt;", "&lt;"},          // one level only
        {"&AMP;", "&AMP;"},            // case-sensitive
        {"Tom & Jerry", "Tom & Jerry"},
        {"end&", "end&"},              // lone '&' at the end
        {"&#60;&#x41;", "&#60;&#x41;"}, // other references stay as written
        {"&lt", "&lt"},                // no semicolon, no entity
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodexmltext(c.in), c.out) << c.in.constData();
}

TEST(DecodeXmlText, Utf8WithReplacementOfMalformedSequences)
{
    const QChar r(0xFFFD);
    struct Case { QByteArray in; QString out; } cases[] = {
        {"K\xC3\xB6ln", QString::fromUtf8("Köln")},
        {"K\xF6ln", QString("K") + r + "ln"},                 // Latin-1 byte
        {"\xE2\x82\xAC", QString(QChar(0x20AC))},              // euro sign
        {"\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")}, // outside the BMP
        {"a\xE2\x82", QString("a") + r},                        // truncated at the end
        {"\xE2\x82x", QString(r) + "x"},                        // missing continuation
        {"\xC0\xAF", QString(r) + r},                           // overlong
        {"\xED\xA0\x80", QString(r) + r + r},                   // surrogate
        {"\x80z", QString(r) + "z"},                            // stray continuation
        {"&#38;\xC3\xA4", QString::fromUtf8("&ä")},             // entity, then UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodexmltext(c.in), c.out) << c.in.toHex().constData();
}

namespace {

// Data given out a few bytes at a time, as a stream that cannot seek; -1
// after `fehlerNach` bytes when that is set.
class Stueckweise : public QIODevice {
public:
    Stueckweise(const QByteArray& daten, qint64 stueck, qint64 fehlerNach = -1)
        : daten_(daten), stueck_(stueck), fehlerNach_(fehlerNach)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* ziel, qint64 max) override
    {
        if (fehlerNach_ >= 0 && pos_ >= fehlerNach_)
            return -1;
        const qint64 n = std::min({max, stueck_, qint64(daten_.size()) - pos_});
        std::memcpy(ziel, daten_.constData() + pos_, std::size_t(n));
        pos_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray daten_;
    qint64 stueck_, fehlerNach_, pos_ = 0;
};

} // namespace

// The end of a document as its checks read it: the last bytes before the
// blanks at the end, whatever their length, the same from a file read
// backwards in blocks and from a stream read in pieces of any size.
TEST(Dokumentende, TheLastBytesBeforeTheBlanksAtTheEnd)
{
    const QByteArray lang(150000, ' ');
    const QByteArray daten[] = {
        "",
        " \r\n\t ",
        "</osm>",
        "<osm>\n</osm>\n",
        "abc" + QByteArray(20, ' ') + "def" + QByteArray(30, '\n'),
        "</osm>" + lang + "<!-- -->" + lang + "\t\r\n",
        "x" + lang + lang,
        QByteArray(70000, 'a') + "\n" + QByteArray(70000, 'b') + " \t" + lang,
        QByteArray("a\0b\0\0\0", 6) + lang, // NUL is no blank
    };
    for (const QByteArray& d : daten) {
        qsizetype e = d.size();
        while (e > 0 && QByteArrayView(" \t\r\n").contains(d[e - 1]))
            --e;
        for (const qsizetype laenge : {qsizetype(0), qsizetype(5), qsizetype(4096)}) {
            SCOPED_TRACE(testing::Message() << "data of " << d.size() << " bytes, " << laenge << " bytes wanted");
            const QByteArray soll = d.left(e).right(laenge);
            QBuffer datei;
            datei.setData(d);
            ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
            EXPECT_EQ(coords::dokumentende(datei, laenge), soll);
            for (const qint64 stueck : {1, 7, 65536, 1 << 20}) {
                if (stueck == 1 && d.size() > 1000)
                    continue;
                Stueckweise strom(d, stueck);
                EXPECT_EQ(coords::dokumentende(strom, laenge), soll) << "pieces of " << stueck;
            }
        }
    }
    Stueckweise kaputt("<osm>" + lang, 1000, 5000);
    EXPECT_EQ(coords::dokumentende(kaputt, 10), std::nullopt);
}
