/*
 * Builds the notice dialog and drives it through three free functions that reach it only through
 * the global pointer HinweisForm, so while that pointer is null they touch just the cursor and the
 * event loop. hinweisZeigen pushes the wait cursor and hinweisVerbergen pops one, so they belong
 * in pairs.
 */
#include "project/hinweisform.h"
#include "platform/hinweisstil.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

// Starts null; every function below checks it before touching the window.
THinweisForm* HinweisForm = nullptr;

THinweisForm::THinweisForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("HinweisForm");
    setWindowTitle(QString::fromUtf8("Notice"));
    platform::hinweisStil(this);

    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignCenter);
        // Plain text, so a file name with markup-like characters is shown exactly as given.
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    HinweisLabel = label("HinweisLabel", "Loading...");
    DateinamenLabel = label("DateinamenLabel", "Filenamen");
    DateinamenLabel->setFixedWidth(177);
    WartenLabel = label("WartenLabel", "...please wait");

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(2);
    l->addWidget(HinweisLabel, 0, Qt::AlignHCenter);
    l->addWidget(DateinamenLabel, 0, Qt::AlignHCenter);
    l->addWidget(WartenLabel, 0, Qt::AlignHCenter);
    resize(192, 73);
}

namespace project {

void hinweisZeigen(const QString& text)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (HinweisForm) {
        HinweisForm->DateinamenLabel->setText(text);
        HinweisForm->show();
        HinweisForm->repaint();
    }
    // Lets pending events run once so the dialog is painted before the caller's blocking work
    // begins.
    QCoreApplication::processEvents();
}

void hinweisText(const QString& text)
{
    if (HinweisForm) {
        HinweisForm->DateinamenLabel->setText(text);
        HinweisForm->repaint();
    }
}

void hinweisVerbergen()
{
    if (HinweisForm)
        HinweisForm->hide();
    QCoreApplication::processEvents();
    // Pops only when a cursor is on Qt's override stack, so a call without a prior hinweisZeigen
    // does nothing to the cursor.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace project
