#pragma once
// The AIS window: the details of one target of the AIS table, its name-flag
// colour, following it with the map, and resetting the colours or the table.
#include <QDialog>
#include <functional>

#include "platform/farbe.h"

class QListWidget;
class QCheckBox;
class QPushButton;
class QMenu;
class QAction;
class QColorDialog;

class TAisForm : public QDialog {
    Q_OBJECT
public:
    explicit TAisForm(QWidget* parent = nullptr);

    // Lists entry x, shows the window and returns the target's map pixel.
    void zeichneais(int x, int32_t& px, int32_t& py);
    // Refills the list only (a new report of the selected target).
    void zeichneais(int x);
    void listeais(int x);
    void copyais();

    // Event handlers.
    void ShipnameCheckBoxClick();
    void ColBitBtnClick();
    void ColorItemClick() { ColBitBtnClick(); }
    void CentreCheckBoxClick();
    void ColorresetItemClick();
    void ResetallItemClick();
    void NameItemClick();
    void CopyItemClick() { copyais(); }
    void wwwItemClick();

    // The colour picker: true with the chosen colour, false when cancelled.
    std::function<bool(platform::TColor&)> farbwahl;
    // Opens a web page (the desktop's browser).
    std::function<void(const QUrl&)> oeffneSeite;

    QListWidget* ListBox;
    QWidget* BottomPanel;
    QCheckBox* ShipnameCheckBox;
    QPushButton* ColBitBtn;
    QPushButton* WWWBitBtn;
    QCheckBox* CentreCheckBox;
    QColorDialog* ColorDialog = nullptr; // made at the first colour choice
    QMenu* PopupMenu;
    QAction *CopyItem, *NameItem, *ColorItem, *wwwItem, *N1, *ColorresetItem, *ResetallItem;

protected:
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

extern TAisForm* AisForm;

// Host of the public ship-details page (setting "AisSchiffsseite").
QString aisschiffsseitenhost();
