#pragma once

#include "interchange/blocks/block_clone.h"

#include <QString>

#include <optional>

class QWidget;

namespace kovalt {

/// What the location dialog is for; 3 offers the overwrite question, 4 the choice "全部分类".
enum class BlockLibSelectKind { ImportBlock = 0, MoveBlock = 1, SaveBlock = 2, BatchSave = 3, Clone = 4 };

inline const QString kAllCategories = QStringLiteral("全部分类");

struct BlockLocation
{
    QString library;
    /// "全部分类" for every category.
    QString category;
    /// With its trailing "/": the category's folder, or the library's for every category.
    QString folder;
    bool askBeforeReplacing = true;
};

/// "位置选择": a library and a category of the user's block libraries. Nothing when cancelled.
std::optional<BlockLocation> ShowBlockLibSelect(QWidget* parent, BlockLibSelectKind kind, const QString& library,
                                                const QString& category);
/// "新建块模板库": the trimmed name typed. Nothing when cancelled.
std::optional<QString> AskNewBlockLibName(QWidget* parent);
/// "克隆块": asks first when the default is OverwriteMode::Ask. Nothing when cancelled.
std::optional<CloneOptions> ShowBlockCloneOptions(QWidget* parent, OverwriteMode overwriteDefault);

} // namespace kovalt
