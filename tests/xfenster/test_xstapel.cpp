// The X test harness itself: openbox manages the windows, its stacking order
// is read back, and real clicks activate windows.
#include "tests/common/xecht.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(XStapel, StayOnTopWindowStaysAboveAClickedWindow)
{
    REQUIRE_ECHTES_X();
    QWidget unten;
    unten.setWindowTitle(QStringLiteral("unten"));
    unten.setGeometry(100, 100, 400, 300);
    QWidget oben;
    oben.setWindowTitle(QStringLiteral("oben"));
    oben.setWindowFlag(Qt::WindowStaysOnTopHint);
    oben.setGeometry(300, 200, 300, 200);
    unten.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&unten));
    oben.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&oben));
    ASSERT_TRUE(testutil::xWarte([&] { return testutil::liegtUeber(&oben, &unten); }));
    // A real click on the visible part of the lower window activates it;
    // the window that stays on top still stands above it.
    testutil::xKlick(&unten, QPoint(50, 50));
    ASSERT_TRUE(testutil::xWarte([&] { return QApplication::activeWindow() == &unten; }));
    EXPECT_TRUE(testutil::liegtUeber(&oben, &unten));
    EXPECT_EQ(testutil::xFokusfenster(), unten.winId());
}
