#include "views/bills/dialogs/paste_position_form.h"

#include "platform/strings.h"
#include "views/common/form_helpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovalt {

namespace {

constexpr std::pair<PastePosition, QStringView> kPositions[] = {
    {PastePosition::After, u"后项"}, {PastePosition::Before, u"前项"}, {PastePosition::Child, u"子项"}};
constexpr int kIndent = 22;

} // namespace

TKvBillsInsPosForm::TKvBillsInsPosForm(PasteSource source, QWidget* parent)
    : QDialog(parent)
    , m_asTree(new QRadioButton(u"粘贴层次结构，插入为选定节点的："_s, this))
    , m_positions(new QButtonGroup(this))
{
    setWindowTitle(u"位置选择"_s);

    auto* details = new QWidget(this);
    auto* row = new QHBoxLayout(details);
    row->setContentsMargins(kIndent, 0, 0, 0);
    for (const auto& [position, caption] : kPositions) {
        auto* button = new QRadioButton(caption.toString(), details);
        button->setChecked(position == PastePosition::After);
        m_positions->addButton(button, static_cast<int>(position));
        row->addWidget(button);
    }
    m_zeroQuantities = new QCheckBox(u"工程量清零"_s, details);
    m_zeroQuantities->setEnabled(source == PasteSource::Clipboard);
    row->addSpacing(kIndent);
    row->addWidget(m_zeroQuantities);

    auto* asText = new QRadioButton(u"仅粘贴文本"_s, this);
    asText->setEnabled(source == PasteSource::Clipboard);
    m_asTree->setChecked(true);
    connect(m_asTree, &QRadioButton::toggled, details, &QWidget::setEnabled);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(10);
    layout->addWidget(m_asTree);
    layout->addWidget(details);
    layout->addWidget(asText);
    layout->addWidget(CreateKeyedOkCancel(*this));
}

PasteChoice TKvBillsInsPosForm::Choice() const
{
    if (!m_asTree->isChecked())
        return {PastePosition::TextOnly};
    return {static_cast<PastePosition>(m_positions->checkedId()), m_zeroQuantities->isChecked()};
}

std::optional<PasteChoice> AskPastePosition(PasteSource source, QWidget* parent)
{
    TKvBillsInsPosForm form(source, parent);
    return form.exec() == QDialog::Accepted ? std::optional(form.Choice()) : std::nullopt;
}

} // namespace kovalt
