#include "editors/routeaform.h"

#include "mapview/dienste.h"
#include "platform/canvas.h"

#include <QListWidget>
#include <QVBoxLayout>

TRouteAForm* RouteAForm = nullptr;

TRouteAForm::TRouteAForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("RouteAForm");
    Dienste.zeigeliste = [](const QString& titel, const QStringList& zeilen, int gewaehlt) {
        if (!RouteAForm)
            return false;
        RouteAForm->setWindowTitle(titel);
        RouteAForm->ListBox->clear();
        RouteAForm->ListBox->addItems(zeilen);
        RouteAForm->ListBox->setCurrentRow(gewaehlt);
        RouteAForm->show();
        return true;
    };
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
