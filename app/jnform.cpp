/*
 * Shows a modal, always-on-top "Achtung" dialog asking whether to quit, with a bold font. The
 * dialog ends with TJNForm::kJa or TJNForm::kNein as its result, so a caller's exec() returns 6 or
 * 7. Enter and the initial keyboard focus go to "Nein", so quitting takes a deliberate click or
 * Alt+J.
 */
#include "app/jnform.h"

#include "platform/canvas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The one shared instance; it stays null until it is created elsewhere.
TJNForm* JNForm = nullptr;

// CustomizeWindowHint limits the frame to the hints listed: a title, a system menu and a close
// button, with no minimise or maximise buttons.
TJNForm::TJNForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("JNForm");
    setWindowTitle(QString::fromUtf8("Achtung"));
    setToolTip(QString::fromUtf8("Achtung"));
    setModal(true);
    platform::Font f;
    f.bold = true;
    setFont(platform::toQFont(f));

    EndeLabel = new QLabel(QString::fromUtf8("Das Programm beenden ?"), this);
    EndeLabel->setObjectName("EndeLabel");
    EndeLabel->setAlignment(Qt::AlignCenter);

    JaBitBtn = new QPushButton(QString::fromUtf8("&Ja"), this);
    JaBitBtn->setObjectName("JaBitBtn");
    JaBitBtn->setToolTip(QString::fromUtf8("Programmende"));
    // Without auto-default, "Ja" does not become the Enter target while it has focus, so Enter
    // keeps running the default "Nein".
    JaBitBtn->setAutoDefault(false);
    connect(JaBitBtn, &QPushButton::clicked, this, [this] { done(kJa); });

    NeinBitBtn = new QPushButton(QString::fromUtf8("&Nein"), this);
    NeinBitBtn->setObjectName("NeinBitBtn");
    NeinBitBtn->setToolTip(QString::fromUtf8("Abbrechen"));
    NeinBitBtn->setDefault(true);
    connect(NeinBitBtn, &QPushButton::clicked, this, [this] { done(kNein); });

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(JaBitBtn);
    knoepfe->addWidget(NeinBitBtn);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(8);
    l->addWidget(EndeLabel);
    l->addLayout(knoepfe);
    // Client size 192 x 73 (grows only when the fonts need it).
    resize(192, 73);
    // The layout may grow the window beyond this size for larger fonts, but never shrink it below.
    setMinimumSize(192, 73);
}

void TJNForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // This runs after the base class has handled the show, so each opening starts with the focus
    // on "Nein".
    NeinBitBtn->setFocus();
}
