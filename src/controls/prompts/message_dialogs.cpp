/*
 * Builds the message, notice and long-text windows, with button captions and plain-text display
 * set here rather than left to Qt. Messages and notices first have their line breaks unified and
 * are then checked for a long list under a heading, which is split into a short text and a box
 * with all the rows. The message window ties each button to an answer as it adds it, so the answer
 * can be read back from the clicked button. The notice reports its tick box, and the long-text
 * window has nothing to report but its dialog result.
 */
#include "controls/prompts/message_dialogs.h"

#include "platform/strings.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include <optional>

namespace kovalt {
namespace {

constexpr QSize kNoticeSize(396, 123);
constexpr int kNoticeIconSize = 48;
constexpr int kWidestNoticeText = 640;
constexpr QSize kMemoSize(549, 379);
// A message that lists more rows than this names the first few and their number, and lists them all below.
constexpr int kMostListedRows = 12;
constexpr int kRowsNamed = 5;

struct ButtonSpec
{
    Answer answer;
    // Views a string literal, which lives as long as the program; a view of a temporary string
    // would dangle.
    QStringView text;
    QMessageBox::ButtonRole role;
};

// Order matters: the first button becomes the default when the message's default answer is not
// among those returned. A value without its own case gets the single Ok button.
std::vector<ButtonSpec> ButtonsOf(Buttons buttons)
{
    constexpr ButtonSpec kOk{Answer::Ok, u"确定", QMessageBox::AcceptRole};
    constexpr ButtonSpec kCancel{Answer::Cancel, u"取消", QMessageBox::RejectRole};
    constexpr ButtonSpec kYes{Answer::Yes, u"是(&Y)", QMessageBox::YesRole};
    constexpr ButtonSpec kNo{Answer::No, u"否(&N)", QMessageBox::NoRole};
    switch (buttons) {
    case Buttons::OkCancel:
        return {kOk, kCancel};
    case Buttons::YesNo:
        return {kYes, kNo};
    case Buttons::YesNoCancel:
        return {kYes, kNo, kCancel};
    default:
        return {kOk};
    }
}

QPixmap PictureOf(MessageKind kind, int size)
{
    // The style's standard icon steps in when the icon theme has none of that name.
    const auto themed = [size](const QString& name, QStyle::StandardPixmap fallback) {
        return QIcon::fromTheme(name, QApplication::style()->standardIcon(fallback)).pixmap(size);
    };
    switch (kind) {
    case MessageKind::Warning:
        return themed(u"dialog-warning"_s, QStyle::SP_MessageBoxWarning);
    case MessageKind::Question:
        return themed(u"dialog-question"_s, QStyle::SP_MessageBoxQuestion);
    case MessageKind::Error:
        return themed(u"dialog-error"_s, QStyle::SP_MessageBoxCritical);
    default:
        return themed(u"dialog-information"_s, QStyle::SP_MessageBoxInformation);
    }
}

QPushButton* NewOkButton(const QString& text, QDialog* dialog)
{
    auto* button = new QPushButton(text, dialog);
    button->setDefault(true);
    button->setFocus();
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    return button;
}

/// A message of a heading and the rows it lists: "以下定额找不到所属的定额库：" and thousands of codes.
struct ListedRows
{
    QString shown;
    QString all;
};

// Splits at \n only, so the text must have passed through WithPlainLineBreaks. The first line is
// the heading and not a row: a heading with 12 rows makes 13 lines and yields nothing, while one
// with 13 rows yields a short text of the heading, 5 rows and a line giving the total of 13, plus
// all 13 rows apart.
std::optional<ListedRows> LongList(const QString& text)
{
    const QStringList lines = text.split(u'\n');
    if (lines.size() <= kMostListedRows + 1)
        return std::nullopt;
    const QStringList rows = lines.mid(1);
    QStringList shown{lines.first()};
    shown += rows.mid(0, kRowsNamed);
    shown += u"……共 %1 项，全部列在下面。"_s.arg(rows.size());
    return ListedRows{shown.join(u'\n'), rows.join(u'\n')};
}

} // namespace

QString WithPlainLineBreaks(QString text)
{
    // The pair goes first so that it becomes one break; replacing the single \r first would turn
    // "a\r\nb" into a text with an empty line between.
    return text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
}

MessageWindow::MessageWindow(const Message& message, QWidget* parent)
    : QMessageBox(parent)
    , m_declining(DecliningAnswer(message.buttons))
{
    setIconPixmap(PictureOf(message.kind, style()->pixelMetric(QStyle::PM_MessageBoxIconSize)));
    setWindowTitle(message.caption);
    setTextFormat(Qt::PlainText); // messages quote names from files
    const QString text = WithPlainLineBreaks(message.text);
    if (const auto list = LongList(text)) {
        setText(list->shown);
        setDetailedText(list->all);
    } else {
        setText(text);
    }
    for (const ButtonSpec& spec : ButtonsOf(message.buttons)) {
        QPushButton* button = addButton(spec.text.toString(), spec.role);
        // The first button is made the default and a later match replaces it. With Yes, No and
        // Cancel and a default of No, Yes is set first and then No. This relies on the map being
        // filled only at the end of each round.
        if (m_answers.empty() || spec.answer == message.defaultAnswer)
            setDefaultButton(button);
        // Esc and the window's close button then count as a click on this one.
        if (spec.answer == m_declining)
            setEscapeButton(button);
        m_answers[button] = spec.answer;
    }
}

// The rows stand open below the message; Qt would hide them behind a button.
void MessageWindow::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);
    if (detailedText().isEmpty() || std::exchange(m_rowsShown, true))
        return;
    // The button Qt adds for the detailed text has the action role and no entry in the map. It is
    // clicked on the first showing only, since a second click would fold the rows away again.
    for (QAbstractButton* button : buttons()) {
        if (buttonRole(button) == QMessageBox::ActionRole && !m_answers.contains(button))
            button->click();
    }
}

Answer MessageWindow::GivenAnswer() const
{
    // Without a clicked button the lookup is for null, which is not in the map, so the declining
    // answer is given.
    const auto found = m_answers.find(clickedButton());
    return found == m_answers.end() ? m_declining : found->second;
}

TAdvMsgDlg::TAdvMsgDlg(const QString& text, bool canSuppress, QWidget* parent)
    : QDialog(parent)
    , m_suppress(new QCheckBox(u"以后不再提示"_s, this))
{
    setWindowTitle(u"Kovalt"_s);
    // A hidden box stays unticked, so a notice that cannot be suppressed reports false.
    m_suppress->setVisible(canSuppress);

    auto* picture = new QLabel(this);
    picture->setPixmap(PictureOf(MessageKind::Hint, kNoticeIconSize));
    auto* message = new QLabel(this);
    message->setTextFormat(Qt::PlainText);
    const QString plain = WithPlainLineBreaks(text);
    const auto list = LongList(plain);
    message->setText(list ? list->shown : plain);
    // Measured before word wrap is turned on, while the hint is still the full width of the
    // longest line. A text 300 wide gets 300, and one 2000 wide gets 640 and wraps.
    message->setMinimumWidth(std::min(message->sizeHint().width(), kWidestNoticeText));
    message->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(picture);
    top->addWidget(message, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_suppress);
    bottom->addStretch();
    bottom->addWidget(NewOkButton(u"确定(&O)"_s, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    if (list) {
        auto* rows = new QPlainTextEdit(list->all, this);
        rows->setReadOnly(true);
        layout->addWidget(rows);
    }
    layout->addLayout(bottom);

    // A notice with a list can be resized and starts at least as large as the long-text window.
    // One without is fixed, at least 396 by 123, and grows in height with its wrapped text.
    const int width = std::max(kNoticeSize.width(), layout->minimumSize().width());
    if (list)
        resize(std::max(width, kMemoSize.width()), kMemoSize.height());
    else
        setFixedSize(width, std::max(kNoticeSize.height(), layout->totalHeightForWidth(width)));
}

bool TAdvMsgDlg::IsSuppressed() const
{
    return m_suppress->isChecked();
}

TShowMemoForm::TShowMemoForm(const QString& caption, const QString& text, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* memo = new QPlainTextEdit(WithPlainLineBreaks(text), this);
    memo->setReadOnly(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo);
    layout->addWidget(NewOkButton(u"确定"_s, this), 0, Qt::AlignRight);
    resize(kMemoSize);
}

} // namespace kovalt
