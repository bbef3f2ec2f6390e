#pragma once
// The ENC import notice: the cell being converted, an activity picture, the
// progress over a folder's cells and a Cancel button. Its creation checks the
// chart cache and wipes one written by an older kernel.
#include <QDialog>
#include <QPixmap>
#include <vector>

#include "enc/encimport.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QListWidget;

class TEcdisForm : public QDialog, public enc::EncAnzeige {
    Q_OBJECT
public:
    explicit TEcdisForm(QWidget* parent = nullptr);
    ~TEcdisForm() override;

    QLabel* HinweisLabel;
    QLabel* DateinamenLabel;
    QLabel* WartenLabel;
    QProgressBar* DateiProgressBar;
    QProgressBar* ProgressBar;
    QPushButton* AbbrButton;
    QLabel* Image;
    std::vector<QPixmap> ImageList; // twelve frames, 31 x 31
    QListWidget* ListBox;
    QLabel* SaveImage;

    int EncKlickfolge = 0;

    void FormCreate();
    void AbbrButtonClick();
    void FormClick();
    void HinweisLabelClick();
    void DateinamenLabelClick();
    void WartenLabelClick();

    // enc::EncAnzeige
    void zelleBeginnt(const QString& zellname) override;
    void aktivitaet(int bild) override;
    void dateiFortschritt(int wert) override;
    void abbruchFreigeben() override;
    void zelleEndet() override;
    void meldung(const QString& text) override;
    void sammelBeginnt() override;
    void sammelEndet() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    // The close button of the frame answers as "&Abbr."; the window itself
    // goes when the import ends.
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool sanduhr_ = false;
    bool sammel_ = false; // a folder or list import runs
    void sanduhrAn();
    void sanduhrAus();
};

extern TEcdisForm* EcdisForm;

// The cache check at start: wipes the chart cache when Catalog.dat is missing
// or its first record's kernel date is older than the kernel's, unless the
// cache path holds "XXXXXXXX". True when it wiped.
bool encpruefecache();
