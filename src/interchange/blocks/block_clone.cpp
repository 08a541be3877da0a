#include "interchange/blocks/block_clone.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "interchange/clipboard/block_file.h"
#include "interchange/clipboard/library_numbers.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kovalt {
namespace {

/// Real-time calculation off for the clone; the former state comes back in every case.
class RealTimePause
{
public:
    explicit RealTimePause(TKvProject& project)
        : m_project(project)
        , m_wasOn(project.IsRealTimeCalc())
    {
        m_project.SetRealTimeCalc(false);
    }
    ~RealTimePause() { m_project.SetRealTimeCalc(m_wasOn); }
    Q_DISABLE_COPY_MOVE(RealTimePause)

    bool WasOn() const { return m_wasOn; }

private:
    TKvProject& m_project;
    bool m_wasOn;
};

/// The bill and all below it, in tree order.
std::vector<int> SubtreeOf(const TKvBillsItem& bill)
{
    std::vector<int> ids{bill.ID()};
    for (const TKvBillsItem* node : bill.Descendants())
        ids.push_back(node->ID());
    return ids;
}

QString ProcessingText(const TKvProject& project, const TKvBillsItem& bill)
{
    return (project.IsBillsProject() ? u"正在处理清单“"_s : u"正在处理分项“"_s) + bill.GetName() + u"” "_s;
}

/// Which blocks a clone tries on each bill.
struct BlockChoice
{
    std::vector<const TBlockFile*> blocks;
    bool askOnMismatch = false;
    /// The many-to-many clones of a bills project fall back on the block whose code is the longest prefix.
    bool prefixFallback = false;
    /// The one block was accepted already, after the questions of a one-to-one clone.
    bool accepted = false;
    /// Of the progress window; by default the caption's.
    QString progressTitle;
};

/// The one engine behind every clone: for each bill of the range the first block that takes it, else the prefix
/// fallback; one undo step, taken back whole on failure; a full calculation at the end when it runs in real time.
class BlockCloner
{
public:
    BlockCloner(TKvProject& project, const CloneOptions& options)
        : m_project(project)
        , m_options(options)
    {
    }

    bool Run(const QString& caption, std::span<const int> range, const BlockChoice& choice);

private:
    enum class Outcome { Done, Stop };
    Outcome CloneBill(TKvBillsItem& bill, const BlockChoice& choice);
    const TBlockFile* PrefixBlock(const TKvBillsItem& bill, const BlockChoice& choice) const;

    TKvProject& m_project;
    CloneOptions m_options;
};

bool BlockCloner::Run(const QString& caption, std::span<const int> range, const BlockChoice& choice)
{
    TKvBillsData& bills = m_project.BillsData();
    const int startId = bills.GetCurrentBillID();
    try {
        LibraryAttachments attachments(m_project);
        UndoStep step(m_project.OpManager(), caption);
        const RealTimePause realTime(m_project);
        const QString title = choice.progressTitle.isEmpty() ? caption + u"，请稍候>>>"_s : choice.progressTitle;
        const ProgressScope progress(static_cast<int>(range.size()) + 1, title);
        for (const int id : range) {
            TKvBillsItem* bill = m_project.BillsTree().FindItem(id);
            if (!bill)
                continue;
            StepProgress(1, ProcessingText(m_project, *bill));
            if (CloneBill(*bill, choice) == Outcome::Stop)
                break;
        }
        if (realTime.WasOn()) {
            StepProgress(1, u"正在进行造价计算……"_s);
            bills.CalculateAll(Side::Budget, WithRations::Yes);
        }
        step.CancelIfEmpty();
        attachments.Keep();
    } catch (const Abort&) {
        return false;
    } catch (const Error& error) {
        ShowErrorMessage(error.Message());
        return false;
    }
    if (TKvBillsItem* start = m_project.BillsTree().FindItem(startId))
        start->MakeCurrent();
    return true;
}

BlockCloner::Outcome BlockCloner::CloneBill(TKvBillsItem& bill, const BlockChoice& choice)
{
    if (choice.accepted) {
        choice.blocks.front()->ApplyTo(bill, m_options.quantityRule);
        return Outcome::Done;
    }
    for (const TBlockFile* block : choice.blocks) {
        SetProgressMessage(ProcessingText(m_project, bill).trimmed() + u",块“"_s + block->Code() + u" …”"_s);
        if (block->CanApplyTo(bill, choice.askOnMismatch, m_options.skipZero, m_options.overwrite)) {
            block->ApplyTo(bill, m_options.quantityRule);
            return Outcome::Done;
        }
    }
    if (!choice.prefixFallback || !m_project.IsBillsProject())
        return Outcome::Done;
    if (bill.HasChildren() || (m_options.skipZero && bill.GetCalcQuantity() == 0))
        return Outcome::Done;
    const TBlockFile* block = PrefixBlock(bill, choice);
    if (!block)
        return Outcome::Done;
    if (bill.HasOwnRations()) {
        switch (m_options.overwrite) {
        case OverwriteMode::Skip:
            return Outcome::Done;
        case OverwriteMode::Overwrite:
            break;
        case OverwriteMode::Ask:
            if (QuestionMessageBox(u"当前清单下已包含定额，是否覆盖？"_s, u"询问"_s, Buttons::YesNo) != Answer::Yes)
                return Outcome::Stop;
            break;
        }
    }
    block->ApplyTo(bill, m_options.quantityRule);
    return Outcome::Done;
}

const TBlockFile* BlockCloner::PrefixBlock(const TKvBillsItem& bill, const BlockChoice& choice) const
{
    const TBlockFile* best = nullptr;
    for (const TBlockFile* block : choice.blocks) {
        if (block->MatchesCodePrefix(bill) && (!best || best->Code() <= block->Code()))
            best = block;
    }
    return best;
}

std::vector<const TBlockFile*> BlocksOf(const TBlockLib& library, const QString& category)
{
    std::vector<const TBlockFile*> blocks;
    for (const auto& file : library.Files()) {
        if (category.isEmpty() || file->Category().compare(category, Qt::CaseInsensitive) == 0)
            blocks.push_back(file.get());
    }
    return blocks;
}

/// The source, what lies below it, and its later siblings with what lies below them.
std::vector<const TKvBillsItem*> MemoryWalk(const TKvBillsItem& source)
{
    std::vector<const TKvBillsItem*> walk;
    for (const TKvBillsItem* top = &source; top; top = top->NextSibling()) {
        walk.push_back(top);
        for (const TKvBillsItem* node : top->Descendants())
            walk.push_back(node);
    }
    return walk;
}

bool IsPricedLeaf(const TKvBillsItem& bill)
{
    return !bill.HasChildren() && bill.HasOwnRations() && bill.GetTotalPriceValue() != Currency();
}

/// The quick-clone folder, emptied now and removed when the clone is over.
class QuickCloneFolder
{
public:
    explicit QuickCloneFolder(const QString& path)
        : m_dir(path)
    {
        m_dir.removeRecursively();
        QDir().mkpath(m_dir.path());
    }
    ~QuickCloneFolder() { m_dir.removeRecursively(); }
    Q_DISABLE_COPY_MOVE(QuickCloneFolder)

    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QDir m_dir;
};

} // namespace

bool CloneOneToOne(TKvProject& project, const TBlockFile& block, const CloneOptions& options)
{
    TKvBillsItem* bill = project.BillsData().GetCurrentBill();
    if (!bill)
        return false;
    if (!block.CanApplyTo(*bill, true, options.skipZero, options.overwrite))
        return false;
    const int id = bill->ID();
    return BlockCloner(project, options)
        .Run(u"一对一克隆"_s, std::span(&id, 1),
             {.blocks = {&block}, .accepted = true, .progressTitle = u"正在处理，请稍候>>>"_s});
}

bool CloneOneToMany(TKvProject& project, const TBlockFile& block, const CloneOptions& options)
{
    const TKvBillsItem* bill = project.BillsData().GetCurrentBill();
    if (!bill)
        return false;
    const std::vector<int> range = SubtreeOf(*bill);
    return BlockCloner(project, options).Run(u"一对多克隆"_s, range, {.blocks = {&block}});
}

bool CloneManyToMany(TKvProject& project, const TBlockLib& library, const QString& category,
                     const CloneOptions& options)
{
    const TKvBillsItem* bill = project.BillsData().GetCurrentBill();
    if (!bill)
        return false;
    const std::vector<int> range = SubtreeOf(*bill);
    return BlockCloner(project, options)
        .Run(u"多对多克隆"_s, range, {.blocks = BlocksOf(library, category), .prefixFallback = true});
}

bool ApplyFirstMatchingBlock(const TBlockLib& library, TKvBillsItem& bill)
{
    for (const auto& block : library.Files()) {
        if (QFileInfo::exists(block->Path()) && block->CanApplyTo(bill, false, false, OverwriteMode::Skip))
            return block->ApplyTo(bill, QuantityRule::FromBill);
    }
    return false;
}

bool CloneFromMemory(TKvProject& project, int sourceId, const CloneOptions& options)
{
    TKvBillsData& bills = project.BillsData();
    const TKvBillsItem* source = project.BillsTree().FindItem(sourceId);
    const TKvBillsItem* target = bills.GetCurrentBill();
    if (!source || !target || target == source)
        return false;
    TBlockLibs& libs = GetBlockLibs();
    const QuickCloneFolder folder(libs.QuickCloneFolder());
    const int sectionKind = static_cast<int>(target->GetSectionKind());
    for (const TKvBillsItem* bill : MemoryWalk(*source)) {
        if (!IsPricedLeaf(*bill))
            continue;
        const QString path = folder.FilePath(SanitizeFileName(bills.GetBillCaption(bill->ID())) + kBlockExtension);
        if (!SaveBlockFile(project, BillsBlockRange::OfBill(*bill, sectionKind), path, BlockForm::PlainXml))
            return false;
    }
    const TBlockLib& quick = libs.LoadQuickCloneLib();
    const std::vector<int> range = SubtreeOf(*target);
    return BlockCloner(project, options)
        .Run(u"多对多克隆"_s, range, {.blocks = BlocksOf(quick, {}), .prefixFallback = true});
}

} // namespace kovalt
