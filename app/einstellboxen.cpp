// The six settings boxes of the main window: navigation source, own ship,
// line width, weather, units and projection. Each is filled from its
// variables when opened and writes them back on "&OK"; "&Abbr." only hides.
#include "platform/hinweis.h"
#include "app/einstellboxen.h"

#include <algorithm>
#include <vector>

#include "app/pelagorform.h"
#include "coords/einheiten.h"
#include "coords/wertetexte.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "navigation/quellen.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace app {

RadioGruppe::RadioGruppe(const QString& titel, const QStringList& items, int spalten, QWidget* parent)
    : QGroupBox(titel, parent), gruppe_(new QButtonGroup(this))
{
    auto* g = new QGridLayout(this);
    g->setContentsMargins(6, 2, 6, 2);
    g->setVerticalSpacing(0);
    const int zeilen = (int(items.size()) + spalten - 1) / std::max(1, spalten);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        gruppe_->addButton(b, i);
        g->addWidget(b, i % zeilen, i / zeilen);
    }
    g->setRowStretch(zeilen, 1);
    if (!items.isEmpty())
        gruppe_->button(0)->setChecked(true);
    connect(gruppe_, &QButtonGroup::idClicked, this, &RadioGruppe::geklickt);
}

int RadioGruppe::itemIndex() const { return gruppe_->checkedId(); }

void RadioGruppe::setItemIndex(int i)
{
    if (QAbstractButton* b = gruppe_->button(i)) {
        b->setChecked(true);
    } else if (QAbstractButton* an = gruppe_->checkedButton()) {
        gruppe_->setExclusive(false);
        an->setChecked(false);
        gruppe_->setExclusive(true);
    }
}

int RadioGruppe::anzahl() const { return int(gruppe_->buttons().size()); }

MaskEdit::MaskEdit(const QString& maske, const QString& text, QWidget* parent) : QLineEdit(parent)
{
    static const QString platz = QStringLiteral("AaNnXx90DdHhBb#");
    for (int i = 0; i < maske.size(); ++i) {
        const QChar c = maske.at(i);
        if (c == u'\\') {
            ++i;
            platzhalter_.push_back(false);
        } else if (c == u'<' || c == u'>' || c == u'!') {
            continue;
        } else {
            platzhalter_.push_back(platz.contains(c));
        }
    }
    setInputMask(maske + QStringLiteral(";_"));
    setzeText(text);
}

void MaskEdit::setzeText(const QString& text)
{
    QString t = text;
    for (int i = 0; i < t.size() && i < int(platzhalter_.size()); ++i)
        if (platzhalter_[i] && t.at(i) == u' ')
            t[i] = u'_';
    setText(t);
}

QString MaskEdit::maskentext() const
{
    QString t = displayText();
    t.replace(u'_', u' ');
    return t;
}

QString MaskEdit::spalten(int von, int bis) const
{
    return maskentext().mid(von - 1, bis - von + 1);
}

void MaskEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit eingabe();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

bool leseGanzzahl(const QString& text, long long& gelesen, bool* ganz)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i) == u' ')
        ++i;
    bool negativ = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negativ = text.at(i) == u'-';
        ++i;
    }
    const int start = i;
    long long v = 0;
    while (i < n && text.at(i) >= u'0' && text.at(i) <= u'9') {
        v = std::min<long long>(v * 10 + (text.at(i).unicode() - u'0'), 1000000000000LL);
        ++i;
    }
    gelesen = negativ ? -v : v;
    const bool ok = i > start && i == n;
    if (ganz)
        *ganz = ok;
    return ok;
}

bool leseZahlGanz(const QString& text, double& wert)
{
    QString t = text;
    while (t.startsWith(u' '))
        t.remove(0, 1);
    if (t.isEmpty())
        return false;
    int code = 0;
    const double v = platform::val(t, &code);
    if (code != 0 || !std::isfinite(v))
        return false;
    wert = v;
    return true;
}

} // namespace app

namespace {

QPushButton* knopf(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QGroupBox* box(const char* name, const QString& titel, QWidget* parent)
{
    auto* g = new QGroupBox(titel, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setAutoFillBackground(true);
    g->hide();
    return g;
}

app::RadioGruppe* radio(const char* name, const QString& titel, const QStringList& items, int spalten, QWidget* p)
{
    auto* r = new app::RadioGruppe(titel, items, spalten, p);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

app::MaskEdit* maske(const char* name, const QString& m, const QString& text, QWidget* p)
{
    auto* e = new app::MaskEdit(m, text, p);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// Escape presses the box's cancel button.
void abbrechenMitEscape(QGroupBox* b, QPushButton* abbr)
{
    auto* s = new QShortcut(QKeySequence(Qt::Key_Escape), b);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, abbr, &QPushButton::click);
}

QString u8(const char* s) { return QString::fromUtf8(s); }

} // namespace

void TPelagorForm::erzeugeEinstellboxen()
{
    // --- Navigation ------------------------------------------------------
    NavGroupBox = box("NavGroupBox", "Navigation", this);
    platform::setzeHinweis(NavGroupBox, u8("Einstellung Navigationsgerät"));
    {
        auto* g = new QGridLayout(NavGroupBox);
        ComRadioGroup = radio("ComRadioGroup", "Schnittstelle", {"Aus", "Com xx", "UDP", "Datei", "Simulator"}, 1,
                              NavGroupBox);
        platform::setzeHinweis(ComRadioGroup, "Serielle Schnittstelle oder Datei");
        g->addWidget(ComRadioGroup, 0, 0, 4, 1);
        auto* comLabel = new QLabel("Com-Port:", NavGroupBox);
        comLabel->setObjectName("ComPortLabel");
        ComComboBox = new QComboBox(NavGroupBox);
        ComComboBox->setObjectName("ComComboBox");
        ComComboBox->addItem("-");
        for (int i = 1; i <= 99; ++i)
            ComComboBox->addItem(QString::number(i));
        // The scan of the system for serial devices takes some tens of
        // milliseconds, at times far more: it runs beside the start, and the
        // names join the numbers when it is over (or when the box opens).
        comGeraete_ = std::async(std::launch::async, [this] {
            QStringList geraete = navigation::seriellePorts();
            QMetaObject::invokeMethod(this, [this] { comGeraeteEintragen(); }, Qt::QueuedConnection);
            return geraete;
        });
        g->addWidget(comLabel, 0, 1);
        g->addWidget(ComComboBox, 0, 2);
        BaudRadioGroup = radio("BaudRadioGroup", "Baud", {"4800", "9600", "19200", "38400", "57600", "115200"}, 2,
                               NavGroupBox);
        BaudRadioGroup->setEnabled(false);
        g->addWidget(BaudRadioGroup, 1, 1, 1, 2);
        auto* udpLabel = new QLabel("Port:", NavGroupBox);
        udpLabel->setObjectName("UdpLabel");
        UdpMaskEdit = maske("UdpMaskEdit", "99999", "10110", NavGroupBox);
        platform::setzeHinweis(UdpMaskEdit, "UDP-port NMEA");
        g->addWidget(udpLabel, 2, 1);
        g->addWidget(UdpMaskEdit, 2, 2);
        auto* datLabel = new QLabel("Na&v.Datei", NavGroupBox);
        datLabel->setObjectName("NavDateiLabel");
        NavDateiEdit = new QLineEdit(NavGroupBox);
        NavDateiEdit->setObjectName("NavDateiEdit");
        NavDateiEdit->setReadOnly(true);
        NavDateiEdit->setEnabled(false);
        platform::setzeHinweis(NavDateiEdit, "Datei mit Navigationsdaten (NMEA-String)");
        datLabel->setBuddy(NavDateiEdit);
        NavDateiButton = knopf("NavDateiButton", "&Datei", NavGroupBox);
        NavDateiButton->setEnabled(false);
        g->addWidget(datLabel, 3, 1);
        g->addWidget(NavDateiEdit, 3, 2);
        g->addWidget(NavDateiButton, 3, 3);
        auto* mvLabel = new QLabel("Missw.", NavGroupBox);
        mvLabel->setObjectName("MagvarLabel");
        MagvarEdit = new QLineEdit(NavGroupBox);
        MagvarEdit->setObjectName("MagvarEdit");
        MagvarEdit->setReadOnly(true);
        MagvarEdit->setStyleSheet("color: gray");
        platform::setzeHinweis(MagvarEdit, "Missweisung (aus GPS-Daten)");
        g->addWidget(mvLabel, 4, 0);
        g->addWidget(MagvarEdit, 4, 1);
        NavStringEdit = new QLineEdit(NavGroupBox);
        NavStringEdit->setObjectName("NavStringEdit");
        NavStringEdit->setReadOnly(true);
        NavStringEdit->setFocusPolicy(Qt::ClickFocus);
        NavStringEdit->setStyleSheet("color: gray");
        NavStringEdit->setMinimumWidth(300);
        platform::setzeHinweis(NavStringEdit, "Empfangene Navigationsdaten (NMEA-String)");
        g->addWidget(NavStringEdit, 5, 0, 1, 4);
        NavAbbrButton = knopf("NavAbbrButton", "&Abbr.", NavGroupBox);
        platform::setzeHinweis(NavAbbrButton, "Einstellung Abbrechen");
        NavUebernButton = knopf("NavUebernButton", u8("&Übern."), NavGroupBox);
        platform::setzeHinweis(NavUebernButton, u8("Einstellung Übernehmen"));
        NavUebernButton->setEnabled(false);
        NavOKButton = knopf("NavOKButton", "&OK", NavGroupBox);
        platform::setzeHinweis(NavOKButton, u8("Abschluß Einstellung"));
        NavOKButton->setEnabled(false);
        auto* k = new QHBoxLayout;
        k->addWidget(NavAbbrButton);
        k->addWidget(NavUebernButton);
        k->addWidget(NavOKButton);
        g->addLayout(k, 6, 0, 1, 4);
        MagvarEdit->installEventFilter(this);
        NavDateiEdit->installEventFilter(this);
        NavStringEdit->installEventFilter(this);

        connect(ComRadioGroup, &app::RadioGruppe::geklickt, this, [this] { ComRadioGroupClick(); });
        connect(ComComboBox, &QComboBox::activated, this, [this] { navAuswahlGeaendert(); });
        connect(BaudRadioGroup, &app::RadioGruppe::geklickt, this, [this] { navAuswahlGeaendert(); });
        connect(UdpMaskEdit, &app::MaskEdit::eingabe, this, [this] { NavUebernButton->setFocus(); });
        connect(NavDateiButton, &QPushButton::clicked, this, [this] { NavDateiButtonClick(); });
        connect(NavUebernButton, &QPushButton::clicked, this, [this] { NavUebernButtonClick(); });
        connect(NavOKButton, &QPushButton::clicked, this, [this] { NavOKButtonClick(); });
        connect(NavAbbrButton, &QPushButton::clicked, NavGroupBox, &QWidget::hide);
        abbrechenMitEscape(NavGroupBox, NavAbbrButton);
    }

    // --- Ship ------------------------------------------------------------
    SchiffGroupBox = box("SchiffGroupBox", "Schiff und Vorausmarke", this);
    {
        auto* g = new QGridLayout(SchiffGroupBox);
        struct Feld {
            const char* name;
            const char* label;
            const char* hinweis;
            const char* maske; // the platform's mask (9 required, 0 optional digit)
            const char* text;
            app::MaskEdit** ziel;
        };
        const Feld felder[] = {
            {"SchiffLaengeMaskEdit", "&Länge:", "Länge des Schiffes in Meter", "009.9 m", " 40.0 m",
             &SchiffLaengeMaskEdit},
            {"SchiffBreiteMaskEdit", "&Breite:", "Breite des Schiffes in Meter", "  09.9 m", "  10.0 m",
             &SchiffBreiteMaskEdit},
            {"SchiffScminMaskEdit", "&Scamin.:", "Scale Minimum (minimaler Masstab zum Anzeigen)", "000009",
             " 10000", &SchiffScminMaskEdit},
            {"PfeilgesMaskEdit", "&Pfeilges.:", "Geschwindigkeit zum Anzeigen des Pfeiles", "09 k\\n", "03 kn",
             &PfeilgesMaskEdit},
            {"VorausMaskEdit", "&Vorausm.:", "Länge der Vorausmarke in Minuten", "09 mi\\n", "01 min",
             &VorausMaskEdit},
        };
        int zeile = 0;
        for (const Feld& f : felder) {
            auto* l = new QLabel(u8(f.label), SchiffGroupBox);
            auto* e = maske(f.name, QString::fromLatin1(f.maske), QString::fromLatin1(f.text), SchiffGroupBox);
            platform::setzeHinweis(l, u8(f.hinweis));
            platform::setzeHinweis(e, u8(f.hinweis));
            l->setBuddy(e);
            g->addWidget(l, zeile, 0);
            g->addWidget(e, zeile, 1);
            *f.ziel = e;
            ++zeile;
        }
        SchiffRadioGroup = radio("SchiffRadioGroup", u8("Linienstärke"), {u8("dünn"), "dick"}, 2, SchiffGroupBox);
        platform::setzeHinweis(SchiffRadioGroup, u8("Stärke der Linien des Pfeiles"));
        g->addWidget(SchiffRadioGroup, zeile++, 0, 1, 2);
        TiefeCheckBox = new QCheckBox("Tiefe anzeigen", SchiffGroupBox);
        TiefeCheckBox->setObjectName("TiefeCheckBox");
        platform::setzeHinweis(TiefeCheckBox, u8("Wassertiefe am vorgekoppelten Punkt (Pfeilspitze) anzeigen"));
        g->addWidget(TiefeCheckBox, zeile++, 0, 1, 2);
        SchiffAbbrButton = knopf("SchiffAbbrButton", "&Abbr.", SchiffGroupBox);
        SchiffOKButton = knopf("SchiffOKButton", "&OK", SchiffGroupBox);
        g->addWidget(SchiffAbbrButton, zeile, 0);
        g->addWidget(SchiffOKButton, zeile, 1);
        // Enter moves to the next edit, from the last to "&OK".
        app::MaskEdit* folge[] = {SchiffLaengeMaskEdit, SchiffBreiteMaskEdit, SchiffScminMaskEdit,
                                  PfeilgesMaskEdit, VorausMaskEdit};
        for (int i = 0; i < 5; ++i) {
            QWidget* weiter = i < 4 ? static_cast<QWidget*>(folge[i + 1]) : SchiffOKButton;
            connect(folge[i], &app::MaskEdit::eingabe, weiter, [weiter] { weiter->setFocus(); });
        }
        connect(SchiffOKButton, &QPushButton::clicked, this, [this] { SchiffOKButtonClick(); });
        connect(SchiffAbbrButton, &QPushButton::clicked, SchiffGroupBox, &QWidget::hide);
        abbrechenMitEscape(SchiffGroupBox, SchiffAbbrButton);
    }

    // --- Lines -----------------------------------------------------------
    LinienGroupBox = box("LinienGroupBox", u8("Linienstärke"), this);
    platform::setzeHinweis(LinienGroupBox, u8("Stärke der Linien der Routen und Tracks"));
    {
        auto* g = new QGridLayout(LinienGroupBox);
        LinienRadioGroup = radio("LinienRadioGroup", "Linien", {u8("dünn"), "dick"}, 2, LinienGroupBox);
        g->addWidget(LinienRadioGroup, 0, 0, 1, 2);
        LinienAbbrButton = knopf("LinienAbbrButton", "&Abbr.", LinienGroupBox);
        linienOKButton = knopf("linienOKButton", "&OK", LinienGroupBox);
        g->addWidget(LinienAbbrButton, 1, 0);
        g->addWidget(linienOKButton, 1, 1);
        connect(linienOKButton, &QPushButton::clicked, this, [this] { linienOKButtonClick(); });
        connect(LinienAbbrButton, &QPushButton::clicked, LinienGroupBox, &QWidget::hide);
        abbrechenMitEscape(LinienGroupBox, LinienAbbrButton);
    }

    // --- Weather ---------------------------------------------------------
    WetterGroupBox = box("WetterGroupBox", "Wetter", this);
    {
        auto* g = new QGridLayout(WetterGroupBox);
        auto* zl = new QLabel("&Zeitdifferenz:", WetterGroupBox);
        zl->setObjectName("ZeitdiffLabel");
        ZeitdiffEdit = new QLineEdit("+1", WetterGroupBox);
        ZeitdiffEdit->setObjectName("ZeitdiffEdit");
        platform::setzeHinweis(ZeitdiffEdit, "Unterschied zwischen localer und UTC Zeit (in DE im Winter +1, im Sommer +2)");
        zl->setBuddy(ZeitdiffEdit);
        auto* wl = new QLabel("&Wetterdatenordner:", WetterGroupBox);
        wl->setObjectName("WetterLabel");
        WetterordnerEdit = new QLineEdit(WetterGroupBox);
        WetterordnerEdit->setObjectName("WetterordnerEdit");
        WetterordnerEdit->setMinimumWidth(260);
        platform::setzeHinweis(WetterordnerEdit, "Ordner mit den Wetterdaten, auch Netzlaufwerk");
        wl->setBuddy(WetterordnerEdit);
        g->addWidget(zl, 0, 0);
        g->addWidget(ZeitdiffEdit, 0, 1);
        g->addWidget(wl, 1, 0);
        g->addWidget(WetterordnerEdit, 1, 1);
        Dl1BitBtn = knopf("Dl1BitBtn", "Download", WetterGroupBox);
        platform::setzeHinweis(Dl1BitBtn, "Wetterdaten Downloaden");
        Dl2BitBtn = knopf("Dl2BitBtn", "Start DLM", WetterGroupBox);
        platform::setzeHinweis(Dl2BitBtn, "Downloadmanager dauerhaft starten");
        WetterAbbrButton = knopf("WetterAbbrButton", "&Abbr.", WetterGroupBox);
        WetterOKButton = knopf("WetterOKButton", "&OK", WetterGroupBox);
        auto* k = new QHBoxLayout;
        k->addWidget(Dl1BitBtn);
        k->addWidget(Dl2BitBtn);
        k->addWidget(WetterAbbrButton);
        k->addWidget(WetterOKButton);
        g->addLayout(k, 2, 0, 1, 2);
        connect(Dl1BitBtn, &QPushButton::clicked, this, [this] { startdownloader(false); });
        connect(Dl2BitBtn, &QPushButton::clicked, this, [this] { Dl2BitBtnClick(); });
        connect(WetterOKButton, &QPushButton::clicked, this, [this] { WetterOKButtonClick(); });
        connect(WetterAbbrButton, &QPushButton::clicked, WetterGroupBox, &QWidget::hide);
    }

    // --- Units -----------------------------------------------------------
    EinheitenGroupBox = box("EinheitenGroupBox", "Einheiten", this);
    platform::setzeHinweis(EinheitenGroupBox, "Masseinheiten");
    {
        auto* g = new QGridLayout(EinheitenGroupBox);
        EinheitenRadioGroup = radio("EinheitenRadioGroup", "Einheiten", {"NM/kn", "km/kmh"}, 1, EinheitenGroupBox);
        GMSUTMRadioGroup = radio("GMSUTMRadioGroup", "Position",
                                 {"GG MM.mmm", "GG MM SS", "GG MM SS.s", "GG.ggggg", "UTM (1m)", "UTMREF (1m)",
                                  "UTMREF (10m)", "UTMREF (100m)", "UTMREF (1km)"},
                                 1, EinheitenGroupBox);
        g->addWidget(EinheitenRadioGroup, 0, 0);
        g->addWidget(GMSUTMRadioGroup, 0, 1);
        EinheitenAbbrButton = knopf("EinheitenAbbrButton", "&Abbr.", EinheitenGroupBox);
        EinheitenOKButton = knopf("EinheitenOKButton", "&OK", EinheitenGroupBox);
        g->addWidget(EinheitenAbbrButton, 1, 0);
        g->addWidget(EinheitenOKButton, 1, 1);
        connect(EinheitenOKButton, &QPushButton::clicked, this, [this] { EinheitenOKButtonClick(); });
        connect(EinheitenAbbrButton, &QPushButton::clicked, EinheitenGroupBox, &QWidget::hide);
        abbrechenMitEscape(EinheitenGroupBox, EinheitenAbbrButton);
    }

    // --- Projection ------------------------------------------------------
    FixBreiteGroupBox = box("FixBreiteGroupBox", "Projektion", this);
    platform::setzeHinweis(FixBreiteGroupBox, "Feste Breite");
    {
        auto* g = new QGridLayout(FixBreiteGroupBox);
        MercatorRadioButton = new QRadioButton("Mercator", FixBreiteGroupBox);
        MercatorRadioButton->setObjectName("MercatorRadioButton");
        MercatorRadioButton->setChecked(true);
        platform::setzeHinweis(MercatorRadioButton, "Mercatorprojection");
        KegelRadioButton = new QRadioButton("Kegel", FixBreiteGroupBox);
        KegelRadioButton->setObjectName("KegelRadioButton");
        platform::setzeHinweis(KegelRadioButton, "Cone projection");
        ZylinderRadioButton = new QRadioButton("Zylinder", FixBreiteGroupBox);
        ZylinderRadioButton->setObjectName("ZylinderRadioButton");
        platform::setzeHinweis(ZylinderRadioButton, "Zylinderprojection");
        auto* fl = new QLabel("Breite:", FixBreiteGroupBox);
        fl->setObjectName("FixBreiteLabel");
        FixBreiteMaskEdit = maske("FixBreiteMaskEdit", QString::fromUtf8("99 °"), "60", FixBreiteGroupBox);
        QFont f(QStringLiteral("Liberation Mono"));
        f.setBold(true);
        FixBreiteMaskEdit->setFont(f);
        platform::setzeHinweis(FixBreiteMaskEdit, "Feste Breite auf");
        g->addWidget(MercatorRadioButton, 0, 0);
        g->addWidget(KegelRadioButton, 1, 0);
        g->addWidget(ZylinderRadioButton, 2, 0);
        g->addWidget(fl, 3, 0);
        g->addWidget(FixBreiteMaskEdit, 3, 1);
        ProjektionAbbrButton = knopf("ProjektionAbbrButton", "&Abbr.", FixBreiteGroupBox);
        ProjektionOKButton = knopf("ProjektionOKButton", "&OK", FixBreiteGroupBox);
        g->addWidget(ProjektionAbbrButton, 4, 0);
        g->addWidget(ProjektionOKButton, 4, 1);
        connect(MercatorRadioButton, &QRadioButton::clicked, this, [this] { FixBreiteMaskEdit->setEnabled(false); });
        connect(KegelRadioButton, &QRadioButton::clicked, this, [this] { FixBreiteMaskEdit->setEnabled(false); });
        connect(ZylinderRadioButton, &QRadioButton::clicked, this, [this] { FixBreiteMaskEdit->setEnabled(true); });
        connect(ProjektionOKButton, &QPushButton::clicked, this, [this] { ProjektionOKButtonClick(); });
        connect(ProjektionAbbrButton, &QPushButton::clicked, FixBreiteGroupBox, &QWidget::hide);
        abbrechenMitEscape(FixBreiteGroupBox, ProjektionAbbrButton);
    }

    navdateidialog = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), "Alle Dateien (*.*)", nullptr,
                                            QFileDialog::DontUseNativeDialog);
    };
}

void TPelagorForm::zeigeBox(QGroupBox* b)
{
    b->adjustSize();
    // Over the map, fully inside the client area.
    const QRect bereich = centralWidget() ? centralWidget()->geometry() : rect();
    const int links = std::clamp(
        bereich.left() + (FilterTreeView && FilterTreeView->isVisible() ? FilterTreeView->width() + 20 : 20), 0,
        std::max(0, width() - b->width()));
    int x = links;
    int y = bereich.top() + 10;
    // Boxes already open keep their place: the new one goes beside them
    // (the next row when the row is full), never on top of them.
    std::vector<QRect> offen;
    for (QGroupBox* o : {NavGroupBox, SchiffGroupBox, LinienGroupBox, WetterGroupBox, EinheitenGroupBox,
                         FixBreiteGroupBox})
        if (o && o != b && !o->isHidden())
            offen.push_back(o->geometry());
    for (int versuch = 0; versuch < 24; ++versuch) {
        const QRect hier(x, y, b->width(), b->height());
        auto im = std::find_if(offen.begin(), offen.end(), [&](const QRect& r) { return r.intersects(hier); });
        if (im == offen.end())
            break;
        x = im->right() + 10;
        if (x + b->width() > width()) {
            x = links;
            y = im->bottom() + 10;
        }
    }
    x = std::max(0, std::min(x, width() - b->width()));
    y = std::max(0, std::min(y, height() - b->height()));
    b->move(x, y);
    b->show();
    b->raise();
}

// --- Navigation box ---------------------------------------------------------

namespace {
// Enabled controls by source: port, baud, UDP, file.
void navFreigabe(TPelagorForm* f, int item)
{
    f->ComComboBox->setEnabled(item == 1);
    f->BaudRadioGroup->setEnabled(item == 1);
    f->UdpMaskEdit->setEnabled(item == 2);
    f->NavDateiButton->setEnabled(item == 3);
    f->NavDateiEdit->setEnabled(item == 3);
}
} // namespace

void TPelagorForm::navAuswahlGeaendert()
{
    NavUebernButton->setEnabled(true);
    NavOKButton->setEnabled(true);
}

void TPelagorForm::ComRadioGroupClick()
{
    navFreigabe(this, ComRadioGroup->itemIndex());
    navAuswahlGeaendert();
}

void TPelagorForm::comGeraeteEintragen()
{
    if (!comGeraete_.valid())
        return;
    const QStringList geraete = comGeraete_.get();
    for (int i = 1; i <= 99 && i <= geraete.size(); ++i)
        ComComboBox->setItemText(i, QString::number(i) + "  " + geraete.at(i - 1));
}

void TPelagorForm::EditNavItemClick()
{
    comGeraeteEintragen();
    const int com = Einst.Com;
    int item = 0, port = 0;
    if (com >= 1 && com <= 99) {
        item = 1;
        port = com;
    } else if (com == 101) {
        item = 2;
    } else if (com == 102) {
        item = 3;
    } else if (com == 103) {
        item = 4;
    }
    ComRadioGroup->setItemIndex(item);
    ComComboBox->setCurrentIndex(port);
    navFreigabe(this, item);
    const long long b = Einst.Baud;
    int bi = 5;
    if (b < 8000) bi = 0;
    else if (b < 16000) bi = 1;
    else if (b < 32000) bi = 2;
    else if (b < 64000) bi = 3;
    else if (b < 100000) bi = 4;
    BaudRadioGroup->setItemIndex(bi);
    UdpMaskEdit->setzeText(QStringLiteral("%1").arg(Einst.Udpport, 5, 10, QChar(u'0')));
    NavDateiEdit->setText(Einst.Navdat);
    NavStringEdit->clear();
    MagvarEdit->clear();
    NavAbbrButton->setEnabled(true);
    NavUebernButton->setEnabled(false);
    NavOKButton->setEnabled(false);
    zeigeBox(NavGroupBox);
    NavAbbrButton->setFocus();
}

void TPelagorForm::NavDateiButtonClick()
{
    const QString datei = navdateidialog ? navdateidialog() : QString();
    if (datei.isEmpty())
        return;
    NavDateiEdit->setText(datei);
    NavDateiEdit->setFocus();
}

void TPelagorForm::NavStringEditClick()
{
    NavStringEdit->clear();
    MagvarEdit->clear();
}

void TPelagorForm::NavUebernButtonClick()
{
    Dienste.stopnavigation();
    switch (ComRadioGroup->itemIndex()) {
    case 1: Einst.Com = std::max(1, ComComboBox->currentIndex()); break;
    case 2: Einst.Com = 101; break;
    case 3: Einst.Com = 102; break;
    case 4: Einst.Com = 103; break;
    default: Einst.Com = 0; break;
    }
    static const uint32_t baud[] = {4800, 9600, 19200, 38400, 57600, 115200};
    const int bi = BaudRadioGroup->itemIndex();
    if (bi >= 0 && bi < 6)
        Einst.Baud = baud[bi];
    Einst.Navdat = NavDateiEdit->text();
    // A port is taken only when the whole text is a number of 1..65535.
    long long port = 0;
    bool ganz = false;
    app::leseGanzzahl(UdpMaskEdit->text(), port, &ganz);
    if (ganz && port >= 1 && port <= 65535)
        Einst.Udpport = int32_t(port);
    NavAbbrButton->setEnabled(false);
    NavUebernButton->setEnabled(false);
    Dienste.startnavigation();
    NavOKButton->setEnabled(true);
    NavOKButton->setFocus();
}

void TPelagorForm::NavOKButtonClick()
{
    if (NavUebernButton->isEnabled())
        NavUebernButtonClick();
    NavGroupBox->hide();
}

// --- Ship box ---------------------------------------------------------------

void TPelagorForm::EditSchiffItemClick()
{
    SchiffLaengeMaskEdit->setzeText(QString::fromLatin1(platform::strFixed(Einst.Shiplng, 5, 1)) + " m");
    SchiffBreiteMaskEdit->setzeText(QString::fromLatin1(platform::strFixed(Einst.Shipbrt, 6, 1)) + " m");
    SchiffScminMaskEdit->setzeText(QString::fromLatin1(platform::strInt(Einst.Shipscmin, 6)));
    PfeilgesMaskEdit->setzeText(QString::fromLatin1(formatzahl2(Einst.PfGeschw)) + " kn");
    VorausMaskEdit->setzeText(QString::fromLatin1(formatzahl2(Einst.Vorausmin)) + " min");
    SchiffRadioGroup->setItemIndex(Einst.PfWidth - 1);
    TiefeCheckBox->setChecked(Einst.Tiefecheck != 0);
    zeigeBox(SchiffGroupBox);
    SchiffLaengeMaskEdit->setFocus();
}

void TPelagorForm::SchiffOKButtonClick()
{
    // An edit whose required digits are not all filled keeps the focus.
    for (app::MaskEdit* e : {SchiffLaengeMaskEdit, SchiffBreiteMaskEdit, SchiffScminMaskEdit, PfeilgesMaskEdit,
                             VorausMaskEdit}) {
        if (!e->hasAcceptableInput()) {
            e->setFocus();
            return;
        }
    }
    double v = 0;
    if (app::leseZahlGanz(SchiffLaengeMaskEdit->spalten(1, 5), v))
        Einst.Shiplng = v;
    if (app::leseZahlGanz(SchiffBreiteMaskEdit->spalten(3, 6), v))
        Einst.Shipbrt = v;
    long long n = 0;
    bool ganz = false;
    app::leseGanzzahl(SchiffScminMaskEdit->spalten(1, 6), n, &ganz);
    if (ganz)
        Einst.Shipscmin = int32_t(n);
    app::leseGanzzahl(PfeilgesMaskEdit->spalten(1, 2), n, &ganz);
    if (ganz)
        Einst.PfGeschw = int32_t(n);
    app::leseGanzzahl(VorausMaskEdit->spalten(1, 2), n, &ganz);
    if (ganz)
        Einst.Vorausmin = int32_t(n);
    Einst.PfWidth = SchiffRadioGroup->itemIndex() + 1;
    Einst.Shiplng = std::max(2.0, Einst.Shiplng);
    Einst.Shipbrt = std::max(1.0, Einst.Shipbrt);
    Einst.PfGeschw = std::max(1, Einst.PfGeschw);
    Einst.PfWidth = std::max(1, Einst.PfWidth);
    Einst.Tiefecheck = TiefeCheckBox->isChecked() ? 1 : 0;
    if (TiefePanel)
        TiefePanel->hide();
    SchiffGroupBox->hide();
    redraw();
}

// --- Line box ---------------------------------------------------------------

void TPelagorForm::EditLinienItemClick()
{
    LinienRadioGroup->setItemIndex(Einst.Linienweite - 1);
    zeigeBox(LinienGroupBox);
}

void TPelagorForm::linienOKButtonClick()
{
    Einst.Linienweite = std::max(1, LinienRadioGroup->itemIndex() + 1);
    LinienGroupBox->hide();
    redraw();
}

// --- Weather box ------------------------------------------------------------

void TPelagorForm::WetterItemClick()
{
    ZeitdiffEdit->setText(QString::number(Einst.Zeitdifferenz));
    WetterordnerEdit->setText(platform::ordner().Wetterordner);
    zeigeBox(WetterGroupBox);
    ZeitdiffEdit->setFocus();
}

void TPelagorForm::WetterOKButtonClick()
{
    long long n = 0;
    bool ganz = false;
    app::leseGanzzahl(ZeitdiffEdit->text(), n, &ganz);
    ZeitdiffEdit->setText(QString::number(n));
    const QString ordner = WetterordnerEdit->text();
    platform::ordner().Wetterordner = ordner.isEmpty() ? ordner : platform::mitSchraegstrich(ordner);
    if (ganz) {
        // Hours between local time and UTC, held within a day.
        Einst.Zeitdifferenz = int32_t(std::clamp<long long>(n, -24, 24));
        WetterGroupBox->hide();
    }
    if (KartenForm)
        KartenForm->initprojekt();
    Dienste.filterload(QString());
}

void TPelagorForm::Dl2BitBtnClick()
{
    if (!app::downloaderLaeuft())
        startdownloader(true);
}

// --- Units box --------------------------------------------------------------

void TPelagorForm::EinheitenItemClick()
{
    EinheitenRadioGroup->setItemIndex(Einheiten);
    GMSUTMRadioGroup->setItemIndex(Einst.GMSUTM);
    zeigeBox(EinheitenGroupBox);
}

void TPelagorForm::EinheitenOKButtonClick()
{
    Einheiten = std::max(0, EinheitenRadioGroup->itemIndex());
    Einst.GMSUTM = std::max(0, GMSUTMRadioGroup->itemIndex());
    EinheitenGroupBox->hide();
    redraw();
}

// --- Projection box ---------------------------------------------------------

void TPelagorForm::ProjektionItemClick()
{
    MercatorRadioButton->setChecked(Karte.Projektion == 0);
    KegelRadioButton->setChecked(Karte.Projektion == 1);
    ZylinderRadioButton->setChecked(Karte.Projektion == 2);
    FixBreiteMaskEdit->setEnabled(Karte.Projektion == 2);
    zeigeBox(FixBreiteGroupBox);
}

void TPelagorForm::ProjektionOKButtonClick()
{
    Karte.Projektion = KegelRadioButton->isChecked() ? 1 : ZylinderRadioButton->isChecked() ? 2 : 0;
    const QString t = FixBreiteMaskEdit->maskentext().left(2);
    int grad = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            break;
        grad = grad * 10 + (c.unicode() - u'0');
    }
    grad = std::min(grad, 80);
    Karte.FesteBreite = grad * M_PI / 180.0;
    FixBreiteGroupBox->hide();
    redraw();
}
