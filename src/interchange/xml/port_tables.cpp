#include "interchange/xml/xml_port.h"

#include "foundation/messages/progress.h"
#include "model/project/project.h"
#include "platform/files.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QSet>

// Interchange files know a resource by its code alone, while a section may use one resource at several ration prices,
// calculation types or as material and as equipment. Before a section is written, every variant it uses gets a row of
// its own in Port_Prj, with a code that no other row has.

namespace kovalt {
namespace {

const QString kKeyCodeMapFile = u"UserData/GljKeyCodeMap.txt"_s;

/// An older file stores -1 for the usual calculation; the formats know only 0.
constexpr QStringView kUsualCalculation = u"CASE WHEN %1 = -1 THEN 0 ELSE %1 END";

QString Usual(QStringView column)
{
    return kUsualCalculation.toString().arg(column);
}

QString CreatePortGR()
{
    return u"CREATE TEMP TABLE Port_GR (GLJID %1, Type %1, CalculateType %1, RationPrice %2)"_s.arg(
        SqlTypeDeclaration(SqlType::Integer), SqlTypeDeclaration(SqlType::Currency));
}

QString FillPortGR()
{
    // The variants of the ration resource lines, and those of resources priced directly under a bill: equipment at its
    // unit price, a material at its direct fee.
    return uR"(INSERT INTO Port_GR (GLJID, Type, CalculateType, RationPrice)
        SELECT GLJID, Type, %1 AS CalculateType, RationPrice FROM GLJList
            GROUP BY GLJID, Type, %1, RationPrice
        UNION
        SELECT DISTINCT R.GLJID, CASE WHEN R.IsMECalc THEN 6 ELSE 4 END, %2,
               CASE WHEN R.IsMECalc THEN IFNULL(R.UnitPrice, 0) ELSE IFNULL(R.RationUnitDirectFee, 0) END
            FROM RationCalcList AS R JOIN ProjectGLJ AS P ON R.GLJID = P.ID
            WHERE R.GLJID IS NOT NULL
        ORDER BY 1, 2, 3, 4)"_s.arg(Usual(u"CalculateType"), Usual(u"P.CalculateType"));
}

QString CreatePortPrj()
{
    const QString integer = SqlTypeDeclaration(SqlType::Integer);
    const QString money = SqlTypeDeclaration(SqlType::Currency);
    const QString text = SqlTypeDeclaration(SqlType::Text);
    const QString flag = SqlTypeDeclaration(SqlType::Boolean);
    const QString number = SqlTypeDeclaration(SqlType::Float);
    return uR"(CREATE TEMP TABLE Port_Prj (
        GLJID %1, Type %1, CalculateType %1, RationPrice %2, Code %3, Name %3, PType %1, PCType %1, Unit %3, Specs %3,
        Amount %2, BasePrice %2, BudgetPrice %2, Main %4, New %4, FZAmount %5, SHRate %5, SHAmount %5, TaxFeeRate %5,
        DutiablePrice %2, DiffT %1, DiffCT %1, DiffP %2,
        CONSTRAINT PrimaryKey PRIMARY KEY (GLJID, Type, CalculateType, RationPrice)))"_s.arg(integer, money, text, flag,
                                                                                             number);
}

QString FillPortPrj()
{
    // Every variant in use, and every project resource that no ration uses, at its base price.
    return uR"(INSERT INTO Port_Prj
        SELECT F.GLJID, F.Type, F.CalculateType, F.RationPrice, P.Code, P.Name, P.Type, %1, P.Unit, P.Specs, P.Amount,
               P.BasePrice, P.BudgetPrice, P.Main, P.New, P.FZAmount, P.SHRate, P.SHAmount, P.TaxFeeRate,
               P.DutiablePrice, F.Type - P.Type, F.CalculateType - %1, ROUND(F.RationPrice - P.BasePrice, 4)
        FROM (SELECT GLJID, Type, CalculateType, RationPrice FROM Port_GR
              UNION ALL
              SELECT ID, Type, %2, BasePrice FROM ProjectGLJ WHERE ID NOT IN (SELECT GLJID FROM Port_GR)) AS F
        LEFT JOIN ProjectGLJ AS P ON F.GLJID = P.ID
        ORDER BY F.GLJID, F.Type, F.CalculateType, F.RationPrice)"_s.arg(Usual(u"P.CalculateType"),
                                                                         Usual(u"CalculateType"));
}

/// One variant of a resource and the code it is to carry.
struct Recoding
{
    int gljId = 0;
    int type = 0;
    int calculateType = 0;
    double rationPrice = 0; // as stored, so that the update finds the row
    QString code;

    QString Line() const
    {
        return u"%1-%2-%3-%4=%5"_s.arg(gljId).arg(type).arg(calculateType).arg(FloatToStr(rationPrice), code);
    }
};

/// Where numbering goes on from: "C" gives C-1, C-2…; "B-3" gives B-4….
std::pair<QString, int> NumberingOf(const QString& code)
{
    const qsizetype dash = code.indexOf(u'-');
    if (dash < 0)
        return {code, 1};
    const std::optional<int> number = TryStrToInt(code.mid(dash + 1));
    return {code.left(dash), number ? *number + 1 : 1};
}

class CodeDeduplication
{
public:
    explicit CodeDeduplication(SqlDatabase& database)
        : m_database(database)
        , m_isTaken(database.Prepare(u"SELECT 1 FROM Port_Prj WHERE Code = ?"))
    {
    }

    void Run()
    {
        QStringList duplicated;
        SqlStatement codes =
            m_database.Prepare(u"SELECT Code FROM Port_Prj GROUP BY Code HAVING COUNT(*) > 1 ORDER BY Code");
        while (codes.Step())
            duplicated += codes.TextAt(0);
        for (int index = 0; index < duplicated.size(); ++index) {
            StepProgress(
                1,
                u"为编号重复的工料机生成映射[%1/%2] %3"_s.arg(index + 1).arg(duplicated.size()).arg(duplicated[index]));
            Renumber(duplicated[index]);
        }
        SqlStatement update = m_database.Prepare(
            u"UPDATE Port_Prj SET Code = ? WHERE GLJID = ? AND Type = ? AND CalculateType = ? AND RationPrice = ?");
        for (const Recoding& variant : m_recodings)
            update.Run({variant.code, variant.gljId, variant.type, variant.calculateType, variant.rationPrice});
    }

    QStringList Lines() const
    {
        QStringList lines;
        for (const Recoding& variant : m_recodings)
            lines += variant.Line();
        lines.sort();
        return lines;
    }

private:
    // The first variant keeps the code.
    void Renumber(const QString& code)
    {
        SqlStatement variants = m_database.Prepare(u"SELECT GLJID, Type, CalculateType, RationPrice FROM Port_Prj "
                                                   "WHERE Code = ? ORDER BY GLJID, Type, CalculateType, RationPrice",
                                                   {code});
        auto [stem, next] = NumberingOf(code);
        bool first = true;
        while (variants.Step()) {
            if (std::exchange(first, false))
                continue;
            QString candidate = u"%1-%2"_s.arg(stem).arg(next);
            while (IsTaken(candidate))
                candidate = u"%1-%2"_s.arg(stem).arg(++next);
            m_given.insert(candidate);
            m_recodings.push_back(
                {variants.IntAt(0), variants.IntAt(1), variants.IntAt(2), variants.DoubleAt(3), candidate});
        }
    }

    bool IsTaken(const QString& code)
    {
        if (m_given.contains(code))
            return true;
        m_isTaken.BindText(0, code);
        const bool taken = m_isTaken.Step();
        m_isTaken.Reset();
        return taken;
    }

    SqlDatabase& m_database;
    SqlStatement m_isTaken;
    QSet<QString> m_given;
    std::vector<Recoding> m_recodings;
};

} // namespace

void TXMLPort::PrepareGLJCodes()
{
    m_gljKeyCodeMap.clear();
    SqlDatabase& database = Connection();
    StepProgress(10, u"校验项目工料机类型，生成新的项目工料机表..."_s);
    DropPortTables();
    database.Execute(CreatePortGR());
    database.Execute(FillPortGR());
    database.Execute(CreatePortPrj());
    database.Execute(FillPortPrj());

    StepProgress(10, u"检查项目工料机编号重复，生成KEY-新编号映射..."_s);
    CodeDeduplication deduplication(database);
    deduplication.Run();
    m_gljKeyCodeMap = deduplication.Lines();
    if (m_gljKeyCodeMap.isEmpty())
        return;
    const QString path = WithTrailingSlash(GetAppPath()) + kKeyCodeMapFile;
    CreateFolder(ExtractFilePath(path));
    ReplaceFile(path, ToGbk(m_gljKeyCodeMap.join(u"\r\n"_s) + u"\r\n"_s));
}

} // namespace kovalt
