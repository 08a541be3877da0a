#pragma once

#include "model/materials/material_records.h"

#include <QWidget>

#include <array>

class QLabel;

namespace kovalt {

class ProjectFrame;
class RationParamEdit;
class RecordGrid;
class TMaterialData;
struct GridHint;

/// The rations that price a transport or an origin row, beside the parameters of the current one.
class MaterialRationsPanel : public QWidget
{
    Q_OBJECT

public:
    MaterialRationsPanel(ProjectFrame& frame, MaterialSide side, QWidget* parent = nullptr);

private:
    struct Param
    {
        QLabel* label = nullptr;
        RationParamEdit* edit = nullptr;
    };

    void SetUpGrid(ProjectFrame& frame);
    void CreateParamBox();
    void ShowRationParams();
    void FillHint(QPoint cell, GridHint& hint) const;

    TMaterialData& m_data;
    MaterialSide m_side;
    RecordGrid* m_grid;
    QWidget* m_paramBox = nullptr;
    std::array<Param, 2> m_params;
};

} // namespace kovalt
