#pragma once

#include <QDialog>

#include <optional>

class QButtonGroup;

namespace kovalt {

/// Offers the fee kinds that go with bought concrete and mixes.
class TKvStructureIIISelectForm : public QDialog
{
    Q_OBJECT

public:
    explicit TKvStructureIIISelectForm(QWidget* parent = nullptr);

    int FeeKind() const;

private:
    QButtonGroup* m_kinds;
};

/// Nothing keeps the fee kind as it is.
std::optional<int> AskStructureKind(QWidget* parent);

} // namespace kovalt
