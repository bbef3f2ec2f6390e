// Reading XML piece by piece and decoding its 8-bit texts.
#include "coords/xmldatei.h"

#include <QBuffer>
#include <gtest/gtest.h>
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
