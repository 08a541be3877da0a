// The pages that have no tab: they show only when one of their settings must be put right.

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/guarded.h"
#include "foundation/settings/config_info.h"
#include "foundation/settings/digit_config.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "shell/dialogs/option_pages.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace kovalt {
namespace {

using Config = TKvConfigInfo;
using Fault = OptionPage::Fault;
using Browse = std::function<std::optional<QString>(const QString& current)>;

constexpr int kMostDigits = 10;

QPushButton* CreateButton(const QString& caption, std::function<void()> click)
{
    auto* button = new QPushButton(caption);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [click = std::move(click)] { RunGuarded(click); });
    return button;
}

QFormLayout* AddForm(OptionPage& page, const QString& title)
{
    auto* group = new QGroupBox(title);
    page.layout()->addWidget(group);
    return new QFormLayout(group);
}

QLineEdit* AddPath(OptionPage& page, QFormLayout& form, const QString& caption, const QString& path,
                   void (Config::*set)(const QString&), const Browse& browse)
{
    auto* edit = new QLineEdit(path);
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(
        CreateButton(u"浏览"_s, [edit, browse] { edit->setText(browse(edit->text()).value_or(edit->text())); }));
    form.addRow(caption, row);
    page.AddStore([edit, set] { (GetConfigInfo().*set)(edit->text()); });
    return edit;
}

Browse ForFile(FileDialogKind kind)
{
    return [kind](const QString& current) {
        const auto choice = ChooseFileToOpen({.fileName = current, .filter = GetFileDialogFilter(kind)});
        return choice ? std::optional(choice->Path()) : std::nullopt;
    };
}

Browse ForFolder(const QString& title)
{
    return [title](const QString& current) { return BrowseForFolderDialog(current, title); };
}

void RequireFolder(OptionPage& page, QLineEdit* edit, const QString& message)
{
    page.AddCheck([edit, message] {
        return QFileInfo(edit->text()).isDir() ? std::nullopt : std::optional(Fault{message, edit});
    });
}

QStringList FilesOf(const QListWidget& list)
{
    QStringList files;
    for (int row = 0; row < list.count(); ++row)
        files << list.item(row)->text();
    return files;
}

void AddRationLibs(OptionPage& page)
{
    auto* list = new QListWidget;
    list->addItems(GetConfigInfo().GetRationLibs());
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(CreateButton(u"添加"_s, [list] {
        list->addItems(ChooseFilesToOpen(
            {.folder = GetConfigInfo().GetRationLibPath(), .filter = GetFileDialogFilter(FileDialogKind::RationLib)}));
    }));
    buttons->addWidget(CreateButton(u"删除"_s, [list] { delete list->currentItem(); }));
    buttons->addWidget(CreateButton(u"清空"_s, [list] { list->clear(); }));
    buttons->addStretch();

    auto* group = new QGroupBox(u"默认定额库"_s);
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(list);
    layout->addLayout(buttons);
    page.layout()->addWidget(group);

    page.AddCheck([list]() -> std::optional<Fault> {
        const QStringList files = FilesOf(*list);
        if (!std::ranges::all_of(files, [](const QString& file) { return QFileInfo(file).isFile(); }))
            return Fault{u"您选择的某个默认定额库文件不存在，请重新选择。"_s, list};
        if (files.isEmpty())
            return Fault{u"您没有选择默认定额库文件，请重新选择。"_s, list};
        return {};
    });
    page.AddStore([list] { GetConfigInfo().GetRationLibs() = FilesOf(*list); });
}

struct DigitRow
{
    Digit kind;
    QStringView caption;
    QStringView nameInFault;
    QStringView group; // of this row and those after it
};

constexpr DigitRow kDigitRows[] = {
    {Digit::BillQuantity, u"数量", u"清单数量", u"清单"},
    {Digit::UnitPrice, u"综合单价", u"综合单价"},
    {Digit::TotalPrice, u"金额", u"金额"},
    {Digit::RationQuantity, u"工程量", u"定额工程量", u"定额"},
    {Digit::RationBuildPrice, u"建安单价", u"建安单价"},
    {Digit::RationFees, u"各项费用", u"定额各项费"},
    {Digit::GLJQuantity, u"消耗量", u"工料机消耗量", u"工料机"},
    {Digit::BudgetPrice, u"预算价", u"工料机预算价"},
    {Digit::Rate, u"费率", u"费率", u"费率"},
};

QSpinBox* CreateDigitEdit(OptionPage& page, const DigitRow& row)
{
    const int digits = DigitConfigInfo().GetDigit(row.kind);
    auto* edit = new QSpinBox;
    edit->setObjectName(DigitKeyName(row.kind));
    edit->setRange(std::min(0, digits), std::max(kMostDigits, digits));
    edit->setValue(digits);
    page.AddCheck([edit, row] {
        const QString message = u"您输入的%1的小数位数有误，请输入一个有效的整数。"_s.arg(row.nameInFault);
        return edit->hasAcceptableInput() ? std::nullopt : std::optional(Fault{message, edit});
    });
    page.AddStore([edit, row] { DigitConfigInfo().SetDigit(row.kind, edit->value()); });
    return edit;
}

} // namespace

void FillDefaultFilesPage(OptionPage& page)
{
    AddRationLibs(page);
    const Config& config = GetConfigInfo();
    QFormLayout& form = *AddForm(page, {});
    AddPath(page, form, u"默认费率文件"_s, config.GetFeeRate(), &Config::SetFeeRate, ForFile(FileDialogKind::FeeRate));
    AddPath(page, form, u"默认单价文件"_s, config.GetUnitPrice(), &Config::SetUnitPrice,
            ForFile(FileDialogKind::UnitPrice));
}

void FillDefaultPathsPage(OptionPage& page)
{
    const Config& config = GetConfigInfo();
    QFormLayout& form = *AddForm(page, {});
    QLineEdit* projects = AddPath(page, form, u"我的项目"_s, config.GetProjectsPath(), &Config::SetProjectsPath,
                                  ForFolder(u"请选择“我的项目”路径"_s));
    QLineEdit* rations = AddPath(page, form, u"定额库路径"_s, config.GetRationLibPath(), &Config::SetRationLibPath,
                                 ForFolder(u"请选择默认定额库路径"_s));
    AddPath(page, form, u"费率文件路径"_s, config.GetFeeRatePath(), &Config::SetFeeRatePath,
            ForFolder(u"请选择默认费率文件路径"_s));
    AddPath(page, form, u"单价文件路径"_s, config.GetUnitPricePath(), &Config::SetUnitPricePath,
            ForFolder(u"请选择默认单价文件路径"_s));
    RequireFolder(page, projects, u"您选择的“我的项目”路径不存在，请重新选择。"_s);
    RequireFolder(page, rations, u"您选择的默认定额库路径不存在，请重新选择。"_s);
}

void FillDigitsPage(OptionPage& page)
{
    auto* groups = new QGridLayout;
    static_cast<QBoxLayout*>(page.layout())->addLayout(groups);
    QFormLayout* form = nullptr;
    for (const DigitRow& row : kDigitRows) {
        if (!row.group.isEmpty()) {
            auto* group = new QGroupBox(row.group.toString());
            const int index = groups->count();
            groups->addWidget(group, index / 2, index % 2);
            form = new QFormLayout(group);
        }
        form->addRow(row.caption.toString(), CreateDigitEdit(page, row));
    }
    const auto showDefaults = [&page] {
        TKvDigitConfigInfo defaults;
        defaults.LoadDefaults(TKvDigitConfigInfo::GetIniFileName());
        for (const Digit kind : kAllDigits)
            page.findChild<QSpinBox*>(DigitKeyName(kind))->setValue(defaults.GetDigit(kind));
    };
    groups->addWidget(CreateButton(u"恢复默认值"_s, showDefaults), groups->rowCount(), 1, Qt::AlignRight);
}

} // namespace kovalt
