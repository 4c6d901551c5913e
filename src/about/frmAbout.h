#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace torvane::about {

// The About dialog: picture, application title, version and fixed texts. Modeless,
// without owner and task bar button; it destroys itself when closed.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    // The application title and version as the application object gives them.
    frmAbout(const QString& title, const QString& version);

    QPushButton* cmdOK;
    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* lblDisclaimer;
    QLabel* Label1;
    QLabel* Label2;

    // "版本 " and major.minor.revision of a version text such as "1.0.0".
    static QString VersionText(const QString& applicationVersion);

private:
    void Load(const QString& title, const QString& version);
};

}  // namespace torvane::about
