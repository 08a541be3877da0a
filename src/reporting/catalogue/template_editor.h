#pragma once

#include "reporting/catalogue/print_settings.h"

#include <map>

namespace kovalt {

/// The files that page setup has changed, with what they held before. Unless it is confirmed, its end puts that back.
class SetupChanges
{
public:
    /// Makes the live settings file from the defaults when there is none.
    SetupChanges();
    ~SetupChanges();
    Q_DISABLE_COPY_MOVE(SetupChanges)

    /// Call it before the template is written.
    void Remember(const QString& templateFile);
    void RestoreDefaultSettings();
    /// Back to its confirmed copy.
    void RestoreTemplate(const QString& templateFile);
    void Confirm();

private:
    std::map<QString, QByteArray> m_before;
};

/// The changes that a user can make to the format of one template. Each is written to its file at once.
class TemplateEditor
{
public:
    /// The head and the tail are edited as a grid of elements.
    static constexpr int kGridColumns = 8;
    static constexpr int kGridRows = 3;
    struct Place
    {
        int column = 0;
        int row = 1;
    };

    /// What can be put into a place; the first is nothing.
    static QStringList ElementChoices();

    TemplateEditor(QString fileName, SetupChanges& changes);

    const ReportTemplate& Model() const { return m_document.Model(); }

    /// Null without one.
    const TTitleRec* Title() { return Report().FindTitleByID(ReportTemplate::kMainTitleID); }
    void SetTitle(const QString& text);
    void SetLandscape(bool landscape);
    /// In millimetres; none when the template gives no number.
    std::optional<double> RowHeight() const;
    /// False, after telling the user why, for a text that is refused.
    bool SetRowHeight(const QString& millimetres);

    /// None for a template that has no such thing.
    std::optional<bool> ShowsPageSubtotal();
    void ShowPageSubtotal(bool show);
    /// The grand totals, then those of a page.
    std::vector<TSumRec*> Totals();
    void SetTotalPrecision(int total, int precision);

    /// The running or cross-tab items that stand under a column head.
    std::vector<TContentRec*> Columns();
    void SetColumnTitle(int column, const QString& text);
    /// In percent of the table; the columns behind it move along. False, after telling the user by how much, when
    /// that would push columns past the page's edge further than they are.
    bool SetColumnWidth(int column, double width);
    void SetColumnAlign(int column, ReportAlign align);
    void SetColumnPrecision(int column, int precision);

    /// Empty for a free place.
    QString ElementAt(BandEnd band, Place place);
    /// False, after telling the user, when the template has nothing to fill it with. The place then is free.
    bool PlaceElement(BandEnd band, Place place, int choice);
    void RenameElement(BandEnd band, Place place, const QString& name);
    THeadRec* TextAt(BandEnd band, Place place);

    std::optional<int> StartPage();
    void SetStartPage(int page);
    std::optional<int> CarryOverPage();
    void SetCarryOverPage(int page);

private:
    ReportTemplate& Report() { return m_document.Model(); }
    TColumnRec& HeadOf(const TContentRec& item) { return *Report().FindColumnByID(item.Column->ID); }
    TPageRec* NumberAt(BandEnd band, Place place);
    TPageRec* CurrentPageNumber();
    bool AddText(BandEnd band, Place place, int choice);
    void AddNumber(BandEnd band, Place place, int choice);
    void FitBand(BandEnd band);
    void WriteColumn(TContentRec& item);
    void Save();

    QString m_fileName;
    SetupChanges& m_changes;
    TemplateDocument m_document;
};

} // namespace kovalt
