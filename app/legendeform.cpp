/*
 * Builds the fixed-size legend window: one composed picture of the four point symbols with their
 * captions, an underlined link that opens the map-features page, and an OK button that hides the
 * window. The event filter on the link label and the key handler route clicks, F1 and Escape to
 * the window's own methods. Ctrl+C grabs the window as a picture. farbhoehentext uses a lazily
 * built reverse table of the elevation palette to turn a land colour back into its height band.
 */
#include "app/legendeform.h"

#include "mapview/dienste.h"
#include "platform/farbe.h"
#include "platform/ressourcen.h"
#include "platform/sicheroeffnen.h"
#include "project/hoehenpalette.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <unordered_map>

TLegendeForm* LegendeForm = nullptr;

namespace mapview {
namespace {

// The German map-features page of the OpenStreetMap wiki.
constexpr const char* kKartenmerkmale = "https://wiki.openstreetmap.org/wiki/DE:Map_Features";

// Land colour (as TColor) -> entry 1..219.
const std::unordered_map<uint32_t, int>& landfarben()
{
    // The table is built once, on first use, and is shared by every later call.
    static const std::unordered_map<uint32_t, int> t = [] {
        std::unordered_map<uint32_t, int> m;
        for (int k = 1; k <= 219; ++k) {
            const uint32_t rgb = Hoehenpalette[size_t(k)];
            // The red and blue bytes are swapped, turning 0x00RRGGBB into the TColor order
            // 0x00BBGGRR; e.g. 0x112233 becomes 0x332211.
            const uint32_t tcolor = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
            // emplace keeps the first entry when two palette entries share a colour, so the lower
            // index wins.
            m.emplace(tcolor, k);
        }
        return m;
    }();
    return t;
}

} // namespace
} // namespace mapview

QString farbhoehentext(uint32_t farbe)
{
    const auto& t = mapview::landfarben();
    // The mask drops the top byte, so a colour matches whatever that byte holds.
    const auto it = t.find(farbe & 0xFFFFFF);
    if (it == t.end())
        return {};
    int32_t von = 0, bis = 0;
    if (!project::hoehenband(it->second, von, bis))
        return {};
    // A negative upper bound marks an open band: von 5000, bis -1 gives ">5000 m", while von 1000,
    // bis 1050 gives "1000-1050 m".
    if (bis < 0)
        return QStringLiteral(">%1 m").arg(von);
    return QStringLiteral("%1-%2 m").arg(von).arg(bis);
}

TLegendeForm::TLegendeForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("LegendeForm");
    setWindowTitle(QString::fromUtf8("Legende"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // The fixed size is set before centring, so rect() at the end already has its final size.
    setFixedSize(287, 211);

    auto hinweis = [](QWidget* w, const QString& h) { w->setToolTip(h); };
    GeopunkteGroupBox = new QGroupBox(QStringLiteral("POI"), this);
    GeopunkteGroupBox->setObjectName("GeopunkteGroupBox");
    GeopunkteGroupBox->setGeometry(8, 8, 129, 185);
    hinweis(GeopunkteGroupBox, QStringLiteral("Point of Interest"));

    GeopunkteImage = new QLabel(GeopunkteGroupBox);
    GeopunkteImage->setObjectName("GeopunkteImage");
    GeopunkteImage->setGeometry(8, 16, 24, 100);
    GeopunkteImage->setPixmap(QPixmap::fromImage(symbolbild()));
    hinweis(GeopunkteImage, QStringLiteral("Point of Interest"));

    auto label = [&](const char* name, const QString& text, const QString& h, int x, int y, QWidget* in) {
        auto* l = new QLabel(text, in);
        l->setObjectName(QString::fromLatin1(name));
        l->move(x, y);
        // Each label is sized to its text, because only its position is given.
        l->adjustSize();
        hinweis(l, h);
        return l;
    };
    PoiLabel = label("PoiLabel", QStringLiteral("POIs"), QStringLiteral("Point of Interest"), 48, 20, GeopunkteGroupBox);
    FotoLabel = label("FotoLabel", QStringLiteral("Fotos"), QStringLiteral("Fotos"), 48, 44, GeopunkteGroupBox);
    VideoLabel = label("VideoLabel", QStringLiteral("Videos"), QStringLiteral("Videos"), 48, 68, GeopunkteGroupBox);
    InfoLabel = label("InfoLabel", QStringLiteral("Information"), QStringLiteral("Informationen"), 48, 92,
                      GeopunkteGroupBox);
    OSMLabel = label("OSMLabel", QStringLiteral("Openstreetmap"), QStringLiteral("Link zu Openstreetmap"), 168, 28,
                     this);
    QFont f = OSMLabel->font();
    f.setUnderline(true);
    OSMLabel->setFont(f);
    QPalette pal = OSMLabel->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    OSMLabel->setPalette(pal);
    OSMLabel->setCursor(Qt::PointingHandCursor);
    // This is sized again because the underlined font was set after the first fit.
    OSMLabel->adjustSize();
    // Releasing the mouse button over the label reaches eventFilter, which opens the link.
    OSMLabel->installEventFilter(this);

    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(197, 168, 57, 25);
    OKButton->setAutoDefault(false);
    hinweis(OKButton, QStringLiteral("Fenster schliessen"));
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });

    // Copy while this window is active copies the legend.
    auto* kopie = new QShortcut(QKeySequence::Copy, this);
    connect(kopie, &QShortcut::activated, this, [this] { copylegende(); });

    oeffne = [this](const QString& adresse) { platform::oeffneSicher(adresse, this); };

    // The window is centred on the available area of the primary screen; it stays where Qt places
    // it when there is no screen.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

QImage TLegendeForm::symbolbild()
{
    // There are four slots of 24 x 24 pixels stacked top to bottom (y 0, 24, 48, 72). The
    // remaining rows up to 100 stay transparent.
    QImage bild(24, 100, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    const char* namen[] = {"Pingschwarz", "Fotocamgschwarz", "Videocamgm0", "Infogschwarz"};
    for (int i = 0; i < 4; ++i) {
        QImage s = platform::ladeBild(QString::fromLatin1(namen[i]));
        // A picture that cannot be loaded leaves its slot empty rather than shifting the others
        // up.
        if (s.isNull())
            continue;
        // Purple is the symbols' transparent colour.
        s = s.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < s.height(); ++y) {
            auto* z = reinterpret_cast<QRgb*>(s.scanLine(y));
            for (int x = 0; x < s.width(); ++x)
                if ((z[x] & 0xFFFFFF) == 0x800080)
                    z[x] = 0;
        }
        // Each symbol is centred in its slot; e.g. a 16 x 16 picture in slot 2 is drawn at (4,
        // 52).
        p.drawImage((24 - s.width()) / 2, i * 24 + (24 - s.height()) / 2, s);
    }
    return bild;
}

void TLegendeForm::showEvent(QShowEvent* e)
{
    FormShow();
    QDialog::showEvent(e);
}

void TLegendeForm::FormShow()
{
    GeopunkteImage->resize(24, 100);
}

void TLegendeForm::OKButtonClick()
{
    hide();
}

void TLegendeForm::OSMLabelClick()
{
    if (oeffne)
        oeffne(QString::fromLatin1(mapview::kKartenmerkmale));
}

void TLegendeForm::copylegende()
{
    // The grab renders the whole widget, frame-less client area included. The conversion to RGB32
    // drops the alpha channel before the image goes to the clipboard.
    const QImage bild = grab(rect()).toImage().convertToFormat(QImage::Format_RGB32);
    if (!bild.isNull())
        QGuiApplication::clipboard()->setImage(bild);
}

void TLegendeForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        Dienste.showhilfe(6000);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        OKButtonClick(); // the OK button is the cancel button
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TLegendeForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == OSMLabel && e->type() == QEvent::MouseButtonRelease) {
        OSMLabelClick();
        // Returning true consumes the release, so the label itself never sees it.
        return true;
    }
    return QDialog::eventFilter(o, e);
}
