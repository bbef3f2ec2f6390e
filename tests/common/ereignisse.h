#pragma once
// Waiting in GUI tests for the event that shows what a step did, instead of
// waiting for a fixed time.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace testutil {

// Runs the event loop for a number of turns: what a step set off through
// posted events or timers due at once has run afterwards.
inline void ereignisrunden(int runden = 10)
{
    for (int i = 0; i < runden; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Paints what is pending in the window of `w`: after a few turns of the
// event loop a probe of one pixel in that window is marked for painting;
// when it is painted, every widget of the window marked before it has been
// painted in the same pass. False when no paint came within `ms`.
inline bool malenAbwarten(QWidget* w, int ms = 30000)
{
    struct Sonde : QWidget {
        bool gemalt = false;
        using QWidget::QWidget;
        void paintEvent(QPaintEvent*) override { gemalt = true; }
    } sonde(w->window());
    sonde.setGeometry(0, 0, 1, 1);
    sonde.show();
    ereignisrunden();
    sonde.gemalt = false;
    sonde.update();
    return QTest::qWaitFor([&sonde] { return sonde.gemalt; }, ms);
}

// Notes, while it lives, every button of the program that a key reaches
// (press or release, sent to it or passed on to it).
struct Tastenzeuge : QObject {
    QStringList knoepfe;
    Tastenzeuge() { qApp->installEventFilter(this); }
    ~Tastenzeuge() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && qobject_cast<QAbstractButton*>(o))
            knoepfe << o->objectName();
        return false;
    }
};

} // namespace testutil
