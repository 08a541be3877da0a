/*
 * Asks for a code prefix and a starting number, and previews the first two codes on each change.
 * The preview reads the edits through the same Prefix and Start that serve the caller, so both see
 * the same values.
 */
#include "views/bills/dialogs/auto_code_form.h"

#include "platform/strings.h"
#include "views/common/form_helpers.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace kovalt {

TKvAutoCodeForm::TKvAutoCodeForm(const QString& prefix, const QString& start, QWidget* parent)
    : QDialog(parent)
    , m_prefix(new QLineEdit(prefix, this))
    , m_start(new QLineEdit(start, this))
    , m_preview(new QLineEdit(this))
{
    setWindowTitle(u"子项自动编号"_s);
    setMinimumWidth(380);
    m_prefix->setObjectName(u"edtCode"_s);
    m_start->setObjectName(u"edtTail"_s);
    // At most nine digits can be typed, so Start().toInt() + 1 stays within int even for
    // 999999999.
    m_start->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_s), this));
    m_preview->setObjectName(u"edtPreview"_s);
    m_preview->setReadOnly(true);
    m_preview->setFocusPolicy(Qt::NoFocus);
    for (const QLineEdit* edit : {m_prefix, m_start})
        connect(edit, &QLineEdit::textChanged, this, &TKvAutoCodeForm::UpdatePreview);
    UpdatePreview();

    auto* startRow = new QHBoxLayout;
    startRow->addWidget(m_start);
    startRow->addWidget(new QLabel(u"（纯数字，自动+1）"_s, this));
    auto* form = new QFormLayout(this);
    form->addRow(u"编号"_s, m_prefix);
    form->addRow(u"后缀"_s, startRow);
    form->addRow(u"预览"_s, m_preview);
    form->addRow(CreateOkCancel(*this));
}

QString TKvAutoCodeForm::Prefix() const
{
    return m_prefix->text().trimmed();
}

QString TKvAutoCodeForm::Start() const
{
    return m_start->text().isEmpty() ? u"0"_s : m_start->text();
}

void TKvAutoCodeForm::UpdatePreview()
{
    // Pads with zeros to the width of the start: 009 gives 010. Padding never cuts, so 99 gives
    // 100, one digit wider.
    const QString second = QString::number(Start().toInt() + 1).rightJustified(Start().size(), u'0');
    m_preview->setText(u"%1%2、%1%3 ..."_s.arg(Prefix(), Start(), second));
}

} // namespace kovalt
