#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

#include "Form1.h"
#include "lookup/Lookup.h"
#include "LocalFileGuard.h"
#include "LoopbackServer.h"
#include "PageScript.h"
#include "lookup/page/ResultPage.h"
#include "RightBrowser.h"
#include "Screenshots.h"
#include "TempAppDir.h"
#include "UiTestMain.h"
#include "WebLookups.h"

using namespace torvane;
using namespace torvane::ui;

namespace {

constexpr int kLoadTimeout = 20000;

// Something that must not happen (a navigation, a connection from a local page) sends no
// signal to wait for: a test can only leave it time to come and then see that it did not.
// Each such wait starts once what would set it off is over (the window's checks of the
// pages answered, the page's script run, had it been allowed to), and from there a fault
// shows at once or within milliseconds: LoadSerial counts a navigation as it is asked for,
// a packet to the loopback arrives. Half a second allows for that many times over on a
// busy machine, and for a fault that acts a little later.
constexpr int kTimeForWhatMustNotComeMs = 500;

QUrl FileUrl(const std::filesystem::path& path) { return QUrl::fromLocalFile(QString::fromStdU16String(path.u16string())); }

void CopyAssets(const std::filesystem::path& appDir) {
    std::filesystem::copy(TORVANE_ASSETS_DIR "/tmp", appDir / "tmp",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// Follows the window's not-found check (WebLookups), which reads the body of each document
// as it completes: this reads it too, right after the window (which connected first), and
// the engine answers one page's reads in the order asked. So once every read of this watch
// is answered, every check the window made meanwhile is answered as well, and a navigation
// such a check started has been counted in the browser's LoadSerial.
class CheckWatch : public QObject {
public:
    explicit CheckWatch(RightBrowser* browser) : browser_(browser) {
        connect(browser, &RightBrowser::DocumentComplete, this, [this] {
            ++completions_;
            serialAtCompletion_ = browser_->LoadSerial();
            browser_->ReadBodyText([answered = answered_](const QString&, quint64) { ++*answered; });
        });
    }

    int Completions() const { return completions_; }
    bool AllAnswered() const { return completions_ > 0 && *answered_ == completions_; }
    // A navigation has started since the last document completed.
    bool NavigatedSinceLastCompletion() const { return browser_->LoadSerial() != serialAtCompletion_; }

private:
    RightBrowser* browser_;
    int completions_ = 0;
    quint64 serialAtCompletion_ = 0;
    std::shared_ptr<int> answered_ = std::make_shared<int>(0);  // shared with reads that may outlive the watch
};

}  // namespace

class Form1Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::TempAppDir> dir_;
    std::unique_ptr<testing::LoopbackServer> server_;
    QPointer<Form1> form_;

    WebHosts Hosts() const {
        const QString host = server_->Host();
        return WebHosts{host, host, host, host};
    }

    void WaitForUrl(const QUrl& url) { QTRY_COMPARE_WITH_TIMEOUT(form_->RightBrowser->url(), url, kLoadTimeout); }

    // The body text of the page on screen, as the browser answers it.
    QString BodyText() {
        auto body = std::make_shared<std::optional<QString>>();
        form_->RightBrowser->ReadBodyText([body](const QString& read, quint64) { *body = read; });
        if (!QTest::qWaitFor([&body] { return body->has_value(); }, kLoadTimeout))
            return QString();
        return body->value_or(QString());
    }

    // A value of the page on screen, read from a world of our own (the page's own script
    // may be off).
    QVariant Evaluate(const QString& script) {
        return torvane::testing::EvaluateInPage(form_->RightBrowser->page(), script, kLoadTimeout);
    }

    void LookUp(const QString& keyword) {
        TypeKeyword(keyword);
        QTest::keyClick(form_->KeyWord, Qt::Key_Return);
        WaitForUrl(FileUrl(dir_->page()));
    }

    // Waits until the page on screen has text in its body.
    void WaitForBody(const QString& text) { QTRY_VERIFY_WITH_TIMEOUT(BodyText().contains(text), kLoadTimeout); }

    // Waits until the window's checks of the pages completed so far are answered, then
    // verifies that none of them sent the browser on since the last page completed.
    void ExpectNoNavigationAfterTheChecks(const CheckWatch& checks) {
        QTRY_VERIFY_WITH_TIMEOUT(checks.AllAnswered(), kLoadTimeout);
        QVERIFY2(!checks.NavigatedSinceLastCompletion(), "the check of the page on screen started a navigation");
    }

    // Waits until every image of the page on screen has loaded (the result page's icons).
    void WaitForImages() {
        QTRY_VERIFY_WITH_TIMEOUT(
            Evaluate(QStringLiteral("Array.prototype.every.call(document.images, function (i) { return i.complete && i.naturalWidth > 0; })"))
                .toBool(),
            kLoadTimeout);
    }

    void TypeKeyword(const QString& text) {
        form_->KeyWord->setFocus();
        form_->KeyWord->setText(text);
    }

private slots:
    void init() {
        QElapsedTimer timer;
        timer.start();
        dir_ = std::make_unique<testing::TempAppDir>();
        dir_->WriteDictionary({{u"轴承", u"bearing"}, {u"滚动轴承", u"rolling bearing"}, {u"主轴", u"spindle"},
                               {u"方位角", u"bearing angle"}});
        CopyAssets(dir_->path());
        server_ = std::make_unique<testing::LoopbackServer>();
        server_->SetReply(QStringLiteral("/dict/"), {200, QByteArray("<html><body>欢迎 online welcome</body></html>")});
        form_ = new Form1(dir_->path(), Hosts());
        QSignalSpy welcomed(form_->RightBrowser, &RightBrowser::DocumentComplete);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_));
        qInfo("from creating the window to its being shown: %lld ms", static_cast<long long>(timer.elapsed()));
        WaitForUrl(QUrl(server_->Host() + QStringLiteral("/dict/?ver=qtl10")));
        // Each test starts from a settled browser: the welcome page loaded and checked.
        QTRY_VERIFY_WITH_TIMEOUT(welcomed.count() >= 1, kLoadTimeout);
    }

    void cleanup() {
        delete form_;
        server_.reset();
        dir_.reset();
    }

    void startUpShowsTheWelcomePageInTheDesignedWindow() {
        QCOMPARE(form_->GetSrcSta->text(), QStringLiteral("INIT"));
        QCOMPARE(server_->Targets().value(0), QStringLiteral("/dict/?ver=qtl10"));
        QCOMPARE(form_->windowTitle(), QStringLiteral("Torvane"));
        QCOMPARE(form_->width(), 794);
        QCOMPARE(form_->frameGeometry().height(), 8385 / 15);
        QCOMPARE(form_->minimumSize(), form_->maximumSize());
        QVERIFY(!(form_->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form_->focusWidget(), form_->KeyWord);
        QVERIFY(form_->LocalResult->text().isEmpty());
        // The template boxes and the new-word box lie below the visible area.
        const int visibleBottom = form_->centralWidget()->mapTo(form_, QPoint(0, 0)).y() + form_->centralWidget()->height();
        QVERIFY(form_->PostNewWord->mapTo(form_, QPoint(0, 0)).y() >= form_->height());
        QVERIFY(visibleBottom <= form_->height());
        QVERIFY(form_->HeadText->isHidden() && form_->EndText->isHidden());
    }

    void controlsStandWhereTheyWereDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("QueryLabel") << "QueryLabel" << QRect(8, 3, 65, 17) << "本地查询：";
        QTest::newRow("KeyWord") << "KeyWord" << QRect(72, 3, 137, 21) << "";
        QTest::newRow("Command1") << "Command1" << QRect(216, 0, 49, 25) << "查询";
        QTest::newRow("Command2") << "Command2" << QRect(280, 0, 65, 25) << "词霸查询";
        QTest::newRow("Command3") << "Command3" << QRect(360, 0, 65, 25) << "谷歌查询";
        QTest::newRow("Command4") << "Command4" << QRect(440, 0, 65, 25) << "百度搜索";
        QTest::newRow("Command5") << "Command5" << QRect(696, 0, 81, 25) << "返回欢迎页";
        QTest::newRow("RightBrowser") << "RightBrowser" << QRect(0, 32, 801, 476) << "";
        QTest::newRow("GetSrcSta") << "GetSrcSta" << QRect(24, 32, 49, 25) << "INIT";
        QTest::newRow("BaikeResult") << "BaikeResult" << QRect(96, 32, 49, 25) << "";
        QTest::newRow("LocalResult") << "LocalResult" << QRect(160, 32, 89, 25) << "";
        QTest::newRow("HeadText") << "HeadText" << QRect(0, 552, 793, 25) << "";
        QTest::newRow("EndText") << "EndText" << QRect(0, 576, 793, 33) << "";
        QTest::newRow("PostNewWord") << "PostNewWord" << QRect(8, 616, 689, 33) << "";
    }

    void controlsStandWhereTheyWereDesigned() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QWidget* widget = form_->findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), text);
        if (auto* button = qobject_cast<QPushButton*>(widget))
            QCOMPARE(button->text(), text);
    }

    void keyWordUsesSongTiAndTheMenuHasOneItem() {
        QCOMPARE(form_->KeyWord->font().family(), QStringLiteral("宋体"));
        QCOMPARE(form_->KeyWord->font().pointSizeF(), 10.5);
        QCOMPARE(form_->menuBar()->actions().size(), 1);
        QCOMPARE(form_->about->text(), QStringLiteral("关于"));
        QVERIFY(!form_->about->menu());
    }

    void tabOrderRunsThroughTheControls() {
        const QList<QWidget*> expected = {form_->KeyWord, form_->RightBrowser, form_->Command1, form_->Command2,
                                          form_->Command3, form_->Command4, form_->Command5, form_->PostNewWord};
        QList<QWidget*> chain;
        QWidget* widget = form_->KeyWord;
        do {
            if (expected.contains(widget) && !chain.contains(widget))
                chain << widget;
            widget = widget->nextInFocusChain();
        } while (widget != form_->KeyWord);
        QCOMPARE(chain, expected);
        for (QWidget* w : std::initializer_list<QWidget*>{form_->QueryLabel, form_->GetSrcSta, form_->LocalResult, form_->HeadText})
            QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    }

    void enterAndTheButtonRunTheLookup_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("button") << 0 << 0;
    }

    void enterAndTheButtonRunTheLookup() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TypeKeyword(QStringLiteral("bearing"));
        if (key)
            QTest::keyClick(form_->KeyWord, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        else
            QTest::mouseClick(form_->Command1, Qt::LeftButton);
        QCOMPARE(form_->LocalResult->text(), QStringLiteral("YES"));
        QCOMPARE(form_->KeyWord->text(), QStringLiteral("bearing"));  // no carriage return in the box
        WaitForUrl(FileUrl(dir_->page()));
    }

    void aLookupThatFindsNothingShowsNoAndThePage() {
        TypeKeyword(QStringLiteral("gearbox"));
        QTest::keyClick(form_->KeyWord, Qt::Key_Return);
        QCOMPARE(form_->LocalResult->text(), QStringLiteral("NO"));
        WaitForUrl(FileUrl(dir_->page()));
    }

    void theWindowWritesThePageOfItsTemplatesByteForByte() {
        TypeKeyword(QStringLiteral("bearing"));
        QTest::keyClick(form_->KeyWord, Qt::Key_Return);
        const std::string fromWindow = testing::ReadFileBytes(dir_->page());
        RunLocalLookup(u"bearing", DefaultPageTemplates(), dir_->path());
        QCOMPARE(fromWindow, testing::ReadFileBytes(dir_->page()));
    }

    void whatIsTypedIntoPostNewWordIsTheNextNewWordLink() {
        form_->PostNewWord->setText(QStringLiteral("<a href=\"x\">提交</a>"));
        TypeKeyword(QStringLiteral("gearbox"));
        QTest::keyClick(form_->KeyWord, Qt::Key_Return);
        const std::string page = testing::ReadFileBytes(dir_->page());
        QVERIFY(page.find("\r\n<a href=\"x\">\xCC\xE1\xBD\xBB</a>\r\n<!DOCTYPE") != std::string::npos);
    }

    void tooShortKeywordsChangeNothing_data() {
        QTest::addColumn<QString>("keyword");
        QTest::newRow("empty") << "";
        QTest::newRow("one Chinese character") << "轴";
        QTest::newRow("one letter") << "b";
    }

    void tooShortKeywordsChangeNothing() {
        QFETCH(QString, keyword);
        TypeKeyword(QStringLiteral("bearing"));
        QTest::keyClick(form_->KeyWord, Qt::Key_Return);
        WaitForUrl(FileUrl(dir_->page()));
        TypeKeyword(QStringLiteral("gearbox"));
        std::filesystem::remove(dir_->page());
        TypeKeyword(keyword);
        QTest::keyClick(form_->KeyWord, Qt::Key_Return);
        QCOMPARE(form_->LocalResult->text(), QStringLiteral("YES"));
        QVERIFY(!std::filesystem::exists(dir_->page()));
        QCOMPARE(form_->RightBrowser->url(), FileUrl(dir_->page()));
    }

    void escapeEmptiesTheBoxAndNothingElse() {
        TypeKeyword(QStringLiteral("bearing"));
        QTest::keyClick(form_->KeyWord, Qt::Key_Return);
        WaitForUrl(FileUrl(dir_->page()));
        TypeKeyword(QStringLiteral("spindle"));
        QTest::keyClick(form_->KeyWord, Qt::Key_Escape);
        QCOMPARE(form_->KeyWord->text(), QString());
        QCOMPARE(form_->LocalResult->text(), QStringLiteral("YES"));
        QCOMPARE(form_->RightBrowser->url(), FileUrl(dir_->page()));
    }

    void aFailedLookupSaysWhatFailedAndKeepsTheWindowUsable() {
        std::filesystem::remove(dir_->dictionary());
        const QUrl shown = form_->RightBrowser->url();
        TypeKeyword(QStringLiteral("bearing"));
        QTest::keyClick(form_->KeyWord, Qt::Key_Return);
        QMessageBox* box = form_->errorBox();
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        QVERIFY(box->text().contains(QStringLiteral("找不到词典文件")));
        QVERIFY(box->text().contains(QStringLiteral("dict.mdb")));
        QTRY_VERIFY(QTest::qWaitForWindowExposed(box));
        testing::SaveScreenshot(QStringLiteral("main-window-missing-dictionary"));
        QVERIFY(form_->LocalResult->text().isEmpty());
        QCOMPARE(form_->RightBrowser->url(), shown);
        box->accept();

        dir_->WriteDictionary({{u"轴承", u"bearing"}});
        QTest::keyClick(form_->KeyWord, Qt::Key_Return);
        QCOMPARE(form_->LocalResult->text(), QStringLiteral("YES"));
    }

    void anUnwritablePageIsReportedToo() {
        std::filesystem::remove_all(dir_->path() / "tmp");
        TypeKeyword(QStringLiteral("bearing"));
        QTest::keyClick(form_->KeyWord, Qt::Key_Return);
        QVERIFY(form_->errorBox());
        QVERIFY(form_->errorBox()->text().contains(QStringLiteral("找不到结果页所在的目录")));
        QVERIFY(form_->LocalResult->text().isEmpty());
    }

    void theResultPageShowsChineseAndEnglish() {
        QElapsedTimer timer;
        QSignalSpy completions(form_->RightBrowser, &RightBrowser::DocumentComplete);
        TypeKeyword(QStringLiteral("bearing"));
        timer.start();
        QTest::keyClick(form_->KeyWord, Qt::Key_Return);
        WaitForUrl(FileUrl(dir_->page()));
        QTRY_VERIFY_WITH_TIMEOUT(completions.count() > 0 && form_->RightBrowser->url() == FileUrl(dir_->page()), kLoadTimeout);
        qInfo("from Enter to the result page loaded: %lld ms", static_cast<long long>(timer.elapsed()));
        WaitForBody(QStringLiteral("bearing:轴承"));
        const QString body = BodyText();
        QVERIFY(body.contains(QStringLiteral("查询结果")));
        QVERIFY(body.indexOf(QStringLiteral("bearing:轴承")) < body.indexOf(QStringLiteral("rolling bearing:滚动轴承")));
        WaitForImages();  // the icons, which the picture should show
        testing::SaveScreenshot(QStringLiteral("main-window-bearing"));
    }

    void onlineLookupsSendTheKeywordAsTyped_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("target");
        QTest::newRow("ciba trims spaces") << 2 << "  bearing  " << "/index.php?module=widget&act=index&uid=29466&sid=0&s=bearing";
        QTest::newRow("ciba empty") << 2 << "" << "/index.php?module=widget&act=index&uid=29466&sid=0&s=";
        QTest::newRow("ciba Chinese") << 2 << "轴承" << "/index.php?module=widget&act=index&uid=29466&sid=0&s=%E8%BD%B4%E6%89%BF";
        QTest::newRow("ciba ampersand and hash") << 2 << "a&b#c" << "/index.php?module=widget&act=index&uid=29466&sid=0&s=a&b";
        QTest::newRow("google ignores the keyword") << 3 << "bearing" << "/translate_t";
        QTest::newRow("baidu keeps spaces") << 4 << " ball bearing " << "/s?wd=%20ball%20bearing%20";
        QTest::newRow("baidu empty") << 4 << "" << "/s?wd=";
        QTest::newRow("baidu ampersand and hash") << 4 << "x&y=1#frag" << "/s?wd=x&y=1";
        QTest::newRow("welcome again") << 5 << "bearing" << "/dict/?ver=qtl10";
    }

    void onlineLookupsSendTheKeywordAsTyped() {
        QFETCH(int, button);
        QFETCH(QString, keyword);
        QFETCH(QString, target);
        server_->ClearTargets();
        TypeKeyword(keyword);
        QPushButton* buttons[] = {nullptr, form_->Command1, form_->Command2, form_->Command3, form_->Command4, form_->Command5};
        QTest::mouseClick(buttons[button], Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!server_->Targets().isEmpty(), kLoadTimeout);
        QCOMPARE(server_->Targets().first(), target);
        QCOMPARE(form_->KeyWord->text(), keyword);
    }

    void pagesThatCannotBeFoundFallBackToTheLocalWelcomePage_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("page holding the phrase") << "/phrase";
        QTest::newRow("HTTP 404") << "/missing";
        QTest::newRow("HTTP 410") << "/gone";
        QTest::newRow("unreachable host") << "http://127.0.0.1:9/nothing";
    }

    void pagesThatCannotBeFoundFallBackToTheLocalWelcomePage() {
        QFETCH(QString, address);
        server_->SetReply(QStringLiteral("/phrase"), {200, QByteArray("<html><body>搜索结果：无法找到该页</body></html>")});
        server_->SetReply(QStringLiteral("/missing"), {404, QByteArray("<html><body>no such page</body></html>")});
        server_->SetReply(QStringLiteral("/gone"), {410, QByteArray("<html><body>gone</body></html>")});
        QList<QUrl> completed;
        connect(form_->RightBrowser, &RightBrowser::DocumentComplete, this,
                [&completed, this] { completed << form_->RightBrowser->url(); });
        const CheckWatch checks(form_->RightBrowser);
        form_->webLookups()->NavigateTo(address.startsWith(u'/') ? server_->Host() + address : address);
        const QUrl welcome = FileUrl(dir_->path() / "tmp" / "welcome.html");
        QTRY_VERIFY_WITH_TIMEOUT(!completed.isEmpty() && completed.last() == welcome, kLoadTimeout);
        const qsizetype settled = completed.size();
        ExpectNoNavigationAfterTheChecks(checks);  // the welcome page sends the browser nowhere else
        QTest::qWait(kTimeForWhatMustNotComeMs);  // time for another navigation, which must not come
        QVERIFY(!checks.NavigatedSinceLastCompletion());
        QCOMPARE(completed.size(), settled);
        QCOMPARE(form_->RightBrowser->url(), welcome);
        QVERIFY(BodyText().contains(QStringLiteral("欢迎使用 Torvane")));
        disconnect(form_->RightBrowser, &RightBrowser::DocumentComplete, this, nullptr);
        testing::SaveScreenshot(QStringLiteral("main-window-local-welcome"));
    }

    void aMissingLocalWelcomePageDoesNotMakeTheFallbackRepeat() {
        std::filesystem::remove(dir_->path() / "tmp" / "welcome.html");
        QSignalSpy completions(form_->RightBrowser, &RightBrowser::DocumentComplete);
        const CheckWatch checks(form_->RightBrowser);
        form_->webLookups()->NavigateTo(QStringLiteral("http://127.0.0.1:9/nothing"));
        QTRY_COMPARE_WITH_TIMEOUT(completions.count(), 2, kLoadTimeout);  // the error page, then the one for the fallback
        // The check of the second error page finds the phrase again and must not fall back again.
        ExpectNoNavigationAfterTheChecks(checks);
        QTest::qWait(kTimeForWhatMustNotComeMs);  // time for another navigation, which must not come
        QVERIFY(!checks.NavigatedSinceLastCompletion());
        QCOMPARE(completions.count(), 2);
        const QString body = BodyText();
        QVERIFY(body.contains(WebLookups::kNotFoundPhrase));
        QVERIFY(body.contains(QStringLiteral("welcome.html")));
    }

    void aBodyTextOfAnEarlierPageIsIgnored() {
        // A page that says the phrase, replaced by the result page in the very event that
        // reports it complete: the check's answer about it arrives after the new navigation
        // has started and must not send the browser away from the result page.
        server_->SetReply(QStringLiteral("/phrase"), {200, QByteArray("<html><body>无法找到该页</body></html>")});
        TypeKeyword(QStringLiteral("bearing"));
        // Connected before the handler below, so that it reads the phrase page, after the
        // window's check, before the lookup replaces that page.
        const CheckWatch checks(form_->RightBrowser);
        bool replaced = false;
        connect(form_->RightBrowser, &RightBrowser::DocumentComplete, this, [this, &replaced] {
            if (!replaced && form_->RightBrowser->url().path() == QStringLiteral("/phrase")) {
                replaced = true;
                QTest::keyClick(form_->KeyWord, Qt::Key_Return);
            }
        });
        form_->webLookups()->NavigateTo(server_->Host() + QStringLiteral("/phrase"));
        QTRY_VERIFY_WITH_TIMEOUT(replaced, kLoadTimeout);
        WaitForUrl(FileUrl(dir_->page()));
        WaitForBody(QStringLiteral("bearing:轴承"));
        QTRY_VERIFY_WITH_TIMEOUT(checks.Completions() >= 2, kLoadTimeout);  // the phrase page, then the result page
        // The answer about the earlier page must not send the browser away.
        ExpectNoNavigationAfterTheChecks(checks);
        QTest::qWait(kTimeForWhatMustNotComeMs);  // time for a navigation, which must not come
        QVERIFY(!checks.NavigatedSinceLastCompletion());
        QCOMPARE(form_->RightBrowser->url(), FileUrl(dir_->page()));
        disconnect(form_->RightBrowser, &RightBrowser::DocumentComplete, this, nullptr);
    }

    void anEntryWithMarkupShowsAsText() {
        dir_->WriteDictionary({{u"标记", u"<img src=x onerror=\"document.title='ran'\"> &amp; <b>bold</b>"}});
        LookUp(QStringLiteral("标记"));
        WaitForBody(QStringLiteral("标记:<img src=x onerror=\"document.title='ran'\"二 &amp; <b二bold</b二"));
        QCOMPARE(Evaluate(QStringLiteral("document.images.length")).toInt(), 2);  // the two icons of the page
        QCOMPARE(Evaluate(QStringLiteral("document.getElementsByTagName('b').length")).toInt(), 0);
        QVERIFY(form_->RightBrowser->title() != QStringLiteral("ran"));
    }

    void anEntryThatSaysNotFoundKeepsItsResultPage() {
        dir_->WriteDictionary({{u"无法找到该页", u"page cannot be found"}});
        QSignalSpy completions(form_->RightBrowser, &RightBrowser::DocumentComplete);
        const CheckWatch checks(form_->RightBrowser);
        LookUp(QStringLiteral("page cannot"));
        WaitForBody(QStringLiteral("page cannot be found:无法找到该页"));
        QTRY_VERIFY_WITH_TIMEOUT(completions.count() > 0, kLoadTimeout);
        ExpectNoNavigationAfterTheChecks(checks);
        QTest::qWait(kTimeForWhatMustNotComeMs);  // time for a fallback, which must not come
        QVERIFY(!checks.NavigatedSinceLastCompletion());
        QCOMPARE(form_->RightBrowser->url(), FileUrl(dir_->page()));
    }

    void aLookupWhileALongPageLoadsShowsTheNewPage() {
        std::vector<ClearRow> rows;
        for (int i = 0; i < 30000; ++i)
            rows.push_back({u"长页" + QString::number(i).toStdU16String(), u"long page entry " + QString::number(i).toStdU16String()});
        rows.push_back({u"轴承", u"bearing"});
        dir_->WriteDictionary(rows);
        TypeKeyword(QStringLiteral("long page"));
        QTest::keyClick(form_->KeyWord, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(form_->RightBrowser->page()->isLoading(), kLoadTimeout);
        // Every completion from now on must be of the page on screen, none of the long one.
        QList<QUrl> completed;
        connect(form_->RightBrowser, &RightBrowser::DocumentComplete, this, [&] { completed << form_->RightBrowser->url(); });
        LookUp(QStringLiteral("bearing"));
        WaitForBody(QStringLiteral("bearing:轴承"));
        QTRY_VERIFY_WITH_TIMEOUT(!completed.isEmpty(), kLoadTimeout);
        for (const QUrl& url : completed)
            QCOMPARE(url, FileUrl(dir_->page()));
        QVERIFY(!BodyText().contains(QStringLiteral("long page entry")));
        disconnect(form_->RightBrowser, &RightBrowser::DocumentComplete, this, nullptr);
    }

    void aLocalPageRunsNoScriptAndOpensNoConnection() {
        QUdpSocket stun;
        QVERIFY(stun.bind(QHostAddress::LocalHost, 0));
        const QString page = QStringLiteral(
                                 "<html><head><title>local</title></head><body>local page<script>"
                                 "document.title='ran';"
                                 "try { new WebSocket('ws://127.0.0.1:%1/socket'); } catch (e) {}"
                                 "try { var pc = new RTCPeerConnection({iceServers: [{urls: 'stun:127.0.0.1:%2'}]});"
                                 "  pc.createDataChannel('x'); pc.createOffer().then(function (o) { return pc.setLocalDescription(o); });"
                                 "} catch (e) {}"
                                 "</script></body></html>")
                                 .arg(server_->serverPort())
                                 .arg(stun.localPort());
        const auto file = dir_->path() / "tmp" / "hostile.html";
        testing::WriteFileBytes(file, page.toStdString());
        server_->ClearTargets();
        form_->webLookups()->NavigateTo(QString::fromStdU16String(file.u16string()));
        WaitForUrl(FileUrl(file));
        WaitForBody(QStringLiteral("local page"));
        QTest::qWait(kTimeForWhatMustNotComeMs);  // time for a connection, which must not come
        QCOMPARE(form_->RightBrowser->title(), QStringLiteral("local"));
        QVERIFY2(!server_->Targets().contains(QStringLiteral("/socket")), "a WebSocket reached the loopback server");
        QVERIFY2(!stun.hasPendingDatagrams(), "a STUN packet reached the loopback port");
        // Pages from the web keep their script.
        server_->SetReply(QStringLiteral("/script"), {200, QByteArray("<html><body><script>document.title='web'</script></body></html>")});
        form_->webLookups()->NavigateTo(server_->Host() + QStringLiteral("/script"));
        QTRY_COMPARE_WITH_TIMEOUT(form_->RightBrowser->title(), QStringLiteral("web"), kLoadTimeout);
    }

    void localFilesOutsideThePageFolderAreBlocked_data() {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("result page") << "tmp/temp.html" << true;
        QTest::newRow("its icon") << "tmp/images/result.png" << true;
        QTest::newRow("dictionary") << "data/dict.mdb" << false;
        QTest::newRow("climbing out") << "tmp/../data/dict.mdb" << false;
        QTest::newRow("a sibling named like the folder") << "tmpx/page.html" << false;
    }

    void localFilesOutsideThePageFolderAreBlocked() {
        QFETCH(QString, relative);
        QFETCH(bool, allowed);
        const QString root = QString::fromStdU16String(dir_->path().u16string());
        LocalFileGuard guard(root + QStringLiteral("/tmp"));
        QCOMPARE(guard.Allows(QUrl::fromLocalFile(root + u'/' + relative)), allowed);
        QVERIFY(!guard.Allows(QUrl::fromLocalFile(QStringLiteral("/etc/passwd"))));
        QVERIFY(guard.Allows(QUrl(QStringLiteral("http://127.0.0.1/"))));
    }

    void aNewWindowRequestGoesToTheDefaultBrowser() {
        QList<QUrl> handed;
        form_->RightBrowser->SetNewWindowHandler([&handed](const QUrl& url) { handed << url; });
        TypeKeyword(QStringLiteral("gearbox"));
        QTest::keyClick(form_->KeyWord, Qt::Key_Return);
        WaitForUrl(FileUrl(dir_->page()));
        WaitForBody(QStringLiteral("点击提交生词"));
        // Click the new-word link (target _blank) with the mouse, as a user would.
        const QVariantList r =
            Evaluate(QStringLiteral("(function(){var r=document.links[0].getBoundingClientRect();return [r.left,r.top,r.width,r.height];})()"))
                .toList();
        QCOMPARE(r.size(), 4);
        const auto box = std::make_shared<QRect>(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
        QVERIFY(box->isValid());
        QWidget* surface = form_->RightBrowser->focusProxy();
        QVERIFY(surface);
        QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, box->center());
        QTRY_COMPARE_WITH_TIMEOUT(handed.size(), 1, kLoadTimeout);
        QVERIFY(handed.first().toString().endsWith(QStringLiteral("/dz/forum-132-1.html")));
        QCOMPARE(form_->RightBrowser->url(), FileUrl(dir_->page()));
    }
};

TORVANE_UI_TEST_MAIN(Form1Test)
#include "Form1Test.moc"
