/*
 * Runs filter texts against sample records and compares the IDs that Select returns, then checks
 * how malformed filters are reported, both through Select and by evaluating an expression
 * directly.
 */
#include "sample_table.h"

#include "data/dataset/filter_expression.h"

namespace kovalt::test {

using DataFilter = SampleTable;

TEST_F(DataFilter, SelectsByConditions)
{
    const QStringView names[] = {u"a b", u"ab", u"Owner", u"O'Neil", u"null", u"a1/2"};
    for (int id = 1; id <= 6; ++id)
        Add(id, id % 2).SetName(names[id - 1].toString());
    byId.FindRecord(2)->SetPrice(1.5_yuan);
    byId.FindRecord(3)->SetLocked(true);

    // Unquoted text loses its spaces, so a b finds "ab". Equality heeds case while like does not,
    // and a null price counts as less than 1.5. Without parentheses the part after "and" is taken
    // as a whole: Owner = 0 and (ID = 2 or ID = 3) leaves record 2 alone.
    const std::pair<QStringView, Ids> cases[] = {
        {u"Name = 'a b'", {1}},
        {u"name = a b", {2}},
        {u"Name='Owner'", {3}},
        {u"Name='O''Neil'", {4}},
        {u"Name='null'", {5}},
        {u"Name='AB'", {}},
        {u"Name like 'A*'", {1, 2, 6}},
        {u"Name LIKE '[!b-z]?'", {2}},
        {u"Price <> null", {2}},
        {u"Price = null and ID > 4", {5, 6}},
        {u"Price < 1.5 and ID <= 2", {1}},
        {u"Locked = True", {3}},
        {u"Owner = 0 and ID = 2 or ID = 3", {2}},
        {u"(Owner = 0 and ID = 2) or ID = 3", {2, 3}},
        {u"true", {1, 2, 3, 4, 5, 6}},
        {u"", {}},
    };
    for (const auto& [filter, ids] : cases)
        EXPECT_EQ(IdsOf(table.Select(filter.toString())), ids) << qPrintable(filter.toString());
    EXPECT_EQ(IdsOf(table.Select([](const SampleRecord& record) { return record.ID() > 3; }, u"Owner")),
              Ids({4, 6, 5}));
}

TEST(DataFilterNames, MayHoldUnderscoresAndOperatorWords)
{
    TlmDataSet dataSet;
    // Fields defined before Open stay as they are, since StrictProvider adds the sample columns
    // just when there are none. "Color" contains "or", which must not be split off as an operator.
    dataSet.Fields().Add({{u"B_Code", FieldType::String}, {u"Color", FieldType::Integer}});
    dataSet.SetProvider(std::make_unique<StrictProvider>());
    dataSet.Open();
    TlmDataRecord& record = *dataSet.AddRecord();
    record.GetValue(0).SetAsString(u"101"_s);
    record.GetValue(1).SetAsInteger(3);
    EXPECT_EQ(dataSet.Select(u"B_Code='101' and Color>=3"_s).size(), 1u);
}

TEST_F(DataFilter, MistakesAreReported)
{
    const SampleRecord& record = Add(1);
    EXPECT_THROW(table.Select(u"ID = abc"_s), ElmLogicalExprs);
    EXPECT_THROW(table.Select(u"ID = 1 and"_s), ElmLogicalExprs);
    EXPECT_THROW(table.Select(u"ID = 1 and x"_s), ElmLogicalExprs);

    TlmLogicalExprs expression(table);
    // The text is accepted here and fails on evaluation, because the left side is read as a field
    // name even in quotes. A second Evaluate returns false without throwing again.
    expression.SetExpression(u"'x' = Name"_s);
    EXPECT_EQ(FailureOf<ElmLogicalExprs>([&] { expression.Evaluate(&record); }), u"Can not find field 'x'"_s);
    EXPECT_FALSE(expression.Evaluate(&record));
}

} // namespace kovalt::test
