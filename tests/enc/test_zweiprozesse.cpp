// Two processes importing into one chart cache at once: each folder import
// reads the catalogue, converts its cells and writes the catalogue again.
// They take turns through the cache's lock, so no cell of either is lost.
#include "tests/common/testutil.h"
#include "tests/common/zweiprozesse.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

TEST(EncZweiProzesse, TwoFolderImportsIntoOneCacheKeepEveryCell)
{
    QTemporaryDir tmp;
    const QString cache = tmp.path() + "/Enc_data/";
    QDir().mkpath(cache);
    // two exchange folders of eight cells each (copies of one small cell)
    QStringList zellen[2];
    for (int o = 0; o < 2; ++o) {
        const QString ordner = tmp.path() + QString("/set%1/").arg(o);
        QDir().mkpath(ordner);
        for (int i = 0; i < 8; ++i) {
            const QString name = QString("GB4T%1%2AA").arg(o).arg(i);
            ASSERT_TRUE(QFile::copy(testutil::fixture("enc/GB4GDAL1.000"), ordner + name + ".000"));
            zellen[o] << name;
        }
    }
    ASSERT_NO_FATAL_FAILURE(testutil::zweiZugleich(
        "encconvert", {{tmp.path() + "/set0/", cache}, {tmp.path() + "/set1/", cache}}, cache));
    QProcess dump;
    dump.start(testutil::tool("encdump"), {cache});
    ASSERT_TRUE(dump.waitForFinished(testutil::kProzessGrenze));
    const QByteArray text = dump.readAllStandardOutput();
    EXPECT_TRUE(text.contains("Catalog.dat records=16")) << text.left(400).constData();
    for (const QStringList& z : zellen)
        for (const QString& name : z)
            EXPECT_TRUE(text.contains("CAT " + name.toLatin1() + " ")) << name.toStdString();
}
