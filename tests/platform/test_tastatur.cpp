// A dialog kept between its uses starts each showing with the focus where it
// started when new; a focus the program gives it meanwhile stays.
#include "platform/tastatur.h"
#include "tests/common/ereignisse.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

// Field a, field b, then the buttons: "Ja" (auto-default, as Qt makes a
// dialog's buttons), "Nein" (not) and "OK", the default button.
struct Box : QDialog {
    QLineEdit* a = new QLineEdit(this);
    QLineEdit* b = new QLineEdit(this);
    QPushButton* ja = new QPushButton("Ja", this);
    QPushButton* nein = new QPushButton("Nein", this);
    QPushButton* ok = new QPushButton("OK", this);
    QStringList gedrueckt;
    Box()
    {
        a->setObjectName("a");
        b->setObjectName("b");
        ja->setObjectName("Ja");
        nein->setObjectName("Nein");
        ok->setObjectName("OK");
        nein->setAutoDefault(false);
        ok->setDefault(true);
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(ja),
                           static_cast<QWidget*>(nein), static_cast<QWidget*>(ok)})
            l->addWidget(w);
        for (QPushButton* k : {ja, nein, ok})
            connect(k, &QPushButton::pressed, this, [this, k] { gedrueckt << k->objectName(); });
    }
    void zeigen()
    {
        show();
        activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return isActiveWindow(); }, 5000));
        testutil::ereignisrunden();
    }
    QString fokus() const { return focusWidget() ? focusWidget()->objectName() : QStringLiteral("none"); }
    QString enter()
    {
        gedrueckt.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return gedrueckt.join(",");
    }
};

TEST(Dialogstart, FocusOfTheFirstShowingComesBackUnlessTheProgramGaveOne)
{
    platform::enterDruecktKnoepfe();
    platform::dialogeBeginnenWieNeu();
    QWidget hauptfenster;
    hauptfenster.show();

    struct Fall {
        const char* name;
        std::function<void(Box&)> neu;      // the box as made, before it first shows
        std::function<void(Box&)> verlassen; // the user's last use of the box, up to its end
        std::function<void(Box&)> versteckt; // what the program does while it is hidden
        const char* fokus;                   // then, as it shows again
        const char* enter;                   // what Enter presses then
    };
    const Fall faelle[] = {
        {"left on a button", nullptr,
         [](Box& x) {
             QTest::mouseClick(x.nein, Qt::LeftButton);
             x.reject();
         },
         nullptr, "a", "OK"},
        {"left on a field", nullptr, [](Box& x) { x.b->setFocus(Qt::TabFocusReason); x.reject(); }, nullptr, "a", "OK"},
        // a dialog whose tab order begins with a button gives its default
        // button the focus
        {"a new box chose its default button",
         [](Box& x) {
             QWidget::setTabOrder(x.nein, x.a);
             QWidget::setTabOrder(x.a, x.b);
             QWidget::setTabOrder(x.b, x.ja);
             QWidget::setTabOrder(x.ja, x.ok);
         },
         [](Box& x) { x.nein->setFocus(Qt::TabFocusReason); x.reject(); }, nullptr, "OK", "OK"},
        {"the box was made with the focus in its second field", [](Box& x) { x.b->setFocus(); },
         [](Box& x) { x.a->setFocus(Qt::TabFocusReason); x.reject(); }, nullptr, "b", "OK"},
        {"left on an auto-default button", nullptr, [](Box& x) { x.ja->setFocus(Qt::TabFocusReason); x.reject(); },
         nullptr, "a", "OK"},
        {"the button left on was disabled meanwhile", nullptr,
         [](Box& x) { x.nein->setFocus(Qt::TabFocusReason); x.reject(); }, [](Box& x) { x.nein->setEnabled(false); },
         "a", "OK"},
        {"the program gave the focus meanwhile", nullptr,
         [](Box& x) { x.nein->setFocus(Qt::TabFocusReason); x.reject(); }, [](Box& x) { x.b->setFocus(); }, "b",
         "OK"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Box x;
        if (f.neu)
            f.neu(x);
        x.zeigen();
        const QString neu = x.fokus();
        x.reject();
        hauptfenster.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return hauptfenster.isActiveWindow(); }, 5000));

        x.zeigen();
        EXPECT_EQ(x.fokus(), neu);
        f.verlassen(x);
        if (f.versteckt)
            f.versteckt(x);
        hauptfenster.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return hauptfenster.isActiveWindow(); }, 5000));

        x.zeigen();
        EXPECT_EQ(x.fokus().toStdString(), f.fokus);
        EXPECT_EQ(x.enter().toStdString(), f.enter);
    }
}

} // namespace
