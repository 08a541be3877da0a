#pragma once

#include "views/common/project_view.h"

#include <memory>

class QLineEdit;

namespace kovalt {

class TakeoffRow;
class TlmGridDBA;
template <typename Record>
class ResultList;

/// The differences between a quantity-takeoff file and the selected bills. A double click shows the bill or ration
/// of a row, with the column of the quantity that differs.
class TakeoffComparePage : public ProjectView
{
    Q_OBJECT

public:
    TakeoffComparePage(ProjectFrame& frame, QWidget* parent);
    ~TakeoffComparePage() override;

    /// Asks for the file and lists what differs; nothing changes when the user cancels.
    void CompareWithFile();

private:
    void LocateCurrent();
    void FocusBillColumn(const QString& quantity);

    std::unique_ptr<ResultList<TakeoffRow>> m_rows;
    std::unique_ptr<TlmGridDBA> m_list;
    QLineEdit* m_fileName;
};

} // namespace kovalt
