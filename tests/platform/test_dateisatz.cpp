// Putting a set of cache files in place as one: with a rename failing at
// each step (and the putting back failing as well), every place ends new,
// or every place as it was, or the set is marked as mixed; nothing is left
// behind but the mark.
#include "platform/dateisatz.h"
#include "tests/common/testutil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <set>

namespace {

// The rename put into the sets: counts the calls and fails those whose
// number is in `fehlschritte` (counted from 1).
int schritt = 0;
std::set<int> fehlschritte;
int umbenennenMitFehler(const char* alt, const char* neu)
{
    if (fehlschritte.count(++schritt)) {
        errno = EIO;
        return -1;
    }
    return std::rename(alt, neu);
}

struct EigenerUmbenenner {
    EigenerUmbenenner(std::set<int> f)
    {
        schritt = 0;
        fehlschritte = std::move(f);
        platform::setzeUmbenenner(&umbenennenMitFehler);
    }
    ~EigenerUmbenenner() { platform::setzeUmbenenner(nullptr); }
};

QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

void schreibe(const QString& pfad, const QByteArray& b, const QDateTime& zeit = {})
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
    f.flush();
    if (zeit.isValid())
        f.setFileTime(zeit, QFileDevice::FileModificationTime);
}

// A cache of three files: "eins" and "drei" hold earlier files, "zwei" is
// new to the set; "drei" comes last (with `letzteMarktGanz` it says the set
// is complete). The new files are written through the set, or moved in from
// a folder beside it (as a kept earlier state is put back).
struct Satzlauf {
    QTemporaryDir tmp;
    QString ordner = tmp.path() + "/cache/";
    QString beiseite = tmp.path() + "/beiseite/";
    QString marke = ordner + "Umbau.mrk";
    const QDateTime alt = QDateTime::currentDateTime().addDays(-3);
    const QStringList namen{"eins.dat", "zwei.dat", "drei.dat"};

    Satzlauf()
    {
        QDir().mkpath(ordner);
        QDir().mkpath(beiseite);
        schreibe(ordner + "eins.dat", "alt eins", alt);
        schreibe(ordner + "drei.dat", "alt drei", alt);
    }

    platform::Einsetzung lauf(bool verschieben, bool letzteMarktGanz)
    {
        platform::Dateisatz satz;
        for (const QString& n : namen) {
            const QByteArray inhalt = "neu " + n.toLatin1();
            if (verschieben) {
                schreibe(beiseite + n, inhalt);
                satz.verschiebe(beiseite + n, ordner + n);
            } else {
                QFileDevice* f = satz.neu(ordner + n);
                EXPECT_TRUE(f);
                if (f)
                    f->write(inhalt);
            }
        }
        EXPECT_TRUE(satz.aufDenDatentraeger());
        return satz.einsetzen(marke, letzteMarktGanz);
    }
};

const char* name(platform::Einsetzung e)
{
    switch (e) {
    case platform::Einsetzung::Ganz: return "Ganz";
    case platform::Einsetzung::Unveraendert: return "Unveraendert";
    case platform::Einsetzung::Gemischt: return "Gemischt";
    }
    return "?";
}

} // namespace

TEST(Dateisatz, ARenameFailingAtEachStepLeavesTheSetWholeOldOrMarked)
{
    using E = platform::Einsetzung;
    // The renames: 1-3 put eins, zwei, drei in place. A failure puts back
    // what moved, the latest first, and (with the completeness mark) the
    // earlier drei last: failing at 3 removes zwei, then renames eins (4)
    // and drei (5) back.
    const struct {
        std::set<int> fehler;
        bool letzteMarktGanz;
        E soll;
    } faelle[] = {
        {{}, true, E::Ganz},
        {{1}, true, E::Unveraendert},
        {{2}, true, E::Unveraendert},
        {{3}, true, E::Unveraendert},
        {{4}, true, E::Ganz},            // (a set in place makes no fourth rename)
        {{1, 2}, true, E::Gemischt},     // drei cannot come back
        {{2, 3}, true, E::Gemischt},     // eins cannot come back
        {{3, 4}, true, E::Gemischt},
        {{3, 5}, true, E::Gemischt},
        {{2}, false, E::Unveraendert},
        {{3}, false, E::Unveraendert},   // zwei removed, eins back (4)
        {{3, 4}, false, E::Gemischt},
    };
    for (const auto& f : faelle)
        for (const bool verschieben : {false, true}) {
            std::string fehler;
            for (int s : f.fehler)
                fehler += std::to_string(s) + ' ';
            SCOPED_TRACE("failing renames " + fehler + (f.letzteMarktGanz ? "with" : "without") +
                         " completeness mark, " + (verschieben ? "files moved in" : "files written"));
            Satzlauf s;
            platform::Einsetzung ist;
            {
                EigenerUmbenenner u(f.fehler);
                ist = s.lauf(verschieben, f.letzteMarktGanz);
            }
            EXPECT_STREQ(name(ist), name(f.soll));
            const auto nachher = testutil::ordnerinhalt(s.ordner);
            switch (ist) {
            case E::Ganz:
                EXPECT_EQ(nachher, (std::map<QString, QByteArray>{
                                       {"eins.dat", "neu eins.dat"}, {"zwei.dat", "neu zwei.dat"}, {"drei.dat", "neu drei.dat"}}));
                break;
            case E::Unveraendert:
                // byte for byte and with its times: no mark, no second name, no temporary file
                EXPECT_EQ(nachher, (std::map<QString, QByteArray>{{"eins.dat", "alt eins"}, {"drei.dat", "alt drei"}}));
                for (const char* n : {"eins.dat", "drei.dat"})
                    EXPECT_EQ(QFileInfo(s.ordner + n).lastModified().toSecsSinceEpoch(), s.alt.toSecsSinceEpoch()) << n;
                break;
            case E::Gemischt:
                // the mark stays, the complete set's last file is gone, every
                // other file is the new or the earlier one, nothing else
                EXPECT_TRUE(nachher.count("Umbau.mrk"));
                if (f.letzteMarktGanz)
                    EXPECT_FALSE(nachher.count("drei.dat"));
                for (const auto& [n, inhalt] : nachher)
                    if (n != "Umbau.mrk")
                        EXPECT_TRUE(inhalt == "neu " + n.toLatin1() || inhalt == "alt " + n.left(4).toLatin1())
                            << n.toStdString() << ": " << inhalt.constData();
                break;
            }
        }
}

// Nothing is changed when an earlier file cannot be kept under a second
// name (here a folder stands in its way) or the mark cannot be made.
TEST(Dateisatz, NothingChangesWhenTheEarlierStateCannotBeKept)
{
    for (const bool markeFehlt : {false, true}) {
        SCOPED_TRACE(markeFehlt ? "no mark" : "no second name");
        Satzlauf s;
        if (markeFehlt)
            s.marke = s.tmp.path() + "/fehlt/Umbau.mrk";
        else
            QDir().mkpath(s.ordner + "drei.dat.vorher/x");
        const auto vorher = testutil::ordnerinhalt(s.ordner);
        EXPECT_STREQ(name(s.lauf(false, true)), "Unveraendert");
        EXPECT_EQ(testutil::ordnerinhalt(s.ordner), vorher);
    }
}

// A mark that was there before the set began is another set's (a cache left
// mixed): whatever becomes of this set, the mark stays for the next start.
TEST(Dateisatz, AMarkThatWasThereStaysWhateverBecomesOfTheSet)
{
    using E = platform::Einsetzung;
    const struct {
        const char* name;
        std::set<int> fehler;
        bool ohneZweitenNamen;
        E soll;
    } faelle[] = {
        {"put in place", {}, false, E::Ganz},
        {"no second name for an earlier file", {}, true, E::Unveraendert},
        {"a rename failing, all put back", {2}, false, E::Unveraendert},
        {"a rename failing, putting back failing", {1, 2}, false, E::Gemischt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Satzlauf s;
        schreibe(s.marke, "");
        if (f.ohneZweitenNamen)
            QDir().mkpath(s.ordner + "drei.dat.vorher/x");
        platform::Einsetzung ist;
        {
            EigenerUmbenenner u(f.fehler);
            ist = s.lauf(false, true);
        }
        EXPECT_STREQ(name(ist), name(f.soll));
        EXPECT_TRUE(QFileInfo::exists(s.marke)) << "the mark of the mixed cache was taken away";
    }
}

// A file moved into the set (as a kept earlier state is put back) that ends
// up not in place goes back where it came from, whatever place it took: so
// the set can be put in place again later.
TEST(Dateisatz, AFileMovedInGoesBackWhereItCameFromWhenTheSetIsNotPutInPlace)
{
    for (const int fehler : {2, 3}) // (a first rename failing has moved nothing)
        for (const bool letzteMarktGanz : {false, true}) {
            SCOPED_TRACE("failing rename " + std::to_string(fehler) + (letzteMarktGanz ? " with" : " without") +
                         " completeness mark");
            Satzlauf s;
            platform::Einsetzung ist;
            {
                EigenerUmbenenner u({fehler});
                ist = s.lauf(true, letzteMarktGanz);
            }
            EXPECT_STREQ(name(ist), "Unveraendert");
            EXPECT_EQ(testutil::ordnerinhalt(s.beiseite),
                      (std::map<QString, QByteArray>{
                          {"eins.dat", "neu eins.dat"}, {"zwei.dat", "neu zwei.dat"}, {"drei.dat", "neu drei.dat"}}));
            // and a second try puts it in place
            platform::Dateisatz noch;
            for (const QString& n : s.namen)
                noch.verschiebe(s.beiseite + n, s.ordner + n);
            EXPECT_STREQ(name(noch.einsetzen(s.marke, letzteMarktGanz)), "Ganz");
            EXPECT_EQ(testutil::ordnerinhalt(s.ordner),
                      (std::map<QString, QByteArray>{
                          {"eins.dat", "neu eins.dat"}, {"zwei.dat", "neu zwei.dat"}, {"drei.dat", "neu drei.dat"}}));
        }
}
