/*
 * Implements the commands that export bills as block files, import them, and clone rations from a
 * block library or from another bill. The library commands first ask for a location, then work on
 * the library found under that name and on the current bill. Cloning between bills takes two
 * commands: the first stores the source bill's ID as a property of the frame widget, and the
 * second reads it there and removes it when done.
 */
#include "views/blocks/block_commands.h"

#include "foundation/files/file_names.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "interchange/blocks/block_clone.h"
#include "interchange/blocks/block_library.h"
#include "interchange/clipboard/block_file.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "views/bills/bills_view.h"
#include "views/blocks/block_dialogs.h"
#include "views/blocks/block_manager.h"
#include "views/common/command_conditions.h"
#include "views/common/command_table.h"
#include "views/common/form_helpers.h"

#include <QFileInfo>

namespace kovalt {
namespace {

// Name of the dynamic property on the frame widget. Each frame has its own source, and it is
// stored as an ID rather than a pointer, so a bill deleted in the meantime is simply not found.
constexpr char kCloneSource[] = "kovaltCloneSource";
// Counted in GBK, where a Chinese character takes two bytes: a name of 11 such characters makes 22
// and is cut to 10 with dots added.
constexpr int kCaptionNameBytes = 20;
const QString kLibExportFailed = u"块文件导出到模板库出错。"_s;
const QString kBlockFilter = u"块(*.BLK)|*.BLK"_s;

QString DefaultBlockName(ProjectFrame& frame)
{
    return SanitizeFileName(frame.Project().BillsData().GetBillCaption()) + kBlockExtension;
}

/// The block manager when the tool pane shows it.
TFrmBlockManager* VisibleManager(ProjectFrame& frame)
{
    TFrmBlockManager* manager = frame.View<TFrmBlockManager>();
    return manager && manager->isVisible() ? manager : nullptr;
}

// A visible block manager supplies the library and category to start with. An empty result means
// that no location was chosen, and callers then stop without a message.
std::optional<BlockLocation> AskLibLocation(ProjectFrame& frame, BlockLibSelectKind kind)
{
    const TFrmBlockManager* manager = VisibleManager(frame);
    return ShowBlockLibSelect(&frame.Widget(), kind, manager ? manager->ActiveLibName() : QString(),
                              manager ? manager->GetSelectedCategory() : QString());
}

// The bills view determines the range of rows to save. False covers both a missing range and a
// failed write, so callers cannot tell the two apart.
bool SaveRowsAsBlock(ProjectFrame& frame, const QString& path)
{
    const std::optional<BillsBlockRange> range = frame.View<TKvBillsView>()->SelectBlockRows();
    return range && SaveBlockFile(frame.Project(), *range, path, BlockForm::Archive);
}

void ExportBlock(ProjectFrame& frame)
{
    const std::optional<FileChoice> file = ChooseFileToSave(
        {.folder = BlockExchangeFolder(), .fileName = DefaultBlockName(frame), .filter = kBlockFilter});
    if (!file)
        return;
    QString path = file->paths.front();
    RememberBlockFolder(path);
    // The extension is added before the existence check, so that the question is about the very
    // file that will be written.
    EnsureFileExt(path, kBlockExtension);
    if (QFileInfo::exists(path) &&
        QuestionMessageBox(u"该名称的块文件已存在，是否覆盖？"_s, u"询问"_s, Buttons::YesNo) != Answer::Yes)
        return;
    if (SaveRowsAsBlock(frame, path))
        ShowFilesWritten(frame.Widget(), {path});
}

void ImportBlock(ProjectFrame& frame)
{
    const std::optional<FileChoice> file = ChooseFileToOpen({.folder = BlockExchangeFolder(), .filter = kBlockFilter});
    if (!file)
        return;
    RememberBlockFolder(file->paths.front());
    InsertBlockFile(frame, file->paths.front(), u"导入块"_s, false);
}

bool AllowsReplacing(const QString& name)
{
    return QuestionMessageBox(u"块文件“"_s + name + u"”已存在，是否覆盖？"_s, u"询问"_s, Buttons::YesNo) == Answer::Yes;
}

/// Adds the file to the library's list unless it is there, and shows it in a visible block manager.
void ShowSavedBlock(ProjectFrame& frame, TBlockLib& lib, const QString& path)
{
    // An overwritten block is already listed and its entry is used again, which avoids a second
    // entry for the same path.
    TBlockFile* entry = lib.FindFile(path);
    if (!entry)
        entry = lib.AddFile(path);
    if (TFrmBlockManager* manager = VisibleManager(frame)) {
        // The tree is rebuilt first, so that a newly added entry is there to be selected.
        manager->RefreshActiveLibBlockTree();
        manager->SelectBlockFile(entry);
    }
}

void ExportBlockToLib(ProjectFrame& frame)
{
    const QString name = DefaultBlockName(frame);
    const std::optional<BlockLocation> location = AskLibLocation(frame, BlockLibSelectKind::SaveBlock);
    if (!location)
        return;
    TBlockLib* lib = GetBlockLibs().FindLib(location->library);
    // The folder and name are joined without a separator, so the location's folder has to end with
    // one.
    const QString path = location->folder + name;
    // A block is always filed under a category; a location that names only the library is refused
    // before anything is written.
    if (!lib || location->category.isEmpty()) {
        ShowHintMessage(kLibExportFailed);
        return;
    }
    if (QFileInfo::exists(path) && !AllowsReplacing(name))
        return;
    if (!SaveRowsAsBlock(frame, path)) {
        ShowHintMessage(kLibExportFailed);
        return;
    }
    ShowSavedBlock(frame, *lib, path);
}

void BatchExportBlocksToLib(ProjectFrame& frame)
{
    TKvProject& project = frame.Project();
    const std::optional<BlockLocation> location = AskLibLocation(frame, BlockLibSelectKind::BatchSave);
    if (!location)
        return;
    TBlockLib* lib = GetBlockLibs().FindLib(location->library);
    if (!lib || location->category.isEmpty()) {
        ShowHintMessage(kLibExportFailed);
        return;
    }
    const bool ask = location->askBeforeReplacing;
    const TKvWaitCursor wait;
    // The callback decides for each existing name: with asking switched off it agrees at once and
    // the block is replaced, otherwise the user's answer counts. The current bill is dereferenced
    // here, so the command relies on its OnBill condition.
    if (!SaveBillsAsBlocks(project, *project.BillsData().GetCurrentBill(), *lib, location->folder,
                           [ask](const QString& name) { return !ask || AllowsReplacing(name); }))
        ShowHintMessage(kLibExportFailed);
}

void CloneFromBlockLib(ProjectFrame& frame)
{
    TKvProject& project = frame.Project();
    // Remembered before the dialogs and the cloning, so that the view can return to this bill at
    // the end, even when the user cancels.
    const int current = project.BillsData().GetCurrentBillID();
    const std::optional<BlockLocation> location = AskLibLocation(frame, BlockLibSelectKind::Clone);
    TBlockLib* lib = location ? GetBlockLibs().FindLib(location->library) : nullptr;
    if (lib) {
        const std::optional<CloneOptions> options = ShowBlockCloneOptions(&frame.Widget(), OverwriteMode::Overwrite);
        if (options)
            CloneManyToMany(project, *lib, location->category == kAllCategories ? QString() : location->category,
                            *options);
    }
    frame.View<TKvBillsView>()->LocateBill(current);
}

// Looks the ID up on every call. Null means that nothing was marked or that the tree no longer has
// the bill.
const TKvBillsItem* CloneSource(ProjectFrame& frame)
{
    const QVariant id = frame.Widget().property(kCloneSource);
    return id.isValid() ? frame.Project().BillsTree().FindItem(id.toInt()) : nullptr;
}

QString CloneFromMemCaption(ProjectFrame& frame)
{
    const TKvBillsItem* source = CloneSource(frame);
    if (!source)
        return u"由“克隆到”克隆"_s;
    // The bill's own code comes first; GetB_Code stands in only when that is empty.
    const QString code = source->GetCode().isEmpty() ? source->GetB_Code() : source->GetCode();
    QString name = source->GetName();
    if (GbkLength(name) > kCaptionNameBytes)
        name = CutToGbkLength(name, kCaptionNameBytes) + u"..."_s;
    return u"由“%1”克隆"_s.arg(code + u' ' + name);
}

void CloneToMem(ProjectFrame& frame)
{
    // The rows are selected first and the current bill's ID is read afterwards, so the source is
    // whatever bill is current after the selection.
    frame.View<TKvBillsView>()->SelectBlockRows();
    frame.Widget().setProperty(kCloneSource, frame.Project().BillsData().GetCurrentBillID());
}

void CloneFromMem(ProjectFrame& frame)
{
    const TKvBillsItem* source = CloneSource(frame);
    const TKvBillsItem* target = frame.Project().BillsData().GetCurrentBill();
    // Repeats the menu's condition, since a bill cannot be its own source and either one may be
    // missing.
    if (!source || !target || source == target)
        return;
    const std::optional<CloneOptions> options = ShowBlockCloneOptions(&frame.Widget(), OverwriteMode::Overwrite);
    if (!options)
        return;
    CloneFromMemory(frame.Project(), source->ID(), *options);
    // An invalid QVariant removes the property, so each marking serves one cloning. Cancelling the
    // options returns earlier and keeps the source for another try.
    frame.Widget().setProperty(kCloneSource, QVariant());
}

} // namespace

// Each command needs OnBill, directly or within its own condition; the functions above count on
// that when they use the current bill.
void AddBlockCommands(CommandTable& commands)
{
    commands.AddForProject({
        {.id = u"actnExpBlock",
         .caption = u"导出块"_s,
         .icon = u"document-export"_s,
         .enabled = OnBill,
         .run = ExportBlock},
        {.id = u"actnImpBlock",
         .caption = u"导入块"_s,
         .icon = u"document-import"_s,
         .enabled = OnBill,
         .run = ImportBlock},
        {.id = u"actnExpBlockToLib", .caption = u"导出块到模板库"_s, .enabled = OnBill, .run = ExportBlockToLib},
        {.id = u"actnBatchExpBlocksToLib",
         .caption = u"生成块模板"_s,
         .enabled = OnBill,
         .run = BatchExportBlocksToLib},
        {.id = u"actnCloneFromBlockLib", .caption = u"从模板克隆定额"_s, .enabled = OnBill, .run = CloneFromBlockLib},
        {.id = u"actnCloneToMem", .caption = u"克隆到→"_s, .enabled = OnBill, .run = CloneToMem},
        {.id = u"actnCloneFromMem",
         .caption = u"由“克隆到”克隆"_s,
         .enabled =
             [](ProjectFrame& frame) {
                 // Also requires a marked source that still exists and differs from the current
                 // bill, so the command turns off while the source itself is selected.
                 return OnBill(frame) && CloneSource(frame) &&
                        CloneSource(frame) != frame.Project().BillsData().GetCurrentBill();
             },
         .captionNow = CloneFromMemCaption,
         .run = CloneFromMem},
    });
}

} // namespace kovalt
