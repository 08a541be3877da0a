/*
 * Reads and writes bills blocks on disk, either packed in the stream archive container or as plain
 * XML, and flattens a block into text rows for a preview. Reading tells the two forms apart by the
 * first bytes, not by the file name. A packed file is inflated piece by piece into a
 * ClipDocumentFeed; a plain one is read whole and handed over as a single piece. Saving runs the
 * other way, with the bills writer writing straight into the packer. The preview walks the bill
 * tree twice, for the bills and then for their rations.
 */
#include "interchange/clipboard/block_file.h"

#include "data/archive/stream_archivers.h"
#include "foundation/messages/message_boxes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/xml.h"

#include <QFileInfo>

namespace kovalt {
namespace {

/// The start of the header of a common stream archive: its length byte and its product name.
QByteArray ArchiveMagic()
{
    QByteArray header(kStreamHeaderSize, '\0');
    StampCommonStreamHeader(header);
    // header[0] is the length of the name that follows, so a length of 20 gives 21 bytes. It goes
    // through unsigned char because a length above 127 could otherwise turn negative.
    return header.first(1 + static_cast<unsigned char>(header[0]));
}

// Anything shorter than a whole header counts as plain, even when it begins with the right name.
bool IsArchivedBlock(QByteArrayView bytes)
{
    return bytes.size() >= kStreamHeaderSize && bytes.startsWith(ArchiveMagic());
}

// As much of the file as shows its form; a file that cannot be opened is refused as ReadFile refuses it.
QByteArray FileStart(const QString& fileName)
{
    QFile file(NormalizePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return ReadFile(fileName);
    // A file shorter than the header gives fewer bytes, which IsArchivedBlock then takes as plain.
    return file.read(kStreamHeaderSize);
}

// Adds the bill and then those below it, parent before child. A top bill gets parent -1, since the
// parent it names is not among the rows of the preview; the others keep `父编号` as stored.
void AddBillRows(const ClipBill& bill, bool top, BlockPreview& preview)
{
    const ClipRecord& r = bill.bill;
    preview.bills.push_back({.code = r.Text(u"编号"),
                             .bCode = r.Text(u"清单编号"),
                             .name = r.Text(u"名称"),
                             .units = r.Text(u"单位"),
                             .quantity = r.Text(u"数量"),
                             .unitPrice = r.Text(u"单价"),
                             .designQuantity = r.Text(u"设计数量1"),
                             .designPrice = r.Text(u"经济指标"),
                             .id = r.Text(u"序号"),
                             .parentId = top ? u"-1"_s : r.Text(u"父编号"),
                             .nextSiblingId = r.Text(u"兄弟编号")});
    for (const ClipBill& child : bill.children)
        AddBillRows(child, false, preview);
}

void AddRationRows(const ClipBill& bill, BlockPreview& preview)
{
    for (const ClipRation& element : bill.rations) {
        const ClipRecord& r = element.ration;
        // Has is true for an attribute that is present but empty, so an empty `数量计算公式` still wins
        // over `工程量计算公式`.
        const QString expression = r.Has(u"数量计算公式") ? r.Text(u"数量计算公式") : r.Text(u"工程量计算公式");
        preview.rations.push_back({.billId = r.Text(u"清单编号"),
                                   .code = r.Text(u"编号"),
                                   .name = r.Text(u"名称"),
                                   .unit = r.Text(u"单位"),
                                   .quantity = r.Text(u"数量"),
                                   .quantityXS = r.Text(u"工程量系数"),
                                   .feeKind = r.Text(u"取费类别"),
                                   .adjustState = r.Text(u"调整状态"),
                                   .serialNo = r.Text(u"系列号"),
                                   .quantityExpr = expression});
    }
    for (const ClipBill& child : bill.children)
        AddRationRows(child, preview);
}

} // namespace

QByteArray ReadBlockBytes(const QString& fileName)
{
    // A plain block holds what the packed one unpacks to.
    QByteArray bytes = ReadFile(fileName, static_cast<qint64>(kLargestBlock));
    if (!IsArchivedBlock(bytes))
        return bytes;
    TKvCommonStreamArchiver archiver;
    if (!archiver.SetFileName(fileName))
        throw Abort();
    std::optional<QByteArray> stream = archiver.ExtractToStream();
    if (!stream)
        throw Abort();
    return std::move(*stream);
}

ClipDocument LoadBlockFile(const QString& fileName)
{
    // A packed block is read as it is inflated, so that its document, which may be larger than the section's own file,
    // is never held whole.
    ClipDocumentFeed feed(ClipKind::Bills);
    const BlockSink read = [&feed](QByteArrayView piece) { feed.Add(piece); };
    try {
        if (IsArchivedBlock(FileStart(fileName))) {
            TKvCommonStreamArchiver archiver;
            if (!archiver.SetFileName(fileName) || !archiver.ExtractTo(read))
                throw Abort();
        } else {
            read(ReadFile(fileName, static_cast<qint64>(kLargestBlock)));
        }
        return feed.Finish();
    } catch (const XmlTooLarge& error) {
        // Adds the file name, which the reader does not know; other errors pass through unchanged.
        throw FileError(u"块文件“%1”已拒绝读入：%2"_s.arg(QFileInfo(fileName).fileName(), error.Message()));
    }
}

bool SaveBlockBytes(QByteArrayView document, const QString& fileName, BlockForm form)
{
    if (form == BlockForm::Archive)
        return TKvCommonStreamArchiver().SaveToFile(document, fileName);
    try {
        // Checked before ReplaceFile, so that a document refused here leaves the file on disk as
        // it was.
        RequireReadableSize(document, kLargestBlock);
        ReplaceFile(fileName, document);
        return true;
    } catch (const FileError& error) {
        ShowWarningMessage(error.Message());
        return false;
    }
}

bool SaveBlockFile(TKvProject& project, const BillsBlockRange& range, const QString& fileName, BlockForm form)
{
    // Packed, the document goes into the packer as it is written, so that it is never held whole.
    if (form == BlockForm::Archive) {
        return TKvCommonStreamArchiver().SaveToFile([&](QIODevice& device) { WriteBillsBlock(project, range, device); },
                                                    fileName);
    }
    return SaveBlockBytes(BillsBlockBytes(project, range), fileName, form);
}

BlockPreview PreviewBlock(const ClipDocument& document, const QString& fileName)
{
    BlockPreview preview;
    if (document.IsOldBlock())
        return preview;
    for (const ClipBill& bill : document.bills)
        AddBillRows(bill, true, preview);
    // A second walk in the same order, so that rations follow the order of their bills.
    // Count-price items are not part of the preview.
    for (const ClipBill& bill : document.bills)
        AddRationRows(bill, preview);
    if (document.blockInfo) {
        const ClipRecord& info = *document.blockInfo;
        preview.info = {QFileInfo(fileName).fileName(), u"[导出时间] "_s + info.Text(u"导出时间"),
                        u"[建设项目] "_s + info.Text(u"建设项目"), u"[工程名称] "_s + info.Text(u"工程名称"),
                        u"[版 本 号] "_s + info.Text(u"版本号")};
    }
    return preview;
}

} // namespace kovalt
