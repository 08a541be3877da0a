/*
 * Stores a backup list as a JSON array with one object for each entry, and reads it back. ToJson
 * and FromJson must use the same keys, because a key that does not match is read as a default
 * value without an error.
 */
#include "model/history/info_pack.h"

#include "platform/files.h"
#include "platform/strings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kovalt {
namespace {

QJsonObject ToJson(const BackupEntry& entry)
{
    return {
        {u"ID"_s, entry.id},
        {u"Name"_s, entry.name},
        {u"CanRepleace"_s, entry.isDaily},
        {u"ModifiedTime"_s, entry.modifiedTime.Days()},
        {u"MemoString"_s, entry.memo},
        {u"FileDir"_s, entry.fileDir},
        {u"FileState"_s, entry.fileState},
        {u"SaveType"_s, entry.saveType},
        {u"Flag"_s, entry.flag},
    };
}

// A missing or mistyped value becomes 0, false or an empty text, so an incomplete object still
// gives an entry.
BackupEntry FromJson(const QJsonObject& object)
{
    return {
        .id = object[u"ID"].toInt(),
        .name = object[u"Name"].toString(),
        .isDaily = object[u"CanRepleace"].toBool(),
        .modifiedTime = DateTime(object[u"ModifiedTime"].toDouble()),
        .memo = object[u"MemoString"].toString(),
        .fileDir = object[u"FileDir"].toString(),
        .fileState = object[u"FileState"].toString(),
        .saveType = object[u"SaveType"].toString(),
        .flag = object[u"Flag"].toInt(),
    };
}

} // namespace

std::vector<BackupEntry> ReadInfoPack(const QString& fileName)
{
    const QJsonDocument document = QJsonDocument::fromJson(ReadFile(fileName));
    // Text that does not parse gives a null document, so this one test catches both broken JSON
    // and a root that is no array. An empty array is a valid, empty list.
    if (!document.isArray())
        throw FileError(u"备份列表[%1]已损坏。"_s.arg(fileName));
    std::vector<BackupEntry> entries;
    for (const QJsonArray array = document.array(); const auto& value : array)
        entries.push_back(FromJson(value.toObject()));
    return entries;
}

void WriteInfoPack(const QString& fileName, std::span<const BackupEntry> entries)
{
    QJsonArray array;
    for (const BackupEntry& entry : entries)
        array.append(ToJson(entry));
    ReplaceFile(fileName, QJsonDocument(array).toJson());
}

} // namespace kovalt
