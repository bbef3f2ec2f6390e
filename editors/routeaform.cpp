/*
 * Builds a dialog holding one list in a fixed-width font. zeigeListe replaces every line, sets the
 * title and the current row, then shows the window, so each call shows only the lines just passed
 * and earlier lines are gone.
 */
#include "editors/routeaform.h"

#include "platform/canvas.h"

#include <QListWidget>
#include <QVBoxLayout>

TRouteAForm* RouteAForm = nullptr;

TRouteAForm::TRouteAForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("RouteAForm");
    setWindowTitle(QString::fromUtf8("Route"));
    auto* lage = new QVBoxLayout(this);
    lage->setContentsMargins(0, 0, 0, 0);
    ListBox = new QListWidget(this);
    ListBox->setObjectName("ListBox");
    QFont f(platform::systemFontFamily(QStringLiteral("Courier New")));
    f.setPointSize(9);
    ListBox->setFont(f);
    ListBox->setToolTip(QStringLiteral("Route"));
    lage->addWidget(ListBox);
    resize(520, 360);
}

void TRouteAForm::zeigeListe(const QString& titel, const QStringList& zeilen, int gewaehlt)
{
    setWindowTitle(titel);
    ListBox->clear();
    ListBox->addItems(zeilen);
    ListBox->setCurrentRow(gewaehlt);
    show();
}
