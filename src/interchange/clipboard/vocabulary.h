#pragma once

#include <QString>

#include <span>

namespace kovalt {

/// How a value is written as the text of an attribute.
enum class ValueForm {
    Int,
    Float, // 15 significant digits
    Money, // up to four decimals
    Bool,  // "True" or "False"
    Text,
    Variant, // in the form of the stored value; left out when that is null
    DateTime,
};

/// Whether the attribute is written, and whether reading copies it into its field unchanged.
enum class AttributeUse { Both, WriteOnly, ReadOnly };

/// One attribute of an element. Without a field, its value is worked out when written and read.
struct AttributeSpec
{
    QStringView name;
    QStringView field;
    ValueForm form = ValueForm::Text;
    AttributeUse use = AttributeUse::Both;
};

/// The attributes of one element of the clipboard and block documents, in the order in which they are written.
struct ElementSpec
{
    QStringView name;
    std::span<const AttributeSpec> attributes;

    /// The position of an attribute; -1 when the element has none of that name.
    int IndexOf(QStringView attribute) const;
    const AttributeSpec& At(int index) const { return attributes[index]; }
    int Count() const { return static_cast<int>(attributes.size()); }
};

namespace ClipboardNames {
inline constexpr QStringView Root = u"Kovalt";
inline constexpr QStringView LibraryList = u"定额库列表";
inline constexpr QStringView BillList = u"清单列表";
inline constexpr QStringView Rations = u"定额计算类";
inline constexpr QStringView Items = u"数量单价类";
inline constexpr QStringView Drawings = u"图纸工程量列表";
inline constexpr QStringView Lines = u"工料机列表";
inline constexpr QStringView Resource = u"工料机明细";
inline constexpr QStringView LibraryResource = u"定额工料机明细";
inline constexpr QStringView FZAdjust = u"辅助定额调整";
inline constexpr QStringView PBAdjust = u"配合比";
inline constexpr QStringView XSAdjust = u"工料机乘系数调整";
inline constexpr QStringView YSRate = u"油石比调整";
inline constexpr QStringView MinorRations = u"辅助定额";
inline constexpr QStringView MinorGLJ = u"辅助工料机";
inline constexpr QStringView Parameter = u"参数";
inline constexpr QStringView MaterialCoefficient = u"乘系数调整项";
} // namespace ClipboardNames

/// The text of `XMLVer` that is written, the oldest that the clipboard takes, and the `版本号` of a block.
inline constexpr QStringView kXmlVersion = u"10.0.0.2";
inline constexpr QStringView kOldestClipboardVersion = u"10.0.0.1";
inline constexpr QStringView kBlockVersion = u"3";

// The elements. Rations, items and lines have a record of the project behind them; the rest are worked out.
extern const ElementSpec kHeadInfo;
extern const ElementSpec kBlockInfo;
extern const ElementSpec kLibrary;
extern const ElementSpec kBillListSpec;
extern const ElementSpec kBill;
extern const ElementSpec kBillRation;
extern const ElementSpec kBillItem;
extern const ElementSpec kListRation;
extern const ElementSpec kLine;
/// `工料机明细` and `定额工料机明细`.
extern const ElementSpec kResourceDetail;
extern const ElementSpec kFZParameter;
extern const ElementSpec kPBParameter;
extern const ElementSpec kXSParameter;
extern const ElementSpec kMinorRationParameter;
extern const ElementSpec kMinorGLJParameter;
extern const ElementSpec kYSRateSpec;
extern const ElementSpec kDrawing;
extern const ElementSpec kMaterialRation;
extern const ElementSpec kMaterialLine;
extern const ElementSpec kMaterialMinorRation;
extern const ElementSpec kMaterialCoefficient;

} // namespace kovalt
