/*
 * Builds a modeless dialog of fixed size whose positions are given in twips and divided by 15 to
 * get pixels. The constructor creates all child widgets, which the dialog owns, and calls Load
 * last to fill in the window title, program title and version. Closing the dialog deletes it, so
 * it must be created with new and its pointer not used after that.
 */
#include "frmAbout.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVersionNumber>

#include "Twips.h"

namespace torvane::about {
namespace {

// The parent takes ownership, so the returned pointer is valid only as long as the parent lives.
// Long text wraps inside the fixed rectangle and does not enlarge it.
QLabel* MakeLabel(QWidget* parent, const QRect& rect, const QString& text, const QString& objectName) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setObjectName(objectName);
    return label;
}

// Changes a copy of the widget's palette, so its other colours stay as they were.
void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// One stroke of the etched separator: a filled strip from (x1, y) to (x2, y).
void MakeLine(QWidget* parent, int x1, int y, int x2, int width, const QColor& color) {
    auto* line = new QFrame(parent);
    // Positions are in twips but the thickness is in pixels: x from 90 to 6600 at y 2445 gives a
    // strip 434 pixels long at (6, 163).
    line->setGeometry(x1 / 15, y / 15, (x2 - x1) / 15, width);
    // Without this the frame would not paint its Window colour and the line would stay invisible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
}

}  // namespace

frmAbout::frmAbout(const QString& title, const QString& version) : QDialog(nullptr) {
    // No owner, a fixed frame with title and close box only, no task bar button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt sets this by default only for ordinary windows, not for tool windows. With it, the dialog
    // counts as an open window when Qt decides whether the last one has closed.
    setAttribute(Qt::WA_QuitOnClose, true);
    setModal(false);
    // 441 by 275 pixels.
    setFixedSize(6615 / 15, 4125 / 15);
    move(2340 / 15, 1935 / 15);

    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setGeometry(RectFromTwips(5040, 3480, 1500, 345));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter activates this button.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);

    picIcon = new QLabel(this);
    picIcon->setGeometry(RectFromTwips(240, 240, 615, 600));
    picIcon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picIcon->setLineWidth(2);
    picIcon->setPixmap(QPixmap(QStringLiteral(":/about/about.gif")));
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // A label takes no keyboard focus by default; this makes it the second tab stop set below.
    picIcon->setFocusPolicy(Qt::TabFocus);

    // This label and the version label start empty; Load supplies their text.
    lblTitle = MakeLabel(this, RectFromTwips(1050, 240, 3885, 480), QString(), QStringLiteral("lblTitle"));
    SetTextColor(lblTitle, Qt::black);
    lblVersion = MakeLabel(this, RectFromTwips(1080, 780, 3885, 225), QString(), QStringLiteral("lblVersion"));
    lblDescription = MakeLabel(this, RectFromTwips(960, 1440, 5445, 930),
                               QStringLiteral("欢迎使用Torvane1.26版本，该版本包含机械电子工程专业词汇9万余条，可英汉、汉英双向查询，"
                                              "本词典将永久免费使用，欢迎加盟词典完善工作！"),
                               QStringLiteral("lblDescription"));
    SetTextColor(lblDescription, Qt::black);
    MakeLine(this, 90, 2445, 6600, 1, QColor(128, 128, 128));
    // Drawn one pixel below the grey line, at y 164 against 163, so the light strip under the dark
    // one looks engraved.
    MakeLine(this, 105, 2460, 6600, 2, QColor(255, 255, 255));
    lblDisclaimer = MakeLabel(this, RectFromTwips(255, 2625, 3630, 345), QStringLiteral("专业的英语，让您站的更高，看的更远……"),
                              QStringLiteral("lblDisclaimer"));
    SetTextColor(lblDisclaimer, Qt::black);
    Label1 = MakeLabel(this, RectFromTwips(2160, 3240, 1575, 375), QStringLiteral("© 2026 Torvane"), QStringLiteral("Label1"));
    Label2 = MakeLabel(this, RectFromTwips(2160, 3720, 1455, 255), QStringLiteral("tv@torvane.cn"), QStringLiteral("Label2"));
    QFont contactFont(QStringLiteral("宋体"));
    contactFont.setPointSize(9);
    contactFont.setUnderline(true);
    Label2->setFont(contactFont);
    SetTextColor(Label2, QColor(0, 0, 255));

    setTabOrder(cmdOK, picIcon);
    cmdOK->setFocus();
    // Must follow the creation of lblTitle and lblVersion, which it writes to.
    Load(title, version);
}

// Always shows three numbers, with absent parts as 0: "1.26" becomes "版本 1.26.0". Anything after
// the leading numeric part is ignored.
QString frmAbout::VersionText(const QString& applicationVersion) {
    const QVersionNumber version = QVersionNumber::fromString(applicationVersion);
    return QStringLiteral("版本 %1.%2.%3").arg(version.majorVersion()).arg(version.minorVersion()).arg(version.microVersion());
}

void frmAbout::Load(const QString& title, const QString& version) {
    setWindowTitle(QStringLiteral("关于 ") + title);
    lblVersion->setText(VersionText(version));
    lblTitle->setText(title);
}

}  // namespace torvane::about
