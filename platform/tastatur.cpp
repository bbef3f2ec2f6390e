#include "platform/tastatur.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace platform {

namespace {

// Enter on this focused button presses it through EnterDrueckt below: Qt
// presses a dialog's default and auto-default buttons itself.
bool drueckt(const QPushButton* knopf)
{
    return knopf && knopf->hasFocus() && knopf->isEnabled() && !knopf->autoDefault() && !knopf->isDefault();
}

// A button of `knopf`'s window other than it has the focus and is pressed
// by Enter.
bool andererDrueckt(const QPushButton* knopf)
{
    const auto* f = qobject_cast<const QPushButton*>(QApplication::focusWidget());
    return f && f != knopf && f->window() == knopf->window() && drueckt(f);
}

// Draws the button that Enter presses as the default one, as Qt does for the
// auto-default buttons of a dialog: the focused button that EnterDrueckt
// presses with the default frame, the window's default button without it
// meanwhile.
class Knopfzeichnung : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* knopf = qobject_cast<const QPushButton*>(widget);
        const auto* o = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element == CE_PushButton && knopf && o) {
            QStyleOptionButton anders(*o);
            if (drueckt(knopf))
                anders.features |= QStyleOptionButton::DefaultButton;
            else if (knopf->isDefault() && andererDrueckt(knopf))
                anders.features &= ~QStyleOptionButton::DefaultButton;
            QProxyStyle::drawControl(element, &anders, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

class EnterDrueckt : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            // the default button's frame follows the focus
            if (auto* knopf = qobject_cast<QPushButton*>(o))
                for (QPushButton* b : knopf->window()->findChildren<QPushButton*>())
                    if (b->isDefault())
                        b->update();
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* knopf = qobject_cast<QPushButton*>(o);
        if (!drueckt(knopf))
            return false;
        if (!k->isAutoRepeat())
            knopf->click();
        return true;
    }
};

// Remembers the focus each dialog had as it first showed, and gives it that
// focus again whenever it shows again. A dialog without one then chooses as
// it shows (QDialog: its default button when its tab order begins with
// another button; the first control of that order as it is activated), and
// chooses so again. The default button follows: an auto-default button that
// had the focus gives its frame back as it loses it.
class StartFokus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show && e->type() != QEvent::Hide)
            return false;
        auto* d = qobject_cast<QDialog*>(o);
        if (!d || !d->isWindow() || e->spontaneous())
            return false;
        const auto z = fenster_.find(d);
        if (e->type() == QEvent::Hide) {
            if (z != fenster_.end()) {
                z->amEnde = d->focusWidget();
                z->amEndeLeer = !z->amEnde;
            }
        } else if (z == fenster_.end()) {
            fenster_.insert(d, Zustand{d->focusWidget(), {}, true});
            connect(d, &QObject::destroyed, this, [this, d] { fenster_.remove(d); });
        } else {
            wieNeu(d, *z);
        }
        return false;
    }

private:
    struct Zustand {
        QPointer<QWidget> start;  // the focus the dialog had as it first showed
        QPointer<QWidget> amEnde; // its focus as it was last hidden
        bool amEndeLeer = true;   // it had none then
    };

    static void wieNeu(QDialog* d, const Zustand& z)
    {
        // A focus given while the dialog was hidden is the program's choice
        // and stays; one that moved on because its control was disabled or
        // went is none.
        QWidget* jetzt = d->focusWidget();
        const bool verloren = !z.amEndeLeer && (!z.amEnde || !z.amEnde->isEnabled());
        if (jetzt != z.amEnde.data() && !verloren)
            return;
        QWidget* ziel = z.start.data();
        if (ziel && ziel->window() == d && ziel->isEnabled()) {
            if (jetzt != ziel)
                ziel->setFocus(Qt::OtherFocusReason);
        } else if (jetzt) {
            jetzt->clearFocus();
        }
    }

    QHash<const QWidget*, Zustand> fenster_;
};

} // namespace

void enterDruecktKnoepfe()
{
    static EnterDrueckt* filter = nullptr;
    if (!filter && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        filter = new EnterDrueckt(qApp);
        qApp->installEventFilter(filter);
        // the style's own drawing, with the default frame where Enter goes
        QApplication::setStyle(new Knopfzeichnung(QStyleFactory::create(QApplication::style()->name())));
    }
}

void dialogeBeginnenWieNeu()
{
    static StartFokus* filter = nullptr;
    if (!filter && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        filter = new StartFokus(qApp);
        qApp->installEventFilter(filter);
    }
}

void fokusMitAuswahl(QLineEdit* feld)
{
    feld->setFocus();
    feld->selectAll();
}

void Auswahlliste::keyPressEvent(QKeyEvent* e)
{
    const int vorher = currentRow();
    QListWidget::keyPressEvent(e);
    if (currentRow() != vorher && currentRow() >= 0 && beiTastenwahl)
        beiTastenwahl();
}

} // namespace platform
