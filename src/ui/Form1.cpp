/*
 * Builds the main window and runs its lookups. The constructor picks the page folder, creates the
 * controls, connects the buttons and then calls Load, which shows the welcome page and places the
 * window. Enter in the keyword box and Command1 both lead to RunLookupCommand, which hands the
 * keyword and the template texts to RunLocalLookup and shows the page it names, or a message box
 * when a FileError comes back. The window height is set twice: estimated in Load, then corrected
 * at the first showEvent, when the real frame can be measured.
 */
#include "Form1.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "lookup/Lookup.h"
#include "lookup/FileError.h"
#include "FileErrorText.h"
#include "lookup/page/PageFolder.h"
#include "RightBrowser.h"
#include "Twips.h"
#include "WebLookups.h"
#include "frmAbout.h"

namespace torvane::ui {
namespace {

// A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel: this width is 794 pixels and the
// outer height below 559.
constexpr int kClientWidthTwips = 11910;
constexpr int kClientHeightTwips = 9885;
constexpr int kOuterHeightTwips = 8385;  // set by the load step: the template boxes fall out of sight
constexpr int kClientLeftTwips = 1350;
constexpr int kClientTopTwips = 1590;

QString QtText(const std::u16string& text) { return QString::fromStdU16String(text); }

// A box keeps lines, not line-end bytes; the page wants every line ended by CR LF.
std::u16string TemplateText(const QPlainTextEdit* box) {
    // Stray carriage returns go first, or a CR LF already in the text would end up as CR CR LF.
    QString text = box->toPlainText();
    text.remove(u'\r');
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text.toStdU16String();
}

// Returns the widget with its own type, so a control can be created, placed and stored in its
// member in one expression.
template <typename Widget>
Widget* Place(Widget* widget, const QRect& rect) {
    widget->setGeometry(rect);
    return widget;
}

// The folder whose pages the browser may show. When no per-user folder can be made, the
// installed one: the welcome page may still show, and every lookup reports the reason.
std::filesystem::path ChosenPageFolder(const std::filesystem::path& appDir) {
    try {
        return PageFolderInUse(appDir);
    } catch (const FileError&) {
        return appDir / "tmp";
    }
}

}  // namespace

// The page folder is worked out from the member appDir_, since the parameter has been moved from
// by then; this relies on appDir_ being declared before pageFolder_.
Form1::Form1(std::filesystem::path appDir, WebHosts hosts, QWidget* parent)
    : QMainWindow(parent), appDir_(std::move(appDir)), pageFolder_(ChosenPageFolder(appDir_)) {
    setWindowTitle(QStringLiteral("Torvane"));
    // CustomizeWindowHint turns off the default title bar buttons, so only the hints named here
    // apply and there is no minimize or maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Closing the window deletes it, so it must be created with new, never on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    CreateControls();

    const QString localWelcome = QString::fromStdU16String((pageFolder_ / "welcome.html").u16string());
    // Needs the browser and keyword box from CreateControls, and must exist before Load, which
    // calls it.
    webLookups_ = new WebLookups(RightBrowser, KeyWord, localWelcome, std::move(hosts), this);
    connect(Command2, &QPushButton::clicked, webLookups_, &WebLookups::LookupCiba);
    connect(Command3, &QPushButton::clicked, webLookups_, &WebLookups::LookupGoogle);
    connect(Command4, &QPushButton::clicked, webLookups_, &WebLookups::LookupBaidu);
    connect(Command5, &QPushButton::clicked, webLookups_, &WebLookups::ShowWelcomePage);
    connect(Command1, &QPushButton::clicked, this, &Form1::RunLookupCommand);

    Load();
}

// Runs once, before anything reads the control pointers, which have no initial value. The widgets
// belong to their Qt parents, so nothing here deletes them.
void Form1::CreateControls() {
    about = menuBar()->addAction(QStringLiteral("关于"));
    connect(about, &QAction::triggered, this, &Form1::ShowAbout);

    auto* client = new QWidget(this);
    setCentralWidget(client);

    QueryLabel = Place(new QLabel(QStringLiteral("本地查询："), client), RectFromTwips(120, 45, 975, 255));
    KeyWord = Place(new QLineEdit(client), RectFromTwips(1080, 45, 2055, 320));
    QFont keywordFont(QStringLiteral("宋体"));
    // The fractional size needs setPointSizeF; setPointSize takes whole points only.
    keywordFont.setPointSizeF(10.5);
    keywordFont.setWeight(QFont::Normal);
    KeyWord->setFont(keywordFont);
    // Lets eventFilter see Enter and Escape before the box does.
    KeyWord->installEventFilter(this);

    Command1 = Place(new QPushButton(QStringLiteral("查询"), client), RectFromTwips(3240, 0, 735, 375));
    Command2 = Place(new QPushButton(QStringLiteral("词霸查询"), client), RectFromTwips(4200, 0, 975, 375));
    Command3 = Place(new QPushButton(QStringLiteral("谷歌查询"), client), RectFromTwips(5400, 0, 975, 375));
    Command4 = Place(new QPushButton(QStringLiteral("百度搜索"), client), RectFromTwips(6600, 0, 975, 375));
    Command5 = Place(new QPushButton(QStringLiteral("返回欢迎页"), client), RectFromTwips(10440, 0, 1215, 375));
    for (QPushButton* button : {Command1, Command2, Command3, Command4, Command5}) {
        button->setAutoDefault(false);  // Enter and Escape belong to the keyword box
        button->setDefault(false);
    }

    // The status labels lie under the browser, which covers them.
    GetSrcSta = Place(new QLabel(client), RectFromTwips(360, 480, 735, 375));
    BaikeResult = Place(new QLabel(client), RectFromTwips(1440, 480, 735, 375));
    LocalResult = Place(new QLabel(client), RectFromTwips(2400, 480, 1335, 375));
    GetSrcSta->setObjectName(QStringLiteral("GetSrcSta"));
    BaikeResult->setObjectName(QStringLiteral("BaikeResult"));
    LocalResult->setObjectName(QStringLiteral("LocalResult"));

    const QString pageFolder = QString::fromStdU16String(pageFolder_.u16string());
    // The class needs its ui:: prefix because the member of the same name hides it. The browser
    // ends at 480 + 7140 = 7620 twips, above the template boxes that start at 8280.
    RightBrowser = Place(new ui::RightBrowser(pageFolder, client), RectFromTwips(0, 480, 12015, 7140));
    RightBrowser->setFocusPolicy(Qt::StrongFocus);
    RightBrowser->raise();

    const PageTemplates& templates = DefaultPageTemplates();
    HeadText = Place(new QPlainTextEdit(QtText(templates.HeadText), client), RectFromTwips(0, 8280, 11895, 375));
    EndText = Place(new QPlainTextEdit(QtText(templates.EndText), client), RectFromTwips(0, 8640, 11895, 495));
    // Hidden boxes keep their text, and CurrentTemplates still reads it. PostNewWord is not
    // hidden, only placed below the visible height, so it stays in the tab order.
    HeadText->hide();
    EndText->hide();
    PostNewWord = Place(new QLineEdit(QtText(templates.PostNewWord), client), RectFromTwips(120, 9240, 10335, 495));
    PostNewWord->setCursorPosition(0);

    QueryLabel->setObjectName(QStringLiteral("QueryLabel"));
    KeyWord->setObjectName(QStringLiteral("KeyWord"));
    RightBrowser->setObjectName(QStringLiteral("RightBrowser"));
    HeadText->setObjectName(QStringLiteral("HeadText"));
    EndText->setObjectName(QStringLiteral("EndText"));
    PostNewWord->setObjectName(QStringLiteral("PostNewWord"));
    const QList<QPushButton*> buttons = {Command1, Command2, Command3, Command4, Command5};
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setObjectName(QStringLiteral("Command%1").arg(i + 1));
    about->setObjectName(QStringLiteral("about"));

    // Each call puts the second widget right after the first, so the pairs must follow one another
    // in this order; the last one closes the ring.
    setTabOrder(KeyWord, RightBrowser);
    setTabOrder(RightBrowser, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Command5);
    setTabOrder(Command5, PostNewWord);
    setTabOrder(PostNewWord, KeyWord);
    for (QWidget* widget : std::initializer_list<QWidget*>{QueryLabel, GetSrcSta, BaikeResult, LocalResult, HeadText, EndText})
        widget->setFocusPolicy(Qt::NoFocus);
}

void Form1::Load() {
    GetSrcSta->setText(QStringLiteral("INIT"));
    webLookups_->ShowWelcomePage();

    // The designed client area, placed where it was designed; the outer height then
    // shrinks to 8385 twips so the template boxes below the browser are out of sight.
    const int menuHeight = menuBar()->sizeHint().height();
    // The menu bar takes its height from the top of the window, so the window starts that much
    // higher and the client area lands where designed. At 96 dpi with a 22 pixel menu, the top is
    // 106 - 22 = 84.
    setGeometry(PixelsFromTwips(kClientLeftTwips), PixelsFromTwips(kClientTopTwips) - menuHeight, PixelsFromTwips(kClientWidthTwips),
                PixelsFromTwips(kClientHeightTwips) + menuHeight);
    // Before the window is shown its frame can't be measured, so the style's title bar and two
    // borders stand in for it.
    const int frameAllowance = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    setFixedSize(PixelsFromTwips(kClientWidthTwips), PixelsFromTwips(kOuterHeightTwips) - frameAllowance);
    KeyWord->setFocus();
}

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    KeyWord->setFocus();
    // A window can be shown more than once: the focus returns to the keyword box each time, the
    // height is corrected only the first time.
    if (heightSet_)
        return;
    heightSet_ = true;
    // Now that the window manager has framed the window, make the outer height exact.
    const int frame = std::max(0, frameGeometry().height() - geometry().height());
    setFixedSize(PixelsFromTwips(kClientWidthTwips), PixelsFromTwips(kOuterHeightTwips) - frame);
}

// Read afresh for each lookup, so edits in the boxes take effect at once. PostNewWord is a single
// line and needs no line-end conversion.
PageTemplates Form1::CurrentTemplates() const {
    return PageTemplates{TemplateText(HeadText), TemplateText(EndText), PostNewWord->text().toStdU16String()};
}

void Form1::RunLookupCommand() {
    LookupOutcome outcome;
    try {
        outcome = RunLocalLookup(KeyWord->text().toStdU16String(), CurrentTemplates(), appDir_);
    } catch (const FileError& error) {
        // The status label and the page on screen stay as they were after a failure.
        ShowLookupError(FileErrorText(error));
        return;
    }
    // An empty outcome is not an error: nothing on screen changes.
    if (!outcome)
        return;
    // The result page is shown for a miss as well; only the label differs.
    LocalResult->setText(outcome->Found ? QStringLiteral("YES") : QStringLiteral("NO"));
    webLookups_->ShowResultPage(QString::fromStdU16String(outcome->PagePath.u16string()));
}

QMessageBox* Form1::errorBox() const { return errorBox_; }
// Null before the first ShowAbout and again once the dialog is destroyed, because QPointer clears
// itself.
about::frmAbout* Form1::aboutDialog() const { return aboutDialog_; }

void Form1::ShowAbout() {
    if (!aboutDialog_)
        aboutDialog_ = new about::frmAbout(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
    aboutDialog_->show();
    // show does nothing for a dialog that is already visible, so it is also brought to the front
    // and given the focus.
    aboutDialog_->raise();
    aboutDialog_->activateWindow();
}

void Form1::ShowLookupError(const QString& text) {
    // A box still open is reused with the new text, so repeated failures don't pile up boxes.
    if (!errorBox_) {
        errorBox_ = new QMessageBox(QMessageBox::Warning, QStringLiteral("查询失败"), QString(), QMessageBox::Ok, this);
        errorBox_->button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        // Closing deletes the box and clears the QPointer, so the next failure creates a new one.
        errorBox_->setAttribute(Qt::WA_DeleteOnClose);
    }
    errorBox_->setText(text);
    // open returns at once, unlike exec, so RunLookupCommand finishes while the box is still on
    // screen.
    errorBox_->open();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == KeyWord && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key, Key_Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Swallowed: the box never sees the carriage return.
            RunLookupCommand();
            return true;
        }
        // Clears the keyword only; the page and the status label stay.
        if (key == Qt::Key_Escape) {
            KeyWord->clear();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace torvane::ui
