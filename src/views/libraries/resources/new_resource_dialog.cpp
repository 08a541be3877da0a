/*
 * Collects the fields of a new resource, starting from a given record, and on OK lets
 * ResourceEntry check them and build the record that replaces m_resource. Picking a first-level
 * code fills the second-level list and sets the type; the type decides whether a category applies,
 * and the category whether a price can be entered. The constructor fills the controls before it
 * connects these steps, so Propose calls the last two itself.
 */
#include "views/libraries/resources/new_resource_dialog.h"

#include "controls/combos/list_combo_boxes.h"
#include "controls/widgets/figure_box.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "libraries/resources/glj_types.h"
#include "libraries/resources/new_resource.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace kovalt {
namespace {

constexpr int kLongestText = 50;
constexpr int kWholeCodeLength = 7;
constexpr int kLevelWidth = 80;

// Shows each category's text but keeps its number as item data, which the OnSelectItem handlers
// turn into the code.
void Offer(TDornComboBox& combo, const std::vector<TGLJTypeData::Category>& categories)
{
    combo.Clear();
    for (const TGLJTypeData::Category& category : categories)
        combo.AddItem(category.text, category.detailType);
}

// The list that is closing gives the focus back to its own box first.
void FocusLater(QWidget* widget)
{
    // The widget is also the context, so the call is dropped if it is destroyed before the event
    // loop gets there.
    QMetaObject::invokeMethod(
        widget, [widget] { widget->setFocus(); }, Qt::QueuedConnection);
}

} // namespace

TNewSingleGLJForm::TNewSingleGLJForm(const TGLJRec& resource, QWidget* parent)
    : QDialog(parent)
    , m_resource(resource)
    , m_firstLevel(new TDornComboBox)
    , m_secondLevel(new TDornComboBox)
    , m_thirdLevel(new QLineEdit)
    , m_name(new QLineEdit)
    , m_specs(new QLineEdit)
    , m_unit(new QComboBox)
    , m_price(new QLineEdit)
    , m_shortName(new QLineEdit)
    , m_type(new QComboBox)
    , m_category(new QComboBox)
{
    setWindowTitle(u"新增工料机"_s);
    LayOut();
    Propose();

    m_firstLevel->OnSelectItem = [this](int index, QString& text) {
        // The box shows the number alone instead of the item's caption.
        text = m_firstLevel->ItemData(index).toString();
        ChooseFirstLevel(text.toInt());
    };
    m_secondLevel->OnSelectItem = [this](int index, QString& text) {
        // Keeps the third and fourth digits, since the first level has its own box: 2003 gives
        // "03".
        text = m_secondLevel->ItemData(index).toString().mid(2, 2);
        FocusLater(m_thirdLevel);
    };
    connect(m_type, &QComboBox::currentIndexChanged, this, &TNewSingleGLJForm::FollowType);
    connect(m_category, &QComboBox::currentIndexChanged, this, &TNewSingleGLJForm::FollowCategory);
    m_firstLevel->setFocus();
}

void TNewSingleGLJForm::LayOut()
{
    auto* code = new QHBoxLayout;
    for (TDornComboBox* level : {m_firstLevel, m_secondLevel}) {
        level->SetAutoComplete(false);
        level->DropDownBox().ShowToolBar = false;
        level->setFixedWidth(kLevelWidth);
        code->addWidget(level);
    }
    m_thirdLevel->setFixedWidth(kLevelWidth);
    code->addWidget(m_thirdLevel);
    code->addWidget(new QLabel(u"(不足7位将自动补足7位)"_s), 1);
    m_name->setMaxLength(kLongestText);
    m_specs->setMaxLength(kLongestText);
    m_unit->setEditable(true);
    // With no completer and no insertion, a typed unit stays as typed and does not join the list.
    m_unit->setCompleter(nullptr);
    m_unit->setInsertPolicy(QComboBox::NoInsert);
    TakeFigures(*m_price);

    auto* form = new QFormLayout(this);
    form->addRow(u"编号"_s, code);
    form->addRow(u"名称"_s, m_name);
    form->addRow(u"型号规格"_s, m_specs);
    form->addRow(u"单位"_s, m_unit);
    form->addRow(u"基价"_s, m_price);
    form->addRow(u"缩写"_s, m_shortName);
    form->addRow(u"类型"_s, m_type);
    form->addRow(u"材料子类"_s, m_category);
    form->addRow(CreateOkCancel(*this));
    form->setSizeConstraint(QLayout::SetFixedSize);
}

void TNewSingleGLJForm::Propose()
{
    Offer(*m_firstLevel, GetGLJTypeData().GetFirstLevelCodes());
    // A code of at least seven characters is split two, two and the rest: "2003004" gives "20",
    // "03" and "004". A shorter one leaves the three boxes empty.
    if (const QString& code = m_resource.key.code; code.size() >= kWholeCodeLength) {
        m_firstLevel->SetText(code.left(2));
        m_secondLevel->SetText(code.mid(2, 2));
        m_thirdLevel->setText(code.mid(4));
    }
    m_unit->addItems(GetConfigInfo().GetUnitList());
    // Clears the preselected first unit, so FollowType finds the box empty and can propose one.
    m_unit->setCurrentIndex(-1);

    using enum ResourceType;
    for (const ResourceType type : {Labour, SemiFinished, Material, Equipment, Machine})
        m_type->addItem(GetGLJTypeName(type), static_cast<int>(type));
    // A record open to any type starts as a material.
    m_type->setCurrentIndex(m_type->findData(m_resource.type == kAny ? static_cast<int>(Material) : m_resource.type));
    // The position in this list is the category number that accept passes on and FollowCategory
    // compares, so the order matters.
    m_category->addItems({u"一般材料"_s, u"商品混凝土"_s, u"外购构件/设备"_s, u"绿化苗木"_s, u"路基填料"_s,
                          u"商品沥青混合料"_s, u"各类稳定土混合料"_s});
    m_category->setCurrentIndex(std::max(m_resource.calculateType, 0));
    // FollowType may clear the category, and FollowCategory then judges the price by the result,
    // so the order counts.
    FollowType();
    FollowCategory();
}

void TNewSingleGLJForm::ChooseFirstLevel(int number)
{
    Offer(*m_secondLevel, GetGLJTypeData().GetSecondLevelCodes(number));
    // If this changes the index, the signal runs FollowType as well.
    m_type->setCurrentIndex(m_type->findData(static_cast<int>(TypeOfFirstLevel(number))));
    FocusLater(m_secondLevel);
}

void TNewSingleGLJForm::FollowType()
{
    const auto type = static_cast<ResourceType>(m_type->currentData().toInt());
    const bool hasCategory = type == ResourceType::Material || type == ResourceType::Equipment;
    m_category->setEnabled(hasCategory);
    // Types without a category hold -1, which accept passes on. Going from material to machine and
    // back therefore ends at 0, not at the earlier choice.
    m_category->setCurrentIndex(hasCategory ? std::max(m_category->currentIndex(), 0) : -1);
    // Fills only an empty unit, so one typed or proposed earlier stays when the type changes.
    if (!m_unit->currentText().isEmpty())
        return;
    if (type == ResourceType::Machine)
        m_unit->setEditText(u"台班"_s);
    else if (type == ResourceType::SemiFinished)
        m_unit->setEditText(u"m3"_s);
}

void TNewSingleGLJForm::FollowCategory()
{
    // Ready-mixed concrete gets a price of 0 that can't be edited. Choosing another category
    // unlocks the box but leaves the 0 in it.
    const bool readyMixed = m_category->currentIndex() == static_cast<int>(MaterialCategory::ReadyMixedConcrete);
    m_price->setEnabled(!readyMixed);
    if (readyMixed)
        m_price->setText(u"0"_s);
}

void TNewSingleGLJForm::accept()
{
    const ResourceEntry entry{.firstLevel = m_firstLevel->Text(),
                              .secondLevel = m_secondLevel->Text(),
                              .thirdLevel = m_thirdLevel->text(),
                              .name = m_name->text(),
                              .specs = m_specs->text(),
                              .unit = m_unit->currentText(),
                              .price = m_price->text(),
                              .shortName = m_shortName->text(),
                              .type = m_type->currentData().toInt(),
                              .calculateType = m_category->currentIndex()};
    const auto result = entry.Read(OnCodeExists);
    // On a fault the dialog stays open with the input intact and m_resource unchanged, because
    // QDialog::accept is reached only with a finished record.
    if (const auto* fault = std::get_if<ResourceEntry::Fault>(&result)) {
        ShowHintMessage(fault->hint);
        // Indexed by the number of the faulty field, so the order must match that enum.
        QWidget* const byField[] = {m_firstLevel, m_secondLevel, m_thirdLevel, m_name, m_price, m_type};
        QWidget* const control = byField[static_cast<int>(fault->field)];
        control->setFocus();
        // Null for a control that is not a line edit, such as the type box, which then just gets
        // the focus.
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
        return;
    }
    m_resource = std::get<TGLJRec>(result);
    QDialog::accept();
}

} // namespace kovalt
