/*
 * Builds the about dialog: a white sunken panel with a logo, the product lines and the map-data
 * attribution, and an OK button below. Some labels carry an "adresse" property. The dialog filters
 * their events and opens that address on a left-button release. F1 calls hilfeAktion, when it is
 * set, instead of passing the key on.
 */
#include "platform/infobox.h"

#include "platform/canvas.h"
#include "platform/infofenster.h"
#include "platform/ressourcen.h"
#include "platform/sicheroeffnen.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QUrl>
#include <QVBoxLayout>

const char* const TInfoBox::kHerstellerSeite = "https://www.example.org/halvorix/pelagor/";
const char* const TInfoBox::kOsmSeite = "https://www.openstreetmap.org/";
// OpenStreetMap data has been published under the Open Database License
// since 12 September 2012.
const char* const TInfoBox::kLizenzSeite = "https://opendatacommons.org/licenses/odbl/";

namespace {

// A centred label, with an object name so it can be found by name.
QLabel* neuesLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// A label that opens `adresse` when clicked (blue, hand cursor).
QLabel* linkLabel(QWidget* parent, const char* name, const QString& text, const char* adresse)
{
    QLabel* l = neuesLabel(parent, name, text);
    l->setCursor(Qt::PointingHandCursor);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(p);
    // eventFilter opens this property, not the label's text; the two can differ, as with the host
    // name shown for the maker's page.
    l->setProperty("adresse", QString::fromLatin1(adresse));
    return l;
}

QPixmap logo()
{
    // The logo is rendered across the whole pixmap on white; an SVG that fails to load leaves a
    // blank white square.
    QPixmap pm(147, 150);
    pm.fill(Qt::white);
    QSvgRenderer r(platform::ladeRessource("bilder/halvorix_logo.svg"));
    if (r.isValid()) {
        QPainter p(&pm);
        r.render(&p);
    }
    return pm;
}

} // namespace

TInfoBox::TInfoBox(QWidget* parent) : QDialog(parent)
{
    setObjectName("AboutBox");
    setWindowTitle(platform::eigenerInfoFensterTitel());
    platform::Font f;
    f.bold = true;
    // Bold becomes the dialog's font, which the child labels and the button inherit unless they
    // set their own.
    setFont(platform::toQFont(f));

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setToolTip(QString::fromUtf8("Informationen"));
    // Auto-fill makes the panel paint the white Window colour set below.
    Panel1->setAutoFillBackground(true);
    QPalette weiss = Panel1->palette();
    weiss.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(weiss);

    HalvImage = neuesLabel(Panel1, "HalvImage", QString());
    HalvImage->setPixmap(logo());
    HalvImage->setFixedSize(147, 150);
    HalvImage->setCursor(Qt::PointingHandCursor);
    HalvImage->setToolTip(QString::fromLatin1(kHerstellerSeite));
    HalvImage->setProperty("adresse", QString::fromLatin1(kHerstellerSeite));

    ProductName = neuesLabel(Panel1, "ProductName", "Pelagorix");
    Version = neuesLabel(Panel1, "Version", "Version 2.0.0");
    Version->setToolTip(QString::fromUtf8("Version 2.0.0 vom 20.09.2020"));
    Halvorix1Label = neuesLabel(Panel1, "Halvorix1Label", "Halvorix");
    Halvorix2Label = neuesLabel(Panel1, "Halvorix2Label", "Software");
    // Shows only the host part of the address; the full address is the tooltip and the click
    // target.
    HalvLabel = linkLabel(Panel1, "HalvLabel", QUrl(QString::fromLatin1(kHerstellerSeite)).host(), kHerstellerSeite);
    HalvLabel->setToolTip(QString::fromLatin1(kHerstellerSeite));
    OSM1Label = neuesLabel(Panel1, "OSM1Label", QString::fromUtf8("© OpenStreetMap contributors, ODbL"));
    OSM1Label->setToolTip(QString::fromUtf8(
        "OpenStreetMap is open data, licensed under the Open Data Commons Open Database License (ODbL)"));
    OSM2Label = linkLabel(Panel1, "OSM2Label", QString::fromLatin1(kOsmSeite), kOsmSeite);
    OSM3Label = linkLabel(Panel1, "OSM3Label", "ODbL", kLizenzSeite);
    WGS84Label = neuesLabel(Panel1, "WGS84Label", "WGS84");

    // The logo on the left, product and maker beside it, the map data's
    // attribution underneath.
    auto* rechts = new QVBoxLayout;
    rechts->setSpacing(1);
    rechts->addStretch();
    for (QLabel* l : {ProductName, Version, Halvorix1Label, Halvorix2Label, HalvLabel}) rechts->addWidget(l);
    rechts->addStretch();
    auto* oben = new QHBoxLayout;
    oben->addWidget(HalvImage);
    oben->addLayout(rechts, 1);
    auto* pl = new QVBoxLayout(Panel1);
    pl->setContentsMargins(6, 6, 6, 4);
    pl->setSpacing(1);
    pl->addLayout(oben);
    for (QLabel* l : {OSM1Label, OSM2Label, OSM3Label, WGS84Label}) pl->addWidget(l);
    // Only these four labels carry an adresse, so only they need the filter.
    for (QLabel* l : {HalvImage, HalvLabel, OSM2Label, OSM3Label}) l->installEventFilter(this);

    OKBitBtn = new QPushButton(QString::fromUtf8("O&K"), this);
    OKBitBtn->setObjectName("OKBitBtn");
    // As the default button, it accepts the dialog when Enter is pressed.
    OKBitBtn->setDefault(true);
    connect(OKBitBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    l->addWidget(Panel1);
    l->addWidget(OKBitBtn, 0, Qt::AlignHCenter);
    resize(370, 260);
}

bool TInfoBox::eventFilter(QObject* o, QEvent* e)
{
    // The address opens on release, not on press, as for a click; other buttons and other events
    // pass on.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        const QString adresse = o->property("adresse").toString();
        if (!adresse.isEmpty()) {
            platform::oeffneSicher(adresse, this);
            // Returning true consumes the release, so the label does nothing else with it.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TInfoBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        // F1 is consumed even when no help action is set, so QDialog never sees it.
        if (hilfeAktion)
            hilfeAktion();
        return;
    }
    QDialog::keyPressEvent(e);
}
