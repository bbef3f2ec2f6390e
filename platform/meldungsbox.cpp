#include "platform/meldungsbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace platform {

namespace {

// Keeps the boxes above the program's other windows. A box stays on top as
// far as the window manager is concerned, which puts it above every normal
// window whichever of them is clicked; among the windows that stay on top as
// well, the one shown or raised last would cover it. So whenever another
// window of the program comes on the screen or is activated, the boxes that
// stand are raised again, the one shown last at the top. A window that the
// program shows while a box stands takes the keyboard as the window manager
// activates it; the box shown last gets it back, so that Enter and Escape
// answer the box the user sees (a window the user activates later keeps it).
class Hueter : public QObject {
public:
    static Hueter& selbst()
    {
        static Hueter* h = [] {
            auto* neu = new Hueter(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(neu);
            return neu;
        }();
        return *h;
    }

    void alleDialoge() { alleDialoge_ = true; }

    void aufnehmen(QWidget* box, QWidget* eigner)
    {
        if (eigner)
            eigner_.insert(box, eigner->window());
        else
            eigner_.remove(box);
        for (const QPointer<QWidget>& b : boxen_)
            if (b == box)
                return;
        boxen_.append(box);
        connect(box, &QObject::destroyed, this, [this, box] { eigner_.remove(box); });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(o); w && alleDialoge_ && istNeuerDialog(w))
                uebernehmen(w);
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && istBox(w)) {
                zuletzt(w);
                // Stacked with the window it belongs to when that one stays
                // on top as well: raised and clicked, it does not go over the
                // box. A modal box that is transient for a normal window
                // would be kept in that window's layer by the window manager,
                // below the windows that stay on top; so it is transient for
                // none then (for the program as a whole).
                QPointer<QWidget> eigner = eigner_.value(w);
                if (!eigner && w->parentWidget())
                    eigner = w->parentWidget()->window();
                if (QWindow* fenster = w->windowHandle()) {
                    if (eigner && eigner != w && eigner->windowHandle() &&
                        eigner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                        fenster->setTransientParent(eigner->windowHandle());
                    else
                        fenster->setTransientParent(nullptr);
                }
            } else if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && w->windowHandle() &&
                                                            fremd(w->windowHandle()) && eineSteht()) {
                neu_[w].start();
            }
            break;
        case QEvent::Expose:
            if (auto* w = qobject_cast<QWindow*>(o); w && w->isTopLevel() && w->isExposed() && fremd(w))
                anstossen();
            break;
        case QEvent::WindowActivate:
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && w->windowHandle() &&
                                                     fremd(w->windowHandle())) {
                // activated by the window manager as it came on the screen
                const auto neu = neu_.find(w);
                if (neu != neu_.end()) {
                    if (neu->elapsed() < kNeuGrenze)
                        zurueckgeben_ = true;
                    neu_.erase(neu);
                }
                anstossen();
            }
            break;
        case QEvent::Hide:
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow())
                neu_.remove(w);
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit Hueter(QObject* eltern) : QObject(eltern)
    {
        takt_.setSingleShot(true);
        takt_.setInterval(0);
        connect(&takt_, &QTimer::timeout, this, [this] { heben(); });
    }

    // A dialog that the program opens and waits for (Qt's colour, print,
    // page and file dialogs, a progress dialog, one of its own) and that is
    // no box yet.
    bool istNeuerDialog(const QWidget* w) const
    {
        if (!w->isWindow() || !w->isModal() || istBox(w))
            return false;
        const Qt::WindowType art = w->windowType();
        return art == Qt::Dialog || art == Qt::Window || art == Qt::Sheet;
    }

    // Gives a dialog the place of a box as it shows. Its window exists but
    // is not on the screen yet; the platform makes the window anew with the
    // flag as it maps it (so the widget's own window id is the old one:
    // ask windowHandle() for the window on the screen).
    void uebernehmen(QWidget* w)
    {
        aufnehmen(w, nullptr);
        if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return;
        w->overrideWindowFlags(w->windowFlags() | Qt::WindowStaysOnTopHint);
        if (QWindow* fenster = w->windowHandle())
            fenster->setFlags(w->windowFlags());
    }

    bool istBox(const QWidget* w) const
    {
        for (const QPointer<QWidget>& b : boxen_)
            if (b == w)
                return true;
        return false;
    }

    // A window of the program that is not a box; menus, tooltips and the
    // like are no windows of the window manager and do not count.
    bool fremd(const QWindow* w) const
    {
        switch (w->type()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
        case Qt::SubWindow:
        case Qt::ForeignWindow:
            return false;
        default:
            break;
        }
        for (const QPointer<QWidget>& b : boxen_)
            if (b && b->windowHandle() == w)
                return false;
        return true;
    }

    void zuletzt(QWidget* box)
    {
        for (qsizetype i = 0; i < boxen_.size(); ++i)
            if (boxen_[i] == box) {
                boxen_.move(i, boxen_.size() - 1);
                return;
            }
    }

    bool eineSteht() const
    {
        for (const QPointer<QWidget>& b : boxen_)
            if (b && b->isVisible())
                return true;
        return false;
    }

    void anstossen()
    {
        boxen_.removeAll(QPointer<QWidget>());
        if (eineSteht())
            takt_.start();
    }

    void heben()
    {
        const QList<QPointer<QWidget>> boxen = boxen_;
        QWidget* oben = nullptr;
        for (const QPointer<QWidget>& b : boxen)
            if (b && b->isVisible()) {
                b->raise();
                oben = b;
            }
        if (zurueckgeben_ && oben && QApplication::activeWindow() != oben)
            oben->activateWindow();
        zurueckgeben_ = false;
    }

    // How long after its show a window's activation counts as the window
    // manager's, not the user's (ms).
    static constexpr qint64 kNeuGrenze = 3000;

    QList<QPointer<QWidget>> boxen_;
    bool alleDialoge_ = false;
    QHash<const QWidget*, QPointer<QWidget>> eigner_;
    QHash<const QWidget*, QElapsedTimer> neu_; // windows shown while a box stands
    bool zurueckgeben_ = false;
    QTimer takt_;
};

} // namespace

void ueberAllenFenstern(QWidget* box, QWidget* eigner)
{
    if (!box)
        return;
    if (!box->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        Hueter::selbst().aufnehmen(box, eigner);
}

void dialogeUeberAllenFenstern()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // a dialog of the platform's own would be no window of the program
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    Hueter::selbst().alleDialoge();
}

void zeigeGemalt(QWidget* box)
{
    if (!box)
        return;
    box->show();
    // The window manager maps the window a moment after the request; until
    // then nothing drawn reaches the screen.
    QElapsedTimer warten;
    warten.start();
    while (box->isVisible() && box->windowHandle() && !box->windowHandle()->isExposed() &&
           warten.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (box->windowHandle() && !box->windowHandle()->isExposed())
            QThread::msleep(5);
    }
    if (box->isVisible())
        box->repaint();
}

QWidget* meldungsEigner()
{
    if (QWidget* w = QApplication::activeWindow())
        return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("PelagorForm"))
            return w;
    return nullptr;
}

Meldungsbox::Meldungsbox(const QString& text, const QString& titel, QWidget* eigner, QMessageBox::Icon symbol,
                         QMessageBox::StandardButtons knoepfe)
    : QMessageBox(symbol, titel, text, knoepfe, eigner ? eigner : meldungsEigner())
{
    ueberAllenFenstern(this);
}

void Meldungsbox::setVisible(bool sichtbar)
{
    // QMessageBox sets its window flags anew when its modality is changed
    if (sichtbar && !isVisible())
        ueberAllenFenstern(this);
    QMessageBox::setVisible(sichtbar);
}

void meldungsfenster(QWidget* eigner, const QString& titel, const QString& text, QMessageBox::Icon symbol)
{
    Meldungsbox box(text, titel, eigner, symbol);
    box.exec();
}

bool jaNeinFrage(QWidget* eigner, const QString& titel, const QString& text)
{
    Meldungsbox box(text, titel, eigner, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace platform
