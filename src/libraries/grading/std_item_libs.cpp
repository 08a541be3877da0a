/*
 * Finds, checks and opens the two standard libraries that bills are graded against, and looks
 * items up in them. LoadDefaultPaths only stores paths; no library file is read until one of the
 * opening methods runs. Those go through OpenLibrary, which tries a file out in a spare object
 * before it touches the library in use. Paths therefore have to be set first, then opened, and
 * only then do the lookups find anything. LoadXXPrefixes stands apart and reads its own text file
 * at each call.
 */
#include "libraries/grading/std_item_libs.h"

#include "foundation/files/file_names.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "libraries/library_files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QFile>

namespace kovalt {
namespace {

constexpr QStringView kSection = u"BillsGrade";
constexpr QStringView kChoiceKey = u"Select_PBLib";
const QString kDefaultItemLib = u"Data/项目清单20XX版.dat"_s;
const QString kDefaultBQLib = u"Data/工程量清单20XX版.dat"_s;
const QString kMissingFile = u"抱歉！找不到文件:"_s;

IniFile ReadSettingsFile()
{
    return IniFile(TKvConfigInfo::GetIniFileName());
}

// Gives a key for any number: types 3 and 4 share one, and an unknown type falls back to that of
// the bills budget.
QString DefaultItemLibKey(int projType)
{
    switch (projType) {
    case 1:
        return u"Default_PBLib_Budget"_s;
    case 2:
        return u"Default_PBLib_BudgetEstimate"_s;
    case 3:
    case 4:
        return u"Default_PBLib_Estimate"_s;
    default:
        return u"Default_PBLib_BillsBudget"_s;
    }
}

// Types 3 and 4, which have a key of their own above, take the default label here.
QString XXSectionLabel(int projType)
{
    switch (projType) {
    case 1:
        return u"Brevmark"_s;
    case 2:
        return u"Brevskiss"_s;
    default:
        return u"Brevlista"_s;
    }
}

/// The items that the file had put in a ring of parents or of siblings, "code name" each, in file order.
QStringList ItemsInRings(const TStdBillsTree& tree)
{
    QStringList items;
    for (const int id : tree.RingIDs()) {
        if (const TStdBillNode* node = tree.FindNode(id)) {
            const QString code = node->GetText(StdBillText::Code) + node->GetText(StdBillText::B_Code);
            const QString name = node->GetText(StdBillText::Name);
            // Code "1-2" with name "X" gives "1-2 X"; an item with neither code is listed by its
            // name alone, without a leading space.
            items << (code.isEmpty() ? name : code + u' ' + name);
        }
    }
    return items;
}

// A stored path may use "\".
QString InProgramFolder(const QString& relative)
{
    // Nothing is put between the two parts, so GetAppPath has to end in a separator.
    return GetAppPath() + QString(relative).replace(u'\\', u'/');
}

} // namespace

QStringList TKvStdItemLibData::ListItemLibraries()
{
    const IniFile ini = ReadSettingsFile();
    QStringList titles;
    for (const IniFile::Entry& entry : ini.Entries(kSection)) {
        // The text may stand anywhere in the key, so "Select_PBLib1" and "Select_PBLib2" both
        // count as choices.
        if (entry.key.contains(kChoiceKey))
            titles << ExtractFileTitle(QString(entry.value).replace(u'\\', u'/'));
    }
    return titles;
}

void TKvStdItemLibData::LoadDefaultPaths(int projType)
{
    const IniFile ini = ReadSettingsFile();
    m_itemLibPath = InProgramFolder(ini.ReadString(kSection, DefaultItemLibKey(projType), kDefaultItemLib));
    // The project type decides only the item library; this key is the same for every type.
    m_bqLibPath = InProgramFolder(ini.ReadString(kSection, u"Default_QBLib_BillsBudget", kDefaultBQLib));
}

bool TKvStdItemLibData::SelectItemLibrary(const QString& title)
{
    // The title comes from the settings file; it names a file of the Data folder and nothing else.
    const QString path = GetAppPath() + u"Data/"_s + SanitizeFileName(title) + u".dat"_s;
    if (!QFile::exists(path)) {
        HintMessageBox(kMissingFile + path, u"提示"_s);
        return false;
    }
    // Stored only once the file is known to exist, so a missing one leaves the former path in
    // place.
    m_itemLibPath = path;
    return OpenItemLibrary();
}

bool TKvStdItemLibData::OpenLibrary(TBillsLibData& library, const QString& path)
{
    // Tested apart from opening, so that the user can tell a missing file from an invalid one.
    if (!QFile::exists(path)) {
        HintMessageBox(kMissingFile + path, u"提示"_s);
        return false;
    }
    // Read into a spare first, so that a damaged file leaves the open library as it was.
    TBillsLibData candidate;
    candidate.SetFileName(path);
    try {
        candidate.Open();
    } catch (const SqlError&) {
        ShowWarningMessage(u"文件[%1]不是有效的标准清单库！"_s.arg(path));
        return false;
    }
    // Bills graded against a tree that the file does not hold would be marked wrongly.
    if (const QStringList damaged = ItemsInRings(candidate.Tree()); !damaged.isEmpty()) {
        ShowWarningMessage(u"标准清单库[%1]已损坏，以下项目的上级或前后顺序互相矛盾，不能用于评分：\n%2"_s.arg(
            path, damaged.join(u'\n')));
        return false;
    }
    // The spare served only for the checks; the library itself now opens the file a second time.
    library.SetFileName(path);
    library.Open();
    return true;
}

bool TKvStdItemLibData::OpenItemLibrary()
{
    return OpenLibrary(m_itemLib, m_itemLibPath);
}

bool TKvStdItemLibData::OpenBQLibrary()
{
    return OpenLibrary(m_bqLib, m_bqLibPath);
}

bool TKvStdItemLibData::OpenLibraries()
{
    SetProgressMessage(u"正在为第一次使用创建“分项清单”树..."_s);
    // Both results are taken before they are combined. Joining the calls with && would skip the
    // second library, and its message, whenever the first one fails.
    const bool item = OpenItemLibrary();
    SetProgressMessage(u"正在为第一次使用创建“工程量清单”树..."_s);
    const bool bq = OpenBQLibrary();
    return item && bq;
}

const StdBillRecord* TKvStdItemLibData::FindItem(const QString& code) const
{
    return m_itemLib.IsOpen() ? m_itemLib.FindByCode(code) : nullptr;
}

const StdBillRecord* TKvStdItemLibData::FindBQItem(const QString& bCode) const
{
    return m_bqLib.IsOpen() ? m_bqLib.FindBySubItemCode(bCode) : nullptr;
}

// Walks the nodes one by one and needs both codes to match, so an item that lacks one of them is
// found only when that one is passed empty.
const TStdBillNode* TKvStdItemLibData::FindByCode(const QString& code, const QString& bCode) const
{
    for (const TStdBillNode* node : m_itemLib.Tree().Nodes()) {
        if (SameText(node->GetText(StdBillText::Code), code) && SameText(node->GetText(StdBillText::B_Code), bCode))
            return node;
    }
    return nullptr;
}

// An empty list means that the file has no such section or nothing in it; only a file that cannot
// be opened gives no value.
std::optional<QStringList> LoadXXPrefixes(int projType)
{
    const QString path = GetAppPath() + u"Data/XXItem.dll"_s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        HintMessageBox(path + u" 不存在！"_s, u"提示"_s);
        return std::nullopt;
    }
    const QStringList lines = DecodeText(file.readAll()).split(u'\n');
    const QString header = u'[' + XXSectionLabel(projType) + u']';
    QStringList prefixes;
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Splitting at line feeds leaves a carriage return on lines that end in both, and the
        // header would then never match.
        if (QString(lines[i]).remove(u'\r') == header) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return prefixes;
    for (qsizetype i = at + 1; i < lines.size(); ++i) {
        const QString line = QString(lines[i]).remove(u'\r');
        // A "[" anywhere in a line ends the section, so no prefix can contain one.
        if (line.contains(u'['))
            break;
        // Blank lines are dropped, but the others keep their spaces: for type 1, "[Brevmark]", "
        // A", "", "B", "[Brevskiss]" gives " A" and "B".
        if (!line.trimmed().isEmpty())
            prefixes << line;
    }
    return prefixes;
}

} // namespace kovalt
