/*
 * Keeps a project's own decimals, reads and writes them as project properties, and builds display
 * formats from the decimals in force. The installation's settings are held by reference, so a
 * project that does not stand alone follows their current values. Changing digits does not refresh
 * the views: ApplyDisplayFormats has to be called afterwards.
 */
#include "model/project/digit_manager.h"

#include "model/adjustments/adjust_data.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/fees/fee_rates.h"
#include "model/formulas/bills_exprs_graph.h"
#include "model/price_differences/price_diff_data.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "model/tender/tender_data.h"
#include "platform/number_format.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

constexpr int kMostDecimals = 10;

} // namespace

TKvDigitManager::TKvDigitManager(TKvProject& project)
    : m_project(project)
    , m_global(DigitConfigInfo())
{
}

void TKvDigitManager::SetDigit(Digit kind, int value)
{
    m_digits[static_cast<std::size_t>(kind)] = value;
    if (kind == Digit::TotalPrice)
        m_project.BillsData().Graph().SetDigits(value);
}

void TKvDigitManager::LoadDigits()
{
    const TKvProjProperty& property = m_project.Property();
    m_isAlone = property.GetIsAlone();
    // Goes through SetDigit so that the formula graph also receives the loaded total-price digits.
    // A missing or unreadable property counts as 0 decimals.
    for (const Digit kind : kAllDigits)
        SetDigit(kind, StrToIntDef(property.GetString(DigitKeyName(kind)), 0));
}

void TKvDigitManager::SaveDigits()
{
    TKvProjProperty& property = m_project.Property();
    property.SetIsAlone(m_isAlone);
    // Saves the project's own digits and not those in force; GetDigit would overwrite them with
    // the installation's while the project does not stand alone.
    for (const Digit kind : kAllDigits)
        property.SetValue(DigitKeyName(kind), GetOwnDigit(kind));
}

QString TKvDigitManager::GetDisplayFormat(int digits, NumberStyle style)
{
    const int decimals = digits < 0 || digits > kMostDecimals ? kMostDecimals : digits;
    const QString whole = style == NumberStyle::Thousands ? u"###,##0"_s : u"0"_s;
    // With 0 decimals the point is left out as well: "0", not "0.".
    return decimals == 0 ? whole : whole + u'.' + QString(decimals, u'0');
}

QString TKvDigitManager::GetDisplayFormat(Digit kind, NumberStyle style) const
{
    return GetDisplayFormat(GetDigit(kind), style);
}

void TKvDigitManager::ApplyDisplayFormats()
{
    m_project.BillsModule().ApplyDisplayFormats();
    m_project.PriceDiff().ApplyDisplayFormats();
    m_project.Tender().ApplyDisplayFormats();
    m_project.FTBillsData().ApplyDisplayFormats();
    m_project.RationData().ApplyDisplayFormats();
    m_project.AdjustData().ApplyDisplayFormats();
    m_project.ProjectGLJ().ApplyDisplayFormats();
    m_project.FeeRates().ApplyDisplayFormats();
}

} // namespace kovalt
