// The style's standard pictures on buttons: read when the button is first
// made ready to be shown, never for a button that is not, and the same
// picture the style gives.
#include "platform/standardsymbol.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace {
QImage bildVon(const QIcon& i) { return i.pixmap(QSize(16, 16)).toImage(); }
} // namespace

TEST(Standardsymbol, ComesAtTheFirstPolishBeforeSizeOrPaint)
{
    QWidget fenster;
    const QString text = QStringLiteral("Eine lange Aufschrift");
    auto* knopf = new QPushButton(text, &fenster);
    auto* werkzeug = new QToolButton(&fenster);
    platform::standardSymbolSetzen(knopf, QStyle::SP_DialogOkButton);
    platform::standardSymbolSetzen(werkzeug, QStyle::SP_ArrowBack);
    // a window never shown never reads its pictures
    EXPECT_TRUE(knopf->icon().isNull());
    EXPECT_TRUE(werkzeug->icon().isNull());
    // asking the size polishes the button: the picture is there and counted
    // as for a button given it at once
    const QSize groesse = knopf->sizeHint();
    ASSERT_FALSE(knopf->icon().isNull());
    QPushButton direkt(text);
    direkt.setIcon(direkt.style()->standardIcon(QStyle::SP_DialogOkButton));
    EXPECT_EQ(groesse, direkt.sizeHint());
    EXPECT_GT(groesse.width(), QPushButton(text).sizeHint().width());
    EXPECT_EQ(bildVon(knopf->icon()), bildVon(knopf->style()->standardIcon(QStyle::SP_DialogOkButton)));
    // showing the window polishes the rest
    fenster.show();
    ASSERT_FALSE(werkzeug->icon().isNull());
    EXPECT_EQ(bildVon(werkzeug->icon()), bildVon(werkzeug->style()->standardIcon(QStyle::SP_ArrowBack)));
    // a button polished already gets its picture at once; a later polish
    // leaves a picture set meanwhile alone
    auto* spaet = new QPushButton(QStringLiteral("Ja"), &fenster);
    spaet->ensurePolished();
    platform::standardSymbolSetzen(spaet, QStyle::SP_DialogYesButton);
    EXPECT_EQ(bildVon(spaet->icon()), bildVon(spaet->style()->standardIcon(QStyle::SP_DialogYesButton)));
    QIcon eigen(QPixmap(8, 8));
    knopf->setIcon(eigen);
    knopf->ensurePolished();
    EXPECT_EQ(knopf->icon().cacheKey(), eigen.cacheKey());
}
