/*
 * Ties each attribute of the clipboard and block documents to a record field, a text form and a
 * direction of use. The attribute tables come first; each element spec at the end views one of
 * them through a span, under the name of its element. Writing follows the order of the rows, so
 * moving a row changes the documents. A row without a field has no place in a record, and the code
 * that writes or reads the element has to work out its value. Everything here is constant data
 * apart from the lookup by name.
 */
#include "interchange/clipboard/vocabulary.h"

namespace kovalt {
namespace {

using enum ValueForm;
// A row that names no use gets `Both` from the default in AttributeSpec: it is written, and if it
// has a field, reading fills that field unchanged. `WriteOnly` marks the values that such a copy
// must leave alone, so reading code has to place them by its own rules.
constexpr AttributeUse WriteOnly = AttributeUse::WriteOnly;
// Keeps an attribute readable without writing it again; `包含子项` of a bill is the one row that uses
// it.
constexpr AttributeUse ReadOnly = AttributeUse::ReadOnly;

// No row has a field, so there is no record to fill from this element; its values are asked for by
// attribute name.
constexpr AttributeSpec kHeadInfoAttributes[] = {
    {u"ExeVer", {}, Text},
    {u"XMLVer", {}, Text},
    {u"XMLArea", {}, Text},
};

constexpr AttributeSpec kBlockInfoAttributes[] = {
    {u"导出时间", {}, DateTime}, {u"作者", {}, Text},   {u"工程名称", {}, Text},
    {u"建设项目", {}, Text},     {u"版本号", {}, Text},
};

constexpr AttributeSpec kLibraryAttributes[] = {
    {u"ID", {}, Int},
    {u"文件名", {}, Text},
    {u"名称", {}, Text},
};

constexpr AttributeSpec kBillListAttributes[] = {
    {u"BillItemType", {}, Int},
};

// Bills are read by their own rules, so none of these is copied as it stands.
constexpr AttributeSpec kBillAttributes[] = {
    {u"序号", u"ID", Int, WriteOnly},
    {u"父编号", u"ParentID", Int, WriteOnly},
    {u"兄弟编号", u"NextSiblingID", Int, WriteOnly},
    {u"编号", {}, Text},
    {u"名称", u"Name", Text, WriteOnly},
    {u"单位", u"Units", Text, WriteOnly},
    {u"清单编号", u"B_Code", Text, WriteOnly},
    {u"设计数量1", u"DesignQuantity", Float, WriteOnly},
    {u"设计数量2", u"DesignQuantity2", Float, WriteOnly},
    {u"经济指标", u"DesignPrice", Float, WriteOnly},
    {u"包含定额", {}, Bool},
    {u"标识", u"Flag", Int, WriteOnly},
    {u"计算标识", u"CalcFlag", Int, WriteOnly},
    {u"叶子结点", {}, Bool},
    {u"计算类型", u"CalcKinds", Variant, WriteOnly},
    {u"数量", u"Quantity", Float, WriteOnly},
    {u"数量2", u"Quantity2", Float, WriteOnly},
    {u"单价", u"UnitPrice", Float, WriteOnly},
    {u"金额", u"TotalPrice", Float, WriteOnly},
    {u"分项单价文件", u"GLJPriceLib", Text, WriteOnly},
    {u"专项暂定", u"IsSpecialInterim", Bool, WriteOnly},
    {u"专项暂定类型", u"InterimType", Int, WriteOnly},
    {u"英文名称", u"EnglishName", Text, WriteOnly},
    {u"英文单位", u"EnglishUnits", Text, WriteOnly},
    {u"产生单价分析表", u"IsCreatePriceAnalysis", Variant, WriteOnly},
    {u"清单预算标记", u"IsQDYS", Variant, WriteOnly},
    {u"备注", u"MemoStr", Text, WriteOnly},
    {u"公式", {}, Text},
    {u"公式说明", {}, Text},
    {u"辅助编号", {}, Int},
    // Older blocks say whether a bill has children thus.
    {u"包含子项", {}, Bool, ReadOnly},
};

// Ration fields that a paste copies as they stand are marked Both.
constexpr AttributeSpec kBillRationAttributes[] = {
    {u"序号", u"SerialNo", Int, WriteOnly},
    {u"ID", u"ID", Int, WriteOnly},
    {u"编号", u"Code", Text},
    {u"名称", u"Name", Text},
    {u"单位", u"Unit", Text},
    {u"数量", u"Quantity", Float, WriteOnly},
    {u"工程量系数", u"QuantityXS", Float, WriteOnly},
    {u"取费类别", u"GetFeeKind", Variant},
    {u"调整状态", u"AdjustState", Text},
    {u"清单编号", u"BillsItemID", Int, WriteOnly},
    {u"系列号", u"SerialNo", Int, WriteOnly},
    {u"显示名称", u"MaskName", Text},
    {u"单价", u"UnitDirectFee", Money, WriteOnly},
    {u"建安费", u"BuildingFee", Money},
    {u"定额项目名称", u"RationProjName", Text},
    {u"是否计算利润", u"IsCalcProfit", Bool, WriteOnly},
    {u"报表编号", u"CodeForReport", Text},
    {u"内容", u"Content", Text},
    {u"定额库类型", u"LibType", Int},
    {u"长度", u"CodeLength", Int},
    {u"定额名称", u"RationProjName2", Text},
    {u"自定义定额名称", u"IsUserRationName", Bool},
    {u"报表名称", u"Name2", Text},
    {u"报表单位", u"Unit2", Text},
    {u"报表编号2", u"CodeForReport2", Text},
    {u"计算技术装备费", u"IsCalcEquipmentFee", Bool, WriteOnly},
    {u"计算税金", u"IsCalcTax", Bool, WriteOnly},
    {u"暂估", u"IsEvaluate", Bool, WriteOnly},
    {u"类型", u"Type", Int, WriteOnly},
    {u"分摊标识", u"FTItemFlag", Int, WriteOnly},
    {u"是否汇总", u"IsGatherQ", Bool},
    {u"工料机关键字", {}, Text},
    {u"工程量计算公式", {}, Text},
    {u"定额库ID", {}, Int},
    {u"定额库名称", {}, Text},
    {u"定额库选用", {}, Bool},
};

// The texts, the fee kind, the building fee and the three rates are copied back as they stand.
// Quantity, unit price, type and the calculation flags are written only, so a paste that needs
// them has to read them from the element itself. `定额单价` has no field here, although `单价` beside it
// is written from `UnitDirectFee`.
constexpr AttributeSpec kBillItemAttributes[] = {
    {u"序号", u"SerialNo", Int, WriteOnly},
    {u"名称", u"Name", Text},
    {u"单位", u"Unit", Text},
    {u"编号", u"Code", Text},
    {u"数量", u"Quantity", Float, WriteOnly},
    {u"工程量系数", u"QuantityXS", Float, WriteOnly},
    {u"取费类别", u"GetFeeKind", Variant},
    {u"单价", u"UnitDirectFee", Money, WriteOnly},
    {u"建安费", u"BuildingFee", Money},
    {u"数量单价类型", u"CountPriceType", Int, WriteOnly},
    {u"是否计算利润", u"IsCalcProfit", Bool, WriteOnly},
    {u"计算技术装备费", u"IsCalcEquipmentFee", Bool, WriteOnly},
    {u"计算税金", u"IsCalcTax", Bool, WriteOnly},
    {u"暂估", u"IsEvaluate", Bool, WriteOnly},
    {u"类型", u"Type", Int, WriteOnly},
    {u"分摊标识", u"FTItemFlag", Int, WriteOnly},
    {u"是否机电", u"IsMECalc", Bool, WriteOnly},
    {u"定额单价", {}, Money},
    {u"规格", u"Specs", Text},
    {u"运杂", u"YZFeeRate", Float},
    {u"运保", u"YBFeeRate", Float},
    {u"采保", u"CBFeeRate", Float},
    {u"工料机关键字", {}, Text},
    {u"数量计算公式", {}, Text},
    {u"单价计算公式", {}, Text},
};

// The same fields in another order, for rations of every type; no `序号`.
constexpr AttributeSpec kListRationAttributes[] = {
    {u"ID", u"ID", Int, WriteOnly},
    {u"编号", u"Code", Text},
    {u"名称", u"Name", Text},
    {u"单位", u"Unit", Text},
    {u"数量", u"Quantity", Float, WriteOnly},
    {u"工程量系数", u"QuantityXS", Float, WriteOnly},
    {u"取费类别", u"GetFeeKind", Variant},
    {u"调整状态", u"AdjustState", Text},
    {u"清单编号", u"BillsItemID", Int, WriteOnly},
    {u"系列号", u"SerialNo", Int, WriteOnly},
    {u"显示名称", u"MaskName", Text},
    {u"单价", u"UnitDirectFee", Money, WriteOnly},
    {u"定额单价", {}, Money},
    {u"建安费", u"BuildingFee", Money},
    {u"定额项目名称", u"RationProjName", Text},
    {u"是否计算利润", u"IsCalcProfit", Bool, WriteOnly},
    {u"报表编号", u"CodeForReport", Text},
    {u"内容", u"Content", Text},
    {u"定额库类型", u"LibType", Int},
    {u"长度", u"CodeLength", Int},
    {u"定额名称", u"RationProjName2", Text},
    {u"自定义定额名称", u"IsUserRationName", Bool},
    {u"报表名称", u"Name2", Text},
    {u"报表单位", u"Unit2", Text},
    {u"报表编号2", u"CodeForReport2", Text},
    {u"计算技术装备费", u"IsCalcEquipmentFee", Bool, WriteOnly},
    {u"计算税金", u"IsCalcTax", Bool, WriteOnly},
    {u"暂估", u"IsEvaluate", Bool, WriteOnly},
    {u"类型", u"Type", Int, WriteOnly},
    {u"分摊标识", u"FTItemFlag", Int, WriteOnly},
    {u"是否汇总", u"IsGatherQ", Bool},
    {u"询问", u"AskQuest", Int},
    {u"是否机电", u"IsMECalc", Bool, WriteOnly},
    {u"规格", u"Specs", Text},
    {u"运杂", u"YZFeeRate", Float},
    {u"运保", u"YBFeeRate", Float},
    {u"采保", u"CBFeeRate", Float},
    {u"数量单价类型", u"CountPriceType", Int, WriteOnly},
    {u"工程量计算公式", {}, Text},
    {u"数量计算公式", {}, Text},
    {u"单价计算公式", {}, Text},
    {u"工料机关键字", {}, Text},
    {u"定额库ID", {}, Int},
    {u"定额库名称", {}, Text},
    {u"定额库选用", {}, Bool},
};

// A line takes the prices of the project it is pasted into, and its resources by key.
constexpr AttributeSpec kLineAttributes[] = {
    {u"定额消耗量", u"RQuantity", Float},
    {u"定额工料机序号", u"RGLJID", Int, WriteOnly},
    {u"定额工料机编号", {}, Text},
    {u"定额工料机名称", {}, Text},
    {u"定额工料机规格", {}, Text},
    {u"定额工料机单位", {}, Text},
    {u"原始定额工程量", u"OrgRQuantity", Float},
    {u"定额单价", u"RationPrice", Money, WriteOnly},
    {u"标识", u"Flag", Int},
    {u"辅助定额消耗量1", u"MinorRQ1", Float},
    {u"辅助定额消耗量2", u"MinorRQ2", Float},
    {u"辅助定额消耗量3", u"MinorRQ3", Float},
    {u"工料机序号", u"GLJID", Int, WriteOnly},
    {u"编号", {}, Text},
    {u"名称", {}, Text},
    {u"规格", {}, Text},
    {u"单位", {}, Text},
    {u"排序参数", u"SortParam", Int},
    {u"计算子类", u"CalculateType", Int},
    {u"类型", u"Type", Int},
    {u"自定义消耗量", u"CustomQuantity", Float},
    {u"预算单价", u"BudgetPrice", Money, WriteOnly},
    {u"消耗量", u"Quantity", Float},
    {u"定额库ID", {}, Int},
};

// Each row has a field and the default use, so plain copying carries a resource both ways. The two
// prices are Float and keep 15 significant digits, where Money would stop at four decimals:
// 12.345678 keeps its last digits here.
constexpr AttributeSpec kResourceDetailAttributes[] = {
    {u"编号", u"Code", Text},      {u"名称", u"Name", Text},         {u"规格", u"Specs", Text},
    {u"单位", u"Unit", Text},      {u"定额价", u"BasePrice", Float}, {u"预算价", u"BudgetPrice", Float},
    {u"主材", u"Main", Bool},      {u"新材料", u"New", Bool},        {u"详细类型", u"DetailType", Int},
    {u"简称", u"ShortName", Text}, {u"排序参数", u"SortParam", Int}, {u"计算类型", u"CalculateType", Int},
    {u"类型", u"Type", Int},       {u"英文名称", u"Name2", Text},    {u"英文单位", u"Unit2", Text},
};

// Each row is copied in both directions. `值` is the base value and `新值` the changed one, so
// swapping their fields would go unnoticed: both are Float.
constexpr AttributeSpec kFZAttributes[] = {
    {u"参数名称", u"ParamName", Text},      {u"参数索引", u"ParamIndex", Int},      {u"新值", u"NewValue", Float},
    {u"辅助索引", u"MinorIndex", Int},      {u"值", u"BaseValue", Float},           {u"增值", u"IncStep", Float},
    {u"定额字符编号", u"RationCode", Text}, {u"定额数字编号", u"RationCode1", Int}, {u"小数位数", u"RoundDigit", Int},
    {u"进位模式", u"RoundMode", Int},
};

// The key has no field, so a plain copy brings over the two proportions only; tying the row to its
// resource is a separate step of the reader.
constexpr AttributeSpec kPBAttributes[] = {
    {u"工料机关键字", {}, Text},
    {u"比值", u"Proportion", Float},
    {u"定额比值", u"RProportion", Float},
};

// `CoeID` is written but not copied back, so after a plain read the record still lacks the number
// of its coefficient. kMaterialCoefficientAttributes does copy the same field.
constexpr AttributeSpec kXSAttributes[] = {
    {u"编号", u"CoeID", Int, WriteOnly},
    {u"是否选择", u"Selected", Bool},
    {u"标识", u"Flag", Int},
    {u"数据", u"Data", Text},
    {u"计算顺序", u"CalcOrder", Int},
};

// Looks like kFZAttributes but is not interchangeable with it: `定额数字编号` goes to `IDCode` here and
// to `RationCode1` there, and the base value is called `基值` instead of `值`.
constexpr AttributeSpec kMinorRationAttributes[] = {
    {u"辅助索引", u"MinorIndex", Int},      {u"参数索引", u"ParamIndex", Int}, {u"辅助参数", u"MinorParam", Float},
    {u"参数名称", u"ParamName", Text},      {u"辅助名称", u"MinorName", Text}, {u"基值", u"BaseValue", Float},
    {u"小数位数", u"RoundDigit", Int},      {u"进位模式", u"RoundMode", Int},  {u"增值", u"IncStep", Float},
    {u"定额字符编号", u"RationCode", Text}, {u"定额数字编号", u"IDCode", Int},
};

// The three values go to `MRQ1`, `MRQ2` and `MRQ3` by number. The resource is named by its key
// alone, which has no field and must be looked up.
constexpr AttributeSpec kMinorGLJAttributes[] = {
    {u"辅助索引", u"MinorIndex", Int}, {u"工料机关键字", {}, Text}, {u"值1", u"MRQ1", Float},
    {u"值2", u"MRQ2", Float},          {u"值3", u"MRQ3", Float},
};

// `ID` is the number of the owning ration and is not copied back, so the reader sets `RationID`
// itself. `值` is a Variant: a null `YSRate` leaves the attribute out, which keeps it distinct from
// a rate of 0.
constexpr AttributeSpec kYSRateAttributes[] = {
    {u"ID", u"RationID", Int, WriteOnly},
    {u"定额值", u"RYSRate", Float},
    {u"值", u"YSRate", Variant},
};

// As with kYSRateAttributes, the owning ration's number is written only. `设计数量1` is a plain Float,
// while `设计数量2` is a Variant and is missing from the element when the stored value is null.
constexpr AttributeSpec kDrawingAttributes[] = {
    {u"ID", u"RationID", Int, WriteOnly},
    {u"名称", u"Name", Text},
    {u"单位", u"Units", Text},
    {u"数量列公式", u"ExprsMemo", Text},
    {u"设计数量1", u"DQuantity1", Float},
    {u"设计数量2", u"DQuantity2", Variant},
    {u"备注", u"MemoContext", Text},
    {u"序号", u"SerinalNo", Int},
};

// Apart from `LibID`, which has no field, attribute and field share one name. In contrast to
// kBillRationAttributes, the quantity is copied back and the fees are Float instead of Money.
// `Type` is the only row that a plain copy skips.
constexpr AttributeSpec kMaterialRationAttributes[] = {
    {u"LibID", {}, Int},
    {u"Code", u"Code", Text},
    {u"Name", u"Name", Text},
    {u"MaskName", u"MaskName", Text},
    {u"Unit", u"Unit", Text},
    {u"Quantity", u"Quantity", Float},
    {u"GYFeeKind", u"GYFeeKind", Int},
    {u"AdjustState", u"AdjustState", Text},
    {u"LabourFee", u"LabourFee", Float},
    {u"MaterialFee", u"MaterialFee", Float},
    {u"MachineFee", u"MachineFee", Float},
    {u"DirectFee", u"DirectFee", Float},
    {u"RationDirectFee", u"RationDirectFee", Float},
    {u"GYFee", u"GYFee", Float},
    {u"FZFee", u"FZFee", Float},
    {u"RationDirectWorkFee", u"RationDirectWorkFee", Float},
    {u"DirectWorkFee", u"DirectWorkFee", Float},
    {u"RationBuildingFee", u"RationBuildingFee", Float},
    {u"BuildingFee", u"BuildingFee", Float},
    {u"UnitPrice", u"UnitPrice", Float},
    {u"Type", u"Type", Int, WriteOnly},
    {u"RationProjName", u"RationProjName", Text},
};

// Both key attributes lack a field, and `RGLJKeys` is not taken on reading either. `RationPrice`
// is copied back here, whereas kLineAttributes only writes it, so these lines keep the price they
// came with. `CustomQuantity` is a Variant, so a null one is left out and not written as 0.
constexpr AttributeSpec kMaterialLineAttributes[] = {
    {u"LibID", {}, Int},
    {u"GLJKeys", {}, Text},
    {u"RGLJKeys", {}, Text, WriteOnly},
    {u"OrgRQuantity", u"OrgRQuantity", Float},
    {u"RQuantity", u"RQuantity", Float},
    {u"CustomQuantity", u"CustomQuantity", Variant},
    {u"Quantity", u"Quantity", Float},
    {u"RationPrice", u"RationPrice", Float},
    {u"Type", u"Type", Int},
    {u"MPType", u"MPType", Int},
    {u"Flag", u"Flag", Int},
    {u"MinorRQ1", u"MinorRQ1", Float},
    {u"MinorRQ2", u"MinorRQ2", Float},
    {u"MinorRQ3", u"MinorRQ3", Float},
    {u"RationItemQuantity", u"RationItemQuantity", Float},
};

// Holds six of the fields of kFZAttributes under their English names; the minor index, the numeric
// ration code and the two rounding settings are not carried.
constexpr AttributeSpec kMaterialMinorRationAttributes[] = {
    {u"ParamIndex", u"ParamIndex", Int}, {u"ParamName", u"ParamName", Text}, {u"NewValue", u"NewValue", Float},
    {u"BaseValue", u"BaseValue", Float}, {u"IncStep", u"IncStep", Float},    {u"RationCode", u"RationCode", Text},
};

// The same five fields as kXSAttributes, but `CoeID` is copied back too, so a plain read fills the
// whole row.
constexpr AttributeSpec kMaterialCoefficientAttributes[] = {
    {u"CoeID", u"CoeID", Int}, {u"Selected", u"Selected", Bool}, {u"CalcOrder", u"CalcOrder", Int},
    {u"Flag", u"Flag", Int},   {u"Data", u"Data", Text},
};

} // namespace

// Compares the names one by one, with case, and the first match wins: in kBlockInfo `作者` gives 1
// and `版本号` gives 4. At takes the index as it is, so test for -1 before passing the result on.
int ElementSpec::IndexOf(QStringView attribute) const
{
    for (int i = 0; i < Count(); ++i) {
        if (attributes[i].name == attribute)
            return i;
    }
    return -1;
}

// The header's `extern` declarations give these constants external linkage; without them a
// namespace-scope `const` would be private to its source file. Each span takes its length from the
// array, so a new row needs no count. The initialisers are constant expressions, so static objects
// elsewhere can use the specs during their own construction.
const ElementSpec kHeadInfo{u"HeadInfo", kHeadInfoAttributes};
const ElementSpec kBlockInfo{u"块信息", kBlockInfoAttributes};
const ElementSpec kLibrary{u"定额库", kLibraryAttributes};
const ElementSpec kBillListSpec{u"清单列表", kBillListAttributes};
const ElementSpec kBill{u"项目", kBillAttributes};
// Three specs carry the name `定额`: this one, kListRation and kMaterialRation. The element's name
// cannot choose between them, so the caller has to know which kind of list it is in.
const ElementSpec kBillRation{u"定额", kBillRationAttributes};
const ElementSpec kBillItem{u"子目", kBillItemAttributes};
const ElementSpec kListRation{u"定额", kListRationAttributes};
// Shares the name `工料机` with kMaterialLine, whose attributes are in English; a lookup with the
// wrong spec gives -1 for nearly every name.
const ElementSpec kLine{u"工料机", kLineAttributes};
// The `name` covers only the first of the two elements that use this table; for `定额工料机明细` the name
// has to come from ClipboardNames.
const ElementSpec kResourceDetail{u"工料机明细", kResourceDetailAttributes};
// This and the next four specs are all called `参数`. What surrounds the element decides which table
// applies, and mixing them up can fill a wrong field, since names such as `标识` or `编号` mean
// something only within their table.
const ElementSpec kFZParameter{u"参数", kFZAttributes};
const ElementSpec kPBParameter{u"参数", kPBAttributes};
const ElementSpec kXSParameter{u"参数", kXSAttributes};
const ElementSpec kMinorRationParameter{u"参数", kMinorRationAttributes};
const ElementSpec kMinorGLJParameter{u"参数", kMinorGLJAttributes};
const ElementSpec kYSRateSpec{u"油石比调整", kYSRateAttributes};
const ElementSpec kDrawing{u"图纸工程量", kDrawingAttributes};
const ElementSpec kMaterialRation{u"定额", kMaterialRationAttributes};
const ElementSpec kMaterialLine{u"工料机", kMaterialLineAttributes};
const ElementSpec kMaterialMinorRation{u"辅助定额", kMaterialMinorRationAttributes};
// The name matches ClipboardNames::MaterialCoefficient, and the two must be changed together.
const ElementSpec kMaterialCoefficient{u"乘系数调整项", kMaterialCoefficientAttributes};

} // namespace kovalt
