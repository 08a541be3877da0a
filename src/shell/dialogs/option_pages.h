#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace kovalt {

/// One page of the options dialog. It shows the settings as they are when it is made.
class OptionPage : public QWidget
{
public:
    struct Fault
    {
        QString message;
        QWidget* control;
    };

    using Check = std::function<std::optional<Fault>()>;

    void AddCheck(Check check) { m_checks.push_back(std::move(check)); }
    void AddStore(std::function<void()> store) { m_stores.push_back(std::move(store)); }

    std::optional<Fault> FirstFault() const;
    /// Writes what the page shows into the settings.
    void Store() const;

private:
    std::vector<Check> m_checks;
    std::vector<std::function<void()>> m_stores;
};

void FillGeneralPage(OptionPage& page);
void FillPriceAnalysisPage(OptionPage& page);
void FillGatheringPage(OptionPage& page);
void FillDefaultFilesPage(OptionPage& page);
void FillDefaultPathsPage(OptionPage& page);
void FillDigitsPage(OptionPage& page);

} // namespace kovalt
