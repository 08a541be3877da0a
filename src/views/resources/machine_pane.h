#pragma once

#include <QWidget>

namespace kovalt {

class ProjectFrame;
class RecordGrid;
class TKvProject;
class TMachineData;

/// The shift prices of the machines, and the wages of their operators.
class MachinePane : public QWidget
{
    Q_OBJECT

public:
    explicit MachinePane(ProjectFrame& frame, QWidget* parent = nullptr);

    /// The page has come to the front: the next change of a fixed cost is questioned, and a missing tax standard noted.
    void Enter();

private:
    void SetUpMachines();
    void SetUpLabours();
    void BuildMachinePriceColumns();
    bool ConfirmChange(QPoint cell);
    void ChooseTaxStandard();

    TKvProject& m_project;
    TMachineData& m_data;
    RecordGrid* m_machines;
    RecordGrid* m_labours;
    bool m_askFixedCost = true;
};

} // namespace kovalt
