/*
 * Asks before an import and reports after it, both in modal dialogs. AskImportHint builds one form
 * in three shapes, by mode, and returns the tag of the chosen button. ShowImportReport turns the
 * entries into lines with ReportLine, empties the list and shows the lines in TKvImportTipForm.
 * That form shows the tips until ShowReport switches it to report mode, which also makes it offer
 * to save the report on closing.
 */
#include "views/manager/dialogs/import_dialogs.h"

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "views/common/form_helpers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kovalt {
namespace {

constexpr int kReportMargin = 100;
const QString kTipsFile = u"Data/Iptae.dat"_s;

QLabel* IconLabel()
{
    auto* icon = new QLabel;
    const QIcon themed = QIcon::fromTheme(u"dialog-information"_s,
                                          QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
    icon->setPixmap(themed.pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    return icon;
}

} // namespace

TKvImportHintForm::TKvImportHintForm(int mode, QWidget* parent)
    : QDialog(parent)
    , m_kinds(new QButtonGroup(this))
{
    setWindowTitle(u"提示"_s);
    auto* hint = new QLabel(mode == kAskDrawings ? u"是否需要导出图纸工程量？"_s
                                                 : u"导入将覆盖原项目中的所有数据，是否继续？"_s);
    hint->setObjectName(u"lbeHint"_s);
    auto* group = new QGroupBox(mode == kAskDrawings ? u" 选择 "_s : u" 项目类型 "_s);
    group->setObjectName(u"gbProjectType"_s);
    auto* buttons = new QVBoxLayout(group);
    const struct
    {
        const char16_t* objectName;
        QString caption;
        Kind tag;
    } kButtons[] = {
        {u"rbKovalt", u"Tarnex造价"_s, Kovalt},
        {u"rbPelmora", u"Pelmora"_s, Pelmora},
        {u"rbQrvn", u"QRVN"_s, Qrvn},
        {u"rbDrawing", u"Tarnex算量"_s, Drawing},
    };
    // The tag doubles as the button's id in the group, so checkedId() gives the Kind directly.
    for (const auto& entry : kButtons) {
        auto* button = new QRadioButton(entry.caption);
        button->setObjectName(QString::fromUtf16(entry.objectName));
        m_kinds->addButton(button, entry.tag);
        buttons->addWidget(button);
    }
    if (mode == kAskDrawings) {
        // The first two buttons are reused here, so 0 means the drawing quantities are wanted and
        // 1 that they are not.
        m_kinds->button(Kovalt)->setText(u"需要"_s);
        m_kinds->button(Pelmora)->setText(u"不需要"_s);
        m_kinds->button(Qrvn)->hide();
        m_kinds->button(Drawing)->hide();
    } else if (mode == kConfirmOnly) {
        // The hidden group keeps its checked button, so a confirmed question returns 1.
        group->hide();
    } else {
        // Leaves Pelmora and Drawing to choose from, so the result is 1 or 3.
        m_kinds->button(Kovalt)->setEnabled(false);
        m_kinds->button(Qrvn)->setEnabled(false);
    }
    m_kinds->button(Pelmora)->setChecked(true);

    auto* top = new QHBoxLayout;
    top->addWidget(IconLabel());
    auto* right = new QVBoxLayout;
    right->addWidget(hint);
    right->addWidget(group);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(CreateOkCancel(*this));
    // A question with a few fixed choices: as large as its text, with nothing to resize.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TKvImportHintForm::Choice() const
{
    const int checked = m_kinds->checkedId();
    return checked < 0 ? 0 : checked;
}

std::optional<int> AskImportHint(int mode, QWidget* parent)
{
    TKvImportHintForm form(mode, parent);
    // Cancelling gives an empty optional, which differs from a chosen 0. Callers have to test
    // whether there is a value, not whether it is non-zero.
    return form.exec() == QDialog::Accepted ? std::optional(form.Choice()) : std::nullopt;
}

TKvImportTipForm::TKvImportTipForm(QWidget* parent)
    : QDialog(parent)
    , m_caption(new QLabel(u"导入报告："_s))
    , m_tips(new QPlainTextEdit)
    , m_report(new QPlainTextEdit)
{
    setWindowTitle(u"导入说明"_s);
    resize(520, 420);
    m_tips->setObjectName(u"memTips"_s);
    m_tips->setReadOnly(true);
    m_report->setObjectName(u"memReport"_s);
    m_report->setReadOnly(true);
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QString tipsPath = GetAppPath() + kTipsFile;
    if (QFileInfo::exists(tipsPath)) {
        try {
            m_tips->setPlainText(ReadTextFile(tipsPath));
        } catch (const FileError&) {
            // The tips are a help, not a need.
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tips);
    layout->addWidget(m_caption);
    layout->addWidget(m_report, 1);
    auto* ok = new QPushButton(u"确定"_s);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

QString TKvImportTipForm::ReportLine(const ImportReportEntry& entry)
{
    switch (entry.kind) {
    case ImportReportEntry::MissingMix:
        // A capital M marks mortar: M10 is reported as missing mortar, C30 as missing concrete.
        return (entry.text.contains(u'M') ? u"没找到水泥砂浆："_s : u"没找到混凝土："_s) + entry.text;
    case ImportReportEntry::AdjustmentFailed:
        return u"调整状态导入不成功："_s + entry.text;
    case ImportReportEntry::RationFailed:
        return u"定额添加失败: "_s + entry.text;
    default:
        // Here kind is a resource code and is printed as a number. arg() works on the fixed text
        // alone, so a percent sign in the name is left as it is.
        return u"新增工料机(信息不全)   编号：%1  名称："_s.arg(entry.kind) + entry.text;
    }
}

void TKvImportTipForm::ShowReport(const QStringList& lines)
{
    m_reportMode = true;
    m_tips->hide();
    // With the starting height of 420 this gives the report at least 320 pixels, taking over the
    // room of the hidden tips.
    m_report->setMinimumHeight(height() - kReportMargin);
    m_report->setPlainText(lines.join(u'\n'));
}

void TKvImportTipForm::done(int result)
{
    // Accepting, rejecting and closing the dialog all come through done(), so the offer is made
    // however the form is left. Declining it or cancelling the save dialog still closes the form.
    if (m_reportMode &&
        QuestionMessageBox(u"是否保存导入信息，以备以后查看？"_s, u"关闭提示"_s, Buttons::YesNo) == Answer::Yes) {
        if (const auto path = ExecuteSaveDialog(u"导入信息.txt"_s, u"导入信息(*.txt)|*.txt"_s, u"txt"_s))
            ReplaceFile(*path, ToGbk(m_report->toPlainText().replace(u'\n', u"\r\n"_s)));
    }
    QDialog::done(result);
}

void ShowImportReport(std::vector<ImportReportEntry>& entries, QWidget* parent)
{
    if (entries.empty())
        return;
    QStringList lines;
    for (const ImportReportEntry& entry : entries)
        lines << TKvImportTipForm::ReportLine(entry);
    // Emptied before the dialog runs its own event loop, so the entries are gone even while the
    // report is open.
    entries.clear();
    TKvImportTipForm form(parent);
    form.ShowReport(lines);
    form.exec();
}

} // namespace kovalt
