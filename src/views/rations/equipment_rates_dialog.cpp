/*
 * Lets the user change prices, distances and surcharge rates of a project's equipment in rows that
 * the dialog holds itself. Edits in the grid, the batch settings and an import all work on m_data,
 * and Commit saves it to the project. In the batch group the lists and their number fields keep
 * each other in step through signals. The freight figure is read as a rate or as a distance,
 * depending on the chosen mode; a distance is turned into a rate through the freight table, once
 * for the label and again when the batch is applied.
 */
#include "views/rations/equipment_rates_dialog.h"

#include "controls/widgets/figure_box.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/rounding.h"
#include "libraries/resources/device_std_data.h"
#include "model/rations/equipment_rates.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/resources/dialogs/entry_dialog.h"
#include "views/resources/record_grid.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kovalt {
namespace {

using enum TlmGridEditType;

// The order matters: kCodeCol and kNameCol count on it. A title with "|" is split over the two
// header rows set in the constructor, so the distance and rate columns sit under one shared
// heading. The name "UnitPrice" is also tested by the lock rule there.
constexpr GridColumn kColumns[] = {
    {.field = "Selected", .title = u"选择", .width = 32, .align = Qt::AlignHCenter, .edit = lgeCheckBox},
    {.field = "Code", .title = u"编号", .width = 80, .readOnly = true},
    {.field = "Name", .title = u"名称", .width = 130, .readOnly = true},
    {.field = "Unit", .title = u"单位", .width = 40, .align = Qt::AlignHCenter, .readOnly = true},
    {.field = "Specs", .title = u"规格", .width = 80, .readOnly = true},
    ResultColumn("Quantity", u"总数量", 58),
    FigureColumn("UnitDirectFee", u"原价", 70),
    FigureColumn("UnitPrice", u"基价", 70),
    FigureColumn("Length", u"运杂费|里程(km)", 60),
    FigureColumn("YZFeeRate", u"|费率(%)", 60),
    FigureColumn("YBFeeRate", u"运输保险费费率(%)", 76),
    FigureColumn("CBFeeRate", u"采购及保管费费率(%)", 76),
    {.field = "IsCalcTax", .title = u"税金", .width = 34, .align = Qt::AlignHCenter, .edit = lgeCheckBox},
};

// Column 0 holds the row numbers, so entry i of kColumns is grid column i + 1: "Code" is entry 1
// and becomes 2, "Name" is entry 2 and becomes 3. A column put in front of them shifts both
// constants.
constexpr int kCodeCol = 2; // of the grid, after the row numbers
constexpr int kNameCol = 3;
constexpr int kBlankRows = 5;
constexpr int kShownRateDigits = 2;

// The values are the indices of m_freightList, and Mode() casts one to the other. The entries of
// that list must keep this order.
enum class FreightMode { Rate, Mileage };
// These defaults are kept as text because the fields are compared with them as text: "1" selects
// the default entry, while "1.0" counts as a custom rate.
const QString kDefaultInsurance = u"1"_s;
const QString kInstalled = u"2.4"_s;
const QString kNotInstalled = u"1.2"_s;
const QString kFileFilter = u"机电费率文件(*.mef)|*.mef"_s;

// Gives nullopt for text that does not parse as a number. ApplyBatch then leaves that member of
// the batch unset, which differs from setting it to 0.
std::optional<double> ValueOf(const QLineEdit& edit)
{
    const std::optional<Extended> value = TryStrToFloat(edit.text());
    return value ? std::optional(static_cast<double>(*value)) : std::nullopt;
}

/// The dialog's rows live until it closes; only 确定 reaches the project.
class TMEFeeRateForm : public EntryDialog
{
public:
    TMEFeeRateForm(TKvProject& project, QWidget* parent)
        : EntryDialog(u"批量调整设备"_s, parent)
        , m_data(project)
        , m_grid(kColumns, m_data.lmvRows())
    {
        m_grid.Adapter().SetOptions(aoAllowEdit);
        // Rows beyond the records have no record behind them, which is why the lock rule below
        // also has to accept a null one.
        m_grid.Adapter().SetExtendRowCount(kBlankRows);
        m_grid.SetFixedRowCount(2);
        // The rule restricts the base price alone, and only where a record exists; for that column
        // the record decides through CanEditBasePrice. Columns marked readOnly are closed by their
        // own flag.
        m_grid.LockUnless([this](const TlmDataRecord* record, QStringView field) {
            return field != u"UnitPrice" || !record ||
                   m_data.CanEditBasePrice(static_cast<const EquipmentRateRecord&>(*record));
        });

        auto* lower = new QHBoxLayout;
        lower->addWidget(CreateBatchGroup(), 1);
        lower->addWidget(CreateSearchGroup());
        lower->addLayout(CreateButtons());
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(&m_grid, 1);
        layout->addLayout(lower);
        resize(1000, 560);

        m_byCode->setChecked(true);
        m_data.LoadRows();
    }

private:
    QGroupBox* CreateBatchGroup()
    {
        auto* group = new QGroupBox(u"批量设置"_s);
        auto* rows = new QGridLayout(group);

        m_freightList = new QComboBox;
        m_freightList->setObjectName(u"cbbYZFeeRate"_s);
        m_freightList->addItems({u"费率(%)"_s, u"运输里程(km)"_s});
        m_freight = NumberEdit(u"0"_s);
        m_freight->setObjectName(u"edtYZFeeRate"_s);
        m_freightRate = new QLabel;
        m_freightRate->setObjectName(u"lblYZFeeRate"_s);
        connect(m_freightList, &QComboBox::currentIndexChanged, this, [this](int mode) {
            // The label has to be written after this. A changed text emits textChanged at once and
            // may look up a rate for distance 0, while a field that already holds "0" emits
            // nothing and would leave the old label standing.
            m_freight->setText(u"0"_s);
            m_freightRate->setText(static_cast<FreightMode>(mode) == FreightMode::Mileage ? u"费率: 0%"_s : QString());
        });
        // The freight table is read when a distance first asks for it; a table that cannot be read closes the dialog.
        connect(m_freight, &QLineEdit::textChanged, this, [this] {
            if (!RunGuarded([this] { ShowMileageRate(); }))
                reject();
        });

        m_insuranceList = new QComboBox;
        m_insuranceList->addItems({u"默认(%)"_s, u"自定义(%)"_s});
        m_insurance = NumberEdit(kDefaultInsurance);
        // The signal activated comes only from a choice by the user, so the setCurrentIndex in the
        // textChanged handler below does not come back here. Choosing the custom entry leaves the
        // figure as it is.
        connect(m_insuranceList, &QComboBox::activated, this, [this](int index) {
            if (index == 0)
                m_insurance->setText(kDefaultInsurance);
        });
        connect(m_insurance, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_insuranceList->setCurrentIndex(text == kDefaultInsurance ? 0 : 1); });

        m_storageList = new QComboBox;
        m_storageList->addItems({u"安装(%)"_s, u"不安装(%)"_s, u"自定义(%)"_s});
        m_storage = NumberEdit(kInstalled);
        connect(m_storageList, &QComboBox::activated, this, [this](int index) {
            if (index < 2)
                m_storage->setText(index == 0 ? kInstalled : kNotInstalled);
        });
        // Typing moves the list as well: "2.4" selects entry 0, "1.2" entry 1, and other text,
        // such as "2", the custom entry 2.
        connect(m_storage, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_storageList->setCurrentIndex(text == kInstalled ? 0 : text == kNotInstalled ? 1 : 2);
        });

        // The order gives the layout rows. The freight line must stay first, since its rate label
        // is placed in row 0.
        const std::tuple<QString, QComboBox*, QLineEdit*> lines[] = {
            {u"运杂费(%)"_s, m_freightList, m_freight},
            {u"运输保险(%)"_s, m_insuranceList, m_insurance},
            {u"采购保管(%)"_s, m_storageList, m_storage},
        };
        int row = 0;
        for (const auto& [caption, list, edit] : lines) {
            rows->addWidget(new QLabel(caption), row, 0);
            rows->addWidget(list, row, 1);
            rows->addWidget(edit, row, 2);
            ++row;
        }
        rows->addWidget(m_freightRate, 0, 3);

        // After the three lines row is 3, so this box and the apply button share the row below
        // them.
        auto* selectAll = new QCheckBox(u"全选设备"_s);
        connect(selectAll, &QCheckBox::toggled, this, [this](bool on) {
            m_data.SelectAll(on);
            m_grid.InvalidateAll();
        });
        rows->addWidget(selectAll, row, 0, 1, 2);
        auto* apply = new QPushButton(u"应用到选中项"_s);
        OnClick(apply, [this] { ApplyBatch(); });
        rows->addWidget(apply, row, 2);
        rows->setColumnStretch(3, 1);
        return group;
    }

    QGroupBox* CreateSearchGroup()
    {
        auto* group = new QGroupBox(u"设备搜索"_s);
        m_byCode = new QRadioButton(u"设备编号"_s);
        auto* byName = new QRadioButton(u"设备名称"_s);
        m_search = new QLineEdit;
        auto* find = new QPushButton(u"查找"_s);
        OnClick(find, [this] { Search(); });
        connect(m_search, &QLineEdit::returnPressed, this, [this] { RunGuarded([this] { Search(); }); });

        auto* layout = new QVBoxLayout(group);
        auto* options = new QHBoxLayout;
        options->addWidget(m_byCode);
        options->addWidget(byName);
        layout->addLayout(options);
        layout->addWidget(m_search);
        layout->addWidget(find, 0, Qt::AlignRight);
        return group;
    }

    QVBoxLayout* CreateButtons()
    {
        auto* column = new QVBoxLayout;
        auto* ok = new QPushButton(u"确定"_s);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        auto* cancel = new QPushButton(u"取消"_s);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        auto* exportButton = new QPushButton(u"导出原价费率"_s);
        OnClick(exportButton, [this] { ExportRows(); });
        auto* importButton = new QPushButton(u"导入原价费率"_s);
        OnClick(importButton, [this] { ImportRows(); });
        for (QPushButton* button : {ok, cancel, exportButton, importButton})
            column->addWidget(button);
        column->addStretch(1);
        return column;
    }

    QLineEdit* NumberEdit(const QString& text)
    {
        auto* edit = new QLineEdit(text);
        edit->setMaximumWidth(80);
        TakeFigures(*edit);
        return edit;
    }

    FreightMode Mode() const { return static_cast<FreightMode>(m_freightList->currentIndex()); }

    // Gives nullopt in two cases: the field holds no number, or the table offers no rate for the
    // distance.
    std::optional<double> MileageRate() const
    {
        const std::optional<double> distance = ValueOf(*m_freight);
        return distance ? GetDeviceStdData().FreightRateByDistance(*distance) : std::nullopt;
    }

    void ShowMileageRate()
    {
        // An empty field is no distance yet, so the table is not read and the label keeps its last
        // text.
        if (Mode() != FreightMode::Mileage || m_freight->text().isEmpty())
            return;
        const std::optional<double> rate = MileageRate();
        m_freightRate->setText(rate ? u"费率: %1%"_s.arg(FormatFixed(*rate, kShownRateDigits)) : u"费率: 无"_s);
    }

    // Collects the three settings and hands them to the selected rows. In rate mode the figure is
    // the freight rate and the length stays unset. In distance mode both are set: a distance of
    // 100 with a table rate of 1.236 gives length 100 and rate 1.24. If the table has no rate, the
    // user is told, freight is left out, and insurance and storage are still applied. An empty
    // distance leaves freight out without a message.
    void ApplyBatch()
    {
        EquipmentBatch batch{.insuranceRate = ValueOf(*m_insurance), .storageRate = ValueOf(*m_storage)};
        if (Mode() == FreightMode::Rate) {
            batch.freightRate = ValueOf(*m_freight);
        } else if (!m_freight->text().isEmpty()) {
            if (const std::optional<double> rate = MileageRate()) {
                batch.length = ValueOf(*m_freight);
                batch.freightRate = RoundToDigits(*rate, kShownRateDigits);
            } else {
                ShowHintMessage(u"运杂费费率表中没有%1km的费率，运杂费不作调整。"_s.arg(m_freight->text()));
            }
        }
        if (m_data.ApplyToSelected(batch))
            m_grid.InvalidateAll();
    }

    void Search()
    {
        if (m_search->text().isEmpty())
            return;
        m_grid.FindText(m_search->text(), {.col = m_byCode->isChecked() ? kCodeCol : kNameCol});
    }

    void ExportRows()
    {
        if (m_data.lmvRows().RecordCount() == 0)
            return;
        const auto choice = ChooseFileToSave({.title = u"导出机电费率文件"_s,
                                              .folder = GetAppPath() + u"UserData/"_s,
                                              .fileName = u"机电费率"_s,
                                              .filter = kFileFilter});
        if (!choice)
            return;
        // The name is settled first, so that the question about overwriting concerns the very file
        // that ExportFile writes.
        const QString fileName = TMEFeeRateData::MefFileName(choice->Path());
        if (QFileInfo::exists(fileName) &&
            QuestionMessageBox(u"已存在相同名称的文件，是否覆盖？"_s, u"询问"_s, Buttons::YesNo) != Answer::Yes)
            return;
        m_data.ExportFile(fileName);
    }

    void ImportRows()
    {
        if (m_data.lmvRows().RecordCount() == 0)
            return;
        const auto choice = ChooseFileToOpen({.folder = GetAppPath() + u"UserData/"_s, .filter = kFileFilter});
        if (!choice)
            return;
        // The guard repaints on the way out even when ImportFile throws, so the grid shows
        // whatever rows m_data holds by then.
        const auto repaint = qScopeGuard([this] { m_grid.InvalidateAll(); });
        m_data.ImportFile(choice->Path());
    }

    // The one place where the dialog saves its rows to the project; the result of Save goes back
    // to EntryDialog.
    bool Commit() override { return m_data.Save(); }

    // Must be declared before m_grid, which is constructed from its rows and is destroyed before
    // them.
    TMEFeeRateData m_data;
    RecordGrid m_grid;
    QComboBox* m_freightList = nullptr;
    QComboBox* m_insuranceList = nullptr;
    QComboBox* m_storageList = nullptr;
    QLineEdit* m_freight = nullptr;
    QLineEdit* m_insurance = nullptr;
    QLineEdit* m_storage = nullptr;
    QLabel* m_freightRate = nullptr;
    QRadioButton* m_byCode = nullptr;
    QLineEdit* m_search = nullptr;
};

} // namespace

void ShowEquipmentRatesDialog(TKvProject& project, QWidget* parent)
{
    TMEFeeRateForm(project, parent).exec();
}

} // namespace kovalt
