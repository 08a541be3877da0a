/*
 * Fills a large in-memory table with synthetic resource lines and times the basic table operations
 * on it, one after another. The suite itself only starts a new process, in which the measurements
 * run. They share one table and their order matters: the indexes exist before the rows, memory is
 * read right after filling, re-keying relies on the bill ids set while filling, and deletion comes
 * last because it uses up the rows. Row counts grow with the scale option, while the number of
 * runs stays fixed.
 */
#include "dataset_bench.h"

#include "data/dataset/record_table.h"
#include "data/history/operation_manager.h"
#include "data/provider/custom_provider.h"
#include "platform/strings.h"

#include <QFile>

namespace kovalt::bench {

namespace {

// At scale 1 there are 160,000 / 8 = 20,000 rations. Five runs of 20,000 touched lines reach
// 100,000 lines, so neither re-keying nor deleting runs out of rows; a change to one of these
// numbers must keep it so.
constexpr int kLines = 160000;
constexpr int kLinesPerRation = 8;
constexpr int kResources = 1500;
constexpr int kTouched = 20000;
constexpr int kRuns = 5;
// Over 160,000 lines this comes to three changes for each line and a fourth for the first 20,000.
constexpr int kUndoneValues = 500000;

// The shape of a ration's resource lines.
#define KOVALT_LINE_COLUMNS(COLUMN, TWINS)                                                                             \
    COLUMN(RationID, Integer, .key = true)                                                                             \
    COLUMN(LineID, Integer, .key = true)                                                                               \
    COLUMN(BillID, Integer)                                                                                            \
    COLUMN(ResourceID, Integer)                                                                                        \
    COLUMN(Type, Integer)                                                                                              \
    COLUMN(Flag, Integer)                                                                                              \
    COLUMN(Library, Integer)                                                                                           \
    COLUMN(Code, WideString)                                                                                           \
    COLUMN(Name, WideString)                                                                                           \
    COLUMN(Specs, WideString)                                                                                          \
    COLUMN(Unit, WideString)                                                                                           \
    COLUMN(NormCode, WideString)                                                                                       \
    COLUMN(NormName, WideString)                                                                                       \
    COLUMN(NormSpecs, WideString)                                                                                      \
    COLUMN(NormUnit, WideString)                                                                                       \
    COLUMN(NormQuantity, Float)                                                                                        \
    COLUMN(CustomQuantity, Float)                                                                                      \
    COLUMN(RationQuantity, Float)                                                                                      \
    COLUMN(Minor1, Float)                                                                                              \
    COLUMN(Minor2, Float)                                                                                              \
    COLUMN(Minor3, Float)                                                                                              \
    TWINS(Quantity, TenderQuantity, Float)                                                                             \
    TWINS(Price, TenderPrice, Currency)                                                                                \
    TWINS(BasePrice, TenderBasePrice, Currency)                                                                        \
    TWINS(Amount, TenderAmount, Currency)

// The column list above supplies the typed setters used below. A TWINS entry stands for a pair of
// columns, and its setter can take the side to write.
class Line : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_LINE_COLUMNS)
};

// Linux gives the resident size in kB, so "VmRSS: 204800 kB" returns 200. A status file that
// cannot be opened yields 0.
double ResidentMegabytes()
{
    QFile status(u"/proc/self/status"_s);
    const QByteArray text = status.open(QFile::ReadOnly) ? status.readAll() : QByteArray();
    return text.mid(text.indexOf("VmRSS:")).simplified().split(' ').value(1).toDouble() / 1024;
}

// Derives every value from the line's number alone, so each run of the program builds the same
// table.
void Fill(Line& line, int number)
{
    const int resource = static_cast<int>(number * 7919LL % kResources);
    // The offset gives every code seven digits, so codes sort as text in the same order as their
    // numbers.
    const QString code = QString::number(1000000 + resource);
    line.SetRationID(number / kLinesPerRation);
    line.SetLineID(number);
    line.SetBillID(0);
    line.SetResourceID(resource);
    // The eight lines of a ration get types 0, 0, 1, 1, 2, 2, 3, 3, so the ration index has to
    // fall back on the code to order each pair.
    line.SetType(number % kLinesPerRation / 2);
    for (const auto column : {Line::Col::Code, Line::Col::Name, Line::Col::Specs, Line::Col::Unit, Line::Col::NormCode,
                              Line::Col::NormName, Line::Col::NormSpecs, Line::Col::NormUnit})
        line.Set(column, code);
    for (const Side side : {Side::Budget, Side::Tender}) {
        line.SetQuantity(side, number * 0.001);
        line.SetPrice(side, Currency::FromInteger(resource));
        line.SetBasePrice(side, Currency::FromInteger(resource));
        line.SetAmount(side, {});
    }
}

// Records a mass change of amounts as one undo step, then times taking it back and repeating it.
// Redo depends on the undo just before it. The table must not be empty, because its size is the
// divisor that wraps the changes round to the first line.
void MeasureUndo(RecordTable<Line>& table, int values)
{
    TlmOperationManager history;
    history.AddDataSet(table);
    const RecordRange<Line> lines = table.Records();
    Report("dataset_undo_record", Milliseconds([&] {
               // The step is opened and closed inside the timed call, so finishing it counts as
               // recording.
               const UndoStep step(history, u"prices"_s);
               // Amounts start at zero and the raw value starts at 1, so even the first write to a
               // line changes it.
               for (int change = 0; change < values; ++change)
                   lines[change % lines.size()].SetAmount(Currency::FromRaw(change + 1));
           }));
    Report("dataset_undo", Milliseconds([&] { history.Undo(); }));
    Report("dataset_redo", Milliseconds([&] { history.Redo(); }));
    // The history is local and ends with this function, while the table is still to be used for
    // the deletions.
    table.SetUseSavePoint(false);
}

/// In a process of its own, so that the growth of its memory is the table's.
void Run(const Options& options)
{
    RunInOwnProcess({u"--dataset-alone"_s, u"--scale"_s, QString::number(options.scale)});
}

const Registration kSuite("dataset", &Run);

} // namespace

void MeasureDataset(const Options& options)
{
    const int count = kLines * options.scale;
    const int touched = kTouched * options.scale;
    // Taken before the table exists, so that the difference below covers the rows and their
    // indexes.
    const double memoryBefore = ResidentMegabytes();
    RecordTable<Line> table;
    table.SetProvider(std::make_unique<TlmMemoryProvider>());
    // The indexes are added before any row, so dataset_add includes the cost of maintaining them.
    const auto byRation = table.AddIndex(u"idxRation", u"RationID;Type;Code");
    table.AddIndex(u"idxResource", u"ResourceID");
    table.AddIndex(u"idxBill", u"BillID");
    table.Open();

    Report("dataset_add", Milliseconds([&] {
               for (int number = 0; number < count; ++number)
                   table.AddRecord([&](Line& line) { Fill(line, number); });
           }));
    Report("dataset_mb", ResidentMegabytes() - memoryBefore);
    table.AcceptChanges();

    Report("dataset_read_ranges", MedianMilliseconds(kRuns, [&] {
               Currency total;
               for (int ration = 0; ration < count / kLinesPerRation; ++ration) {
                   // Only the first key column is given, which selects all the lines of one
                   // ration.
                   for (const Line& line : byRation.Range(ration))
                       total += line.Price();
               }
           }));

    // This view on the bill index stays open while the bill ids change, so its upkeep is part of
    // the time.
    RecordView<Line> view(table, u"idxBill"_s);
    view.Open();
    int position = 0;
    Report("dataset_rekey", MedianMilliseconds(kRuns, [&] {
               for (const int end = position + touched; position < end; ++position)
                   table.GetRecord(position)->SetBillID(1);
           }));
    MeasureUndo(table, kUndoneValues * options.scale);
    Report("dataset_delete", MedianMilliseconds(kRuns, [&] {
               // The first row is removed each time, so the rows behind it move up and index 0 is
               // valid as long as any row is left.
               for (int deleted = 0; deleted < touched; ++deleted)
                   table.DeleteAt(0);
           }));
}

} // namespace kovalt::bench
