/*
 * Searches OSM and ENC chart texts for a term, one hit per OK, and centres the map on it with a
 * marker. Text and terms are normalized by suchtextnorm or suchtextnormUnicode, so case, accents,
 * punctuation and an E after a vowel do not matter. OKBitBtnClick continues the OSM scan at
 * SuchOsmSatz and the ENC scan at SuchEncZelle/SuchEncSatz, and stops at the first matching
 * object. Each hit pushes a line onto BackListBox that records where that scan began; the stack's
 * first line holds the map view from before the search. BackBitBtnClick pops lines and runs the
 * search again from the earlier place, or restores the view. suchreset, called on any change of
 * text or source, clears all positions and the stack.
 */
#include "editors/suchform.h"

#include "coords/geostring.h"
#include "coords/wertetexte.h"
#include "editors/gemeinsam.h"
#include "enc/encsaetze.h"
#include "enc/enczeichnen.h"
#include "mapview/ansichtsteuerung.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/fensterregister.h"
#include "mapview/kartenzustand.h"
#include "osm/osmsatz.h"
#include "osm/osmtext.h"
#include "platform/standardsymbol.h"
#include "platform/cp1252.h"
#include "platform/hinweis.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TSuchForm* SuchForm = nullptr;

namespace editors {

namespace {

// Only ASCII letters are changed; other bytes pass unchanged.
char gross(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The base letter of a Windows-1252 letter with a diacritic; 0 for none.
const char* grundbuchstabe(uint8_t c)
{
    switch (c) {
    case 0x8A: case 0x9A: return "S";
    case 0x8C: case 0x9C: case 0xD8: case 0xF8: return "O";
    case 0x8E: case 0x9E: return "Z";
    case 0x9F: case 0xA5: case 0xB5: case 0xDD: case 0xFD: case 0xFF: return "Y";
    case 0xC7: case 0xE7: return "C";
    case 0xD0: case 0xF0: return "D";
    case 0xD1: case 0xF1: return "N";
    case 0xDE: case 0xFE: return "B";
    case 0xDF: return "SS";
    default: break;
    }
    if ((c >= 0xD2 && c <= 0xD6) || (c >= 0xF2 && c <= 0xF6)) return "O";
    if ((c >= 0xC0 && c <= 0xC6) || (c >= 0xE0 && c <= 0xE6)) return "A";
    if ((c >= 0xC8 && c <= 0xCB) || (c >= 0xE8 && c <= 0xEB)) return "E";
    if ((c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF)) return "I";
    if ((c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC)) return "U";
    return nullptr;
}

} // namespace

QByteArray suchtextnorm(const QByteArray& eingabe)
{
    // Example: "Goethe" and "Gothe" both become "GOTHE". The loop runs backwards, so a run such as
    // "EEE" shrinks to one "E".
    QByteArray s = eingabe;
    // From the last character down to the second: an "E" after a vowel goes.
    for (qsizetype i = s.size() - 1; i >= 1; --i) {
        const char v = gross(s[i - 1]);
        if ((v == 'A' || v == 'E' || v == 'I' || v == 'O' || v == 'U') && gross(s[i]) == 'E')
            s.remove(i, 1);
    }
    QByteArray n;
    n.reserve(s.size());
    for (char c : s) {
        const uint8_t u = uint8_t(c);
        // Digits, blanks and letters stay, with lower case made upper. Letters with a base letter
        // become that letter, and every other byte is dropped. Example: "St.-Pauli" becomes
        // "STPAULI".
        if (c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            n += c;
        else if (c >= 'a' && c <= 'z')
            n += gross(c);
        else if (const char* g = grundbuchstabe(u))
            n += g;
    }
    // Only one leading and one trailing blank are removed; inner blanks stay and must match too.
    if (n.startsWith(' '))
        n.remove(0, 1);
    if (n.endsWith(' '))
        n.chop(1);
    return n;
}

QByteArray suchtextnormUnicode(const QString& text)
{
    // Every letter becomes its base letter before the vowel rule, so that a
    // text with accents and one without read alike ("Musée", "Musee").
    // Letters of Windows-1252 follow its table; others lose their accents by
    // Unicode decomposition; what is left without a base letter goes.
    QByteArray g;
    g.reserve(text.size());
    for (const QChar c : text) {
        char b = platform::toCp1252Char(c.unicode());
        // A '?' result for a character that is not itself '?' marks a character with no
        // Windows-1252 byte. Its NFD form starts with the base letter, which is tried instead.
        if (b == '?' && c != QLatin1Char('?')) {
            const QString zerlegt = QString(c).normalized(QString::NormalizationForm_D);
            // If the base letter has no byte either, '?' stays, and suchtextnorm drops it.
            b = zerlegt.isEmpty() ? '?' : platform::toCp1252Char(zerlegt[0].unicode());
        }
        if (const char* basis = grundbuchstabe(uint8_t(b)))
            g += basis;
        else
            g += b;
    }
    return suchtextnorm(g);
}

} // namespace editors

namespace {

// Leading and trailing blanks go; a single character stays as it is.
QString beschnitten(const QString& t)
{
    if (t.size() <= 1)
        return t;
    qsizetype a = 0, e = t.size();
    while (a < e && t[a] == QLatin1Char(' '))
        ++a;
    while (e > a && t[e - 1] == QLatin1Char(' '))
        --e;
    return t.mid(a, e - a);
}

bool passt(const QByteArray& normText, const QByteArray& normTerm)
{
    // An empty term never matches, so a term that lost every character in normalization finds
    // nothing.
    return !normTerm.isEmpty() && normText.contains(normTerm);
}

QString zahl10(int64_t v)
{
    // The number as text for BackListBox lines, which BackBitBtnClick reads back from fixed
    // columns.
    return QString::fromLatin1(platform::strInt(v, 10));
}

} // namespace

// One ENC hit: the object's name, the info texts that matched, and the position in degrees, where
// -999 means no position.
struct TSuchForm::Treffer {
    QByteArray name;
    QByteArray info;
    QByteArray ninfo;
    double breite = -999;
    double laenge = -999;
};

TSuchForm::TSuchForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("SuchForm");
    mapview::meldeFensterAn("SuchForm", [] { return static_cast<QWidget*>(SuchForm); })
        .position("Such", {160, 160})
        .schliesstMitKarte()
        .verstecktAmEnde();
    setWindowTitle(QString::fromUtf8("Suchen"));
    editors::alsWerkzeugfenster(this);
    resize(447, 156);

    TextLabel = new QLabel(QStringLiteral("Text:"), this);
    TextLabel->setObjectName("TextLabel");
    TextEdit = new QLineEdit(this);
    TextEdit->setObjectName("TextEdit");
    TextEdit->setMaxLength(255);
    platform::setzeHinweis(TextEdit, QStringLiteral("Eingabe Suchtext"));
    TextEdit->installEventFilter(this);
    FindLabel = new QLabel(QStringLiteral("Gef. in:"), this);
    FindLabel->setObjectName("FindLabel");
    ListBox = new QListWidget(this);
    ListBox->setObjectName("ListBox");
    platform::setzeHinweis(ListBox, QStringLiteral("Gefunden in"));
    AnzahlLabel = new QLabel(QStringLiteral("Anzahl:"), this);
    AnzahlLabel->setObjectName("AnzahlLabel");
    AnzahlxLabel = new QLabel(QStringLiteral("0"), this);
    AnzahlxLabel->setObjectName("AnzahlxLabel");
    OSMCheckBox = new QCheckBox(QStringLiteral("OSM"), this);
    OSMCheckBox->setObjectName("OSMCheckBox");
    OSMCheckBox->setChecked(true);
    platform::setzeHinweis(OSMCheckBox, QStringLiteral("In OSM-Dateien suchen"));
    ENCCheckBox = new QCheckBox(QStringLiteral("ENC"), this);
    ENCCheckBox->setObjectName("ENCCheckBox");
    ENCCheckBox->setChecked(true);
    platform::setzeHinweis(ENCCheckBox, QStringLiteral("In ENC-Dateien suchen"));
    AbbrBitBtn = new QPushButton(QStringLiteral("Abbr."), this);
    platform::standardSymbolSetzen(AbbrBitBtn, QStyle::SP_DialogCancelButton);
    AbbrBitBtn->setObjectName("AbbrBitBtn");
    AbbrBitBtn->setAutoDefault(false);
    BackBitBtn = new QPushButton(QString::fromUtf8("Zurück"), this);
    platform::standardSymbolSetzen(BackBitBtn, QStyle::SP_ArrowBack);
    BackBitBtn->setObjectName("BackBitBtn");
    BackBitBtn->setAutoDefault(false);
    BackBitBtn->setEnabled(false);
    OKBitBtn = new QPushButton(QStringLiteral("&OK"), this);
    platform::standardSymbolSetzen(OKBitBtn, QStyle::SP_DialogOkButton);
    OKBitBtn->setObjectName("OKBitBtn");
    OKBitBtn->setDefault(true);

    auto* g = new QGridLayout(this);
    g->addWidget(TextLabel, 0, 0);
    g->addWidget(TextEdit, 0, 1, 1, 3);
    g->addWidget(FindLabel, 1, 0, Qt::AlignTop);
    g->addWidget(ListBox, 1, 1, 2, 3);
    g->addWidget(AnzahlLabel, 3, 0);
    g->addWidget(AnzahlxLabel, 3, 1);
    g->addWidget(OSMCheckBox, 3, 2);
    g->addWidget(ENCCheckBox, 3, 3);
    auto* k = new QHBoxLayout;
    k->addStretch();
    k->addWidget(AbbrBitBtn);
    k->addWidget(BackBitBtn);
    k->addWidget(OKBitBtn);
    g->addLayout(k, 4, 0, 1, 4);

    connect(TextEdit, &QLineEdit::textChanged, this, [this] { suchreset(); });
    connect(OSMCheckBox, &QCheckBox::clicked, this, [this] { suchreset(); });
    connect(ENCCheckBox, &QCheckBox::clicked, this, [this] { suchreset(); });
    connect(AbbrBitBtn, &QPushButton::clicked, this, &QWidget::hide);
    connect(BackBitBtn, &QPushButton::clicked, this, [this] { BackBitBtnClick(); });
    connect(OKBitBtn, &QPushButton::clicked, this, [this] { OKBitBtnClick(); });
    suchreset();
}

void TSuchForm::suchreset()
{
    // Every scan starts again from the first record and cell, and the search marker is hidden.
    SuchOsmSatz = SuchEncZelle = SuchEncSatz = SuchEncZelleVorher = SuchEncSatzVorher = 0;
    Ebenen.MarkeSichtbar = 0;
    BackListBox.clear();
    // The bottom line of the stack, kind 0, stores the current scale and centre in fixed columns
    // for BackBitBtnClick to restore.
    BackListBox << QStringLiteral("0 ") + QString::fromLatin1(formatzahl2(Karte.Masstab)) +
                       platform::strFixedQ(Karte.Hochwert, 11, 6) + platform::strFixedQ(Karte.Rechtswert, 11, 6);
    ListBox->clear();
    AnzahlxLabel->setText(QStringLiteral("0"));
    BackBitBtn->setEnabled(false);
}

int32_t TSuchForm::suchzelle(const QByteArray& zelle, const QByteArray& term, Treffer& t)
{
    // A cell whose Punkte.dat cannot be opened or positioned is skipped: the scan moves on to the
    // next cell at record 0.
    QFile f(platform::ordner().EncOrdner + QFile::decodeName(zelle) + QStringLiteral("/Punkte.dat"));
    if (!f.open(QIODevice::ReadOnly) || !f.seek(qint64(SuchEncSatz) * 32)) {
        SuchEncSatz = 0;
        ++SuchEncZelle;
        return 0;
    }
    QByteArray name, info, ninfo;
    // Records are 32 bytes. Codes 316, 302 and 399 start the name and the two info texts. Code 99
    // continues the text started last, any other nonzero code ends it, and code 0 closes an object
    // and tests it.
    QByteArray* laufend = nullptr;
    int32_t ergebnis = 0;
    int64_t nr = SuchEncSatz;
    char puffer[32];
    while (ergebnis == 0 && f.read(puffer, 32) == 32) {
        ++nr;
        TEncPunktSatz s;
        std::memcpy(s.b.data(), puffer, 32);
        const int32_t code = s.code();
        if (code == 316) {
            name = s.text();
            laufend = &name;
        } else if (code == 302) {
            info = s.text();
            laufend = &info;
        } else if (code == 399) {
            ninfo = s.text();
            laufend = &ninfo;
        } else if (code == 99) {
            if (laufend)
                *laufend += s.text();
        } else if (code != 0) {
            laufend = nullptr;
        } else {
            // Only the first 63 bytes of the name are compared and kept.
            name = name.left(63);
            const bool n = passt(editors::suchtextnorm(name), term);
            const bool i = !info.isEmpty() && passt(editors::suchtextnorm(info), term);
            const bool ni = !ninfo.isEmpty() && passt(editors::suchtextnorm(ninfo), term);
            if (n || i || ni) {
                // The object's class becomes the result; a class of 0 or less is still reported as
                // 1, because 0 means no hit.
                ergebnis = s.klasse();
                if (ergebnis <= 0)
                    ergebnis = 1;
                t.name = name;
                t.info = i ? info : QByteArray();
                t.ninfo = ni ? ninfo : QByteArray();
                t.breite = s.breite() / 1e7;
                t.laenge = s.laenge() / 1e7;
                // The start of this scan is kept for the back stack, and the next scan continues
                // with the record after the closing one.
                SuchEncZelleVorher = SuchEncZelle;
                SuchEncSatzVorher = SuchEncSatz;
                SuchEncSatz = int32_t(nr);
            }
            name.clear();
            info.clear();
            ninfo.clear();
            laufend = nullptr;
        }
    }
    // Reaching the end of the file, with or without a hit, moves on to the next cell at record 0.
    if (f.atEnd()) {
        SuchEncSatz = 0;
        ++SuchEncZelle;
    }
    return ergebnis;
}

const std::vector<bool>& TSuchForm::blockanfaenge(const QString& ordner, int64_t saetze)
{
    // Read again when a conversion or a renumbering changed the cache.
    const QFileInfo kat(ordner + QString::fromLatin1(osm::OsmCatalogDatei));
    const QFileInfo attrs(ordner + QString::fromLatin1(osm::OsmAttrsDatei));
    const QString stand = ordner + '|' + QString::number(saetze) + '|' + QString::number(kat.size()) + '|' +
                          QString::number(kat.lastModified().toMSecsSinceEpoch()) + '|' +
                          QString::number(attrs.lastModified().toMSecsSinceEpoch());
    // The key combines the folder, the record count, the catalog's size and time, and the
    // attribute file's time, so a change in any of them reads the block starts again.
    if (stand != Blockstand) {
        Blockanfang = osm::leseBlockanfaenge(ordner, saetze);
        Blockstand = stand;
    }
    return Blockanfang;
}

void TSuchForm::OKBitBtnClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ListBox->clear();
    // Text after the first '+' is a second term; each term is cut to 63 characters and trimmed.
    // Example: "Dom + Koeln" becomes "Dom+Koeln".
    const QString text = TextEdit->text().left(255);
    QString term1 = text, term2;
    const qsizetype plus = text.indexOf(QLatin1Char('+'));
    if (plus >= 0) {
        term1 = text.left(plus);
        term2 = text.mid(plus + 1);
    }
    term1 = beschnitten(term1.left(63));
    term2 = beschnitten(term2.left(63));
    const QString neu = plus >= 0 ? term1 + QLatin1Char('+') + term2 : term1;
    if (neu != text)
        TextEdit->setText(neu); // resets the search
    // The OSM texts are UTF-8 and are compared as such; the chart texts are
    // 8-bit Windows-1252 texts.
    const QByteArray osm1 = editors::suchtextnormUnicode(term1), osm2 = editors::suchtextnormUnicode(term2);
    // The charts are searched with the first term only.
    const QByteArray enc1 = editors::suchtextnorm(platform::toCp1252(term1));
    // A term that normalizes to nothing is not searched, and neither is a single character without
    // a second term. Example: "a" returns here, but "a+b" is searched.
    if (osm1.isEmpty() || (osm1.size() == 1 && osm2.isEmpty())) {
        QApplication::restoreOverrideCursor();
        return;
    }

    bool gefunden = false;
    double breite = -999, laenge = -999;
    QString gefundenIn;
    QString anzeigename;
    // The key picks the scale below: 'O' for OSM, or the third character of the cell name for ENC.
    char schluessel = 'X';

    if (OSMCheckBox->isChecked()) {
        gefundenIn = QStringLiteral("OSM");
        schluessel = 'O';
        const QString ordner = platform::ordner().OsmOrdner;
        QFile f(ordner + QString::fromLatin1(osm::OsmAttrsDatei));
        if (f.open(QIODevice::ReadOnly) && f.seek(qint64(SuchOsmSatz) * 32)) {
            // Flags indexed by record number that mark where a file block or an object begins.
            const std::vector<bool>& anfang = blockanfaenge(ordner, f.size() / 32);
            bool gesehen1 = false, gesehen2 = false;
            QString offen1, offen2;
            QByteArray gesammelt;
            // the first record of the line being gathered, -1 between lines
            int64_t zeilenanfang = -1;
            // the object's first way line (its vertices in Osmheli.osx), -1
            // for none; the result lines before the object
            int64_t linie = -1;
            // The list length when the current object began, so that its lines can be removed
            // again.
            int listeVorher = ListBox->count();
            auto vergiss = [&] {
                breite = laenge = -999;
                gefundenIn = QStringLiteral("OSM");
                gefunden = gesehen1 = gesehen2 = false;
                offen1.clear();
                offen2.clear();
                anzeigename.clear();
                linie = -1;
                listeVorher = ListBox->count();
            };
            // Lines that belong to no object with a place: what they matched
            // goes with them, and nothing of them passes to the next object.
            auto verwirf = [&] {
                while (ListBox->count() > listeVorher)
                    delete ListBox->takeItem(ListBox->count() - 1);
                vergiss();
            };
            int64_t nr = SuchOsmSatz;
            int64_t endmarke = -1;
            char p[32];
            while (f.read(p, 32) == 32) {
                const int64_t satz = nr++;
                // A length byte followed by up to 31 bytes of text; a length of 32 means the line
                // goes on in the next record.
                const uint8_t laenge32 = uint8_t(p[0]);
                if (std::size_t(satz) < anfang.size() && anfang[std::size_t(satz)]) {
                    // A file block or an object begins here: the lines before
                    // it that no end mark closed are those of an element that
                    // yielded no object.
                    verwirf();
                    gesammelt.clear();
                    zeilenanfang = -1;
                }
                if (zeilenanfang < 0)
                    zeilenanfang = satz;
                // Text is collected only until 4096 bytes are reached; further parts of the line
                // still count as records but add nothing.
                if (gesammelt.size() < 4096)
                    gesammelt.append(p + 1, std::min<int>(laenge32, 31));
                if (laenge32 == 32)
                    continue; // the line goes on in the next record
                const QByteArray t = gesammelt;
                const int64_t zeilensatz = zeilenanfang;
                gesammelt.clear();
                zeilenanfang = -1;
                if (zeilensatz == 0 && t == "Open Street Map")
                    continue; // the file's title
                if (t.startsWith("ll ")) {
                    breite = parsemaske(t.mid(2, 12));
                    laenge = parsemaske(t.mid(17, 12));
                    continue;
                }
                if (t.startsWith("li ")) {
                    bool ok = false;
                    const int64_t n = t.mid(2, 15).trimmed().toLongLong(&ok);
                    // Only the object's first way line is kept.
                    if (ok && linie < 0)
                        linie = n;
                    continue;
                }
                if (t == "**") {
                    // A way or area has no position line: it is shown at a
                    // vertex of its own line, the middle one.
                    if (gefunden && breite <= -90 && linie >= 0) {
                        const auto lauf =
                            osm::leseHeliLaufDatei(ordner + QString::fromLatin1(osm::OsmHeliDatei), linie);
                        if (!lauf.empty()) {
                            // Example: a run of 7 vertices uses vertex 3. Vertices are stored in
                            // 1e-7 degrees.
                            const auto& [b, l] = lauf[lauf.size() / 2];
                            breite = b / 1e7;
                            laenge = l / 1e7;
                        }
                    }
                    if (gefunden && breite > -90) {
                        endmarke = satz;
                        break;
                    }
                    verwirf(); // no hit, or a hit without any place
                    continue;
                }
                const QString zeile = osm::decodexmltext(t);
                const bool namenszeile = zeile.startsWith(QLatin1String("Name: "));
                // A name line sets the label shown for the hit. It is never listed itself, but it
                // can still match.
                if (namenszeile) {
                    gefundenIn = QStringLiteral("OSM-Name");
                    anzeigename = zeile.mid(6, 63);
                }
                const QByteArray norm = editors::suchtextnormUnicode(zeile);
                // With one term, each matching line is listed. With two terms, a line holding both
                // is listed at once; a line with only one is held in offen1 or offen2 until the
                // object has shown the other term. Example: a name with "Dom" and a street line
                // with "Koeln" make the object a hit, and only the street line is listed.
                if (osm2.isEmpty()) {
                    if (passt(norm, osm1)) {
                        if (!namenszeile)
                            ListBox->addItem(zeile);
                        gefunden = true;
                    }
                } else if (passt(norm, osm1) && passt(norm, osm2)) {
                    if (!namenszeile)
                        ListBox->addItem(zeile);
                    offen1.clear();
                    offen2.clear();
                    gefunden = true;
                } else if (passt(norm, osm1)) {
                    if (!namenszeile)
                        offen1 = zeile;
                    gesehen1 = true;
                } else if (passt(norm, osm2)) {
                    if (!namenszeile)
                        offen2 = zeile;
                    gesehen2 = true;
                }
                // Both flags stay set until the object ends, so after that every line matching
                // either term is listed at once.
                if (gesehen1 && gesehen2) {
                    if (!offen1.isEmpty())
                        ListBox->addItem(offen1);
                    if (!offen2.isEmpty())
                        ListBox->addItem(offen2);
                    offen1.clear();
                    offen2.clear();
                    gefunden = true;
                }
            }
            // lines at the end of the file that no end mark closed
            if (endmarke < 0)
                verwirf();
            if (gefunden) {
                // A kind digit, four blanks and the number where this scan began, so that Back can
                // read it from columns 6 to 15 and run the scan again.
                BackListBox << QStringLiteral("3    ") + zahl10(SuchOsmSatz);
                // the next search begins with the record after the end mark,
                // the first of the next object
                SuchOsmSatz = int32_t(endmarke + 1);
            }
        }
    }

    // Charts are searched only when OSM is off or gave no hit. The catalog holds one 256-byte
    // record per cell, and the loop goes from cell to cell until one yields a hit.
    if (!gefunden && ENCCheckBox->isChecked()) {
        gefundenIn = QStringLiteral("ENC");
        breite = laenge = -999;
        QFile cat(platform::ordner().EncOrdner + QStringLiteral("Catalog.dat"));
        if (cat.open(QIODevice::ReadOnly)) {
            const int64_t zellen = cat.size() / 256;
            while (!gefunden && SuchEncZelle >= 0 && SuchEncZelle < zellen) {
                TCatalogSatz c;
                cat.seek(int64_t(SuchEncZelle) * 256);
                if (cat.read(c.b.data(), 256) != 256)
                    break;
                const QByteArray name = c.name();
                schluessel = name.size() >= 3 ? name[2] : 'X';
                Treffer t;
                const int32_t code = suchzelle(name, enc1, t);
                if (code > 0) {
                    gefunden = true;
                    // The class name follows "ENC-" in the label.
                    gefundenIn = (QStringLiteral("ENC-") + encgetklasse(code)).left(63);
                    anzeigename = platform::fromCp1252(t.name);
                    breite = t.breite;
                    laenge = t.laenge;
                    if (!t.info.isEmpty())
                        ListBox->addItem(platform::fromCp1252(t.info));
                    if (!t.ninfo.isEmpty())
                        ListBox->addItem(platform::fromCp1252(t.ninfo));
                    // Kind 4 stores the cell and record where the hit's scan began, in columns
                    // 6–15 and 17–26.
                    BackListBox << QStringLiteral("4    ") + zahl10(SuchEncZelleVorher) + ' ' +
                                       zahl10(SuchEncSatzVorher);
                }
            }
        }
    }

    // The first line of the stack is the saved view, so the hit count is the stack size minus one.
    const int anzahl = int(BackListBox.size()) - 1;
    // Only a hit with a valid place moves the map centre and the marker there.
    if (gefunden && breite > -90 && laenge > -180) {
        AnzahlxLabel->setText(QString::number(anzahl));
        ListBox->insertItem(0, gefundenIn + QStringLiteral(": ") + anzeigename);
        Ebenen.MarkeHochwert = Karte.Hochwert = breite;
        Ebenen.MarkeRechtswert = Karte.Rechtswert = laenge;
        Ebenen.MarkeSichtbar = 1;
        int stufe = -1;
        // A third cell-name character of '1' to '6' sets a fixed scale. 'H', 'N' and 'O' only zoom
        // in to their scale when the map is further out. Any other key keeps the scale and only
        // redraws.
        switch (schluessel) {
        case '1': stufe = 13; break;
        case '2': stufe = 16; break;
        case '3': stufe = 19; break;
        case '4': stufe = 22; break;
        case '5': stufe = 24; break;
        case '6': stufe = 26; break;
        case 'H': stufe = Karte.Masstab < 14 ? 14 : -1; break;
        case 'N': stufe = Karte.Masstab < 24 ? 24 : -1; break;
        case 'O': stufe = Karte.Masstab < 22 ? 22 : -1; break;
        default: break;
        }
        if (stufe >= 0)
            mapview::ansicht::setmasstab(stufe);
        else
            editors::neuzeichnen();
    } else {
        // Without a hit, the list shows how many hits this series of searches had so far.
        ListBox->addItem(anzahl == 0 ? QStringLiteral("Not found")
                                     : QString::number(anzahl) + QStringLiteral(" Objects found"));
    }
    BackBitBtn->setEnabled(anzahl > 0);
    QApplication::restoreOverrideCursor();
}

void TSuchForm::BackBitBtnClick()
{
    const int n = int(BackListBox.size()) - 1;
    // Back needs at least one hit above the saved view.
    if (n <= 0)
        return;
    // The line below the top one holds where the previous hit's scan began. Both lines go, and
    // searching again from there pushes that line back when it finds the previous hit. With only
    // one hit, the line read is the saved view.
    const QByteArray zeile = BackListBox[n - 1].toLatin1().left(63);
    BackListBox.removeLast();
    BackListBox.removeLast();
    // Columns count from 1 with both ends included, matching the lines that suchreset and
    // OKBitBtnClick write.
    auto feld = [&zeile](int von, int bis) { return zeile.mid(von - 1, bis - von + 1); };
    switch (zeile.isEmpty() ? ' ' : zeile[0]) {
    case '0': {
        // The centre is set first, then the scans and the stack are reset, and finally the saved
        // scale is applied, clamped to the known scales.
        Karte.Hochwert = platform::val(feld(6, 15).trimmed());
        Karte.Rechtswert = platform::val(feld(16, 26).trimmed());
        suchreset();
        const int stufe = platform::valInt(feld(3, 4));
        mapview::ansicht::setmasstab(std::clamp(stufe, 0, MasstabAnzahl - 1));
        break;
    }
    case '3':
        SuchOsmSatz = platform::valInt(feld(6, 15).trimmed());
        OKBitBtnClick();
        break;
    case '4':
        SuchEncZelle = platform::valInt(feld(6, 15).trimmed());
        SuchEncSatz = platform::valInt(feld(17, 26).trimmed());
        OKBitBtnClick();
        break;
    default: break;
    }
}

void TSuchForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows and hides caused by the program reset the search; spontaneous ones, coming from
    // the window system, keep it.
    if (!e->spontaneous())
        suchreset();
}

void TSuchForm::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    if (e->spontaneous())
        return;
    // The map is redrawn only when a marker was shown, since suchreset hides it.
    const bool war = Ebenen.MarkeSichtbar != 0;
    suchreset();
    if (war)
        editors::neuzeichnen();
}

void TSuchForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        Dienste.showhilfe(4000);
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TSuchForm::eventFilter(QObject* o, QEvent* e)
{
    // Entering the text field resets; the window becoming active again (a
    // click into it after a look at the map) or a closed pop-up menu giving
    // the focus back does not, so that OK then searches on.
    if (o == TextEdit && e->type() == QEvent::FocusIn) {
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason)
            suchreset();
    }
    return QDialog::eventFilter(o, e);
}
