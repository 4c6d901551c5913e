/*
 * Drives the about dialog through the main window's menu action, as a user would, and checks its
 * texts, its layout, the ways to close it and its lifetime. Qt Test runs init and cleanup around
 * each test, so each starts with a new folder and a new window. The dialog has no parent and can
 * outlive the window, which is why it is tracked with QPointer and deleted separately. The
 * application's name and version are shared by the whole process, and a test that changes them
 * affects later ones unless they are put back.
 */
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QPushButton>
#include <QtTest>

#include "Form1.h"
#include "Screenshots.h"
#include "TempAppDir.h"
#include "UiTestMain.h"
#include "frmAbout.h"

using namespace torvane;
using torvane::about::frmAbout;

class AboutTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::TempAppDir> dir_;
    // Turns null when the window is destroyed, also when that happens by closing it, so cleanup
    // can delete it either way.
    QPointer<ui::Form1> form_;

    // Returns null when there is no dialog or when it does not appear in time. Called again while
    // the dialog is open, it returns the same one.
    frmAbout* Open() {
        form_->about->trigger();
        frmAbout* dialog = form_->aboutDialog();
        if (dialog && !QTest::qWaitForWindowExposed(dialog))
            return nullptr;
        return dialog;
    }

private slots:
    void init() {
        dir_ = std::make_unique<testing::TempAppDir>();
        dir_->WriteDictionary({{u"轴承", u"bearing"}});
        // A loopback address for all four hosts keeps the window's requests on this machine.
        const QString offline = QStringLiteral("http://127.0.0.1:9");
        form_ = new ui::Form1(dir_->path(), ui::WebHosts{offline, offline, offline, offline});
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_));
    }

    void cleanup() {
        // Comes before the window is deleted, because the dialog is reached through the window
        // but, having no parent, is not destroyed with it.
        if (form_ && form_->aboutDialog())
            delete form_->aboutDialog();
        delete form_;
        dir_.reset();
        // Undoes the renaming done by the reopening test, since the title checks compare with this
        // name.
        QApplication::setApplicationName(QStringLiteral(TORVANE_APP_TITLE));
    }

    void showsTitleVersionAndFixedTexts() {
        frmAbout* dialog = Open();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("关于 Torvane"));
        QCOMPARE(dialog->lblTitle->text(), QStringLiteral("Torvane"));
        QCOMPARE(dialog->lblVersion->text(), QStringLiteral("版本 1.0.0"));
        QVERIFY(dialog->lblDescription->text().startsWith(QStringLiteral("欢迎使用Torvane1.26版本")));
        QCOMPARE(dialog->lblDisclaimer->text(), QStringLiteral("专业的英语，让您站的更高，看的更远……"));
        QCOMPARE(dialog->size(), QSize(441, 275));
        QCOMPARE(dialog->geometry().topLeft(), QPoint(156, 129));
        QCOMPARE(dialog->cmdOK->geometry(), QRect(336, 232, 100, 23));
        QCOMPARE(dialog->cmdOK->text(), QStringLiteral("确定"));
        QVERIFY(dialog->cmdOK->isDefault());
        QCOMPARE(dialog->picIcon->pixmap().size(), QSize(37, 36));
        QCOMPARE(dialog->picIcon->geometry(), QRect(16, 16, 41, 40));
        QCOMPARE(dialog->picIcon->pixmap().toImage().pixelColor(0, 35).alpha(), 0);  // colour 255 is transparent
        QCOMPARE(dialog->Label2->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(dialog->Label2->font().underline());
        // Without a parent and not modal, the dialog neither closes with the main window nor
        // blocks it; the last test relies on both.
        QVERIFY(!dialog->parentWidget());
        QVERIFY(!dialog->isModal());
        QVERIFY(dialog->windowFlags() & Qt::Tool);  // no task bar button
        // Focus arrives with the window's activation, some time after it is exposed, hence the
        // retry.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->cmdOK);
        testing::SaveScreenshot(QStringLiteral("about-dialog"));
    }

    // The parts are expected as plain numbers: 01.02.03 loses its zeros and becomes 1.2.3, while
    // the 12 of 2.3.12 keeps both digits.
    void versionTextIsPlainDecimal_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.0.0") << "1.0.0" << "版本 1.0.0";
        QTest::newRow("revision 12") << "2.3.12" << "版本 2.3.12";
        QTest::newRow("leading zeros") << "01.02.03" << "版本 1.2.3";
    }

    void versionTextIsPlainDecimal() {
        QFETCH(QString, version);
        QFETCH(QString, text);
        QCOMPARE(frmAbout::VersionText(version), text);
    }

    void aSecondAboutRaisesTheSameDialog() {
        frmAbout* first = Open();
        // Marks this instance. A dialog built anew would show the application's name again, so the
        // changed text proves that nothing was rebuilt.
        first->lblTitle->setText(QStringLiteral("changed"));
        frmAbout* second = Open();
        QCOMPARE(second, first);
        QCOMPARE(second->lblTitle->text(), QStringLiteral("changed"));
        const QWidgetList windows = QApplication::topLevelWidgets();
        // Counts hidden dialogs too, so a second one that was created but not shown would be
        // noticed.
        QCOMPARE(std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return qobject_cast<frmAbout*>(w) != nullptr; }), 1);
    }

    void closesFourWays_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("cmdOK") << "click";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("close box") << "close";
    }

    void closesFourWays() {
        QFETCH(QString, way);
        QPointer<frmAbout> dialog = Open();
        QVERIFY(dialog);
        dialog->activateWindow();
        // The window system grants activation later, so the keys are sent only once the dialog has
        // it.
        QTRY_VERIFY(dialog->isActiveWindow());
        if (way == "click")
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        else if (way == "enter")
            QTest::keyClick(dialog, Qt::Key_Return);
        else if (way == "escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        QTRY_VERIFY(!dialog);  // destroyed, not only hidden
    }

    void reopeningRebuildsTheTextsFromTheApplication() {
        QPointer<frmAbout> dialog = Open();
        dialog->close();
        // The old dialog must be gone first, or the next Open would raise it with its old texts.
        QTRY_VERIFY(!dialog);
        QApplication::setApplicationName(QStringLiteral("Renamed"));
        QApplication::setApplicationVersion(QStringLiteral("2.0.12"));
        frmAbout* again = Open();
        QCOMPARE(again->windowTitle(), QStringLiteral("关于 Renamed"));
        QCOMPARE(again->lblTitle->text(), QStringLiteral("Renamed"));
        QCOMPARE(again->lblVersion->text(), QStringLiteral("版本 2.0.12"));
        // Puts the build's version back for the tests that follow; cleanup restores only the name.
        QApplication::setApplicationVersion(QStringLiteral(TORVANE_VERSION));
    }

    void anEmptyTitleLeavesTheCaptionsTrailingSpace() {
        // Built directly, without the main window, because the title is a constructor argument and
        // an empty one can be passed here.
        frmAbout dialog(QString(), QStringLiteral("1.0.0"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("关于 "));
        QCOMPARE(dialog.lblTitle->text(), QString());
    }

    void theMainWindowStaysUsableAndTheDialogOutlivesIt() {
        QPointer<frmAbout> dialog = Open();
        form_->KeyWord->setText(QStringLiteral("bearing"));
        QTest::keyClick(form_->KeyWord, Qt::Key_Return);
        // Compared without waiting: the lookup has finished by the time the key click returns.
        QCOMPARE(form_->LocalResult->text(), QStringLiteral("YES"));
        QVERIFY(dialog && dialog->isVisible());

        // Run the application's own loop: it must outlive the main window and end
        // with the dialog.
        bool dialogOutlivedMain = false;
        QApplication::setQuitOnLastWindowClosed(true);
        QTimer::singleShot(200, form_, [this] { form_->close(); });
        // Runs a second after the main window is told to close. With the dialog as its context the
        // timer is dropped if the dialog is destroyed earlier, and the flag then stays false.
        QTimer::singleShot(1200, dialog, [&dialogOutlivedMain, dialog] {
            dialogOutlivedMain = dialog->isVisible();
            dialog->close();
        });
        // Bounds the test at 15 seconds. Exit code 2 sets this case apart from the normal end,
        // which gives 0.
        QTimer::singleShot(15000, qApp, [] { QCoreApplication::exit(2); });  // the loop failed to end
        const int result = QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(result, 0);
        QVERIFY(dialogOutlivedMain);
        // Closing the main window also destroyed it, so cleanup has nothing left to delete.
        QVERIFY(!form_);
    }
};

TORVANE_UI_TEST_MAIN(AboutTest)
#include "AboutTest.moc"
