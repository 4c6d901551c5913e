#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include "WebHosts.h"

class QLineEdit;

namespace torvane::ui {

class RightBrowser;

// The online lookups and the welcome page, all shown in the main window's browser, and
// the not-found fallback: a page whose body text holds "无法找到该页" is replaced by the
// local welcome page. The fallback happens once per failing chain, so a local welcome
// page that is missing (or itself holds the phrase) does not make it repeat.
class WebLookups : public QObject {
    Q_OBJECT
public:
    WebLookups(RightBrowser* browser, QLineEdit* keyWord, QString localWelcomePage, WebHosts hosts, QObject* parent = nullptr);

    static QString WelcomeAddress(const WebHosts& hosts);
    static QString CibaAddress(const WebHosts& hosts, const QString& keyword);
    static QString GoogleAddress(const WebHosts& hosts);
    static QString BaiduAddress(const WebHosts& hosts, const QString& keyword);

    static inline const QString kNotFoundPhrase = QStringLiteral("无法找到该页");

public slots:
    void ShowWelcomePage();
    void LookupCiba();
    void LookupGoogle();
    void LookupBaidu();
    // A navigation of the window's own, which starts a new chain.
    void NavigateTo(const QString& target);
    // The result page a lookup just wrote. Its body is ours, so it is never taken for a
    // page that cannot be found, whatever the entries say (and a long page's text is
    // never read).
    void ShowResultPage(const QString& path);

private slots:
    void CheckNotFoundPage();

private:
    RightBrowser* browser_;
    QLineEdit* keyWord_;
    QString localWelcomePage_;
    WebHosts hosts_;
    bool fellBack_ = false;  // the page now loading was brought by the fallback
    QUrl resultPage_;        // the address of the last result page shown
};

}  // namespace torvane::ui
