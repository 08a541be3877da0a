#pragma once

#include "interchange/clipboard/clip_document.h"
#include "interchange/clipboard/clip_writer.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kovalt {

class TKvProject;

/// How a block file holds its document: in the archive container, as usual, or as plain XML.
enum class BlockForm { Archive, PlainXml };

/// The document of a block file in either form. Nothing is written: a plain block stays as it is on disk.
/// Throws FileError when the file cannot be read, and Abort after the warning about a damaged container.
QByteArray ReadBlockBytes(const QString& fileName);
ClipDocument LoadBlockFile(const QString& fileName);
/// Writes the bills as a block file. False, after a warning, when the file could not be written.
bool SaveBlockFile(TKvProject& project, const BillsBlockRange& range, const QString& fileName, BlockForm form);
bool SaveBlockBytes(QByteArrayView document, const QString& fileName, BlockForm form);

/// What a block shows before it is pasted: its bills in tree order and the rations of each, all as text.
struct BlockPreview
{
    struct Bill
    {
        QString code, bCode, name, units, quantity, unitPrice, designQuantity, designPrice;
        QString id, parentId, nextSiblingId;
    };
    struct Ration
    {
        QString billId, code, name, unit, quantity, quantityXS, feeKind, adjustState, serialNo, quantityExpr;
    };
    std::vector<Bill> bills;
    std::vector<Ration> rations;
    /// The file name, then "[导出时间] …", "[建设项目] …", "[工程名称] …" and "[版 本 号] …"; empty without `块信息`.
    QStringList info;
};

/// Empty for a block too old to read.
BlockPreview PreviewBlock(const ClipDocument& document, const QString& fileName = {});

} // namespace kovalt
