#include "platform/meldungsbox.h"

#include <QApplication>
#include <QWindow>

namespace platform {

Meldungsbox::Meldungsbox(const QString& text, const QString& titel)
    : QMessageBox(QMessageBox::Warning, titel, text, QMessageBox::Ok, eltern())
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            setWindowFlag(Qt::WindowStaysOnTopHint);
            break;
        }
}

void Meldungsbox::showEvent(QShowEvent* e)
{
    QMessageBox::showEvent(e);
    if (QWindow* w = windowHandle())
        w->setTransientParent(nullptr);
}

QWidget* Meldungsbox::eltern()
{
    if (QWidget* w = QApplication::activeWindow())
        return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("PelagorForm"))
            return w;
    return nullptr;
}

} // namespace platform
