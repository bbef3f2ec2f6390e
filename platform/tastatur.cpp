#include "platform/tastatur.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace platform {

namespace {

class EnterDrueckt : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* knopf = qobject_cast<QPushButton*>(o);
        if (!knopf || !knopf->hasFocus() || !knopf->isEnabled() || knopf->autoDefault() || knopf->isDefault())
            return false;
        if (!k->isAutoRepeat())
            knopf->click();
        return true;
    }
};

} // namespace

void enterDruecktKnoepfe()
{
    static EnterDrueckt* filter = nullptr;
    if (!filter && qApp) {
        filter = new EnterDrueckt(qApp);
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
