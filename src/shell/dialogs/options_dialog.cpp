#include "shell/dialogs/options_dialog.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "foundation/settings/digit_config.h"
#include "platform/strings.h"
#include "shell/dialogs/option_pages.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QTabWidget>

namespace kovalt {
namespace {

struct PageEntry
{
    QStringView title;
    void (*fill)(OptionPage&);
    bool hasTab = false;
};

constexpr PageEntry kPages[] = {
    {u"常规", FillGeneralPage, true},        {u"单价分析表", FillPriceAnalysisPage, true},
    {u"汇总", FillGatheringPage, true},      {u"默认文件位置", FillDefaultFilesPage},
    {u"默认文件路径", FillDefaultPathsPage}, {u"小数位数", FillDigitsPage},
};

} // namespace

TKvOptionForm::TKvOptionForm(QWidget* parent)
    : QDialog(parent)
    , m_tabs(new QTabWidget)
{
    setWindowTitle(u"选项"_s);
    for (const PageEntry& entry : kPages) {
        auto* page = new OptionPage;
        m_tabs->setTabVisible(m_tabs->addTab(page, entry.title.toString()), entry.hasTab);
        auto* layout = new QVBoxLayout(page);
        entry.fill(*page);
        layout->addStretch();
        m_pages << page;
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

void TKvOptionForm::accept()
{
    for (OptionPage* page : std::as_const(m_pages)) {
        const auto fault = page->FirstFault();
        if (!fault)
            continue;
        ShowWarningMessage(fault->message);
        m_tabs->setTabVisible(m_tabs->indexOf(page), true);
        m_tabs->setCurrentWidget(page);
        fault->control->setFocus();
        return;
    }
    QDialog::accept();
}

bool TKvOptionForm::ApplyOptions()
{
    const TKvDigitConfigInfo before = DigitConfigInfo();
    for (const OptionPage* page : std::as_const(m_pages))
        page->Store();
    const bool digitsChanged = std::ranges::any_of(
        kAllDigits, [&before](Digit kind) { return before.GetDigit(kind) != DigitConfigInfo().GetDigit(kind); });

    // Settings that cannot be saved still hold for this run.
    RunGuarded([digitsChanged] {
        GetConfigInfo().Save();
        if (digitsChanged)
            DigitConfigInfo().Save();
    });
    return digitsChanged;
}

} // namespace kovalt
