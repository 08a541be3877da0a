#include "sample_table.h"

namespace kovalt::test {

namespace {

class DataView : public SampleTable, public IlmDataViewListener
{
protected:
    DataView()
    {
        Add(1, 1, 1);
        Add(2, 1, 2);
        Add(3, 2, 1);
        view.Open();
    }
    ~DataView() override { view.RemoveListener(this); }

    void ClearDataView() override { log.append(u"gone"_s); }
    void Refresh() override { log.append(u"refresh"_s); }
    void UpdateRowCount() override { log.append(u"count"_s); }
    void RefreshRow(int row) override { log.append(u"row%1"_s.arg(row)); }
    void RefreshColumn(const QString& name) override { log.append(name); }
    void LocateRow(int row) override { log.append(u"at%1"_s.arg(row)); }

    RecordView<SampleRecord> view{table, u"idxOwner"_s};
};

} // namespace

TEST_F(DataView, RowsFollowKeysRangeAndFilter)
{
    view.SetRange(1, 1);
    view.AddListener(this);
    view.GetRecord(1)->SetName(u"碎石"_s);
    EXPECT_EQ(TakeLog(), u"row1"_s);
    view.GetRecord(1)->SetSerial(0);
    byId.FindRecord(3)->SetOwner(1);
    EXPECT_EQ(IdsOf(view.Records()), Ids({2, 1, 3}));
    byId.FindRecord(1)->SetOwner(2);
    EXPECT_EQ(IdsOf(view.Records()), Ids({2, 3}));

    view.SetFilterPredicate([](const SampleRecord& record) { return record.ID() != 2; });
    view.SetFiltered(true);
    EXPECT_EQ(IdsOf(view.Records()), Ids({3, 1})); // the range waits until it is applied again
    view.SetRange({1, 5}, {1, 6});
    EXPECT_EQ(view.RecordCount(), 0);
    EXPECT_EQ(view.GetCurrentIndex(), -1);

    view.CancelRange();
    view.OnCustomSort = [](RecordList& records) { std::ranges::reverse(records); };
    view.SetFilterPredicate([](const SampleRecord&) { return true; });
    view.SetFilter(u"Owner = 1"_s);
    view.Refilter();
    EXPECT_EQ(IdsOf(view.Records()), Ids({3, 2}));

    EXPECT_EQ(FailureOf<ElmDataView>([&] { view.SetRange(1, {1, 2}); }), u"Parameter number not matched"_s);
    table.ClearIndexes();
    EXPECT_EQ(FailureOf<ElmDataView>([&] { view.SetRange(1, 1); }), u"Can not set range without an index"_s);
}

TEST_F(DataView, DetailViewsFollowTheMastersCurrentRecord)
{
    RecordView<SampleRecord> master(table, u"idxID"_s);
    master.Open();
    view.SetMasterField(u"ID"_s);
    view.SetKeyField(u"Owner"_s);
    view.SetMasterDataView(&master);
    EXPECT_EQ(IdsOf(view.Records()), Ids({1, 2}));

    master.BeforeCurrentChange = [&](TlmDataRecord* from) { log.append(from ? u"leave"_s : u"none"_s); };
    master.OnCurrentChanged = [&](TlmDataRecord*) { log.append(QString::number(view.RecordCount())); };
    EXPECT_TRUE(master.Locate(u"ID", 2));
    EXPECT_EQ(TakeLog(), u"leave 1"_s);

    Add(4).Clear(Col::Owner);
    EXPECT_FALSE(master.GotoRecord(nullptr));
    EXPECT_EQ(IdsOf(view.Records()), Ids({4}));
}

TEST_F(DataView, InsertedRecordStandsAtItsRowUntilItsEditEnds)
{
    LogEvents(view, u"v:"_s);
    LogEvents(table);
    view.BeforeSortAddedRecord = [&](TlmDataRecord& record) { log.append(QString::number(view.IndexOf(&record))); };
    SampleRecord& record = *view.InsertRecord(1, EditState::Open);
    EXPECT_EQ(TakeLog(), u"v:add? add? v:added added 1"_s);
    record.SetOwner(3);
    EXPECT_EQ(view.IndexOf(&record), 1);
    EXPECT_EQ(FailureOf<ElmDataView>([&] { view.SetCellText(0, Col::Name, u"x"_s); }),
              u"DataSet.FEventRec is assigned"_s);
    record.EndUpdate();
    EXPECT_EQ(TakeLog(), u"v:value? value? v:value value v:record record"_s);
    EXPECT_EQ(view.IndexOf(&record), 3);

    view.AppendRecord(EditState::Open)->Cancel();
    EXPECT_EQ(view.RecordCount(), 4);
    EXPECT_EQ(table.GetEventView(), nullptr);

    TakeLog();
    view.Last();
    EXPECT_TRUE(view.DeleteAt(3));
    EXPECT_EQ(TakeLog(), u"v:delete? delete? v:deleted deleted"_s);
    EXPECT_EQ(view.GetCurrentIndex(), 2);
    view.SetPendingCurrentRecord(view.GetRecord(0));
    view.DeleteAt(1);
    EXPECT_EQ(view.CurrentRecord()->ID(), 1);
}

TEST_F(DataView, CellsAreFormattedAndTypedThroughTheHooks)
{
    view.FindColumn(u"price")->SetDisplayFormat(u"#,##0.00"_s);
    view.OnSetText = [](QString& text, TlmDataRecord&, TlmValue, const TlmViewColumn&) {
        return text.remove(u'元') != u"0";
    };
    view.OnGetText = [](QString& text, TlmDataRecord&, TlmValue, const TlmViewColumn&, TextPurpose purpose) {
        text += purpose == TextPurpose::Display ? u"元" : u"";
    };
    LogEvents(view);
    view.SetCellText(0, Col::Price, u"1234.5元"_s);
    view.SetCellText(0, Col::Price, u"0"_s);
    EXPECT_THROW(view.SetCellText(0, Col::Price, u"x"_s), ConversionError);
    EXPECT_EQ(TakeLog(), u"value? value record"_s);
    EXPECT_EQ(view.GetCellDisplayText(0, Col::Price), u"1,234.50元"_s);
    EXPECT_EQ(view.GetCellEditText(0, Col::Price), u"1234.5"_s);

    view.GetRecord(0)->SetPrice(1_yuan); // not through the view
    EXPECT_EQ(TakeLog(), QString());
    {
        const RecordEdit edit(view, *view.GetRecord(0));
        view.GetRecord(0)->SetPrice(2_yuan);
    }
    EXPECT_EQ(TakeLog(), u"value? value record"_s);
}

TEST_F(DataView, LookupColumnsReadAndWriteTheOtherDataSet)
{
    auto owners = std::make_unique<RecordTable<SampleRecord>>();
    owners->SetProvider(std::make_unique<StrictProvider>());
    owners->Open();
    SampleRecord& owner = *owners->AddRecord([](SampleRecord& record) { record.SetID(1); });
    view.ClearColumns();
    view.AddColumn(u"OwnerName"_s).SetLookup(owners.get(), u"Owner"_s, u"ID"_s, u"Name"_s);
    view.AddListener(this);
    view.OnNeedLookupRecord = [&](TlmDataRecord&, const TlmViewColumn&, const QString& text) { log.append(text); };
    LogEvents(view);

    view.SetCellText(0, 0, u"路基"_s);
    EXPECT_EQ(TakeLog(), u"value? value record OwnerName"_s);
    EXPECT_EQ(owner.Name(), u"路基"_s);
    EXPECT_EQ(view.GetCellDisplayText(1, 0), u"路基"_s);
    view.SetCellText(2, 0, u"桥涵"_s);
    EXPECT_EQ(TakeLog(), u"桥涵"_s);

    owners.reset();
    EXPECT_FALSE(view.GetCellValue(0, 0));
}

TEST_F(DataView, ExchangeSwapsKeysAndTheCurrentRowFollows)
{
    EXPECT_EQ(view.ExchangeRecords(0, 1), 1);
    EXPECT_EQ(IdsOf(view.Records()), Ids({2, 1, 3}));
    EXPECT_EQ(view.CurrentRecord()->ID(), 1);
}

TEST_F(DataView, ListenersHearOnceOfBracketedChanges)
{
    view.Last();
    view.AddListener(this);
    {
        const BulkUpdate bulk(table);
        Add(4);
        Add(5);
        EXPECT_EQ(view.RecordCount(), 3);
    }
    EXPECT_EQ(TakeLog(), u"count row-1 row-1"_s);
    EXPECT_EQ(view.GetCurrentIndex(), 2);
    {
        const ControlsLock lock(table);
        Add(6, 9);
    }
    EXPECT_EQ(TakeLog(), u"row-1"_s);

    table.Close();
    EXPECT_FALSE(view.Active());
    EXPECT_EQ(view.ColumnCount(), 0);
    TakeLog();
    TlmDataView().AddListener(this);
    EXPECT_EQ(TakeLog(), u"gone"_s);
}

} // namespace kovalt::test
