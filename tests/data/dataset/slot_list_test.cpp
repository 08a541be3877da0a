#include "data/dataset/detail/slot_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <unordered_map>

namespace kovalt::test {

namespace {

constexpr int kRunLength = 512;

std::vector<RecordSlot> Numbers(int count, RecordSlot first = 0)
{
    std::vector<RecordSlot> numbers(count);
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}

SlotList Appended(int count)
{
    SlotList list;
    for (const RecordSlot slot : Numbers(count))
        list.Append(slot);
    return list;
}

/// Every way into the list agrees with the plain vector it should hold.
void ExpectHolds(const SlotList& list, const std::vector<RecordSlot>& expected)
{
    ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
    EXPECT_EQ(list.ToVector(), expected);
    for (int position = 0; position < list.Count(); ++position) {
        const RecordSlot slot = expected[position];
        ASSERT_EQ(list.At(position), slot) << position;
        ASSERT_EQ(list.IndexOf(slot), position);
        ASSERT_EQ(list.At(list.PlaceOf(position)), slot);
        if (position > 0) {
            ASSERT_EQ(list.Before(list.PlaceOf(position)), expected[position - 1]) << position;
        }
        if (position + 300 < list.Count()) {
            ASSERT_EQ(list.At(list.Advance(list.PlaceOf(position), 300)), expected[position + 300]) << position;
        }
    }
    std::vector<RecordSlot> visited;
    list.VisitFrom(0, [&](RecordSlot slot) {
        visited.push_back(slot);
        return true;
    });
    EXPECT_EQ(visited, expected);
}

} // namespace

// Runs that empty stay until several have, so each case below passes through lists with empty runs at the front, in
// the middle and at the end.
TEST(SlotList, StaysWholeWhileRunsEmpty)
{
    struct Case
    {
        const char* name;
        int first; // the removed block
        int count;
    };
    const Case cases[] = {
        {"front", 0, 6000},
        {"middle", 3000, 4000},
        {"end", 4000, 6000},
        {"all", 0, 10000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SlotList list = Appended(10000);
        std::vector<RecordSlot> expected = Numbers(10000);
        for (int removed = 0; removed < test.count; ++removed)
            ASSERT_TRUE(list.Remove(test.first + removed));
        EXPECT_FALSE(list.Remove(test.first));
        EXPECT_FALSE(list.Contains(test.first));
        expected.erase(expected.begin() + test.first, expected.begin() + test.first + test.count);
        ExpectHolds(list, expected);

        // Slots come back at the front, into the gap, and at the end.
        list.Insert(0, 20000);
        list.Insert(test.first, 20001);
        list.Append(20002);
        expected.insert(expected.begin(), 20000);
        expected.insert(expected.begin() + test.first, 20001);
        expected.push_back(20002);
        ExpectHolds(list, expected);
    }
}

TEST(SlotList, PartitionPointSeesPastEmptyRuns)
{
    SlotList list;
    list.Assign(Numbers(10000));
    // Runs of 384 after Assign: this leaves 3000 to 3999 behind seven empty runs and 5000 to 9999 behind two more,
    // which is not yet enough of them to drop.
    for (const RecordSlot slot : Numbers(3000))
        list.Remove(slot);
    for (const RecordSlot slot : Numbers(1000, 4000))
        list.Remove(slot);
    const auto below = [&](RecordSlot bound) {
        return list.PartitionPoint([&](RecordSlot slot) { return slot < bound; });
    };
    EXPECT_EQ(below(0), 0);
    EXPECT_EQ(below(3000), 0);
    EXPECT_EQ(below(3500), 500);
    EXPECT_EQ(below(4000), 1000);
    EXPECT_EQ(below(5000), 1000);
    EXPECT_EQ(below(5001), 1001);
    EXPECT_EQ(below(10000), 6000);

    // Sorted insertion through the partition point, as undo brings records back, refills the gaps in order.
    for (const RecordSlot slot : Numbers(7000)) {
        if (!list.Contains(slot))
            list.Insert(below(slot), slot);
    }
    ExpectHolds(list, Numbers(10000));
}

// Random insertions and removals, then blocks taken out so that runs empty at the front, here and there, and at
// times all of them, checked against a plain vector; the partition point is asked at every position of the vector.
TEST(SlotList, FollowsAPlainVectorThroughRandomChanges)
{
    constexpr int kUsualCount = 6000;
    constexpr std::size_t kBlock = 600;
    std::mt19937 random(11);
    const auto below = [&](std::size_t bound) { return static_cast<std::size_t>(random() % bound); };
    for (const bool assigned : {false, true}) {
        SCOPED_TRACE(assigned ? "assigned" : "appended");
        SlotList list = assigned ? SlotList() : Appended(kUsualCount);
        if (assigned)
            list.Assign(Numbers(kUsualCount));
        std::vector<RecordSlot> expected = Numbers(kUsualCount);
        RecordSlot next = kUsualCount;
        const auto removeBlock = [&](std::size_t first, std::size_t count) {
            for (std::size_t at = first; at < first + count; ++at)
                ASSERT_TRUE(list.Remove(expected[at]));
            expected.erase(expected.begin() + first, expected.begin() + first + count);
        };
        for (int round = 0; round < 16; ++round) {
            for (int change = 0; change < 2000; ++change) {
                const bool grows = expected.size() < kUsualCount;
                if (expected.empty() || below(100) < (grows ? 60 : 40)) {
                    const std::size_t position = change % 50 == 0 ? expected.size() : below(expected.size() + 1);
                    list.Insert(static_cast<int>(position), next);
                    expected.insert(expected.begin() + position, next++);
                } else {
                    const auto at = expected.begin() + below(expected.size());
                    ASSERT_TRUE(list.Remove(*at));
                    expected.erase(at);
                }
            }
            if (round % 8 == 7) {
                removeBlock(0, expected.size());
            } else {
                removeBlock(0, round % 2 ? std::min(kBlock, expected.size()) : 0);
                for (std::size_t blocks = 1 + below(5); blocks > 0 && expected.size() > kBlock; --blocks)
                    removeBlock(below(expected.size() - kBlock + 1), kBlock);
            }
            ExpectHolds(list, expected);
            std::unordered_map<RecordSlot, int> positionOf;
            for (int position = 0; position < static_cast<int>(expected.size()); ++position)
                positionOf[expected[position]] = position;
            for (int bound = 0; bound <= static_cast<int>(expected.size()); ++bound) {
                ASSERT_EQ(list.PartitionPoint([&](RecordSlot slot) { return positionOf.at(slot) < bound; }), bound)
                    << "round " << round;
            }
        }
    }
}

// A slot is looked for sixteen at a time, then one by one in the rest of its run, so the runs here end inside a
// block, on its edge and just past it, and each slot is found and removed wherever it lies.
TEST(SlotList, FindsASlotAnywhereInItsRun)
{
    for (const int count : {1, 3, 15, 16, 17, 31, 32, 33, 40}) {
        SCOPED_TRACE(count);
        // Descending, so that no slot is its own position.
        std::vector<RecordSlot> expected = Numbers(count, 100);
        std::ranges::reverse(expected);
        SlotList list;
        for (const RecordSlot slot : expected)
            list.Append(slot);
        ExpectHolds(list, expected);
        EXPECT_EQ(list.IndexOf(99), -1);
        EXPECT_FALSE(list.Remove(100 + count));

        // Every other one from the back, then the rest from the front.
        for (int position = count - 1; position >= 0; position -= 2) {
            ASSERT_TRUE(list.Remove(expected[position]));
            expected.erase(expected.begin() + position);
            ExpectHolds(list, expected);
        }
        while (!expected.empty()) {
            ASSERT_TRUE(list.Remove(expected.front()));
            expected.erase(expected.begin());
            ExpectHolds(list, expected);
        }
    }
}

// Taking records off one end used to renumber every later run each time a run emptied, so that deleting a share of a
// table cost the square of its length.
TEST(SlotList, RemovingFromTheFrontRenumbersInProportion)
{
    constexpr int kCount = 100000;
    for (const bool assigned : {false, true}) {
        SCOPED_TRACE(assigned ? "assigned" : "appended");
        SlotList list = assigned ? SlotList() : Appended(kCount);
        if (assigned)
            list.Assign(Numbers(kCount));
        const std::uint64_t before = list.RenumberedRuns();
        for (const RecordSlot slot : Numbers(kCount / 2))
            list.Remove(slot);
        // Half of the 196 or 261 runs empty; renumbering all that follow each one would cost over 14,000.
        EXPECT_LT(list.RenumberedRuns() - before, static_cast<std::uint64_t>(kCount / kRunLength * 8));
        EXPECT_EQ(list.At(0), static_cast<RecordSlot>(kCount / 2));
    }
}

} // namespace kovalt::test
