/*
 * Asks for the places, the material type and the distance of a regional freight, and returns them
 * as one entry, or nothing on cancel. Commit checks the fields from top to bottom and stops at the
 * first one it refuses, which keeps the dialog open. It fills m_result only when the checks have
 * passed.
 */
#include "controls/widgets/figure_box.h"
#include "foundation/messages/message_boxes.h"
#include "model/materials/freight.h"
#include "views/resources/dialogs/entry_dialog.h"
#include "views/resources/dialogs/material_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace kovalt {
namespace {

class TKvNeiMengTransPriceForm : public EntryDialog
{
public:
    explicit TKvNeiMengTransPriceForm(QWidget* parent)
        : EntryDialog(u"内蒙古运费计算"_s, parent)
    {
        m_places.setMinimumWidth(220);
        m_type.addItems(ListMaterialTypes());
        m_length.setText(u"0"_s);
        m_length.setAlignment(Qt::AlignRight);
        TakeFigures(m_length);

        auto* form = new QFormLayout(this);
        form->addRow(u"起讫地点"_s, &m_places);
        form->addRow(u"材料种类"_s, &m_type);
        form->addRow(u"运输距离(km)"_s, &m_length);
        form->addRow(CreateOkCancel(*this));
        form->setSizeConstraint(QLayout::SetFixedSize);
    }

    const RegionalFreightEntry& Result() const { return m_result; }

private:
    // The result is always false, so that Commit can return it directly. The whole text is
    // selected so that the next key typed replaces it.
    static bool Refuse(QLineEdit& edit, const QString& reason)
    {
        ShowHintMessage(reason);
        edit.setFocus();
        edit.selectAll();
        return false;
    }

    bool Commit() override
    {
        // Blanks alone count as empty, but the trimming is only for this check: the entry keeps
        // the text as it was typed.
        if (m_places.text().trimmed().isEmpty())
            return Refuse(m_places, u"起讫地点不能为空。"_s);
        if (m_length.text().isEmpty())
            return Refuse(m_length, u"运输距离不能为空。"_s);
        // The edit starts with "0", so a distance that was never filled in ends here.
        if (m_length.text() == u"0")
            return Refuse(m_length, u"运输距离不能为0。"_s);
        m_result = {m_places.text(), MaterialTypeFromText(m_type.currentText()), Currency::Parse(m_length.text())};
        return true;
    }

    QLineEdit m_places;
    QComboBox m_type;
    QLineEdit m_length;
    RegionalFreightEntry m_result;
};

} // namespace

std::optional<RegionalFreightEntry> ShowNeiMengTransDialog(QWidget* parent)
{
    TKvNeiMengTransPriceForm form(parent);
    return form.exec() == QDialog::Accepted ? std::optional(form.Result()) : std::nullopt;
}

} // namespace kovalt
