#include "libraries/library_pool.h"

#include "platform/strings.h"

#include <gtest/gtest.h>

#include <map>

namespace kovalt {
namespace {

// What happened to the files of one pool, by file name.
struct Journal
{
    std::map<QString, int> reads;
    std::map<QString, int> destroyed;
    std::map<QString, int> resumed;
    // A file that a user wrote to may not wait; one that changed on disk cannot be taken up again.
    std::map<QString, bool> written;
    std::map<QString, bool> changedOnDisk;
};

Journal* journal = nullptr;

class WaitingTestFile : public PooledFile
{
public:
    ~WaitingTestFile() { ++journal->destroyed[m_name]; }

    bool Open(const QString& fileName)
    {
        m_name = fileName;
        ++journal->reads[m_name];
        return !fileName.startsWith(u"missing");
    }
    const QString& FileName() const { return m_name; }

    bool MayBeKept() const { return !journal->written[m_name]; }
    void StandBy() { m_standingBy = true; }
    bool Resume()
    {
        ++journal->resumed[m_name];
        m_standingBy = false;
        return !journal->changedOnDisk[m_name];
    }
    bool IsStandingBy() const { return m_standingBy; }

private:
    QString m_name;
    bool m_standingBy = false;
};

static_assert(WaitingFile<WaitingTestFile>);

class WaitingFiles : public testing::Test
{
protected:
    WaitingFiles() { journal = &m_journal; }

    Journal m_journal;
    // Its files go before the journal.
    LibraryPool<WaitingTestFile> m_pool;
};

TEST_F(WaitingFiles, TheLastUserLeavesTheFileWaitingOutOfSight)
{
    const int a = m_pool.Open(u"a"_s);
    EXPECT_EQ(m_pool.Open(u"b"_s), 1);
    m_pool.Close(a);
    EXPECT_EQ(m_pool.Count(), 1);
    EXPECT_EQ(m_pool.FindByFileName(u"a"_s), nullptr);
    EXPECT_EQ(m_journal.destroyed[u"a"_s], 0);

    // Taken up again, under a new handle, without reading it.
    EXPECT_EQ(m_pool.Open(u"a"_s), 2);
    EXPECT_EQ(m_journal.reads[u"a"_s], 1);
    EXPECT_EQ(m_journal.resumed[u"a"_s], 1);
    EXPECT_FALSE(m_pool.FindByHandle(2)->IsStandingBy());
    EXPECT_EQ(m_pool.FindByHandle(2)->RefCount(), 1);
}

TEST_F(WaitingFiles, AFileWrittenToOrChangedOnDiskIsReadAgain)
{
    m_pool.Close(m_pool.Open(u"written"_s));
    m_journal.written[u"written"_s] = true;
    m_pool.Close(m_pool.Open(u"written"_s));
    EXPECT_EQ(m_journal.destroyed[u"written"_s], 1);
    EXPECT_EQ(m_journal.reads[u"written"_s], 1);

    m_pool.Close(m_pool.Open(u"changed"_s));
    m_journal.changedOnDisk[u"changed"_s] = true;
    EXPECT_EQ(m_pool.Open(u"changed"_s), 0);
    EXPECT_EQ(m_journal.resumed[u"changed"_s], 1);
    EXPECT_EQ(m_journal.destroyed[u"changed"_s], 1);
    EXPECT_EQ(m_journal.reads[u"changed"_s], 2);
}

TEST_F(WaitingFiles, ReadingAnotherFileLetsTheWaitingOnesGo)
{
    const int a = m_pool.Open(u"a"_s);
    m_pool.Open(u"b"_s);
    m_pool.Close(a);
    // Another user of an open file reads nothing.
    m_pool.Open(u"b"_s);
    EXPECT_EQ(m_journal.destroyed[u"a"_s], 0);
    const int c = m_pool.Open(u"c"_s);
    EXPECT_EQ(m_journal.destroyed[u"a"_s], 1);

    // A read that fails lets them go too.
    m_pool.Close(c);
    EXPECT_EQ(m_pool.Open(u"missing"_s), kNoFileHandle);
    EXPECT_EQ(m_journal.destroyed[u"c"_s], 1);
    EXPECT_EQ(m_pool.Count(), 1);
}

TEST(WaitingFilesGo, WithThePool)
{
    Journal gone;
    journal = &gone;
    {
        LibraryPool<WaitingTestFile> pool;
        pool.Close(pool.Open(u"a"_s));
    }
    EXPECT_EQ(gone.destroyed[u"a"_s], 1);
}

} // namespace
} // namespace kovalt
