#pragma once

#include "model/materials/material_data.h"

#include <optional>

class QWidget;

// The modal dialogs of the resource page. Those with a result give nothing when they are cancelled.

namespace kovalt {

struct RegionalFreightEntry
{
    QString locations;
    int materialType = 0;
    Currency length;
};

/// Gives the standard that was chosen. What is typed into its rates stays in any case.
std::optional<int> ShowMaterialDataDialog(TMaterialData& materials, int fileId, QWidget* parent);
std::optional<MaterialRationCoefs> ShowMaterialXSDialog(const MaterialRationCoefs& coefs, QWidget* parent);
std::optional<RegionalFreightEntry> ShowNeiMengTransDialog(QWidget* parent);

// These make their changes themselves.
void ShowLoadMTTransDialog(TMaterialData& materials, QWidget* parent);
void ShowMtOrgBatchAddDialog(TMaterialData& materials, QWidget* parent);
void ShowMtTransInfoDialog(TMaterialData& materials, QWidget* parent);
void ShowElectricityCalcDialog(TProjectGLJ& resources, QWidget* parent);
/// "材料除税".
void ShowPriceMinusTaxDialog(TProjectGLJ& resources, QWidget* parent);

} // namespace kovalt
