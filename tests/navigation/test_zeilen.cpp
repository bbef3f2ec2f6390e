#include "navigation/zeilen.h"

#include <gtest/gtest.h>

namespace {

QList<QByteArray> sammle(navigation::Zeilensammler& s, const QByteArray& bytes)
{
    QList<QByteArray> z;
    s.fuettere(bytes, [&z](const QByteArray& l) { z << l; });
    return z;
}

TEST(Zeilensammler, LineEndsSevenBitsAndControlCharacters)
{
    navigation::Zeilensammler s;
    s.beginne(QByteArray());
    // CR LF, LF CR and runs of line ends give one line each, never empty ones;
    // a tab is dropped; bit 7 is cleared ("$" | 0x80 still starts a sentence).
    const QByteArray ein = QByteArray("ab\r\ncd\n\r\r\n") + char('$' | 0x80) + "e\tf\n";
    EXPECT_EQ(sammle(s, ein), (QList<QByteArray>{"ab", "cd", "$ef"}));
    // A line split over two reads is joined.
    EXPECT_TRUE(sammle(s, "$GP").isEmpty());
    EXPECT_EQ(sammle(s, "RMC\r\n"), QList<QByteArray>{"$GPRMC"});
}

TEST(Zeilensammler, LongLinesKeepTheirFirst127Characters)
{
    navigation::Zeilensammler s;
    s.beginne(QByteArray());
    QByteArray lang;
    for (int i = 0; i < 200; ++i)
        lang += char('A' + i % 26);
    const auto z = sammle(s, lang + "\n");
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0], lang.left(127));
}

TEST(Zeilensammler, FirstLineAfterOpeningIsMarked)
{
    navigation::Zeilensammler s;
    s.beginne(); // "X": the partial line read first never starts a sentence
    EXPECT_EQ(sammle(s, "$GPRMC,1\r\n$GPGGA\r\n"), (QList<QByteArray>{"X$GPRMC,1", "$GPGGA"}));
}

// A caller that takes a view gets the same lines as one that takes a copy,
// however the bytes are cut into reads.
TEST(Zeilensammler, ViewsAndCopiesGiveTheSameLines)
{
    QByteArray ein;
    quint32 x = 77;
    for (int i = 0; i < 20000; ++i) {
        const char c = char((x = x * 1103515245 + 12345) >> 16);
        ein += (i % 9 == 0) ? '\n' : (i % 5 == 0 ? char(c | 0x80) : c);
    }
    navigation::Zeilensammler kopie, blick;
    QList<QByteArray> k, b;
    for (qsizetype i = 0, n = 1; i < ein.size(); i += n, n = n % 97 + 1) {
        const qsizetype m = qMin(n, ein.size() - i);
        kopie.fuettere(ein.constData() + i, m, [&k](const QByteArray& l) { k << l; });
        blick.fuettere(ein.constData() + i, m, [&b](QByteArrayView l) { b << l.toByteArray(); });
    }
    EXPECT_GT(k.size(), 1000);
    EXPECT_EQ(k, b);
}

TEST(Datagramm, EverySentenceOfADatagramIsKept)
{
    const struct {
        QByteArray datagramm;
        QList<QByteArray> zeilen;
    } faelle[] = {
        {"!AIVDM,a*00", {"!AIVDM,a*00"}},                                   // no line end: whole
        {"$A*00\r\n", {"$A*00"}},                                           // nothing after the end
        {"$A\r\n$B\r\n$C\r\n$D\r\n", {"$A", "$B", "$C", "$D"}},             // many sentences
        {"$A\n$B\r$C\r\n\r\n$D", {"$A", "$B", "$C", "$D"}},                 // mixed line ends
        {"\r\n\n", {}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(navigation::teileDatagramm(f.datagramm), f.zeilen) << f.datagramm.toStdString();
    // Each line is cut to 255 characters.
    const auto z = navigation::teileDatagramm(QByteArray(300, 'x') + "\r\n$B");
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0].size(), 255);
    EXPECT_EQ(z[1], "$B");
}

} // namespace
