#include "editors/punkteform.h"

#include "coords/wertetexte.h"
#include "editors/achtungform.h"
#include "editors/dateidialog.h"
#include "editors/gemeinsam.h"
#include "editors/gpxtext.h"
#include "mapview/dienste.h"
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
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TPunkteForm* PunkteForm = nullptr;

namespace {
const char* const OhneZeit = "01.01.2000 00:00:00";
const char* const PunktFilter = "Punkt-Datei (P*.gpx);;Gpx-Datei (*.gpx);;Alle Dateien (*)";
} // namespace

namespace editors {

QString formathoehe(const QString& text)
{
    QByteArray z = "0";
    for (QChar c : text.left(15)) {
        if (c >= '0' && c <= '9')
            z += char(c.unicode());
        else if (c == ',' || c == '.')
            z += '.';
    }
    bool ok = false;
    const double v = platform::toDouble(std::string_view(z.constData(), size_t(z.size())), &ok);
    if (!ok || v <= 0.06)
        return {};
    return QString::fromLatin1(platform::strFixed(v, 3, 1));
}

} // namespace editors

TPunkteForm::TPunkteForm(QWidget* parent) : TGpxEditorForm(parent)
{
    setObjectName("PunkteForm");
    mapview::meldeFensterAn("PunkteForm", [] { return static_cast<QWidget*>(PunkteForm); })
        .position("Punkte", {140, 140})
        .schliesstMitKarte()
        .verstecktAmEnde();
    setWindowTitle(QString::fromUtf8("Punkt bearbeiten"));
    editors::alsWerkzeugfenster(this);

    auto zeile = [this](const char* name, int laenge) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (laenge > 0)
            e->setMaxLength(laenge);
        return e;
    };
    NameEdit = zeile("NameEdit", 15);
    NameEdit->setText("P");
    TypComboBox = new QComboBox(this);
    TypComboBox->setObjectName("TypComboBox");
    TypComboBox->addItems({"PoI", "Foto", "Video", "Info"});
    TypComboBox->setCurrentIndex(1);
    GeoposEdit = zeile("GeoposEdit", 0);
    GeoposEdit->setMaxLength(255);
    GeoposxLabel = new QLabel(editors::positionText(0, 0), this);
    GeoposxLabel->setObjectName("GeoposxLabel");
    GeoposxLabel->setFont(editors::festeSchrift());
    GeoposxLabel->setTextFormat(Qt::PlainText);
    DescEdit = zeile("DescEdit", 63);
    CmtEdit = zeile("CmtEdit", 63);
    LinkEdit = zeile("LinkEdit", 0);
    LinkEdit->setMaxLength(255);
    DatumMaskEdit = zeile("DatumMaskEdit", 0);
    DatumMaskEdit->setInputMask("99.99.9999 99:99:99;_");
    DatumMaskEdit->setText(OhneZeit);
    HoeheEdit = zeile("HoeheEdit", 0);

    auto knopf = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    NeuBitBtn = knopf("NeuBitBtn", "&New");
    OpenBitBtn = knopf("OpenBitBtn", "&Open");
    SaveBitBtn = knopf("SaveBitBtn", "&Save");
    SaveBitBtn->setEnabled(false);
    DelBitBtn = knopf("DelBitBtn", "&Delete");
    CentreBitBtn = knopf("CentreBitBtn", "&Centre");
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

    PunkteOpenDialog = [this] {
        return editors::oeffneDateiDialog(this, QString(), platform::ordner().Benutzerordner, PunktFilter);
    };
    PunkteSaveDialog = [this](const QString& vorschlag) {
        return editors::speichereDateiDialog(this, vorschlag, PunktFilter);
    };
    PunkteDelOpenDialog = [this] {
        return editors::oeffneDateiDialog(this, "Delete", platform::ordner().Benutzerordner, PunktFilter);
    };
    LinkOpenDialog = [this] {
        return editors::oeffneDateiDialog(this, QString(), platform::ordner().Benutzerordner, "Alle Dateien (*)");
    };
    Achtung = [] { return editors::frageUngespeichert(); };
    Meldung = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };

    connect(GeoposEdit, &QLineEdit::textChanged, this, [this] {
        double lat = 0, lon = 0;
        editors::liesPosition(GeoposEdit->text(), lat, lon);
        GeoposxLabel->setText(editors::positionText(lat, lon));
        setsave(true);
    });
    for (QLineEdit* e : {NameEdit, DescEdit, CmtEdit, LinkEdit, DatumMaskEdit, HoeheEdit})
        connect(e, &QLineEdit::textChanged, this, [this] { setsave(true); });
    connect(TypComboBox, &QComboBox::currentIndexChanged, this, [this] {
        setsave(true);
        editors::neuzeichnen();
    });
    connect(NameEdit, &QLineEdit::editingFinished, this, [this] {
        if (NameEdit->text().isEmpty())
            NameEdit->setText("P_XXXXXX");
    });
    for (QWidget* w : {static_cast<QWidget*>(GeoposEdit), static_cast<QWidget*>(NameEdit),
                       static_cast<QWidget*>(HoeheEdit), static_cast<QWidget*>(TypComboBox)})
        w->installEventFilter(this);

    connect(NeuBitBtn, &QPushButton::clicked, this, [this] { NeuBitBtnClick(); });
    connect(OpenBitBtn, &QPushButton::clicked, this, [this] { OpenBitBtnClick(); });
    connect(SaveBitBtn, &QPushButton::clicked, this, [this] { SaveBitBtnClick(); });
    connect(DelBitBtn, &QPushButton::clicked, this, [this] { DelBitBtnClick(); });
    connect(CentreBitBtn, &QPushButton::clicked, this, [this] { CentreBitBtnClick(); });
    connect(LinkBitBtn, &QPushButton::clicked, this, [this] { LinkBitBtnClick(); });
    setsave(false);
}

void TPunkteForm::punkteneu()
{
    gestartet_ = true;
    QByteArray nummer;
    const QString datei = editors::freieDatei(platform::ordner().Benutzerordner, "P_", &nummer);
    Einst.Editpunkte = datei;
    setWindowTitle(datei);
    GeoposEdit->clear();
    NameEdit->setText("P_" + QString::fromLatin1(nummer));
    DescEdit->clear();
    CmtEdit->clear();
    LinkEdit->clear();
    HoeheEdit->clear();
    DatumMaskEdit->setText(OhneZeit);
    GeoposxLabel->setText(editors::positionText(0, 0));
    setsave(false);
    show();
    editors::neuzeichnen();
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
    editors::liesPosition(GeoposEdit->text(), lat, lon);
    QByteArray t = editors::gpxKopf();
    t += " <wpt lat=\"" + formatreal75(lat) + "\" lon=\"" + formatreal75(lon) + "\">\r\n";
    const QString datum = DatumMaskEdit->text();
    if (datum != OhneZeit) {
        const QByteArray d = datum.toLatin1();
        t += "  <time>" + editors::zeichen(d, 7, 10) + "-" + editors::zeichen(d, 4, 5) + "-" +
             editors::zeichen(d, 1, 2) + "T" + editors::zeichen(d, 12, 19) + "Z</time>\r\n";
    }
    if (!NameEdit->text().isEmpty())
        t += "  <name>" + editors::xmlText(NameEdit->text()) + "</name>\r\n";
    if (!CmtEdit->text().isEmpty())
        t += "  <cmt>" + editors::xmlText(CmtEdit->text()) + "</cmt>\r\n";
    if (!DescEdit->text().isEmpty())
        t += "  <desc>" + editors::xmlText(DescEdit->text()) + "</desc>\r\n";
    t += "  <sym>" + editors::xmlText(TypComboBox->currentText()) + "</sym>\r\n";
    const QString link = LinkEdit->text();
    if (!link.isEmpty()) {
        const qsizetype trenn = std::max({link.lastIndexOf('\\'), link.lastIndexOf(':'), link.lastIndexOf('/')});
        t += "  <link href=\"" + editors::xmlText(link) + "\">\r\n";
        t += "   <text>" + editors::xmlText(link.mid(trenn + 1)) + "</text>\r\n";
        t += "  </link>\r\n";
    }
    t += " </wpt>\r\n";
    t += "</gpx>";
    return platform::schreibeSicher(pfad, t);
}

bool TPunkteForm::loadgpx(const QString& pfad)
{
    QList<QByteArray> zeilen;
    if (!editors::leseZeilen(pfad, zeilen))
        return false;
    bool imPunkt = false;
    for (const QByteArray& z : zeilen) {
        if (z.contains("<wpt")) {
            qsizetype ab = 0;
            const double lat = editors::leseAnfang(editors::attributWert(z, "lat=", ab));
            const double lon = editors::leseAnfang(editors::attributWert(z, "lon=", ab));
            imPunkt = !z.mid(ab).contains("/>");
            GeoposEdit->setText(editors::positionText(lat, lon));
            GeoposxLabel->setText(editors::positionText(lat, lon));
        } else if (!imPunkt) {
            continue;
        } else if (z.contains("<name>")) {
            NameEdit->setText(editors::xmlLesen(editors::elementText(z)));
        } else if (z.contains("<cmt>")) {
            CmtEdit->setText(editors::xmlLesen(editors::elementText(z)));
        } else if (z.contains("<desc>")) {
            DescEdit->setText(editors::xmlLesen(editors::elementText(z)));
        } else if (z.contains("<sym>")) {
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
            const qsizetype a = z.indexOf("href=\"") + 6;
            qsizetype e = z.indexOf('"', a);
            if (e < 0)
                e = z.size();
            LinkEdit->setText(editors::xmlLesen(z.mid(a, e - a)));
        } else if (z.contains("<time>")) {
            const QByteArray t = z.mid(z.indexOf('>') + 1);
            DatumMaskEdit->setText(QString::fromLatin1(editors::zeichen(t, 9, 10) + "." + editors::zeichen(t, 6, 7) +
                                                       "." + editors::zeichen(t, 1, 4) + " " +
                                                       editors::zeichen(t, 12, 19)));
        }
    }
    return true;
}

void TPunkteForm::LinkBitBtnClick()
{
    const QString datei = LinkOpenDialog ? LinkOpenDialog() : QString();
    if (datei.isEmpty())
        return;
    LinkEdit->setText(datei);
    LinkEdit->setFocus();
}

void TPunkteForm::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F1: Dienste.showhilfe(23000); return;
    case Qt::Key_Escape: NameEdit->setFocus(); return; // Esc does not close the editor
    case Qt::Key_Return:
    case Qt::Key_Enter: return;
    default: QDialog::keyPressEvent(e);
    }
}

bool TPunkteForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == GeoposEdit && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        const auto grund = static_cast<QFocusEvent*>(e)->reason();
        if (e->type() == QEvent::FocusIn)
            editors::setzeKartenCursor(crPunkt);
        else if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason)
            editors::setzeKartenCursor(crCross); // the map window taking over keeps the cursor
    }
    if (e->type() == QEvent::KeyPress && (o == NameEdit || o == HoeheEdit || o == TypComboBox)) {
        const int t = static_cast<QKeyEvent*>(e)->key();
        if (t == Qt::Key_Return || t == Qt::Key_Enter) {
            if (o == NameEdit)
                GeoposEdit->setFocus();
            else if (o == HoeheEdit)
                NameEdit->setFocus();
            return true;
        }
        if (t == Qt::Key_Escape) {
            NameEdit->setFocus();
            return true;
        }
    }
    if (o == HoeheEdit && e->type() == QEvent::FocusOut)
        HoeheEdit->setText(editors::formathoehe(HoeheEdit->text()));
    return QDialog::eventFilter(o, e);
}

QString& TPunkteForm::dateiname() { return Einst.Editpunkte; }
QString TPunkteForm::projektzeile() { return "Gpx1=" + Einst.Editpunkte; }
