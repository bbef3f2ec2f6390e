/*
 * Edits one route as text lines in PunkteListBox, framed by a first and a last "**" line, and
 * converts those lines to GPX and back. routenzeile and leseRoutenzeile turn a point into its line
 * and a line back into a point. Each edit (a new position, insert, delete, undo) changes the list,
 * then setgummiband works out the rubber-band ends from the selected line and its neighbours, the
 * map is redrawn and the save state is set. addpunkt first copies the whole list into the hidden
 * RueckgListBox, and RueckgBitBtnClick puts that copy back. Where a point goes depends on the
 * list's selection, not on its current row.
 */
#include "editors/routeeform.h"

#include "coords/wertetexte.h"
#include "editors/gemeinsam.h"
#include "editors/gpxtext.h"
#include "mapview/einstellungen.h"
#include "mapview/fensterregister.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"
#include "project/projektform.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TRouteeForm* RouteeForm = nullptr;

namespace {
// Marker for the opening and closing line. A list of only these two lines holds no points, and
// leseRoutenzeile rejects them because they contain no " /".
const char* const Stern = "**";
const char* const RoutenFilter = "Routen-Datei (R*.gpx);;Alle Dateien (*)";
const char* const GpxFilter = "Gpx-Datei (*.gpx)";

bool ganzeZahl(const QString& t, double& wert)
{
    const QByteArray b = t.trimmed().toLatin1();
    if (b.isEmpty())
        return false;
    bool ok = false;
    wert = platform::toDouble(std::string_view(b.constData(), size_t(b.size())), &ok);
    return ok;
}
} // namespace

namespace editors {

QString routenzeile(double lat, double lon, const QString& name)
{
    // Example: lat 52.5, lon 13.4 and name Hafen give "52.50000 / 13.40000   Hafen".
    QString z = QString::fromLatin1(platform::strFixed(lat, 8, 5) + " /" + platform::strFixed(lon, 9, 5));
    if (!name.isEmpty())
        z += "   " + name;
    return z;
}

bool leseRoutenzeile(const QString& zeile, double& lat, double& lon, QString* name)
{
    lat = 0;
    lon = 0;
    if (name)
        name->clear();
    // The first " /" splits the two numbers. Everything before it is the latitude, and the trim in
    // ganzeZahl removes the padding blanks of a short latitude.
    const qsizetype trenner = zeile.indexOf(" /");
    if (trenner < 0)
        return false;
    // The longitude may be padded with blanks after the separator. It ends at the next blank or at
    // the end of the line, and the name starts there.
    qsizetype a = trenner + 2;
    while (a < zeile.size() && zeile[a] == ' ')
        ++a;
    qsizetype e = zeile.indexOf(' ', a);
    if (e < 0)
        e = zeile.size();
    double b = 0, l = 0;
    // When either part is no number, the function returns false with lat and lon still 0.
    if (!ganzeZahl(zeile.left(trenner), b) || !ganzeZahl(zeile.mid(a, e - a), l))
        return false;
    lat = b;
    lon = l;
    if (name) {
        QString rest = zeile.mid(e);
        // Only the three blanks that routenzeile puts before the name are removed, so a name that
        // itself starts with blanks keeps the rest of them.
        for (int i = 0; i < 3 && rest.startsWith(' '); ++i)
            rest.remove(0, 1);
        *name = rest;
    }
    return true;
}

} // namespace editors

TRouteeForm::TRouteeForm(QWidget* parent) : TGpxEditorForm(parent)
{
    setObjectName("RouteeForm");
    // The route editor stands where the waypoint editor stands; its own
    // position is never stored.
    mapview::meldeFensterAn("RouteeForm", [] { return static_cast<QWidget*>(RouteeForm); })
        .position("Punkte", {140, 140})
        .nurLesen()
        .schliesstMitKarte()
        .verstecktAmEnde();
    setWindowTitle(QString::fromUtf8("Route"));
    editors::alsWerkzeugfenster(this);

    PunkteListBox = new QListWidget(this);
    PunkteListBox->setObjectName("PunkteListBox");
    PunkteListBox->setFont(editors::festeSchrift());
    PunkteListBox->setMinimumSize(300, 180);
    // Ten "**" lines fill the list until routeneu or loadgpx clears it.
    for (int i = 0; i < 10; ++i)
        PunkteListBox->addItem(Stern);
    // The hidden list is the undo store: addpunkt copies the visible lines into it, and
    // RueckgBitBtnClick copies them back.
    RueckgListBox = new QListWidget(this);
    RueckgListBox->setObjectName("RueckgListBox");
    RueckgListBox->hide();

    hilfethema_ = 24000;
    positionsfelder();
    NameWPEdit = feld("NameWPEdit", 255);
    NameREdit = feld("NameREdit", 15);
    DescEdit = feld("DescEdit", 63);
    CmtEdit = feld("CmtEdit", 63);
    LinkEdit = feld("LinkEdit", 255);

    dateiknoepfe();
    RueckgBitBtn = knopf("RueckgBitBtn", "&Undo");
    RueckgBitBtn->setEnabled(false);

    PunktGroupBox = new QGroupBox("Wegpunkt", this);
    PunktGroupBox->setObjectName("PunktGroupBox");
    auto* pg = new QGridLayout(PunktGroupBox);
    pg->addWidget(new QLabel("Position", PunktGroupBox), 0, 0);
    pg->addWidget(GeoposEdit, 0, 1);
    pg->addWidget(GeoposxLabel, 1, 1);
    pg->addWidget(new QLabel("Name", PunktGroupBox), 2, 0);
    pg->addWidget(NameWPEdit, 2, 1);
    RouteGroupBox = new QGroupBox("Route", this);
    RouteGroupBox->setObjectName("RouteGroupBox");
    auto* rg = new QGridLayout(RouteGroupBox);
    const std::pair<const char*, QLineEdit*> felder[] = {
        {"Name", NameREdit}, {"Beschreibung", DescEdit}, {"Kommentar", CmtEdit}, {"Link", LinkEdit}};
    int r = 0;
    for (const auto& [text, feld] : felder) {
        rg->addWidget(new QLabel(QString::fromUtf8(text), RouteGroupBox), r, 0);
        rg->addWidget(feld, r++, 1);
    }

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    EinfuegenItem = PopupMenu->addAction(QString::fromUtf8("Punkt einfügen"));
    EinfuegenItem->setObjectName("EinfuegenItem");
    StreichenItem = PopupMenu->addAction(QString::fromUtf8("Punkt streichen"));
    StreichenItem->setObjectName("StreichenItem");
    connect(EinfuegenItem, &QAction::triggered, this, [this] { punkteinfuegen(); });
    connect(StreichenItem, &QAction::triggered, this, [this] { punktstreichen(); });
    PunkteListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PunkteListBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu->popup(PunkteListBox->mapToGlobal(p)); });

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(PunktGroupBox);
    rechts->addWidget(RouteGroupBox);
    rechts->addStretch();
    auto* oben = new QHBoxLayout;
    oben->addWidget(PunkteListBox, 1);
    oben->addLayout(rechts);
    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {NeuBitBtn, OpenBitBtn, SaveBitBtn, DelBitBtn, CentreBitBtn, RueckgBitBtn})
        knoepfe->addWidget(b);
    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(oben);
    spalte->addLayout(knoepfe);

    dialoge(RoutenFilter, GpxFilter, GpxFilter);
    namensfeld(NameREdit, "R_XXXXXX");
    connect(PunkteListBox, &QListWidget::itemClicked, this, [this] { PunkteListBoxClick(); });
    // The event filter keeps the rubber band in step with the focus of the list and the position
    // field, and handles Return, Escape, Insert and Delete in these widgets.
    for (QWidget* w : {static_cast<QWidget*>(PunkteListBox), static_cast<QWidget*>(GeoposEdit),
                       static_cast<QWidget*>(NameREdit), static_cast<QWidget*>(DescEdit),
                       static_cast<QWidget*>(CmtEdit)})
        w->installEventFilter(this);

    connect(RueckgBitBtn, &QPushButton::clicked, this, [this] { RueckgBitBtnClick(); });
}

// The selected line: only a selection counts, not the current row that the
// list sets by itself when it gets the focus.
int TRouteeForm::gewaehlt() const
{
    const QList<QListWidgetItem*> auswahl = PunkteListBox->selectedItems();
    // Returns -1 when nothing is selected; addpunkt and setgummiband treat that like a selected
    // closing line.
    return auswahl.isEmpty() ? -1 : PunkteListBox->row(auswahl.first());
}
// Row of the closing "**" line in a framed list; -1 for an empty list.
int TRouteeForm::letzte() const { return PunkteListBox->count() - 1; }

void TRouteeForm::routeneu()
{
    const QByteArray nummer = neueNummer("R_");
    PunkteListBox->clear();
    // The two frame lines alone make a route without points. With them setgummiband finds no point
    // line, so neither band end is set.
    PunkteListBox->addItems({Stern, Stern});
    PunkteListBox->setCurrentRow(-1);
    NameREdit->setText("R_" + QString::fromLatin1(nummer));
    NameWPEdit->clear();
    DescEdit->clear();
    CmtEdit->clear();
    GeoposEdit->clear();
    GeoposxLabel->setText(editors::positionText(0, 0));
    RueckgBitBtn->setEnabled(false);
    setsave(false);
    setgummiband();
    editors::neuzeichnen();
    show();
    raise();
}

void TRouteeForm::addpunkt(double lat, double lon)
{
    // The name field's text goes with the point, so a point picked from the list and then moved
    // keeps its name.
    const QString zeile = editors::routenzeile(lat, lon, NameWPEdit->text());
    // The whole list is saved before the change, so undo restores exactly one step.
    RueckgListBox->clear();
    for (int i = 0; i < PunkteListBox->count(); ++i)
        RueckgListBox->addItem(PunkteListBox->item(i)->text());
    const int last = letzte();
    // The selection decides where the point goes. Nothing selected, or the closing line selected,
    // appends before the closing line. A selected point line is overwritten, which moves that
    // point. A selected opening line inserts the point as the first point. Example: with **, A, B,
    // ** and B (row 2) selected, the new line replaces B; with row 0 selected it goes to row 1,
    // before A.
    const int s = gewaehlt();
    if (last < 0) {
        // No closing line at all (cannot happen after routeneu): start one.
        PunkteListBox->addItems({Stern, zeile, Stern});
    } else if (s < 0 || s >= last) {
        // Inserting at the closing line's row pushes the "**" one row down, so the point becomes
        // the last one.
        PunkteListBox->insertItem(last, zeile);
    } else if (s > 0) {
        PunkteListBox->item(s)->setText(zeile);
    } else {
        PunkteListBox->insertItem(1, zeile);
    }
    RueckgBitBtn->setEnabled(true);
}

void TRouteeForm::setposition(double lat, double lon)
{
    GeoposEdit->setText(editors::positionText(lat, lon));
    addpunkt(lat, lon);
    setgummiband();
    editors::neuzeichnen();
    setsave(true);
}

void TRouteeForm::positionEingeben()
{
    double lat = 0, lon = 0;
    editors::liesPosition(GeoposEdit->text(), lat, lon);
    GeoposxLabel->setText(editors::positionText(lat, lon));
    addpunkt(lat, lon);
    setgummiband();
    editors::neuzeichnen();
    setsave(true);
}

void TRouteeForm::setgummiband()
{
    // Both ends are cleared first, so a case that finds no neighbour leaves no band drawn.
    auto& g = Maus.GummibandPunkte;
    g.Gueltig1 = 0;
    g.Gueltig2 = 0;
    const int s = gewaehlt(), last = letzte();
    // Rows outside the list read as "**", so the lines beyond either end count as no point.
    auto text = [this](int i) { return i >= 0 && i < PunkteListBox->count() ? PunkteListBox->item(i)->text() : QString(Stern); };
    auto istPunkt = [&](int i) { return text(i) != Stern; };
    int vor = -1, nach = -1;
    // With nothing or the closing line selected, the band runs from the last point only, as for
    // appending. Example: with **, A, B, ** and nothing selected, vor = 2 (B).
    if (s < 0 || s >= last) {
        if (last >= 1 && istPunkt(last - 1))
            vor = last - 1;
    } else {
        // With a point line selected, the band joins its two neighbours, so the map shows the
        // selected point being replaced. With only one neighbour the band comes from that
        // neighbour, and with none it comes from the point itself. Example: with **, A, B, C, **
        // and B (row 2) selected, vor = 1 (A) and nach = 3 (C).
        const int p = s - 1, n = s + 1;
        const bool P = s > 0 && istPunkt(p), C = istPunkt(s), N = istPunkt(n);
        if (P && N) {
            vor = p;
            nach = n;
        } else if (P && C) {
            vor = p;
        } else if (C && N) {
            vor = n;
        } else if (P) {
            vor = p;
        } else if (N) {
            vor = n;
        } else if (C) {
            vor = s;
        }
    }
    // Each end is kept twice: as latitude and longitude, and as map pixels from geotopixel.
    if (vor >= 0) {
        editors::leseRoutenzeile(text(vor), g.Hochwert1, g.Rechtswert1);
        geotopixel(g.Hochwert1, g.Rechtswert1, g.X1, g.Y1);
        g.Gueltig1 = 1;
    }
    if (nach >= 0) {
        editors::leseRoutenzeile(text(nach), g.Hochwert2, g.Rechtswert2);
        geotopixel(g.Hochwert2, g.Rechtswert2, g.X2, g.Y2);
        g.Gueltig2 = 1;
    }
    editors::setzeKartenCursor(crRoute);
}

void TRouteeForm::resetgummiband()
{
    // Leaving the list or the field removes both band ends and the selection, so the next new
    // position is appended at the end.
    Maus.GummibandPunkte = TGummibandPunkte{};
    editors::setzeKartenCursor(crCross);
    PunkteListBox->setCurrentRow(-1);
    PunkteListBox->clearSelection();
}

void TRouteeForm::punkteinfuegen()
{
    const int s = gewaehlt(), last = letzte();
    // Only an inner line can be split from the next one. With the last point selected, row s + 1
    // is the closing "**", which does not parse, so nothing changes.
    if (!(s > 0 && s < last))
        return;
    double b1, l1, b2, l2;
    if (!editors::leseRoutenzeile(PunkteListBox->item(s)->text(), b1, l1) ||
        !editors::leseRoutenzeile(PunkteListBox->item(s + 1)->text(), b2, l2))
        return;
    PunkteListBox->insertItem(s + 1, editors::routenzeile((b1 + b2) / 2, (l1 + l2) / 2));
    // In the list's default single-selection mode, setCurrentRow also selects the row, so gewaehlt
    // and the band follow the new point.
    PunkteListBox->setCurrentRow(s + 1);
    setgummiband();
    editors::neuzeichnen();
    setsave(true);
}

void TRouteeForm::punktstreichen()
{
    const int s = gewaehlt(), last = letzte();
    if (!(s > 0 && s < last))
        return;
    // takeItem hands the item over to the caller, so it is deleted here.
    delete PunkteListBox->takeItem(s);
    // The following line moves up into row s and becomes current, so pressing Delete again removes
    // the following points one by one.
    PunkteListBox->setCurrentRow(s);
    setgummiband();
    editors::neuzeichnen();
    setsave(true);
}

void TRouteeForm::RueckgBitBtnClick()
{
    // The button is switched off afterwards, so only one undo follows each addpunkt.
    PunkteListBox->clear();
    for (int i = 0; i < RueckgListBox->count(); ++i)
        PunkteListBox->addItem(RueckgListBox->item(i)->text());
    setgummiband();
    editors::neuzeichnen();
    setsave(true);
    RueckgBitBtn->setEnabled(false);
}

void TRouteeForm::PunkteListBoxClick()
{
    const int s = gewaehlt();
    // With only the frame lines, or with nothing selected, the fields stay as they are.
    if (PunkteListBox->count() <= 2 || s < 0)
        return;
    double lat, lon;
    QString name;
    // When a frame line is selected, only the point name is cleared; the position field keeps its
    // text.
    if (!editors::leseRoutenzeile(PunkteListBox->item(s)->text(), lat, lon, &name)) {
        NameWPEdit->clear();
    } else {
        GeoposEdit->setText(editors::positionText(lat, lon));
        NameWPEdit->setText(name); // the whole name, so a moved point keeps it
    }
    setgummiband();
    editors::neuzeichnen();
}

bool TRouteeForm::savegpx(const QString& pfad)
{
    // The route's own texts come first, then one rtept for each inner line; the loop bounds skip
    // both frame lines. Lines end in CRLF.
    QByteArray t = " <rte>\r\n";
    t += editors::gpxTexte(NameREdit->text(), CmtEdit->text(), DescEdit->text());
    for (int i = 1; i < PunkteListBox->count() - 1; ++i) {
        double lat = 0, lon = 0;
        QString name;
        editors::leseRoutenzeile(PunkteListBox->item(i)->text(), lat, lon, &name);
        t += "  <rtept lat=\"" + formatreal75(lat) + "\" lon=\"" + formatreal75(lon) + "\">\r\n";
        t += editors::gpxTexte(name);
        t += "  </rtept>\r\n";
    }
    t += " </rte>\r\n";
    return editors::schreibeGpx(pfad, t);
}

bool TRouteeForm::loadgpx(const QString& pfad)
{
    QList<QByteArray> zeilen;
    if (!editors::leseZeilen(pfad, zeilen))
        return false;
    // An unreadable file leaves the list as it was. Otherwise the list is rebuilt between a new
    // opening and closing "**" line.
    PunkteListBox->clear();
    PunkteListBox->addItem(Stern);
    // inRoute skips everything outside <rte>. inPunkt tells a point's name from the route's name.
    // punktAusgelassen drops the name of a point that was not added.
    bool inRoute = false, inPunkt = false, punktAusgelassen = false;
    // Each test looks at a whole line, so each tag must start on its own line, as savegpx writes
    // them.
    for (const QByteArray& z : zeilen) {
        if (z.contains("<rte>")) {
            inRoute = true;
        } else if (!inRoute) {
            continue;
        } else if (z.contains("<rtept")) {
            // a point whose position cannot exist is left out, its name with it
            double lat = 0, lon = 0;
            bool moeglich = false;
            editors::leseLatLon(z, lat, lon, &moeglich);
            if (moeglich)
                PunkteListBox->addItem(editors::routenzeile(lat, lon));
            punktAusgelassen = !moeglich;
            inPunkt = true;
        } else if (z.contains("<name>")) {
            if (inPunkt && punktAusgelassen)
                continue;
            const QString name = editors::xmlLesen(editors::elementText(z));
            // A name inside a point is added to that point's line after three blanks, as
            // routenzeile does. The count check keeps the opening "**" line from getting a name.
            if (inPunkt && PunkteListBox->count() > 1) {
                QListWidgetItem* it = PunkteListBox->item(PunkteListBox->count() - 1);
                it->setText(it->text() + "   " + name);
            } else {
                NameREdit->setText(name);
            }
        } else if (z.contains("<cmt>")) {
            // cmt and desc are taken as the route's texts even when they stand inside a point.
            CmtEdit->setText(editors::xmlLesen(editors::elementText(z)));
        } else if (z.contains("<desc>")) {
            DescEdit->setText(editors::xmlLesen(editors::elementText(z)));
        } else if (z.contains("</rtept>")) {
            inPunkt = false;
        } else if (z.contains("</rte>")) {
            inRoute = false;
        }
    }
    PunkteListBox->addItem(Stern);
    return true;
}

bool TRouteeForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == PunkteListBox || o == GeoposEdit) {
        // Only the list and the position field carry the rubber band; the route text fields leave
        // it alone.
        const int wechsel = fokuswechsel(e);
        if (wechsel > 0)
            setgummiband();
        else if (wechsel < 0)
            resetgummiband();
    }
    // The key release is used because by then the list has moved its selection, so
    // PunkteListBoxClick reads the new row.
    if (o == PunkteListBox && e->type() == QEvent::KeyRelease) {
        // Moving through the list with the keys selects like a click.
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: PunkteListBoxClick(); break;
        default: break;
        }
    }
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    const int t = static_cast<QKeyEvent*>(e)->key();
    if (o == PunkteListBox) {
        const int s = gewaehlt();
        // Insert and Delete act only on inner lines; on a frame line the key goes to the list as
        // usual.
        if (s > 0 && s < letzte()) {
            if (t == Qt::Key_Insert) {
                punkteinfuegen();
                return true;
            }
            if (t == Qt::Key_Delete) {
                punktstreichen();
                return true;
            }
        }
    } else if (o == GeoposEdit) {
        if (t == Qt::Key_Return || t == Qt::Key_Enter) {
            positionEingeben();
            return true;
        }
        if (t == Qt::Key_Escape) {
            NameREdit->setFocus();
            return true;
        }
    } else if (o == NameREdit || o == DescEdit || o == CmtEdit) {
        // Return moves the focus from NameREdit to DescEdit to CmtEdit and back to NameREdit.
        if (t == Qt::Key_Return || t == Qt::Key_Enter) {
            (o == NameREdit ? DescEdit : o == DescEdit ? CmtEdit : NameREdit)->setFocus();
            return true;
        }
        if (t == Qt::Key_Escape) {
            NameREdit->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// The file being edited is the one named in the settings field Einst.Editroute.
QString& TRouteeForm::dateiname() { return Einst.Editroute; }
QString TRouteeForm::projektzeile() { return Einst.Editroute; }
// After a file change the undo copy belongs to the old list, so undo is switched off.
void TRouteeForm::dateiGewechselt() { RueckgBitBtn->setEnabled(false); }
