#pragma once
#include <QDialog>
#include <QStringList>

class QListWidget;

// The route listing: one list of every record of "Route.dat", shown by the
// click on a route point.
class TRouteAForm : public QDialog {
    Q_OBJECT
public:
    explicit TRouteAForm(QWidget* parent = nullptr);
    QListWidget* ListBox = nullptr;
    // Shows the lines `zeilen` under the title `titel`, line `gewaehlt`
    // selected.
    void zeigeListe(const QString& titel, const QStringList& zeilen, int gewaehlt);
};

extern TRouteAForm* RouteAForm;
