/*
 * Builds the modal unsaved-data question with three buttons whose clicks end the dialog with the
 * codes 6, 7 or 2, and asks it on behalf of an editor window. The one instance lives in the global
 * AchtungForm. frageUngespeichert moves it under the asking editor's top-level window while exec
 * runs, then gives it back to the parent it had before.
 */
#include "editors/achtungform.h"
#include "platform/meldungsbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The one shared dialog. While it is still null, frageUngespeichert answers 2 (Abbr.) without
// asking, so it must exist before any editor asks.
TAchtungForm* AchtungForm = nullptr;

TAchtungForm::TAchtungForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("AchtungForm");
    setWindowTitle(QString::fromUtf8("Achtung"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setModal(true);
    Hinweis1Label = new QLabel(QString::fromUtf8("Die Daten wurden noch nicht gespeichert"), this);
    Hinweis1Label->setObjectName("Hinweis1Label");
    Hinweis2Label = new QLabel(QString::fromUtf8("Jetzt speichern ?"), this);
    Hinweis2Label->setObjectName("Hinweis2Label");
    JaBitBtn = new QPushButton(QString::fromUtf8("&Ja"), this);
    JaBitBtn->setObjectName("JaBitBtn");
    NeinBitBtn = new QPushButton(QString::fromUtf8("&Nein"), this);
    NeinBitBtn->setObjectName("NeinBitBtn");
    AbbrBitBtn = new QPushButton(QString::fromUtf8("&Abbr."), this);
    AbbrBitBtn->setObjectName("AbbrBitBtn");
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(Hinweis1Label);
    spalte->addWidget(Hinweis2Label);
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(JaBitBtn);
    reihe->addWidget(NeinBitBtn);
    reihe->addWidget(AbbrBitBtn);
    spalte->addLayout(reihe);
    // done() ends exec() with the button's code, so exec's return value is the answer. Closing the
    // window from its title bar rejects the dialog, which exec reports as 0.
    connect(JaBitBtn, &QPushButton::clicked, this, [this] { done(mrJa); });
    connect(NeinBitBtn, &QPushButton::clicked, this, [this] { done(mrNein); });
    connect(AbbrBitBtn, &QPushButton::clicked, this, [this] { done(mrAbbr); });
}

namespace editors {
int frageUngespeichert(QWidget* eigner)
{
    if (!AchtungForm)
        return TAchtungForm::mrAbbr;
    if (!eigner)
        eigner = platform::meldungsEigner();
    // The question belongs to the editor that asks: a window of its own, so
    // that the window manager keeps it above the editor when the editor is
    // clicked; afterwards it goes back to where it was made.
    QWidget* vorher = AchtungForm->parentWidget();
    // The dialog is moved only when the editor's window differs from its current parent and is not
    // the dialog itself. setParent would drop the window flags, so the current flags are passed
    // again.
    if (eigner && eigner->window() != vorher && eigner->window() != AchtungForm)
        AchtungForm->setParent(eigner->window(), AchtungForm->windowFlags());
    platform::ueberAllenFenstern(AchtungForm, eigner);
    const int antwort = AchtungForm->exec();
    // exec runs a nested event loop, so the global is tested again before the dialog is put back
    // under its former parent.
    if (AchtungForm && AchtungForm->parentWidget() != vorher)
        AchtungForm->setParent(vorher, AchtungForm->windowFlags());
    return antwort;
}
} // namespace editors
