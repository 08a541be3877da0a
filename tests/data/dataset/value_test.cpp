/*
 * Writes text, numbers and blanks into the cells of a sample record and checks what each field
 * type keeps, converts, refuses or reports. The fixture tests add their own record to a fresh
 * table and reach its cells by column, by name or through typed setters, so that all these paths
 * must agree. Null, change and mark flags are followed through editing, cancelling and saving. The
 * last test needs no record: it checks field definitions before and after a dataset is opened.
 */
#include "sample_table.h"

#include <limits>

namespace kovalt::test {

using DataValue = SampleTable;

TEST_F(DataValue, TextIsParsedForTheFieldAndReadBack)
{
    // Text goes in as typed and must read back as shown. " $1F" is read as hexadecimal behind a
    // blank, 1*16 + 15 = 31; 65535 wraps in a 16-bit Type to -1; a Locked cell takes "1" for
    // False. Name holds eight UTF-16 units: after seven digits the last character would need units
    // eight and nine, so it is dropped whole and not split.
    const struct
    {
        int field;
        QStringView typed;
        QStringView shown;
    } cases[] = {
        {Col::Owner, u" $1F", u"31"},
        {Col::Type, u"65535", u"-1"},
        {Col::Price, u"1.23456", u"1.2346"},
        {Col::Rate, u"1e3", u"1000"},
        {Col::Quantity, u"0.1234567890123456789", u"0.123456789012346"},
        {Col::Locked, u"tRUE", u"True"},
        {Col::Locked, u"1", u"False"},
        {Col::Edited, u"2024-03-05", u"2024-03-05"},
        {Col::Code, u"路基土方", u"路基"}, // five bytes hold two characters and a half
        {Col::Name, u"一二三四五六七八九", u"一二三四五六七八"},
        {Col::Name, u"1234567𠀀", u"1234567"},
    };
    SampleRecord& record = Add(1);
    for (const auto& [field, typed, shown] : cases) {
        const TlmValue value = record.GetValue(field);
        value.SetAsString(typed.toString());
        EXPECT_EQ(value.GetAsString(), shown.toString());
        // Empty text makes a cell null whatever its type, which also gives the next case for the
        // same field a null cell to start from.
        value.SetAsString({});
        EXPECT_TRUE(value.GetIsNull());
        EXPECT_EQ(value.GetAsString(), QString());
    }
    record.SetRemark(QString(70000, u'x'));
    EXPECT_EQ(record.Remark().size(), 65535);
}

TEST_F(DataValue, NumbersConvertWithTiesToEven)
{
    // A half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, and below 7.5 yuan reads
    // as 8 but 6.5 as 6.
    SampleRecord& record = Add(1);
    record.GetValue(Col::Owner).SetAsFloat(2.5);
    record.GetValue(Col::Serial).SetAsFloat(3.5);
    EXPECT_EQ(record.Owner(), 2);
    EXPECT_EQ(record.Serial(), 4);

    record.SetPrice(Side::Budget, 7.5_yuan);
    record.SetPrice(Side::Tender, 6.5_yuan);
    EXPECT_EQ(record.GetValue(Col::Price).GetAsInteger(), 8);
    EXPECT_EQ(record.ValueByName(u"tenderprice").GetAsInteger(), 6);

    // As a double 0.1 + 0.2 is slightly more than 0.3. Quantity rounds that tail away when it is
    // set, while Rate keeps the double as it came.
    record.SetQuantity(0.1 + 0.2);
    record.SetRate(0.1 + 0.2);
    EXPECT_EQ(record.Quantity(), 0.3);
    EXPECT_NE(record.Rate(), 0.3);
    // Four decimals of 1.00025 are a tie between 1.0002 and 1.0003, and the even last digit wins.
    record.SetQuantity(1.00025);
    EXPECT_EQ(record.GetValue(Col::Quantity).GetAsCurrency(), 1.0002_yuan);

    record.GetValue(Col::Name).SetAsFloat(12.5);
    EXPECT_EQ(record.GetValue(Col::Name).GetAsFloat(), 12.5);
    EXPECT_EQ(record.GetValue(Col::Code).GetAsFloat(), 0);
    EXPECT_EQ(record.GetValues(u"Serial;Name"), KeyValues({4, u"12.5"}));
}

TEST_F(DataValue, RefusedValuesLeaveTheCellAlone)
{
    SampleRecord& record = Add(1, 7);
    const TlmValue owner = record.GetValue(Col::Owner);
    EXPECT_EQ(FailureOf<ElmDataSet>([&] { owner.SetAsString(u"abc"_s); }),
              u"Type mismached, can not assign value [abc] to field [Sample.Owner]"_s);
    EXPECT_EQ(FailureOf<ElmDataSet>([&] { owner.GetAsBoolean(); }),
              u"Type mismached, can not assign value [False] to field [Sample.Owner]"_s);
    EXPECT_THROW(owner.GetAsCurrency(), ElmDataSet);
    // Out of range for a 32-bit integer, so this fails as arithmetic and not as a type mismatch.
    EXPECT_THROW(owner.SetAsFloat(1e12), ArithmeticError);
    EXPECT_EQ(FailureOf<ElmDataSet>([&] { owner.Assign(record.GetValue(Col::Price)); }),
              u"Can not assign value from different type lmValue"_s);
    EXPECT_EQ(record.Owner(), 7);

    EXPECT_THROW(record.GetValue(Col::Price).SetAsString(u"1+"_s), ConversionError);
    EXPECT_THROW(record.SetRate(std::numeric_limits<double>::infinity()), ArithmeticError);
    EXPECT_TRUE(record.IsNull(Col::Price) && record.IsNull(Col::Rate));
    // An unknown name gives a value that tests false; only reading through it throws.
    EXPECT_FALSE(record.ValueByName(u"Missing"));
    EXPECT_THROW(record.ValueByName(u"Missing").GetAsString(), ElmDataSet);
}

TEST_F(DataValue, OnlyRealChangesRaiseEventsAndZeroDiffersFromNull)
{
    SampleRecord& record = Add(1);
    LogEvents(table);
    // Zero written over null counts as a change and raises all three events. The second zero, the
    // empty name over a null one and the clearing of a null rate change nothing and stay silent.
    record.SetPrice({});
    EXPECT_EQ(TakeLog(), u"value? value record"_s);
    record.SetPrice({});
    record.SetName({});
    record.Clear(Col::Rate);
    EXPECT_EQ(TakeLog(), QString());

    // Returning false refuses the new value without an exception: the price stays 0 and no later
    // event follows.
    table.BeforeValueChange = [](TlmValue, const Variant& newValue) { return newValue != Variant(5_yuan); };
    record.SetPrice(5_yuan);
    EXPECT_EQ(TakeLog(), QString());
    EXPECT_EQ(record.Price(), 0_yuan);
}

// The sample has thirteen fields, so their flags lie in two bytes; each cell's must stay its own.
TEST_F(DataValue, EachCellKeepsItsOwnNullChangeAndMark)
{
    SampleRecord& record = Add(1);
    record.SetTenderPrice(2_yuan);
    table.Save();
    EXPECT_EQ(record.ChangedValues(), std::vector<int>());

    record.SetSerial(7);
    record.SetRemark(u"备注"_s);
    record.Clear(Col::TenderPrice);
    // Changed cells are listed in field order, not in the order of writing: TenderPrice was
    // cleared last but comes before Remark.
    EXPECT_EQ(record.ChangedValues(), (std::vector<int>{Col::Serial, Col::TenderPrice, Col::Remark}));
    for (int index = 0; index < record.ValueCount(); ++index) {
        const TlmValue value = record.GetValue(index);
        const bool written = index == Col::Serial || index == Col::TenderPrice || index == Col::Remark;
        EXPECT_EQ(value.IsModified(), written) << index;
        EXPECT_EQ(value.GetIsNull(),
                  index != Col::ID && index != Col::Owner && index != Col::Serial && index != Col::Remark)
            << index;
    }
    // The old value is the one last saved, even though the cell is null by now.
    EXPECT_EQ(record.GetValue(Col::TenderPrice).GetOldValue(), Variant(2_yuan));

    // This mark is set by hand and is separate from IsModified: Serial is modified at this point,
    // yet its mark must read false.
    record.GetValue(Col::Price).SetChanged(true);
    record.GetValue(Col::Edited).SetChanged(true);
    record.GetValue(Col::Price).SetChanged(false);
    for (int index = 0; index < record.ValueCount(); ++index)
        EXPECT_EQ(record.GetValue(index).Changed(), index == Col::Edited) << index;
    record.GetValue(Col::Edited).SetChanged(false);
    EXPECT_FALSE(record.GetValue(Col::Edited).Changed());

    {
        const RecordEdit edit(record);
        record.SetLocked(true);
        record.SetSerial(8);
        record.Cancel();
    }
    // Cancel goes back to the state before the edit, with the unsaved 7, and not to the saved
    // record.
    EXPECT_EQ(record.Serial(), 7);
    EXPECT_TRUE(record.IsNull(Col::Locked));
    table.Save();
    EXPECT_EQ(record.ChangedValues(), std::vector<int>());
    EXPECT_EQ(storage.rows[1][Col::Serial].ToInt(), 7);
    EXPECT_TRUE(storage.rows[1][Col::TenderPrice].IsNull());
    EXPECT_EQ(storage.rows[1][Col::Remark].ToString(), u"备注"_s);
}

// Some cells skip the question before a change, and only those.
TEST_F(DataValue, OnlyTheCellsThatSkipTheQuestionSkipIt)
{
    SampleRecord& record = Add(1);
    table.BeforeValueChange = [](TlmValue, const Variant&) { return false; };
    record.GetValue(Col::Type).SetSkipsBeforeChange(true);
    record.SetType(3);
    record.SetRate(1.5);
    EXPECT_EQ(record.Type(), 3);
    EXPECT_TRUE(record.IsNull(Col::Rate));
    record.GetValue(Col::Type).SetSkipsBeforeChange(false);
    record.SetType(4);
    EXPECT_EQ(record.Type(), 3);
}

TEST(DataField, DefinitionsAreCheckedAndNamed)
{
    TlmDataSet dataSet;
    TlmFieldList& fields = dataSet.Fields();
    fields.Add({{u"Field2", FieldType::Integer}, {u"Field7", FieldType::Float}, {u"Code", FieldType::String}});
    // The default name takes one more than the highest number in use, 7 + 1, although 3 is free
    // and only three fields exist.
    EXPECT_EQ(fields.AddDefault().FieldName(), u"Field8"_s);
    EXPECT_EQ(fields.FindField(u"CODE")->DataSize(), 255);
    EXPECT_EQ(FailureOf<ElmDataSet>([&] { fields.Add(u"Blob", FieldType(15)); }), u"Do not support data type '15'"_s);

    TlmField& whole = *fields.GetField(0);
    EXPECT_TRUE(fields.GetField(1)->IsValidChar(u'.') && fields.GetField(2)->IsValidChar(u'路'));
    EXPECT_FALSE(whole.IsValidChar(u'.') || whole.IsValidChar(u'*'));
    whole.AddValidChars(u"*/");
    EXPECT_TRUE(whole.IsValidChar(u'*'));

    // The field was defined as Integer, and opening the dataset turns it into a memo while the
    // reference to it stays in use.
    whole.SetNeedProcessName(true);
    dataSet.SetProvider(std::make_unique<StrictProvider>());
    dataSet.Open();
    EXPECT_TRUE(whole.IsMemo());
    EXPECT_EQ(FailureOf<ElmDataSet>([&] { fields.AddDefault(); }), u"Can not add a field on a active dataset"_s);
}

} // namespace kovalt::test
