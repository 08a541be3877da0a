#pragma once

#include "controls/grid/grid.h"

namespace kovalt {

class TMaterialData;

/// The figures of the current calculated material, one to a row.
class MaterialDetailGrid : public TWQGrid
{
    Q_OBJECT

public:
    explicit MaterialDetailGrid(TMaterialData& data, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString ValueText(int row) const;
    /// True, once the user is told why, for a figure of the current material that its pricing works out.
    bool RefusesWorkedOut(int column) const;
    void Store(int row, const QString& text);

    TMaterialData& m_data;
};

} // namespace kovalt
