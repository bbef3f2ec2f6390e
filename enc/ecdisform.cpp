#include "enc/ecdisform.h"
#include "platform/meldungsbox.h"
#include "enc/enckern.h"
#include "platform/hinweisstil.h"
#include "enc/enczeichnen.h"

#include "enc/encsaetze.h"
#include "enc/encverbindung.h"
#include "platform/bytecursor.h"
#include "platform/dateisperre.h"
#include "platform/ordner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <QtMath>

TEcdisForm* EcdisForm = nullptr;

bool encpruefecache()
{
    const QString ordner = platform::mitSchraegstrich(platform::ordner().EncOrdner);
    if (ordner.isEmpty()) return false;
    // another process may be writing the catalogue right now
    const platform::Dateisperre sperre(ordner);
    if (!sperre.gesperrt()) return false;
    int32_t gespeichert = 0;
    QFile f(ordner + "Catalog.dat");
    if (f.open(QIODevice::ReadOnly)) {
        QByteArray satz = f.read(256);
        if (satz.size() == 256) gespeichert = platform::getI32(satz.constData() + 240);
    }
    if (ordner.contains("XXXXXXXX")) return false;
    if (gespeichert >= enc::importzustand().KernelDatum) return false;
    encdel();
    return true;
}

namespace {
QPixmap aktivitaetsbild(int i)
{
    QPixmap p(31, 31);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing, false);
    // a dial whose hand turns one twelfth per frame
    g.setPen(QPen(QColor(0, 0, 128), 1));
    g.drawEllipse(2, 2, 26, 26);
    const double w = i * M_PI / 6.0;
    g.setPen(QPen(QColor(0, 0, 128), 3));
    g.drawLine(QPointF(15.5, 15.5), QPointF(15.5 + 11 * std::sin(w), 15.5 - 11 * std::cos(w)));
    return p;
}
} // namespace

TEcdisForm::TEcdisForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("EcdisForm");
    setFixedSize(214, 172);
    platform::hinweisStil(this);
    // the notice of a running import, above the program's windows
    platform::ueberAllenFenstern(this);

    auto label = [&](const char* name, int x, int y, int w, int h) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setGeometry(x, y, w, h);
        l->installEventFilter(this);
        return l;
    };
    HinweisLabel = label("HinweisLabel", 8, 8, 120, 16);
    DateinamenLabel = label("DateinamenLabel", 8, 28, 200, 16);
    DateinamenLabel->setText("Dateiname");
    WartenLabel = label("WartenLabel", 8, 48, 120, 16);
    DateiProgressBar = new QProgressBar(this);
    DateiProgressBar->setObjectName("DateiProgressBar");
    DateiProgressBar->setGeometry(8, 72, 174, 16);
    DateiProgressBar->setRange(0, 17);
    DateiProgressBar->setTextVisible(false);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setGeometry(8, 96, 174, 16);
    ProgressBar->setRange(0, 11);
    ProgressBar->setTextVisible(false);
    AbbrButton = new QPushButton(this);
    AbbrButton->setObjectName("AbbrButton");
    AbbrButton->setGeometry(24, 120, 75, 25);
    connect(AbbrButton, &QPushButton::clicked, this, &TEcdisForm::AbbrButtonClick);
    Image = label("Image", 120, 116, 31, 31);
    for (int i = 0; i < 12; ++i) ImageList.push_back(aktivitaetsbild(i));
    ListBox = new QListWidget(this);
    ListBox->setObjectName("ListBox");
    ListBox->setGeometry(0, 107, 214, 65);
    ListBox->setSortingEnabled(true);
    ListBox->hide();
    SaveImage = label("SaveImage", 128, 8, 61, 61);
    SaveImage->hide();
    FormCreate();
    enc::setzeAnzeige(this);
}

TEcdisForm::~TEcdisForm()
{
    sanduhrAus();
    if (enc::anzeige() == this) enc::setzeAnzeige(nullptr);
}

void TEcdisForm::FormCreate()
{
    encsethinweis("View of ENC is not correct!");
    encsethinweis(QString::fromUtf8("Die ENC-Darstellung kann fehlerhaft sein!"));
    setWindowTitle("Hinweis");
    HinweisLabel->setText("Lade Zelle...");
    WartenLabel->setText("...bitte warten");
    AbbrButton->setText("&Abbr.");
    AbbrButton->setToolTip("Abbrechen");
    AbbrButton->setStatusTip("Abbrechen");
    enc::importzustand().KernelDatum = EncKernelDatumWert;
    enc::importzustand().Sammelimport = 0;
    encsettext(true);
    encsetlicht(true);
    encsetttw(false);
    encsetzellfilter(true, true, true, true, true, true, true);
    encpruefecache();
}

void TEcdisForm::AbbrButtonClick()
{
    enc::importzustand().Abbruch = 1;
    AbbrButton->setEnabled(false);
}

void TEcdisForm::FormClick() { EncKlickfolge = 0; }
void TEcdisForm::HinweisLabelClick() { EncKlickfolge = 1; }
void TEcdisForm::DateinamenLabelClick()
{
    if (EncKlickfolge == 1) EncKlickfolge = 2;
}
void TEcdisForm::WartenLabelClick()
{
    if (EncKlickfolge != 2) return;
    auto* box = new platform::Meldungsbox(
        "Der ENC-Kern dieses Programms ist eine eigene Entwicklung der Pelagor-Autoren.", "Hinweis", this,
        QMessageBox::Information);
    box->setObjectName("EncDankBox");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool TEcdisForm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        // A label takes no click itself, so the press would go on to the
        // window and count there as a click on the background, which starts
        // the sequence over: each click is taken here, once.
        if (o == HinweisLabel) HinweisLabelClick();
        else if (o == DateinamenLabel) DateinamenLabelClick();
        else if (o == WartenLabel) WartenLabelClick();
        else if (o == Image) FormClick();
        else return QDialog::eventFilter(o, e);
        e->accept();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TEcdisForm::mousePressEvent(QMouseEvent* e)
{
    FormClick();
    QDialog::mousePressEvent(e);
}

void TEcdisForm::closeEvent(QCloseEvent* e)
{
    e->ignore();
    reject();
}

void TEcdisForm::reject()
{
    if (AbbrButton->isEnabled())
        AbbrButtonClick();
}

void TEcdisForm::sanduhrAn()
{
    if (!sanduhr_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        sanduhr_ = true;
    }
}

void TEcdisForm::sanduhrAus()
{
    if (sanduhr_) {
        QApplication::restoreOverrideCursor();
        sanduhr_ = false;
    }
}

void TEcdisForm::zelleBeginnt(const QString& zellname)
{
    sanduhrAn();
    DateinamenLabel->setText(zellname);
    ProgressBar->setValue(0);
    if (!isVisible()) {
        if (QScreen* s = QApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
        // The conversion lets no message through before its end: the
        // window is on the screen and drawn before it starts. Input stays
        // queued meanwhile, so no command can start another import here.
        platform::zeigeGemalt(this);
    }
    repaint();
}

void TEcdisForm::aktivitaet(int bild)
{
    if (bild < 0 || bild > 11) return;
    ProgressBar->setValue(bild);
    Image->setPixmap(ImageList[std::size_t(bild)]);
    // the whole (small) window: whatever covered part of it meanwhile is
    // drawn again, although no message is let through during a cell
    repaint();
}

void TEcdisForm::dateiFortschritt(int wert)
{
    DateiProgressBar->setValue(wert);
    DateiProgressBar->repaint();
}

void TEcdisForm::abbruchFreigeben() { AbbrButton->setEnabled(true); }

void TEcdisForm::zelleEndet()
{
    QCoreApplication::processEvents(); // here a click on Cancel is taken in
    if (sammel_) return; // shown until the folder or list import ends
    hide();
    sanduhrAus();
}

void TEcdisForm::sammelBeginnt()
{
    sammel_ = true;
    sanduhrAn();
}

void TEcdisForm::sammelEndet()
{
    sammel_ = false;
    hide();
    sanduhrAus();
}

void TEcdisForm::meldung(const QString& text)
{
    auto* box = new platform::Meldungsbox(text, "Hinweis", parentWidget(), QMessageBox::Information);
    box->setObjectName("EncMeldungBox");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    // modal for its window as open() makes it (QMessageBox's own setter
    // would rebuild the window)
    static_cast<QWidget*>(box)->setWindowModality(Qt::WindowModal);
    // the import goes on drawing and converting at once: the box is on the
    // screen and drawn before that
    platform::zeigeGemalt(box);
}
