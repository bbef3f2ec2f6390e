#include "editors/bildform.h"

#include "coords/geostring.h"
#include "mapview/ebene_gemeinsam.h"
#include "platform/cp1252.h"
#include "platform/datumzeit.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>

TBildForm* BildForm = nullptr;

namespace {
// Text files are shown up to this size.
constexpr qint64 MaxTextGroesse = 4 * 1024 * 1024;

QString zeittext(double zeit)
{
    if (zeit <= 1)
        return QStringLiteral("--.--.---- --:--:--");
    int j, mo, t, h, mi, s;
    platform::decodeDate(zeit, &j, &mo, &t);
    platform::decodeTime(zeit, &h, &mi, &s);
    return QString::asprintf("%02d.%02d.%04d %02d:%02d:%02d", t, mo, j, h, mi, s);
}

QLabel* textfeld(QWidget* eltern, const char* name)
{
    auto* l = new QLabel(eltern);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}
} // namespace

TBildForm::TBildForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("BildForm");
    setWindowTitle(QString::fromUtf8("Information"));
    auto* lage = new QVBoxLayout(this);
    PositionLabel = textfeld(this, "PositionLabel");
    ZeitLabel = textfeld(this, "ZeitLabel");
    NameLabel = textfeld(this, "NameLabel");
    NotizLabel = textfeld(this, "NotizLabel");
    BildLabel = new QLabel(this);
    BildLabel->setObjectName("BildLabel");
    BildLabel->setAlignment(Qt::AlignCenter);
    BildLabel->setMinimumSize(64, 64);
    BildLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    TextMemo = new QTextBrowser(this);
    TextMemo->setObjectName("TextMemo");
    TextMemo->setOpenLinks(false);
    for (QWidget* w : {static_cast<QWidget*>(PositionLabel), static_cast<QWidget*>(ZeitLabel),
                       static_cast<QWidget*>(NameLabel), static_cast<QWidget*>(NotizLabel)})
        lage->addWidget(w);
    for (QLabel* l : {PositionLabel, ZeitLabel, NameLabel, NotizLabel})
        l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    lage->addWidget(BildLabel, 1);
    lage->addWidget(TextMemo, 1);
    Fueller = new QWidget(this);
    lage->addWidget(Fueller, 1);
    BildLabel->hide();
    TextMemo->hide();
    resize(512, 400);
}

void TBildForm::zeigeBild()
{
    if (Bild.isNull() || !BildLabel->isVisible())
        return;
    BildLabel->setPixmap(QPixmap::fromImage(
        Bild.scaled(BildLabel->size().boundedTo(Bild.size()), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TBildForm::zeige(QWidget* inhalt)
{
    BildLabel->setVisible(inhalt == BildLabel);
    TextMemo->setVisible(inhalt == TextMemo);
    Fueller->setVisible(inhalt == nullptr);
    show();
    raise();
}

void TBildForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    zeigeBild();
}

void TBildForm::zeichnetextbild(const QString& datei, const QString& name, const QString& notiz,
                                const QString& titel, double lat, double lon, double zeit)
{
    using namespace mapview::ebenen;
    setWindowTitle(titel);
    PositionLabel->setText(platform::fromCp1252(makeposition(lat, lon)));
    ZeitLabel->setText(zeittext(zeit));
    NameLabel->setText(name.left(255));
    NotizLabel->setText(notiz.left(1024));
    Bild = QImage();
    BildLabel->clear();
    TextMemo->clear();

    auto zeigeText = [this](const QString& pfad) {
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray inhalt = f.read(MaxTextGroesse);
        TextMemo->setPlainText(platform::fromCp1252(inhalt));
        zeige(TextMemo);
        return true;
    };

    if (datei.isEmpty()) {
        zeige(nullptr);
        return;
    }
    const QString ext = endung(datei);
    if (dateiDa(datei)) {
        if (ext == ".JPG" || ext == ".JPEG" || ext == ".GIF" || ext == ".PNG" || ext == ".BMP") {
            QImageReader leser(datei);
            leser.setAutoTransform(true);
            Bild = leser.read();
            zeige(BildLabel);
            zeigeBild();
            return;
        }
        if (ext == ".TXT" || ext == ".RTF") {
            zeigeText(datei);
            return;
        }
        oeffne(datei);
        return;
    }
    // A missing file: a text of the same name may stand in for it.
    const QFileInfo fi(datei);
    const QString txt = fi.path() + "/" + fi.completeBaseName() + ".txt";
    if (dateiDa(txt) && zeigeText(txt))
        return;
    hide();
    if (datei.left(4).toUpper() == "HTTP") {
        oeffne(datei);
        return;
    }
    auto* m = new QMessageBox(QMessageBox::Warning, QStringLiteral("Pelagor"), QStringLiteral("Error"),
                              QMessageBox::Ok, parentWidget());
    m->setObjectName("BildFehler");
    m->setAttribute(Qt::WA_DeleteOnClose);
    m->open();
}
