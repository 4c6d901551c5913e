// The main window of an installed program, started by a user who cannot write its folder.
// Run by tests/install/install_test.sh, which installs into a prefix owned by root and
// names the folders; skipped when started alone.
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "Form1.h"
#include "LoopbackServer.h"
#include "PageScript.h"
#include "RightBrowser.h"
#include "Screenshots.h"
#include "UiTestMain.h"
#include "WebLookups.h"

using namespace torvane::ui;

namespace {

constexpr int kLoadTimeout = 20000;

QUrl FileUrl(const QString& path) { return QUrl::fromLocalFile(path); }

}  // namespace

class InstalledWindowTest : public QObject {
    Q_OBJECT

private:
    QString appDir_;       // the installed program folder, read-only to this user
    QString pageFolder_;   // where the page is expected: the user's copy of appDir_/tmp
    std::unique_ptr<torvane::testing::LoopbackServer> server_;
    QPointer<Form1> form_;

    QVariant Evaluate(const QString& script) {
        return torvane::testing::EvaluateInPage(form_->RightBrowser->page(), script, kLoadTimeout);
    }

    // Every image of the page on screen has loaded and has a size.
    void VerifyImagesShow(int expected) {
        QTRY_COMPARE_WITH_TIMEOUT(
            Evaluate(QStringLiteral("Array.from(document.images).filter(i => i.complete && i.naturalWidth > 0).length")).toInt(),
            expected, kLoadTimeout);
        QCOMPARE(Evaluate(QStringLiteral("document.images.length")).toInt(), expected);
    }

private slots:
    void initTestCase() {
        appDir_ = qEnvironmentVariable("TORVANE_INSTALLED_APP_DIR");
        pageFolder_ = qEnvironmentVariable("TORVANE_EXPECTED_PAGE_FOLDER");
        if (appDir_.isEmpty() || pageFolder_.isEmpty())
            QSKIP("run by tests/install/install_test.sh, which installs the program first");
        QVERIFY(!QFileInfo(appDir_ + QStringLiteral("/tmp")).isWritable());
    }

    void init() {
        // The online welcome page is missing, so the window falls back to the local one.
        server_ = std::make_unique<torvane::testing::LoopbackServer>();
        server_->SetReply(QStringLiteral("/dict/"), {404, QByteArray("<html><body>gone</body></html>")});
        const QString host = server_->Host();
        form_ = new Form1(appDir_.toStdU16String(), WebHosts{host, host, host, host});
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_));
        QTRY_COMPARE_WITH_TIMEOUT(form_->RightBrowser->url(), FileUrl(pageFolder_ + QStringLiteral("/welcome.html")), kLoadTimeout);
    }

    void cleanup() {
        delete form_;
        server_.reset();
    }

    void theLocalWelcomePageComesFromTheUserFolder() {
        VerifyImagesShow(1);
        torvane::testing::SaveScreenshot(QStringLiteral("installed-welcome"));
    }

    void aLookupWritesThePageIntoTheUserFolderWithItsIcons() {
        form_->KeyWord->setText(QStringLiteral("bearing"));
        QTest::keyClick(form_->KeyWord, Qt::Key_Return);
        QVERIFY2(!form_->errorBox() || !form_->errorBox()->isVisible(), qPrintable(form_->errorBox() ? form_->errorBox()->text() : QString()));
        QTRY_COMPARE_WITH_TIMEOUT(form_->RightBrowser->url(), FileUrl(pageFolder_ + QStringLiteral("/temp.html")), kLoadTimeout);
        QCOMPARE(form_->LocalResult->text(), QStringLiteral("YES"));
        QTRY_VERIFY_WITH_TIMEOUT(Evaluate(QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("bearing:")),
                                 kLoadTimeout);
        VerifyImagesShow(2);  // the result icon and the community icon
        torvane::testing::SaveScreenshot(QStringLiteral("installed-bearing"));
    }

    void onlyThePageFolderInUseIsReadable_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("the user's copy") << "user" << "loaded";
        QTest::newRow("the installed folder") << "installed" << "blocked";
    }

    void onlyThePageFolderInUseIsReadable() {
        QFETCH(QString, folder);
        QFETCH(QString, outcome);
        const QString image = (folder == u"user" ? pageFolder_ : appDir_ + QStringLiteral("/tmp")) + QStringLiteral("/images/result.png");
        Evaluate(QStringLiteral("const probe = new Image();"
                                "probe.onload = () => document.body.dataset.probe = 'loaded';"
                                "probe.onerror = () => document.body.dataset.probe = 'blocked';"
                                "probe.src = '%1'; true")
                     .arg(FileUrl(image).toString()));
        QTRY_COMPARE_WITH_TIMEOUT(Evaluate(QStringLiteral("document.body.dataset.probe || ''")).toString(), outcome, kLoadTimeout);
    }
};

TORVANE_UI_TEST_MAIN(InstalledWindowTest)
#include "InstalledWindowTest.moc"
