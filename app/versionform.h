#pragma once
// "Check Version": asks the maker's web site which version of Pelagor is
// available and shows it beside the running one; "Download" opens the
// download page when the two differ. The site is the setting
// "VersionServer" (a host name reached over HTTPS, or a whole base address).
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

class TVersionForm : public QDialog {
    Q_OBJECT
public:
    explicit TVersionForm(QWidget* parent = nullptr);

    QLabel* Version1Label = nullptr;
    QLabel* Version1xLabel = nullptr;
    QLabel* Version2Label = nullptr;
    QLabel* Version2xLabel = nullptr;
    QPushButton* DownloadBitBtn = nullptr;
    QPushButton* OKBitBtn = nullptr;
    // The lines of the last answer.
    QStringList ListBox;

    // The pause after the answer (1 s; tests set 0).
    int WarteMs = 1000;
    // Shows a failed request (the application's error message box).
    std::function<void(const QString&)> fehlermeldung;

    void checkUpdate();
    void DownloadBitBtnClick();

    // The site's base address and the two addresses on it.
    static QString server();
    static QUrl versionsadresse();
    static QUrl downloadadresse();
};

extern TVersionForm* VersionForm;
