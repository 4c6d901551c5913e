#pragma once

#include <filesystem>

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include "frmAbout.h"

#include "WebHosts.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace torvane {
struct PageTemplates;
}


namespace torvane::ui {

class RightBrowser;
class WebLookups;

// The main window: keyword box, five buttons, the browser that shows every page, the
// status labels and the boxes holding the result page templates.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(std::filesystem::path appDir, WebHosts hosts = WebHosts::FromBuild(), QWidget* parent = nullptr);

    // Controls, by the names the rest of the program and the tests use.
    QLabel* QueryLabel;
    QLineEdit* KeyWord;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    ui::RightBrowser* RightBrowser;
    QLabel* GetSrcSta;
    QLabel* BaikeResult;
    QLabel* LocalResult;
    QPlainTextEdit* HeadText;
    QPlainTextEdit* EndText;
    QLineEdit* PostNewWord;
    QAction* about;

    WebLookups* webLookups() const { return webLookups_; }
    QMessageBox* errorBox() const;

    // The templates as the boxes hold them now.
    PageTemplates CurrentTemplates() const;

    about::frmAbout* aboutDialog() const;

public slots:
    void RunLookupCommand();
    // Creates the About dialog, or raises the one that is open.
    void ShowAbout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void Load();
    void ShowLookupError(const QString& text);

    std::filesystem::path appDir_;
    std::filesystem::path pageFolder_;  // the result page and the local welcome page
    WebLookups* webLookups_ = nullptr;
    QPointer<QMessageBox> errorBox_;
    QPointer<about::frmAbout> aboutDialog_;
    bool heightSet_ = false;
};

}  // namespace torvane::ui
