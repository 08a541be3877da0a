/*
 * Builds the import question and the import report directly, without showing them, and checks the
 * choices, texts and sizes that each mode gives.
 */
#include "platform/strings.h"
#include "views/manager/dialogs/import_dialogs.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace kovalt {
namespace {

// Searches by object name, because the caption depends on the mode: rbKovalt reads 需要 when the
// form asks about drawings.
QRadioButton& Button(QDialog& dialog, const QString& name)
{
    auto* button = dialog.findChild<QRadioButton*>(name);
    EXPECT_TRUE(button) << name.toStdString();
    return *button;
}

TEST(ImportHint, EachModeOffersItsChoices)
{
    TKvImportHintForm table(0, nullptr);
    EXPECT_FALSE(Button(table, u"rbKovalt"_s).isEnabled());
    EXPECT_FALSE(Button(table, u"rbQrvn"_s).isEnabled());
    EXPECT_TRUE(Button(table, u"rbPelmora"_s).isChecked());
    EXPECT_EQ(table.Choice(), TKvImportHintForm::Pelmora);
    // Setting the button is enough to change Choice(), with no click or confirmation.
    Button(table, u"rbDrawing"_s).setChecked(true);
    EXPECT_EQ(table.Choice(), TKvImportHintForm::Drawing);

    TKvImportHintForm drawings(TKvImportHintForm::kAskDrawings, nullptr);
    EXPECT_EQ(drawings.findChild<QLabel*>(u"lbeHint"_s)->text(), u"是否需要导出图纸工程量？"_s);
    EXPECT_EQ(Button(drawings, u"rbKovalt"_s).text(), u"需要"_s);
    EXPECT_EQ(Button(drawings, u"rbPelmora"_s).text(), u"不需要"_s);
    // Asks isHidden() and not isVisible(), which would be false for every button of a form that is
    // not on screen.
    EXPECT_TRUE(Button(drawings, u"rbQrvn"_s).isHidden());
    EXPECT_TRUE(Button(drawings, u"rbDrawing"_s).isHidden());

    TKvImportHintForm plain(TKvImportHintForm::kConfirmOnly, nullptr);
    EXPECT_TRUE(plain.findChild<QGroupBox*>(u"gbProjectType"_s)->isHidden());
}

TEST(ImportHint, TheFormFitsWhatItAsks)
{
    TKvImportHintForm table(0, nullptr);
    TKvImportHintForm plain(TKvImportHintForm::kConfirmOnly, nullptr);
    // A form that is not shown has not laid itself out yet, so its size limits are only up to date
    // after this.
    for (TKvImportHintForm* form : {&table, &plain})
        form->layout()->activate();

    // Equal limits mean that the user cannot resize the form.
    EXPECT_EQ(table.minimumSize(), table.maximumSize());
    EXPECT_EQ(plain.minimumSize(), plain.maximumSize());
    // The plain question keeps no room for the hidden choices.
    EXPECT_EQ(plain.size(), plain.sizeHint());
    EXPECT_LT(plain.height(), table.height());
}

TEST(ImportReport, LinesNameWhatFailed)
{
    // The first letter decides the wording: M7.5 is reported as mortar and C30 as concrete, though
    // both entries are of the same kind.
    EXPECT_EQ(TKvImportTipForm::ReportLine({ImportReportEntry::MissingMix, u"M7.5"_s}), u"没找到水泥砂浆：M7.5"_s);
    EXPECT_EQ(TKvImportTipForm::ReportLine({ImportReportEntry::MissingMix, u"C30"_s}), u"没找到混凝土：C30"_s);
    EXPECT_EQ(TKvImportTipForm::ReportLine({ImportReportEntry::RationFailed, u"1-1-9-2"_s}),
              u"定额添加失败: 1-1-9-2"_s);
    // An entry that starts with a number gives the line for a newly added resource, with its code
    // and name.
    EXPECT_EQ(TKvImportTipForm::ReportLine({2001008, u"钢绞线"_s}),
              u"新增工料机(信息不全)   编号：2001008  名称：钢绞线"_s);
    std::vector<ImportReportEntry> none;
    ShowImportReport(none, nullptr); // shows nothing, so does not wait
}

} // namespace
} // namespace kovalt
