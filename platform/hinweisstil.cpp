/*
 * Gives a widget an opaque white background and a bold 13-pixel font.
 */
#include "platform/hinweisstil.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace platform {

void hinweisStil(QWidget* w)
{
    // Without auto-fill, the white Window colour set below would not be painted behind the widget.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    QFont f("Liberation Sans");
    f.setPixelSize(13);
    f.setBold(true);
    w->setFont(f);
}

} // namespace platform
