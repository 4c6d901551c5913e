/*
 * Builds the lookup addresses, sends the browser to them and swaps a not-found page for the local
 * welcome page. Navigations asked for by the window pass through NavigateTo, which clears
 * fellBack_. DocumentComplete then leads to CheckNotFoundPage, which reads the body text
 * asynchronously and decides in the answer.
 */
#include "WebLookups.h"

#include <QLineEdit>
#include <QPointer>

#include "RightBrowser.h"

namespace torvane::ui {
namespace {

// Only U+0020 is removed, and only at the ends; tabs and other blanks stay.
QString TrimSpaces(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    // "  a b " gives begin 2 and end 5, so "a b"; text of spaces alone gives begin == end and an
    // empty result.
    return text.mid(begin, end - begin);
}

}  // namespace

WebLookups::WebLookups(RightBrowser* browser, QLineEdit* keyWord, QString localWelcomePage, WebHosts hosts, QObject* parent)
    : QObject(parent), browser_(browser), keyWord_(keyWord), localWelcomePage_(std::move(localWelcomePage)), hosts_(std::move(hosts)) {
    connect(browser_, &RightBrowser::DocumentComplete, this, &WebLookups::CheckNotFoundPage);
}

QString WebLookups::WelcomeAddress(const WebHosts& hosts) { return hosts.welcome + QStringLiteral("/dict/?ver=qtl10"); }

QString WebLookups::CibaAddress(const WebHosts& hosts, const QString& keyword) {
    return hosts.ciba + QStringLiteral("/index.php?module=widget&act=index&uid=29466&sid=0&s=") + TrimSpaces(keyword);
}

QString WebLookups::GoogleAddress(const WebHosts& hosts) { return hosts.google + QStringLiteral("/translate_t"); }

QString WebLookups::BaiduAddress(const WebHosts& hosts, const QString& keyword) {
    return hosts.baidu + QStringLiteral("/s?wd=") + keyword;
}

void WebLookups::NavigateTo(const QString& target) {
    fellBack_ = false;
    browser_->Navigate(target);
}

void WebLookups::ShowResultPage(const QString& path) {
    // Set before navigating and built by AddressOf, so CheckNotFoundPage can recognise the page by
    // its url.
    resultPage_ = RightBrowser::AddressOf(path);
    NavigateTo(path);
}

void WebLookups::ShowWelcomePage() { NavigateTo(WelcomeAddress(hosts_)); }
void WebLookups::LookupCiba() { NavigateTo(CibaAddress(hosts_, keyWord_->text())); }
void WebLookups::LookupGoogle() { NavigateTo(GoogleAddress(hosts_)); }
void WebLookups::LookupBaidu() { NavigateTo(BaiduAddress(hosts_, keyWord_->text())); }

void WebLookups::CheckNotFoundPage() {
    if (!resultPage_.isEmpty() && browser_->url() == resultPage_) {
        fellBack_ = false;
        return;
    }
    // The answer may come after this object is destroyed, so alive is tested before the member
    // browser_ is touched.
    browser_->ReadBodyText([this, alive = QPointer<WebLookups>(this)](const QString& text, quint64 serial) {
        if (!alive || serial != browser_->LoadSerial())
            return;  // another navigation started meanwhile: this text is of a page gone
        if (!text.contains(kNotFoundPhrase)) {
            fellBack_ = false;
            return;
        }
        if (fellBack_)
            return;  // the local welcome page itself failed: show what we have
        // Set before navigating, so the welcome page's own check sees it. NavigateTo would clear
        // it again and let the fallback repeat.
        fellBack_ = true;
        browser_->Navigate(localWelcomePage_);
    });
}

}  // namespace torvane::ui
