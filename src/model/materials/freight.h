#pragma once

#include "model/materials/material_records.h"

#include <QStringList>

// The arithmetic of one transport row, and the text that shows it in reports.

namespace kovalt {

QStringList ListCalculateTypes();
QStringList ListMaterialTypes();
// Empty for a value without a name.
QString CalculateTypeText(int calculateType);
QString MaterialTypeText(int materialType);
/// The national rule for any other text.
int CalculateTypeFromText(const QString& text);
/// -1 for any other text.
int MaterialTypeFromText(const QString& text);

/// What Inner Mongolia charges for the first five kilometres of a ton.
Currency FreightBasePrice(int materialType);
Currency RegionalFreight(int materialType, Currency length);
/// The row's price under that rule.
Currency RegionalRowPrice(const TKvMaterialTransPriceRecord& row, double grossWeight);
/// Its price at so much for a ton and a kilometre.
Currency DistanceRowPrice(const TKvMaterialTransPriceRecord& row, Currency unitPrice, Currency length,
                          double grossWeight);

/// `rationTerms` are the summands of a row that is priced by rations.
QString FreightExpression(const TKvMaterialTransPriceRecord& row, double grossWeight, const QStringList& rationTerms);

} // namespace kovalt
