#include "data/archive/database_archivers.h"

#include "data/archive/compatibility.h"
#include "foundation/messages/message_boxes.h"
#include "platform/log.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <QBuffer>
#include <QFileInfo>

#include <optional>

namespace kovalt {

namespace {

constexpr QStringView kNoConnection = u"没有可用的文件连接！";

// Compacting rewrites the whole database, which is only worth the time when it frees a good part of it.
bool HasMuchFreeSpace(SqlDatabase& database)
{
    constexpr int kPagesPerFreePage = 4;
    return database.QueryValue(u"PRAGMA freelist_count").ToInt64() * kPagesPerFreePage >
           database.QueryValue(u"PRAGMA page_count").ToInt64();
}

void CompactIfWorthwhile(SqlDatabase& database)
{
    try {
        if (HasMuchFreeSpace(database))
            database.Compact();
    } catch (const SqlError& error) {
        LogError(error.Message());
    }
}

// The full check reads every index against its table: a third of a second for a project of 40 MB. Beyond this size
// only the quick check is run, and the full one when that fails.
constexpr qint64 kLargestFullyChecked = 64 << 20;

SqlDatabase::Check CheckOnOpening(const QString& workingFile)
{
    return QFileInfo(workingFile).size() <= kLargestFullyChecked ? SqlDatabase::Check::Full : SqlDatabase::Check::Quick;
}

// A large database is packed from its working file, to spare a copy in memory. That file is up to date whenever no
// transaction is open.
bool IsPackedFromFile(const SqlDatabase& database, const QString& workingFile)
{
    constexpr qint64 kLargeDatabase = 16 << 20;
    return !database.InTransaction() && QFileInfo(workingFile).size() > kLargeDatabase;
}

} // namespace

TKvMDBArchiver::TKvMDBArchiver(ArchiveKey key)
    : TKvFileArchiver(key)
{
}

TKvMDBArchiver::~TKvMDBArchiver() = default;

SqlDatabase& TKvMDBArchiver::GetConnection() const
{
    if (!m_connection)
        throw Error(kNoConnection.toString());
    return *m_connection;
}

bool TKvMDBArchiver::Close()
{
    if (!IsOpen())
        return false;
    DropCheckAlongside();
    m_connection.reset();
    return TKvFileArchiver::Close();
}

bool TKvMDBArchiver::Refresh()
{
    return CheckConnected() && TKvFileArchiver::Refresh();
}

bool TKvMDBArchiver::ConnectDatabase()
{
    try {
        auto connection = std::make_unique<SqlDatabase>(WorkingFile(), SqlDatabase::Mode::Working);
        // Files go to other parties, so deleted prices must not linger in free pages.
        connection->ExecuteScript(u"PRAGMA secure_delete = ON");
        m_check = CheckOnOpening(WorkingFile());
        m_hasRebuiltIndexes = false;
        m_hasFoundDamage = false;
        // Compacting would wait for the check, and must not rewrite a damaged database.
        if (m_openingCheck == OpeningCheck::Alongside && !HasMuchFreeSpace(*connection)) {
            StartCheckAlongside();
        } else {
            RepairDamage(*connection);
            CompactIfWorthwhile(*connection);
        }
        m_connection = std::move(connection);
        return true;
    } catch (const Error& error) {
        LogError(error.Message());
        ShowErrorMessage(u"无法打开数据文件[%1]！"_s.arg(FileName()));
        return false;
    }
}

void TKvMDBArchiver::RepairDamage(SqlDatabase& database)
{
    if (database.IsIntact(m_check))
        return;
    m_hasFoundDamage = true;
    // Whatever the size, the damage must not be saved onward: every save checks as thoroughly from now on.
    m_check = SqlDatabase::Check::Full;
    try {
        database.RebuildIndexes();
    } catch (const SqlError& error) {
        LogError(error.Message());
    }
    m_hasRebuiltIndexes = database.IsIntact(m_check);
    if (m_hasRebuiltIndexes)
        ShowWarningMessage(u"文件[%1]的索引已损坏，现已重建，下次保存时写入文件。"_s.arg(FileName()));
    else
        ShowWarningMessage(u"文件[%1]已损坏，无法修复，修改将不能保存。"_s.arg(FileName()));
}

// Only reads: the opener's connection can go on reading, and one that writes waits for the check to end.
void TKvMDBArchiver::StartCheckAlongside()
{
    m_verdict = std::async(std::launch::async, [path = WorkingFile(), check = m_check] {
        SqlDatabase database(path, SqlDatabase::Mode::ReadOnly);
        const SqlPassingCache passing(database);
        return database.IsIntact(check);
    });
    m_verdictFirst.emplace([this] { AwaitOpeningCheck(); });
}

void TKvMDBArchiver::AwaitOpeningCheck()
{
    if (m_verdict.valid()) {
        m_verdictFirst.reset();
        try {
            m_damagedAlongside = !m_verdict.get();
        } catch (const Error& error) {
            // Checked first, the file tells what is wrong with it.
            LogError(error.Message());
            m_damagedAlongside = true;
        }
    }
    if (m_damagedAlongside)
        throw DamageFoundOnOpening();
}

void TKvMDBArchiver::DropCheckAlongside()
{
    m_verdictFirst.reset();
    if (m_verdict.valid())
        m_verdict.wait();
    m_verdict = {};
    m_damagedAlongside = false;
}

bool TKvMDBArchiver::BeforeSave()
{
    AwaitOpeningCheck();
    if (!CheckConnected())
        return false;
    // A working file that was emptied or damaged must not take the place of the last good save.
    try {
        // So that the check reads the file, not the cache; nor does packing from the file use the cache.
        std::optional<SqlPassingCache> passing;
        if (IsPackedFromFile(*m_connection, WorkingFile()))
            passing.emplace(*m_connection);
        if (!m_connection->TableNames().isEmpty() && m_connection->IsIntact(m_check))
            return true;
    } catch (const SqlError& error) {
        LogError(error.Message());
    }
    ShowWarningMessage(u"文件系统错误，当前项目保存失败。重新打开软件，项目将回到上一次保存数据。"
                       u"请联系Tarnex客服人员或联系Tarnex客服中心"_s);
    return false;
}

std::unique_ptr<QIODevice> TKvMDBArchiver::CurrentContent()
{
    if (IsPackedFromFile(*m_connection, WorkingFile()))
        return TKvFileArchiver::CurrentContent();
    auto image = std::make_unique<QBuffer>();
    image->setData(m_connection->Serialize());
    image->open(QBuffer::ReadOnly);
    return image;
}

void TKvMDBArchiver::ReplaceContent(const QString& extractedFile)
{
    SqlDatabase fresh(extractedFile, SqlDatabase::Mode::ReadOnly);
    m_connection->CopyFrom(fresh);
}

bool TKvMDBArchiver::CheckConnected() const
{
    if (!m_connection)
        ShowWarningMessage(kNoConnection.toString());
    return IsConnected();
}

TKvProjectFileArchiver::TKvProjectFileArchiver()
    : TKvMDBArchiver(ArchiveKey::Project)
{
}

bool TKvProjectFileArchiver::IsProjectVariantMarked() const
{
    const ProjectVariant variant = Header().GetProjectVariant();
    return variant == ProjectVariant::Ordinary || variant == ProjectVariant::BillsBudget;
}

void TKvProjectFileArchiver::SetProjectVariantMark(bool isType5)
{
    Header().SetProjectVariant(isType5 ? ProjectVariant::BillsBudget : ProjectVariant::Ordinary);
}

bool TKvProjectFileArchiver::AcceptHeader(const TKvFileHeader& header, CheckNotes checkNotes)
{
    return CheckProgramVersions(header, FileName(), kProjectFileKind) &&
           (checkNotes == CheckNotes::No || CheckCompatibilityNotes(header));
}

void TKvProjectFileArchiver::WriteCompatibilityNotes(TKvFileHeader& header) const
{
    header.SetNotes(JoinCompatibilityNotes(CompatibilityNotes()));
}

} // namespace kovalt
