/*
 * Builds the version dialog and runs its check. The constructor lays out the two version rows and
 * the buttons. checkUpdate fetches the version file from the address that server() makes from the
 * settings, shows its first line and enables Download only when that line differs from the running
 * version's label. OK only hides the dialog, so VersionForm can be shown again; failed requests go
 * through fehlermeldung, which the constructor sets to an error box.
 */
#include "app/versionform.h"
#include "platform/meldungsbox.h"

#include "platform/standardsymbol.h"
#include "platform/canvas.h"
#include "platform/einstellungen.h"
#include "platform/hinweis.h"
#include "platform/httpholen.h"
#include "platform/sicheroeffnen.h"

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QUrl>

TVersionForm* VersionForm = nullptr;

namespace {
// Texts from the net are shown as plain text and cut to this length.
constexpr int MaxTextlaenge = 60;
} // namespace

TVersionForm::TVersionForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("VersionForm");
    setWindowTitle(QString::fromUtf8("Check Version"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    QFont f(platform::systemFontFamily(QStringLiteral("MS Sans Serif")));
    f.setBold(true);
    setFont(f);
    // Every label shows plain text, so a line fetched from the net cannot bring markup into the
    // dialog.
    auto label = [this](const char* name, const QString& text, const QString& hinweis) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setToolTip(hinweis);
        return l;
    };
    Version1Label = label("Version1Label", QStringLiteral("Diese Version ist:"), QStringLiteral("Diese Version ist"));
    Version1xLabel = label("Version1xLabel", QStringLiteral("2.0.0"), QStringLiteral("2.0.0 vom 20.09.2020"));
    Version2Label = label("Version2Label", QString::fromUtf8("Die verfügbare Version ist:"),
                          QString::fromUtf8("Die verfügbare Version ist"));
    Version2xLabel = label("Version2xLabel", QStringLiteral("wait"), QStringLiteral("-----"));
    DownloadBitBtn = new QPushButton(QStringLiteral("Download"), this);
    DownloadBitBtn->setObjectName("DownloadBitBtn");
    DownloadBitBtn->setToolTip(QStringLiteral("Zum Download"));
    // Not auto-default, so Return presses OK, the default button, rather than starting a download.
    DownloadBitBtn->setAutoDefault(false);
    DownloadBitBtn->setEnabled(false);
    OKBitBtn = new QPushButton(QStringLiteral("OK"), this);
    platform::standardSymbolSetzen(OKBitBtn, QStyle::SP_DialogOkButton);
    OKBitBtn->setObjectName("OKBitBtn");
    OKBitBtn->setToolTip(QStringLiteral("OK"));
    OKBitBtn->setDefault(true);
    auto* g = new QGridLayout(this);
    g->addWidget(Version1Label, 0, 0);
    g->addWidget(Version1xLabel, 0, 1);
    g->addWidget(Version2Label, 1, 0);
    g->addWidget(Version2xLabel, 1, 1);
    auto* k = new QHBoxLayout;
    k->addWidget(DownloadBitBtn);
    k->addStretch();
    k->addWidget(OKBitBtn);
    g->addLayout(k, 2, 0, 1, 2);
    connect(DownloadBitBtn, &QPushButton::clicked, this, [this] { DownloadBitBtnClick(); });
    connect(OKBitBtn, &QPushButton::clicked, this, &QWidget::hide);
    fehlermeldung = [this](const QString& text) {
        platform::meldungsfenster(this, QStringLiteral("Pelagor"), text, QMessageBox::Critical);
    };
}

QString TVersionForm::server()
{
    QString s = platform::Einstellungen()
                    .readString(QStringLiteral("VersionServer"), QStringLiteral("www.halvorix.example"))
                    .trimmed();
    if (!s.contains(QLatin1String("://")))
        s = QStringLiteral("https://") + s;
    while (s.endsWith('/'))
        s.chop(1);
    return s;
}

QUrl TVersionForm::versionsadresse()
{
    return QUrl(server() + QStringLiteral("/halvorix/pelagor/Pelagor_Version.txt"));
}

QUrl TVersionForm::downloadadresse()
{
    return QUrl(server() + QStringLiteral("/halvorix/pelagor/pelagor.htm"));
}

void TVersionForm::checkUpdate()
{
    // The wait cursor and the dialog showing "wait" stay up during the blocking request; both
    // return paths below restore the cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DownloadBitBtn->setEnabled(false);
    show();
    raise();
    repaint();
    platform::HttpGrenzen g;
    g.maxBytes = 64 * 1024;
    g.verbindenMs = 10000;
    g.gesamtMs = 60000;
    const platform::HttpAntwort a = platform::httpHole(versionsadresse(), g, nullptr, "Pelagor/2.0.0");
    // Status 0, an answer over 64 KiB or a timeout counts as no answer; any other status goes on
    // to be parsed as the file.
    if (a.status == 0 || a.zuGross || a.zeitAus) {
        QApplication::restoreOverrideCursor();
        fehlermeldung(a.fehler.isEmpty() ? QStringLiteral("Keine Antwort") : a.fehler);
        return;
    }
    // The pause keeps the dialog on "wait" a moment longer, with user input held back while it
    // runs.
    if (WarteMs > 0) {
        QEventLoop pause;
        QTimer::singleShot(WarteMs, &pause, &QEventLoop::quit);
        pause.exec(QEventLoop::ExcludeUserInputEvents);
    }
    QString text = QString::fromUtf8(a.daten);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    ListBox = text.split('\n');
    // A final line end leaves an empty last part, which is dropped so that a two-line file ending
    // in a newline counts as two lines.
    if (!ListBox.isEmpty() && ListBox.last().isEmpty())
        ListBox.removeLast();
    if (ListBox.size() < 2) {
        Version2xLabel->setText(QStringLiteral("Fehler"));
    } else {
        const QString zeile1 = ListBox[0].left(MaxTextlaenge), zeile2 = ListBox[1].left(MaxTextlaenge);
        Version2xLabel->setText(zeile1);
        Version2xLabel->setToolTip(Version2Label->toolTip() + ' ' + zeile1 + ' ' + zeile2);
        // Example: a first line "2.0.1" enables Download, while "2.0.0" keeps it disabled; the
        // comparison uses the uncut line.
        DownloadBitBtn->setEnabled(ListBox[0] != Version1xLabel->text());
    }
    QApplication::restoreOverrideCursor();
}

void TVersionForm::DownloadBitBtnClick()
{
    platform::oeffneSicher(downloadadresse().toString(), this);
}
