#pragma once

#include "data/archive/file_archiver.h"
#include "foundation/messages/user_prompts.h"
#include "platform/sqlite.h"

#include <future>
#include <memory>
#include <optional>

namespace kovalt {

/// When the integrity of a database is checked on opening: before anything reads it, or on a connection of its own
/// while the opener reads it. A verdict that comes alongside must be awaited before the user is asked anything, before
/// the file is saved and before what was read is handed over.
enum class OpeningCheck { First, Alongside };

/// The check that ran alongside opening found damage: whatever was read must be dropped, and the file opened again
/// with the check first, which repairs and reports the damage as usual. Not a std::exception, so that no handler of
/// failures takes it for one.
struct DamageFoundOnOpening
{};

// A data file that holds a database. Everybody works on the extracted copy, which a save packs again.
class TKvMDBArchiver : public TKvFileArchiver
{
public:
    explicit TKvMDBArchiver(ArchiveKey key);
    ~TKvMDBArchiver() override;

    bool IsConnected() const { return m_connection != nullptr; }
    // The same object from Open to Close, through saves and refreshes. Throws Error while the file is closed.
    SqlDatabase& GetConnection() const;
    // Whether opening found damaged indexes and rebuilt them: the file keeps the damage until it is saved.
    bool HasRebuiltIndexes() const { return m_hasRebuiltIndexes; }
    // Whether opening found the database damaged, mended or not, and told the user.
    bool HasFoundDamage() const { return m_hasFoundDamage; }

    // For the next Open.
    void SetOpeningCheck(OpeningCheck check) { m_openingCheck = check; }
    // Waits for the check that runs alongside opening, if one does. Throws DamageFoundOnOpening when the database is
    // not intact, and again at every call until the file is closed.
    void AwaitOpeningCheck();

    // False when it was not open.
    bool Close() override;
    bool Refresh() override;

protected:
    bool ConnectDatabase() override;
    bool BeforeSave() override;
    std::unique_ptr<QIODevice> CurrentContent() override;
    void ReplaceContent(const QString& extractedFile) override;

private:
    bool CheckConnected() const;
    // Rebuilds the indexes of a database that fails the check, and tells the user.
    void RepairDamage(SqlDatabase& database);
    void StartCheckAlongside();
    // Lets the check end and forgets its verdict.
    void DropCheckAlongside();

    std::unique_ptr<SqlDatabase> m_connection;
    // What the database passed when it was opened, and must pass at every save.
    SqlDatabase::Check m_check = SqlDatabase::Check::Quick;
    bool m_hasRebuiltIndexes = false;
    bool m_hasFoundDamage = false;
    OpeningCheck m_openingCheck = OpeningCheck::First;
    std::future<bool> m_verdict;
    bool m_damagedAlongside = false;
    std::optional<PromptGate> m_verdictFirst;
};

// A section file. Unlike a library, it is refused when the program that wrote it is too old or too new.
class TKvProjectFileArchiver : public TKvMDBArchiver
{
public:
    TKvProjectFileArchiver();

    bool IsProjectVariantMarked() const;
    void SetProjectVariantMark(bool isType5);

protected:
    bool AcceptHeader(const TKvFileHeader& header, CheckNotes checkNotes) override;
    void WriteCompatibilityNotes(TKvFileHeader& header) const override;
};

// The library files differ only in their keys.
template <ArchiveKey key>
class LibraryArchiver : public TKvMDBArchiver
{
public:
    LibraryArchiver()
        : TKvMDBArchiver(key)
    {
    }
};

class TKvRationLibArchiver : public LibraryArchiver<ArchiveKey::RationLib>
{};
class TKvFeeRateFileArchiver : public LibraryArchiver<ArchiveKey::FeeRate>
{};
class TKvUnitPriceFileArchiver : public LibraryArchiver<ArchiveKey::UnitPrice>
{};
class TKvCommonDataArchiver : public LibraryArchiver<ArchiveKey::CommonData>
{};

} // namespace kovalt
