/*
 * Editor window for a single waypoint, built on TGpxEditorForm. Its fields hold name, type,
 * position, description, comment, link, time and elevation; any edit marks the form as unsaved
 * through setsave. savegpx turns the fields into one wpt element and writes it with the gpxtext
 * helpers, and loadgpx reads a file line by line back into the fields. eventFilter ties focus on
 * the position field to the map cursor, so map clicks reach setposition while it has focus.
 */
#include "editors/punkteform.h"

#include "coords/wertetexte.h"
#include "editors/dateidialog.h"
#include "editors/gemeinsam.h"
#include "editors/gpxtext.h"
#include "mapview/einstellungen.h"
#include "mapview/fensterregister.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"
#include "project/projektform.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPunkteForm* PunkteForm = nullptr;

namespace {
// The time the date field shows when no time is set; savegpx writes a time element only when the
// field differs from it.
const char* const OhneZeit = "01.01.2000 00:00:00";
const char* const PunktFilter = "Punkt-Datei (P*.gpx);;Gpx-Datei (*.gpx);;Alle Dateien (*)";
} // namespace

namespace editors {

QString formathoehe(const QString& text)
{
    // The leading "0" makes an empty or digit-less input parse as 0, which gives an empty result.
    QByteArray z = "0";
    for (QChar c : text.left(15)) {
        // Only digits are kept and both comma and point become a decimal point, so "12,5 m" reads
        // as 12.5; "1.2.3" does not parse and returns empty.
        if (c >= '0' && c <= '9')
            z += char(c.unicode());
        else if (c == ',' || c == '.')
            z += '.';
    }
    bool ok = false;
    const double v = platform::toDouble(std::string_view(z.constData(), size_t(z.size())), &ok);
    // Values of 0.06 or less count as no elevation.
    if (!ok || v <= 0.06)
        return {};
    return QString::fromLatin1(platform::strFixed(v, 3, 1));
}

} // namespace editors

TPunkteForm::TPunkteForm(QWidget* parent) : TGpxEditorForm(parent)
{
    setObjectName("PunkteForm");
    // Registers the window under "PunkteForm" with a default position, closing together with the
    // map.
    mapview::meldeFensterAn("PunkteForm", [] { return static_cast<QWidget*>(PunkteForm); })
        .position("Punkte", {140, 140})
        .schliesstMitKarte()
        .verstecktAmEnde();
    setWindowTitle(QString::fromUtf8("Punkt bearbeiten"));
    editors::alsWerkzeugfenster(this);

    // Help topic shown by the base form for this window.
    hilfethema_ = 23000;
    NameEdit = feld("NameEdit", 15);
    NameEdit->setText("P");
    TypComboBox = new QComboBox(this);
    TypComboBox->setObjectName("TypComboBox");
    TypComboBox->addItems({"PoI", "Foto", "Video", "Info"});
    // The form starts with the second entry, "Foto", chosen.
    TypComboBox->setCurrentIndex(1);
    positionsfelder();
    DescEdit = feld("DescEdit", 63);
    CmtEdit = feld("CmtEdit", 63);
    LinkEdit = feld("LinkEdit", 255);
    DatumMaskEdit = feld("DatumMaskEdit", 0);
    DatumMaskEdit->setInputMask("99.99.9999 99:99:99;_");
    DatumMaskEdit->setText(OhneZeit);
    HoeheEdit = feld("HoeheEdit", 0);

    dateiknoepfe();
    LinkBitBtn = knopf("LinkBitBtn", "&Link");

    auto* raster = new QGridLayout;
    int r = 0;
    auto reihe = [&](const QString& text, QWidget* w) {
        raster->addWidget(new QLabel(text, this), r, 0);
        raster->addWidget(w, r, 1);
        ++r;
    };
    reihe("Name", NameEdit);
    reihe("Typ", TypComboBox);
    reihe("Position", GeoposEdit);
    raster->addWidget(GeoposxLabel, r++, 1);
    reihe("Beschreibung", DescEdit);
    reihe("Kommentar", CmtEdit);
    auto* linkReihe = new QHBoxLayout;
    linkReihe->addWidget(LinkEdit, 1);
    linkReihe->addWidget(LinkBitBtn);
    raster->addWidget(new QLabel("Link", this), r, 0);
    raster->addLayout(linkReihe, r++, 1);
    reihe("Datum", DatumMaskEdit);
    reihe(QString::fromUtf8("Höhe"), HoeheEdit);
    raster->setColumnMinimumWidth(1, 240);
    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {NeuBitBtn, OpenBitBtn, SaveBitBtn, DelBitBtn, CentreBitBtn})
        knoepfe->addWidget(b);
    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(raster);
    spalte->addLayout(knoepfe);

    // The same file filter serves all three file dialogs.
    dialoge(PunktFilter, PunktFilter, PunktFilter);
    LinkOpenDialog = [this] {
        // The link dialog starts in the user folder and shows every file.
        return editors::oeffneDateiDialog(this, QString(), platform::ordner().Benutzerordner, "Alle Dateien (*)");
    };

    for (QLineEdit* e : {GeoposEdit, NameEdit, DescEdit, CmtEdit, LinkEdit, DatumMaskEdit, HoeheEdit})
        connect(e, &QLineEdit::textChanged, this, [this] { setsave(true); });
    // A type change also redraws the map.
    connect(TypComboBox, &QComboBox::currentIndexChanged, this, [this] {
        setsave(true);
        editors::neuzeichnen();
    });
    namensfeld(NameEdit, "P_XXXXXX");
    for (QWidget* w : {static_cast<QWidget*>(GeoposEdit), static_cast<QWidget*>(NameEdit),
                       static_cast<QWidget*>(HoeheEdit), static_cast<QWidget*>(TypComboBox)})
        w->installEventFilter(this);

    connect(LinkBitBtn, &QPushButton::clicked, this, [this] { LinkBitBtnClick(); });
    // After setup the form starts as saved.
    setsave(false);
}

void TPunkteForm::punkteneu()
{
    // The next free number for the "P_" prefix gives the default name.
    const QByteArray nummer = neueNummer("P_");
    GeoposEdit->clear();
    NameEdit->setText("P_" + QString::fromLatin1(nummer));
    DescEdit->clear();
    CmtEdit->clear();
    LinkEdit->clear();
    HoeheEdit->clear();
    DatumMaskEdit->setText(OhneZeit);
    // Typing in the fields changes the state, so setsave(false) afterwards shows the new point as
    // unsaved-free.
    GeoposxLabel->setText(editors::positionText(0, 0));
    setsave(false);
    show();
    editors::neuzeichnen();
    // The cursor crPunkt lets the next map click set the position.
    editors::setzeKartenCursor(crPunkt);
    raise();
}

void TPunkteForm::setposition(double lat, double lon)
{
    GeoposEdit->setText(editors::positionText(lat, lon));
    editors::neuzeichnen();
}

bool TPunkteForm::savegpx(const QString& pfad)
{
    double lat = 0, lon = 0;
    // lat and lon start at 0 and keep whatever liesPosition leaves in them.
    editors::liesPosition(GeoposEdit->text(), lat, lon);
    QByteArray t = " <wpt lat=\"" + formatreal75(lat) + "\" lon=\"" + formatreal75(lon) + "\">\r\n";
    const QString datum = DatumMaskEdit->text();
    if (datum != OhneZeit) {
        const QByteArray d = datum.toLatin1();
        // Rearranges the masked day.month.year text into year-month-dayThh:mm:ssZ, using the
        // pieces at positions 7–10, 4–5, 1–2 and 12–19.
        t += "  <time>" + editors::zeichen(d, 7, 10) + "-" + editors::zeichen(d, 4, 5) + "-" +
             editors::zeichen(d, 1, 2) + "T" + editors::zeichen(d, 12, 19) + "Z</time>\r\n";
    }
    // Empty name, comment or description lines are left out; the sym line is always written.
    t += editors::gpxTexte(NameEdit->text(), CmtEdit->text(), DescEdit->text());
    t += "  <sym>" + editors::xmlText(TypComboBox->currentText()) + "</sym>\r\n";
    const QString link = LinkEdit->text();
    if (!link.isEmpty()) {
        // The link text is the part after the last backslash, colon or slash; "C:\Bilder\a.jpg"
        // gives "a.jpg", and with none of them the whole link.
        const qsizetype trenn = std::max({link.lastIndexOf('\\'), link.lastIndexOf(':'), link.lastIndexOf('/')});
        t += "  <link href=\"" + editors::xmlText(link) + "\">\r\n";
        t += "   <text>" + editors::xmlText(link.mid(trenn + 1)) + "</text>\r\n";
        t += "  </link>\r\n";
    }
    t += " </wpt>\r\n";
    return editors::schreibeGpx(pfad, t);
}

bool TPunkteForm::loadgpx(const QString& pfad)
{
    QList<QByteArray> zeilen;
    if (!editors::leseZeilen(pfad, zeilen))
        return false;
    // Child lines count only after a wpt line that is not self-closing; lines before any wpt are
    // skipped.
    bool imPunkt = false;
    for (const QByteArray& z : zeilen) {
        // Fields that the file does not contain keep their former content, and a later wpt
        // overwrites an earlier one.
        if (z.contains("<wpt")) {
            double lat = 0, lon = 0;
            bool moeglich = false;
            const qsizetype ab = editors::leseLatLon(z, lat, lon, &moeglich);
            // Checks only the text behind the coordinates for "/>", so "<wpt lat="1" lon="2"/>"
            // ignores the lines that follow.
            imPunkt = !z.mid(ab).contains("/>");
            // a position that cannot exist is left out: the fields stay empty
            const QString text = moeglich ? editors::positionText(lat, lon) : QString();
            GeoposEdit->setText(text);
            GeoposxLabel->setText(text);
        } else if (!imPunkt) {
            continue;
        } else if (z.contains("<name>")) {
            NameEdit->setText(editors::xmlLesen(editors::elementText(z)));
        } else if (z.contains("<cmt>")) {
            CmtEdit->setText(editors::xmlLesen(editors::elementText(z)));
        } else if (z.contains("<desc>")) {
            DescEdit->setText(editors::xmlLesen(editors::elementText(z)));
        } else if (z.contains("<sym>")) {
            // Only the first two letters of the symbol count, in upper case: "Photo" gives PH and
            // so Foto, "Video" or "Movie" give Video, "Info" or "Text" give Info, anything else
            // PoI.
            const QByteArray s = z.mid(z.indexOf('>') + 1, 2).toUpper();
            const char a = s.size() > 0 ? s[0] : ' ', b = s.size() > 1 ? s[1] : ' ';
            int typ = 0;
            if (a == 'F' || (a == 'P' && b == 'H'))
                typ = 1;
            else if (a == 'I' || a == 'T')
                typ = 3;
            else if (a == 'M' || a == 'V')
                typ = 2;
            TypComboBox->setCurrentIndex(typ);
        } else if (z.contains("href=\"")) {
            // The link is taken from the href attribute wherever it appears in a line.
            const qsizetype a = z.indexOf("href=\"") + 6;
            qsizetype e = z.indexOf('"', a);
            if (e < 0)
                e = z.size();
            LinkEdit->setText(editors::xmlLesen(z.mid(a, e - a)));
        } else if (z.contains("<time>")) {
            const QByteArray t = z.mid(z.indexOf('>') + 1);
            // The reverse of savegpx: the ISO time is rearranged into the mask's day.month.year
            // order.
            DatumMaskEdit->setText(QString::fromLatin1(editors::zeichen(t, 9, 10) + "." + editors::zeichen(t, 6, 7) +
                                                       "." + editors::zeichen(t, 1, 4) + " " +
                                                       editors::zeichen(t, 12, 19)));
        }
    }
    return true;
}

void TPunkteForm::LinkBitBtnClick()
{
    // An empty result, such as a cancelled dialog, leaves the link unchanged.
    const QString datei = LinkOpenDialog ? LinkOpenDialog() : QString();
    if (datei.isEmpty())
        return;
    LinkEdit->setText(datei);
    LinkEdit->setFocus();
}

bool TPunkteForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == GeoposEdit && fokuswechsel(e) != 0)
        editors::setzeKartenCursor(fokuswechsel(e) > 0 ? crPunkt : crCross);
    if (e->type() == QEvent::KeyPress && (o == NameEdit || o == HoeheEdit || o == TypComboBox)) {
        const int t = static_cast<QKeyEvent*>(e)->key();
        if (t == Qt::Key_Return || t == Qt::Key_Enter) {
            if (o == NameEdit)
                GeoposEdit->setFocus();
            else if (o == HoeheEdit)
                NameEdit->setFocus();
            // Enter is consumed: name moves to the position field, elevation back to the name, and
            // on the type box it does nothing.
            return true;
        }
        if (t == Qt::Key_Escape) {
            // Escape is consumed here, so it does not reach the dialog, and only puts the focus on
            // the name field.
            NameEdit->setFocus();
            return true;
        }
    }
    if (o == HoeheEdit && e->type() == QEvent::FocusOut)
        HoeheEdit->setText(editors::formathoehe(HoeheEdit->text()));
    return QDialog::eventFilter(o, e);
}

// Returns a reference into the settings, so whoever assigns through it changes Einst.Editpunkte.
QString& TPunkteForm::dateiname() { return Einst.Editpunkte; }
// The project line stores the current points file under the key Gpx1.
QString TPunkteForm::projektzeile() { return "Gpx1=" + Einst.Editpunkte; }
