// The window buffer made ahead of the first paint: the window still shows
// what it paints, also when it is resized or goes before that paint.
#include "platform/fensterspeicher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
class Flaeche : public QWidget {
public:
    QColor farbe = Qt::darkCyan;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), farbe); }
};

QColor gezeigt(QWidget& w, QPoint p)
{
    const QImage bild = w.screen()->grabWindow(w.winId()).toImage();
    return bild.isNull() ? QColor() : QColor(bild.pixel(p));
}
} // namespace

TEST(Fensterspeicher, WindowShowsItsPaintingAfterTheBufferWasMadeAhead)
{
    for (const bool groesser : {false, true}) {
        Flaeche w;
        w.resize(640, 480);
        w.show();
        platform::fensterspeicherBereitstellen(&w);
        if (groesser)
            w.resize(900, 700); // before the first paint: a new buffer
        QCoreApplication::processEvents();
        w.repaint();
        EXPECT_EQ(gezeigt(w, QPoint(10, 10)), QColor(Qt::darkCyan)) << groesser;
        EXPECT_EQ(gezeigt(w, QPoint(w.width() - 2, w.height() - 2)), QColor(Qt::darkCyan)) << groesser;
        w.farbe = Qt::darkRed;
        w.repaint();
        EXPECT_EQ(gezeigt(w, QPoint(w.width() / 2, w.height() / 2)), QColor(Qt::darkRed)) << groesser;
    }
    // a window that goes before its first paint, and calls for windows not
    // shown, change nothing
    auto* frueh = new Flaeche;
    frueh->show();
    platform::fensterspeicherBereitstellen(frueh);
    delete frueh;
    Flaeche versteckt;
    platform::fensterspeicherBereitstellen(&versteckt);
    platform::fensterspeicherBereitstellen(nullptr);
}
