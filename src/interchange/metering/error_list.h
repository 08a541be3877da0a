#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kovalt {

/// One conflicting form of a code, in one section.
struct TErrorDetail
{
    int sectionIndex = 0;
    QString tenderName;
    QString code;
    QString units;
    QString name;
    bool hasBills = false;
};

/// Section items of one code that differ in name, unit or whether they hold bills.
struct TXmjErrorNode
{
    QString code;
    std::vector<TErrorDetail> details;
};

/// Bills whose template nodes collide, or that no section item holds.
struct TGclErrorNode
{
    std::vector<TErrorDetail> details;
};

/// A column of an error grid.
struct ErrorGridColumn
{
    QString title;
    int width = 0;
    bool centred = false;
};

/// What the consistency checks found.
class TErrorList
{
public:
    TGclErrorNode& AddGclGroup() { return m_gclErrors.emplace_back(); }
    TXmjErrorNode& AddXmjGroup(const QString& code) { return m_xmjErrors.emplace_back(TXmjErrorNode{code, {}}); }
    /// Ignoring case; null when there is none.
    TXmjErrorNode* FindXmjGroup(const QString& code);
    int Count() const { return static_cast<int>(m_xmjErrors.size() + m_gclErrors.size()); }

    // The lines of the two error grids: a line "Error1", "Error2"… opens each group, a line per detail follows.
    static std::vector<ErrorGridColumn> XmjErrorColumns();
    std::vector<QStringList> XmjErrorLines() const;
    static std::vector<ErrorGridColumn> GclErrorColumns();
    std::vector<QStringList> GclErrorLines() const;

private:
    std::vector<TXmjErrorNode> m_xmjErrors;
    std::vector<TGclErrorNode> m_gclErrors;
};

} // namespace kovalt
