#include "app/aboutbox.h"

#include "app/hilfeform.h"
#include "app/pelagorform.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/ressourcen.h"
#include "platform/sicheroeffnen.h"
#include "project/projektform.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

Q_LOGGING_CATEGORY(lcInfofenster, "pelagor.infofenster")

TAboutBox* AboutBox = nullptr;

const char* const TAboutBox::kHerstellerSeite = "https://www.example.org/halvorix/pelagor/";
const char* const TAboutBox::kOsmSeite = "https://www.openstreetmap.org/";
const char* const TAboutBox::kLizenzSeite = "https://creativecommons.org/licenses/by-sa/2.0/";

namespace {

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
    l->setProperty("adresse", QString::fromLatin1(adresse));
    return l;
}

QPixmap logo()
{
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

TAboutBox::TAboutBox(QWidget* parent, bool nachrichtenfenster) : QDialog(parent)
{
    setObjectName("AboutBox");
    setWindowTitle(QString::fromUtf8("Info Pelagor"));
    platform::Font f;
    f.bold = true;
    setFont(platform::toQFont(f));

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setToolTip(QString::fromUtf8("Informationen"));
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
    HalvLabel = linkLabel(Panel1, "HalvLabel", QUrl(QString::fromLatin1(kHerstellerSeite)).host(), kHerstellerSeite);
    HalvLabel->setToolTip(QString::fromLatin1(kHerstellerSeite));
    OSM1Label = neuesLabel(Panel1, "OSM1Label", QString::fromUtf8("© OpenStreetMap contributors, CC BY-SA"));
    OSM1Label->setToolTip(QString::fromUtf8(
        "OpenStreetMap is open data, licensed under the Creative Commons Attribution-ShareAlike 2.0 licence (CC BY-SA)"));
    OSM2Label = linkLabel(Panel1, "OSM2Label", QString::fromLatin1(kOsmSeite), kOsmSeite);
    OSM3Label = linkLabel(Panel1, "OSM3Label", "CC BY-SA", kLizenzSeite);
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
    for (QLabel* l : {HalvImage, HalvLabel, OSM2Label, OSM3Label}) l->installEventFilter(this);

    OKBitBtn = new QPushButton(QString::fromUtf8("O&K"), this);
    OKBitBtn->setObjectName("OKBitBtn");
    OKBitBtn->setDefault(true);
    connect(OKBitBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    l->addWidget(Panel1);
    l->addWidget(OKBitBtn, 0, Qt::AlignHCenter);
    resize(370, 260);

    vorneAktion = [] {
        if (!PelagorForm) return;
        PelagorForm->setWindowState((PelagorForm->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        PelagorForm->show();
        PelagorForm->raise();
        PelagorForm->activateWindow();
    };
    aktualisierenAktion = [] {
        if (ProjektForm) ProjektForm->aktualisieren();
    };
    initprojektAktion = [] {
        if (KartenForm) KartenForm->initprojekt();
    };
    neuzeichnenAktion = [] {
        if (KartenForm && ProgrammBereit) KartenForm->neuzeichnen();
    };

    if (nachrichtenfenster)
        FormCreate();
    else
        setWindowTitle(platform::eigenerInfoFensterTitel());
}

void TAboutBox::FormCreate()
{
    setWindowTitle(platform::eigenerInfoFensterTitel());
    if (!server_.starte(windowTitle(), [this](const platform::InfoNachricht& n) { return empfange(n); }))
        qCInfo(lcInfofenster) << "message window" << windowTitle() << "not opened (another instance holds it)";
}

bool TAboutBox::empfange(const platform::InfoNachricht& n)
{
    if (n.nachricht == platform::WM_INFOPOSITION) return infoposition(n.wParam, n.lParam);
    if (n.nachricht != platform::WM_INFOBEFEHL) return false;
    const int32_t code = n.wParam;
    if (code == platform::INFO_AKTUALISIEREN || code == platform::INFO_NEULADEN) {
        // The sender gets its answer at once; the refresh runs right after.
        QTimer::singleShot(0, this, [this, code] { infobefehl(code); });
        return true;
    }
    infobefehl(code);
    return code == platform::INFO_VORNE;
}

void TAboutBox::infobefehl(int64_t wParam)
{
    const int32_t code = int32_t(uint32_t(uint64_t(wParam) & 0xFFFFFFFFu));
    switch (code) {
    case platform::INFO_VORNE:
        if (vorneAktion) vorneAktion();
        break;
    case platform::INFO_AKTUALISIEREN: aktualisiere(false); break;
    case platform::INFO_NEULADEN: aktualisiere(true); break;
    default: break;
    }
}

// One refresh at a time: a request that arrives while one runs (the import
// lets events through) is remembered and run once more afterwards.
void TAboutBox::aktualisiere(bool neuladen)
{
    // Before the map window has finished its creation (it loads the project
    // itself) and after the quit dialog, a refresh waits.
    if (!ProgrammBereit) {
        wartetNeuladen_ = wartetNeuladen_ || neuladen;
        if (!wartet_) {
            wartet_ = true;
            QTimer::singleShot(kWarteMs, this, [this] {
                wartet_ = false;
                const bool nl = wartetNeuladen_;
                wartetNeuladen_ = false;
                aktualisiere(nl);
            });
        }
        return;
    }
    if (laeuft_) {
        nachlauf_ = true;
        nachlaufNeuladen_ = nachlaufNeuladen_ || neuladen;
        return;
    }
    laeuft_ = true;
    bool mitInit = neuladen;
    for (;;) {
        nachlauf_ = false;
        nachlaufNeuladen_ = false;
        if (aktualisierenAktion) aktualisierenAktion();
        if (mitInit && initprojektAktion) initprojektAktion();
        if (!nachlauf_) break;
        mitInit = nachlaufNeuladen_;
    }
    laeuft_ = false;
}

bool TAboutBox::infoposition(int32_t wParam, int32_t lParam)
{
    const double lat = double(wParam) / 1000000.0;
    double lon = double(lParam) / 1000000.0;
    if (!std::isfinite(lat) || lat < -90.0 || lat > 90.0 || !normiereLaenge(lon)) return false;
    Karte.Hochwert = lat;
    Karte.Rechtswert = lon;
    Ebenen.MarkeHochwert = lat;
    Ebenen.MarkeRechtswert = lon;
    qCInfo(lcInfofenster, "map centre %.6f %.6f", lat, lon);
    Ebenen.MarkeSichtbar = 1;
    if (neuzeichnenAktion) neuzeichnenAktion();
    Ebenen.MarkeSichtbar = 0;
    return true;
}

bool TAboutBox::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        const QString adresse = o->property("adresse").toString();
        if (!adresse.isEmpty()) {
            platform::oeffneSicher(adresse, this);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TAboutBox::keyPressEvent(QKeyEvent* e)
{
    // F1: the help window (topic 1).
    if (e->key() == Qt::Key_F1) {
        if (HilfeForm) HilfeForm->ShowHilfe(1);
        return;
    }
    QDialog::keyPressEvent(e);
}
