// The layer tree on the left of the main window: the tree with its switch
// pictures and the parallel list of condition texts, the panel buttons, the
// splitter and the OSM box of the tool bar.
#include "app/pelagorform.h"

#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "mapview/fensterregister.h"
#include "mapview/meldungen.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "project/filter.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The switch picture number is kept in this role beside the icon; filterbild, bilderVon and
// setzeBild read it back.
constexpr int kBildRolle = Qt::UserRole + 1;

// The switch pictures: tick box off/on, radio button off/on.
QIcon schalterbild(int bild)
{
    // Indexed by picture number, 0 to 8. Only 3, 4, 7 and 8 are drawn, lazily on first use; any
    // other number gives an empty icon.
    static QIcon cache[9];
    if (bild != 3 && bild != 4 && bild != 7 && bild != 8)
        return {};
    if (!cache[bild].isNull())
        return cache[bild];
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QStyleOptionButton o;
    o.rect = QRect(1, 1, 14, 14);
    // 4 and 8 are drawn on, 3 and 7 off.
    o.state = QStyle::State_Enabled | ((bild == 4 || bild == 8) ? QStyle::State_On : QStyle::State_Off);
    // Numbers up to 4 are tick boxes, 7 and 8 radio buttons.
    QApplication::style()->drawPrimitive(bild <= 4 ? QStyle::PE_IndicatorCheckBox : QStyle::PE_IndicatorRadioButton,
                                         &o, &p);
    p.end();
    cache[bild] = QIcon(pm);
    return cache[bild];
}

void setzeBild(QTreeWidgetItem* it, int bild)
{
    // Skips only a real repeat: data that was never set reads as 0, so the null check lets a first
    // picture 0 still be stored.
    if (it->data(0, kBildRolle).toInt() == bild && !it->data(0, kBildRolle).isNull())
        return;
    it->setData(0, kBildRolle, bild);
    it->setIcon(0, schalterbild(bild));
}

} // namespace

void TPelagorForm::erzeugeEbenenbaum()
{
    FilterTreeView = new QTreeWidget;
    FilterTreeView->setObjectName("FilterTreeView");
    FilterTreeView->setHeaderHidden(true);
    FilterTreeView->setIndentation(19);
    FilterTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FilterTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    FilterTreeView->setToolTip("Filter");
    FilterTreeView->setMinimumWidth(40);
    // Mouse events of a tree arrive at its viewport and key events at the tree itself, so the
    // form's eventFilter is installed on both.
    FilterTreeView->viewport()->installEventFilter(this);
    FilterTreeView->installEventFilter(this);
    // Filterknoten holds raw item pointers owned by the tree; they are dropped when the tree goes.
    connect(FilterTreeView, &QObject::destroyed, this, [this] { Filterknoten.clear(); });
    // An expand or collapse leaves nothing selected, so the mouse-up that follows finds no
    // selection and toggles no switch.
    connect(FilterTreeView, &QTreeWidget::itemExpanded, this, [this] { FilterTreeView->clearSelection(); });
    connect(FilterTreeView, &QTreeWidget::itemCollapsed, this, [this] { FilterTreeView->clearSelection(); });

    // A hidden list parallel to Filterknoten: row i holds the condition text of node i. The
    // "Default" row is replaced by the first zeigeFilterbaum.
    FilterListBox = new QListWidget(this);
    FilterListBox->setObjectName("FilterListBox");
    FilterListBox->addItem("Default");
    FilterListBox->hide();

    FilterPopupMenu = new QMenu(this);
    FilterPopupMenu->setObjectName("FilterPopupMenu");
    FilterPopupMenu->addAction("Open", this, [this] { FilterAufItemClick(); });
    FilterPopupMenu->addAction("Close", this, [this] { FilterZuItemClick(); });
    FilterPopupMenu->addAction("Expand", this, [this] { FilterExpandItemClick(); });
    FilterPopupMenu->addAction("Collapse", this, [this] { FilterCollapseItemClick(); });

    // A child of the tree, kept at its top-right corner by setzeKarte and LSplitterMoved.
    FilterZuBitBtn = new QToolButton(FilterTreeView);
    FilterZuBitBtn->setObjectName("FilterZuBitBtn");
    FilterZuBitBtn->setText(QString::fromUtf8("«"));
    FilterZuBitBtn->setToolTip("Close");
    FilterZuBitBtn->setStatusTip("Close Filter");
    FilterZuBitBtn->setFixedSize(17, 17);
    FilterZuBitBtn->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FilterZuBitBtn, &QToolButton::clicked, this, [this] { FilterZuItemClick(); });
    connect(FilterZuBitBtn, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { FilterPopupMenu->popup(FilterZuBitBtn->mapToGlobal(p)); });

    // Shown in the tree's place while the tree is closed, left of the splitter at full height.
    FilterAufBitBtn = new QToolButton;
    FilterAufBitBtn->setObjectName("FilterAufBitBtn");
    FilterAufBitBtn->setText(QString::fromUtf8("»"));
    FilterAufBitBtn->setToolTip("Open");
    FilterAufBitBtn->setStatusTip("Open Filter");
    FilterAufBitBtn->setFixedWidth(17);
    FilterAufBitBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    FilterAufBitBtn->setContextMenuPolicy(Qt::CustomContextMenu);
    FilterAufBitBtn->hide();
    connect(FilterAufBitBtn, &QToolButton::clicked, this, [this] { FilterAufItemClick(); });
    connect(FilterAufBitBtn, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { FilterPopupMenu->popup(FilterAufBitBtn->mapToGlobal(p)); });

    LSplitter = new QSplitter(Qt::Horizontal);
    LSplitter->setObjectName("LSplitter");
    LSplitter->setChildrenCollapsible(false);
    LSplitter->addWidget(FilterTreeView);
    connect(LSplitter, &QSplitter::splitterMoved, this, [this] { LSplitterMoved(); });

    auto* mitte = new QWidget(this);
    mitte->setObjectName("Klientbereich");
    auto* h = new QHBoxLayout(mitte);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(FilterAufBitBtn);
    h->addWidget(LSplitter, 1);
    setCentralWidget(mitte);

    // The loader hands its tree here.
    QPointer<TPelagorForm> selbst(this);
    // The QPointer lets a tree arriving after the form is gone do nothing.
    project::filterziel() = [selbst](const std::vector<project::Filterknoten>& k) {
        if (selbst)
            selbst->zeigeFilterbaum(k);
    };
    // After every redraw the OSM switch and the tree show the switches the
    // picture was drawn with; where they show them already, nothing is set
    // (and nothing painted again).
    mapview::abonniere<mapview::Meldung::Neugezeichnet>(this, [this] {
        if (mapview::hauptfenster() == this && OSMCheckBox->isChecked() != (Ebenen.OsmVorhanden != 0)) {
            // Set while disabled, so that its click handler does not redraw.
            const bool an = OSMCheckBox->isEnabled();
            OSMCheckBox->setEnabled(false);
            OSMCheckBox->setChecked(Ebenen.OsmVorhanden != 0);
            OSMCheckBox->setEnabled(an);
        }
        filterset();
    });
}

void TPelagorForm::setzeKarte(QWidget* karte)
{
    // Without the layer tree, the map is the whole central widget.
    if (!LSplitter) {
        setCentralWidget(karte);
        return;
    }
    LSplitter->addWidget(karte);
    LSplitter->setStretchFactor(0, 0);
    LSplitter->setStretchFactor(1, 1);
    // 185 pixels for the tree; the map gets the rest, at least 400.
    LSplitter->setSizes({185, std::max(400, width() - 185)});
    // The map picture is at least 640 x 480 pixels: the window keeps room for
    // it beside the layer tree, so the picture never reaches past its area
    // (its right edge and its centre would be off).
    const int rand = 12;
    // Example: with a 5-pixel handle the minimum width is 185 + 5 + 640 + 12 = 842.
    setMinimumSize(185 + LSplitter->handleWidth() + 640 + rand,
                   480 + menuBar()->sizeHint().height() + ToolBar->height() + StatusBar->height() + rand);
    // 18 is the button's width of 17 plus one pixel.
    FilterZuBitBtn->move(FilterTreeView->width() - 18, 0);
    FilterZuBitBtn->raise();
}

void TPelagorForm::zeigeFilterbaum(const std::vector<project::Filterknoten>& knoten)
{
    // Set while disabled so OSMCheckBoxClick ignores the change; the box is left enabled only when
    // OSM data is there.
    OSMCheckBox->setEnabled(false);
    OSMCheckBox->setChecked(Ebenen.OsmVorhanden != 0);
    OSMCheckBox->setEnabled(Ebenen.OsmVorhanden != 0);
    if (!FilterTreeView)
        return;
    FilterTreeView->clear();
    FilterListBox->clear();
    Filterknoten.clear();
    for (const project::Filterknoten& k : knoten) {
        QTreeWidgetItem* it = nullptr;
        // A parent index must name a node made earlier in the list, so parents come before
        // children; any other index makes a top-level node. Example: eltern 0 puts the node under
        // the first.
        if (k.eltern < 0 || k.eltern >= int(Filterknoten.size()))
            it = new QTreeWidgetItem(FilterTreeView);
        else
            it = new QTreeWidgetItem(Filterknoten[k.eltern]);
        it->setText(0, k.text);
        setzeBild(it, k.bild);
        Filterknoten.push_back(it);
        // Keeps the list row in step with the node's index.
        FilterListBox->addItem(k.bedingungen);
    }
}

int TPelagorForm::filterbild(int i) const
{
    // -1 for an index outside the tree.
    if (i < 0 || i >= int(Filterknoten.size()))
        return -1;
    return Filterknoten[i]->data(0, kBildRolle).toInt();
}

namespace {
std::vector<int> bilderVon(const std::vector<QTreeWidgetItem*>& knoten)
{
    std::vector<int> b;
    b.reserve(knoten.size());
    for (QTreeWidgetItem* it : knoten)
        b.push_back(it->data(0, kBildRolle).toInt());
    return b;
}

QStringList zeilenVon(const QListWidget* l)
{
    QStringList z;
    for (int i = 0; i < l->count(); ++i)
        z << l->item(i)->text();
    return z;
}
} // namespace

void TPelagorForm::filterklick()
{
    // With fewer than two nodes nothing is toggled. n is the last selected node from index 1 on,
    // and stays 0 when none of those is selected.
    if (Filterknoten.size() < 2)
        return;
    int n = 0;
    for (int i = int(Filterknoten.size()) - 1; i >= 1; --i)
        if (Filterknoten[i]->isSelected()) {
            n = i;
            break;
        }
    std::vector<int> eltern;
    // Each node's parent index is found by a linear search; top-level nodes get -1.
    for (QTreeWidgetItem* it : Filterknoten) {
        int p = -1;
        if (QTreeWidgetItem* e = it->parent())
            for (int j = 0; j < int(Filterknoten.size()); ++j)
                if (Filterknoten[j] == e) {
                    p = j;
                    break;
                }
        eltern.push_back(p);
    }
    std::vector<int> bilder = bilderVon(Filterknoten);
    // project::filterklick changes bilder in place; only changed pictures are set again.
    project::filterklick(bilder, eltern, n);
    for (size_t i = 0; i < bilder.size(); ++i)
        setzeBild(Filterknoten[i], bilder[i]);
}

void TPelagorForm::filterget()
{
    project::filterget(bilderVon(Filterknoten), zeilenVon(FilterListBox));
}

void TPelagorForm::filterset()
{
    // When the project leaves all pictures as they are, nothing is disabled or painted.
    const std::vector<int> vorher = bilderVon(Filterknoten);
    std::vector<int> bilder = vorher;
    project::filterset(bilder, zeilenVon(FilterListBox));
    if (bilder == vorher)
        return;
    // The tree takes no click while its switches change.
    if (FilterTreeView)
        FilterTreeView->setEnabled(false);
    // Bounded by both sizes in case the project returns a different count.
    for (size_t i = 0; i < bilder.size() && i < Filterknoten.size(); ++i)
        setzeBild(Filterknoten[i], bilder[i]);
    if (FilterTreeView)
        FilterTreeView->setEnabled(true);
}

void TPelagorForm::FilterTreeViewMouseUp()
{
    if (!FilterTreeView || FilterTreeView->selectedItems().isEmpty())
        return;
    // Switches first, then the project's filter, then the redraw that uses it.
    filterklick();
    filterget();
    redraw();
}

void TPelagorForm::FilterTreeViewKeyUp()
{
    // A key only toggles; no filter is handed on and nothing is redrawn.
    filterklick();
}

void TPelagorForm::FilterAufItemClick()
{
    if (!FilterTreeView || !FilterAufBitBtn || !FilterZuBitBtn)
        return;
    FilterAufBitBtn->hide();
    FilterTreeView->show();
    FilterZuBitBtn->show();
    if (KartenForm)
        KartenForm->setkartengroesse(true);
    redraw();
}

void TPelagorForm::FilterZuItemClick()
{
    if (!FilterTreeView || !FilterAufBitBtn || !FilterZuBitBtn)
        return;
    FilterZuBitBtn->hide();
    FilterTreeView->hide();
    FilterAufBitBtn->show();
    if (KartenForm)
        KartenForm->setkartengroesse(true);
    redraw();
}

void TPelagorForm::FilterExpandItemClick()
{
    if (FilterTreeView)
        FilterTreeView->expandAll();
}

void TPelagorForm::FilterCollapseItemClick()
{
    if (FilterTreeView)
        FilterTreeView->collapseAll();
}

void TPelagorForm::LSplitterMoved()
{
    // While the tree is closed, a splitter move changes nothing.
    if (!FilterTreeView || !FilterZuBitBtn || !FilterTreeView->isVisible())
        return;
    FilterZuBitBtn->move(FilterTreeView->width() - 18, 0);
    if (KartenForm)
        KartenForm->setkartengroesse(false);
    redraw();
}

void TPelagorForm::OSMCheckBoxClick()
{
    // Only acts when ProgrammBereit is exactly 1 and the box is enabled, so changes made while it
    // is disabled are ignored here.
    if (ProgrammBereit != 1 || !OSMCheckBox->isEnabled())
        return;
    const uint8_t an = OSMCheckBox->isChecked() ? 1 : 0;
    Ebenen.OsmVorhanden = an;
    // Categories 1 to 159 follow the switch; index 0 is left as it is.
    for (int i = 1; i < 160; ++i)
        Ebenen.OsmKategorieAn[i] = an;
    redraw();
}
