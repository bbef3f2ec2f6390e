// The streaming XML reader: tags in any layout, across its read blocks.
#include "osm/osmxml.h"

#include <QBuffer>
#include <QTemporaryFile>
#include <random>
#include <gtest/gtest.h>

using namespace osm;

namespace {

std::vector<std::string> alle(const QByteArray& text)
{
    // QBuffer needs a non-const QByteArray, so the reader works on a local copy of the text.
    QByteArray kopie = text;
    QBuffer b(&kopie);
    b.open(QIODevice::ReadOnly);
    OsmXmlLeser l(&b);
    OsmXmlTag t;
    std::vector<std::string> v;
    // Each tag becomes "/" for an end tag, then the name, "!" for a self-closing tag, then the id
    // in brackets (empty when the tag has none), e.g. "node![1]" or "/way[]".
    while (l.naechster(t))
    {
        std::string s(t.ende ? 1 : 0, '/');
        s.append(t.name);
        if (t.leer)
            s.push_back('!');
        s.append("[").append(t.attr("id").toStdString()).append("]");
        v.push_back(s);
    }
    return v;
}

} // namespace

TEST(OsmXml, AufbauUndSonderteile)
{
    // The declaration, the comment and the CDATA section give no tags. A '>' or the other quote
    // inside a quoted value does not end the tag. Line breaks may stand inside a tag and a space
    // before the closing '>'.
    const QByteArray text =
        "<?xml version='1.0'?>\n<!-- <node id=\"9\"/> im Kommentar -->\n<osm>"
        "<node id=\"1\" v=\"a>b\" w='x\"y'/><![CDATA[<node id=\"8\"/>]]>"
        "<way\n id=\"2\"\n>\n<nd ref=\"1\"/></way >\n"
        "<node id=\"3\" lat=\"1\"  <node id=\"4\"/>" // a tag never closed is dropped
        "</osm>";
    // Nodes 9 and 8 sit in the comment and the CDATA section, and node 3 is the unclosed tag, so
    // none of them appears.
    EXPECT_EQ(alle(text), (std::vector<std::string>{"osm[]", "node![1]", "way[2]", "nd![]", "/way[]", "node![4]", "/osm[]"}));
}

TEST(OsmXml, AttributeNachNamen)
{
    // Attributes are matched by their whole name, so "uid" ahead of "id" is not taken for it.
    // Spaces around '=' and single quotes are accepted.
    QByteArray text = "<node uid=\"5\" id = '7' user=\"a b\" lat=\"54.5\" v=\"&amp;&quot;\"/>";
    OsmXmlLeser l(text);
    OsmXmlTag t;
    ASSERT_TRUE(l.naechster(t));
    EXPECT_EQ(t.attr("id"), "7") << "uid does not count as id";
    EXPECT_EQ(t.attr("user"), "a b");
    EXPECT_EQ(t.attr("v"), "&amp;&quot;") << "entities stay as written";
    EXPECT_FALSE(t.hat("lon"));
    // The quote after "1" is never balanced, so the value runs to the end and no tag is returned.
    QByteArray kaputt = "<node id=\"1 lat=\"2\"/>";
    OsmXmlLeser k(kaputt);
    EXPECT_FALSE(k.naechster(t)) << "an unbalanced quote swallows the rest; nothing is made up";
}

TEST(OsmXml, TagsUeberBlockgrenzenUndLangeZeilen)
{
    // more than two read blocks of 4 MB; one tag of 5 MB in one line
    QByteArray text = "<osm>\n";
    // Each node line is about 55 bytes, so 120,000 of them make about 6.6 MB. With the 5 MB tag
    // the text spans three 4 MB blocks.
    const int n = 120000;
    for (int i = 0; i < n; ++i)
        text += "  <node id=\"" + QByteArray::number(i) + "\" lat=\"54.1234567\" lon=\"10.1234567\"/>\n";
    text += "<tag k=\"note\" v=\"" + QByteArray(5 << 20, 'x') + "\"/></osm>";
    QBuffer b(&text);
    b.open(QIODevice::ReadOnly);
    OsmXmlLeser l(&b);
    OsmXmlTag t;
    int knoten = 0;
    // This stays true only while every node's id equals its position and its lon is whole, so a
    // tag split or lost at a block end shows up here.
    bool reihe = true;
    qsizetype lang = 0;
    while (l.naechster(t)) {
        if (t.name == "node") {
            reihe = reihe && t.attr("id") == QByteArray::number(knoten) && t.attr("lon") == "10.1234567";
            ++knoten;
        } else if (t.name == "tag") {
            lang = t.attr("v").size();
        }
    }
    EXPECT_FALSE(l.fehler());
    EXPECT_EQ(knoten, n);
    EXPECT_TRUE(reihe);
    EXPECT_EQ(lang, 5 << 20);

    QByteArray riesig = "<tag v=\"" + QByteArray(5 << 20, 'y') + "\"/>";
    QBuffer r(&riesig);
    r.open(QIODevice::ReadOnly);
    // The second argument caps the size of a tag at 1000 bytes, far below the 5 MB value.
    OsmXmlLeser begrenzt(&r, 1000);
    EXPECT_FALSE(begrenzt.naechster(t));
    EXPECT_TRUE(begrenzt.fehler()) << "a tag beyond the limit ends the reading with an error";
}

TEST(OsmXml, ZerlegteTagsWieDieAllgemeineSuche)
{
    // tags in the plain form and slightly broken ones, read with and without
    // splitting the attributes: the same tags with the same attribute values
    std::mt19937 zufall(11);
    // The fixed seed makes the random text the same on every run.
    auto wahl = [&](std::initializer_list<const char*> v) { return QByteArray(v.begin()[zufall() % v.size()]); };
    QByteArray text = "<osm>\n";
    for (int k = 0; k < 3000; ++k) {
        QByteArray t = "<" + wahl({"node", "way", "nd", "tag", "a"});
        const int n = int(zufall() % 6);
        for (int a = 0; a < n; ++a) {
            const QByteArray q = wahl({"\"", "'"});
            // The chosen quote is removed from the value, so every value is balanced before a
            // stray character may be inserted.
            t += wahl({" ", "\n  ", "\t", ""}) + wahl({"id", "lat", "lon", "k", "v", "uid", "ref"}) + wahl({"=", " = ", "=\n"}) + q
                + wahl({"1", "54.5", "a b", "x>y", "<", "'", "\"", "/", ""}).replace(q, "") + q;
        }
        t += wahl({"/>", ">", " />", "\n>", "/ >"});
        // One tag in eight gets a stray character, which makes the broken tags.
        if (zufall() % 8 == 0) // a character inserted anywhere
            t.insert(qsizetype(zufall() % t.size()), wahl({"\"", "'", "<", ">", "/", "=", " ", "x"}));
        // One line in three adds an end tag "</a>", so end tags are compared too.
        text += t + (zufall() % 3 == 0 ? "</a>" : "") + "\n";
    }
    text += "</osm>\n";
    // Each tag records its name, its flags, the raw attribute text and the value of each listed
    // attribute, or "-" when it is absent, so misses must agree as well as hits.
    auto lies = [&](bool zerlegen) {
        std::vector<std::string> v;
        OsmXmlLeser l(text);
        l.setZerlegen(zerlegen);
        OsmXmlTag t;
        while (l.naechster(t)) {
            std::string s = std::string(t.name) + (t.ende ? "/e" : "") + (t.leer ? "/l" : "") + "|" + std::string(t.attrs);
            for (const char* a : {"id", "lat", "lon", "k", "v", "uid", "ref", "x"}) {
                std::string_view w;
                if (t.attr(a, w))
                    s.append("|").append(a).append("=").append(w);
                else
                    s.append("|-");
            }
            v.push_back(s);
        }
        return v;
    };
    const auto schnell = lies(true), allgemein = lies(false);
    // There are more than 3000 tags because <osm>, </osm> and the added "</a>" tags come on top of
    // the 3000 generated ones.
    EXPECT_GT(schnell.size(), 3000u);
    ASSERT_EQ(schnell.size(), allgemein.size());
    for (std::size_t i = 0; i < schnell.size(); ++i)
        ASSERT_EQ(schnell[i], allgemein[i]) << i;
}

TEST(OsmXml, DateiInBloeckenWieImSpeicher)
{
    // A file is read in blocks: tags, comments and a tag of 2.5 MB that
    // cross the block ends give what the text in memory gives.
    std::mt19937 zufall(5);
    // At least 4 MB (4 << 20) of random tags and comments, so that tags and comments cross the
    // ends of the read blocks.
    QByteArray text = "<?xml version='1.0'?>\n<osm>\n";
    int i = 0;
    while (text.size() < (4 << 20)) {
        const QByteArray id = QByteArray::number(i++);
        switch (zufall() % 5) {
        case 0:
            text += "  <node id=\"" + id + "\" user=\"" + QByteArray(int(zufall() % 300), 'u') + "\" lat=\"54.1\"/>\n";
            break;
        case 1:
            // Dashes are broken into "- ", so the comment body never holds "--" and cannot end the
            // comment early.
            text += "<!-- " + QByteArray(int(zufall() % 5000), '-').replace("--", "- ") + " -->";
            break;
        case 2:
            text += "<way id='" + id + "'\n><nd ref=\"" + id + "\"/></way>";
            break;
        case 3:
            text += "<tag k=\"a>b\" id=\"" + id + "\" v=\"" + QByteArray(int(zufall() % 7000), 'v') + "\"/>";
            break;
        default:
            text += "<node id=\"" + id + "\">\n</node>\n";
        }
        // A single tag of 5 << 19 bytes (2.5 MB) is added after the 300th item.
        if (i == 300)
            text += "<tag id=\"lang\" v=\"" + QByteArray(5 << 19, 'x') + "\"/>";
    }
    text += "</osm>\n";
    QTemporaryFile datei;
    ASSERT_TRUE(datei.open());
    ASSERT_EQ(datei.write(text), text.size());
    // The reader must start at offset 0 of the file just written.
    ASSERT_TRUE(datei.seek(0));

    auto lies = [](OsmXmlLeser& l) {
        std::vector<std::string> v;
        OsmXmlTag t;
        while (l.naechster(t)) {
            // Storing the length and the first 12 characters of each value keeps the strings small
            // while still catching truncated or shifted values.
            std::string s = std::string(t.name) + (t.ende ? "/e" : "") + (t.leer ? "/l" : "") + "|"
                            + std::to_string(t.attrs.size());
            for (const char* a : {"id", "user", "v"})
                s.append("|").append(std::to_string(t.attr(a).size())).append(t.attr(a).left(12).toStdString());
            v.push_back(s);
        }
        EXPECT_FALSE(l.fehler());
        return v;
    };
    OsmXmlLeser ausDatei(&datei);
    OsmXmlLeser ausSpeicher(text);
    const auto a = lies(ausDatei), b = lies(ausSpeicher);
    EXPECT_GT(a.size(), 1000u);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k)
        ASSERT_EQ(a[k], b[k]) << k;

    // The file is read again with a 100,000 byte limit. The 7,000 byte tags stay under it, and
    // only the 2.5 MB tag goes beyond it.
    ASSERT_TRUE(datei.seek(0));
    OsmXmlLeser begrenzt(&datei, 100000);
    OsmXmlTag t;
    while (begrenzt.naechster(t)) {
    }
    EXPECT_TRUE(begrenzt.fehler()) << "the tag of 2.5 MB is beyond the limit";
}
