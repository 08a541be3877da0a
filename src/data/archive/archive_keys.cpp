/*
 * Maps each kind of archive to the key that its body is enciphered with. A setting in the ini file
 * takes precedence over the table of defaults, and a setting that is no usable key becomes an
 * empty array, which RequireUsableKey turns into a message for the user. Callers pass the
 * resulting kind key to BodyKey, which combines it with the salt of a file's header.
 */
#include "data/archive/archive_keys.h"

#include "data/archive/file_header.h"
#include "foundation/settings/config_info.h"
#include "platform/digests.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {

namespace {

// Counted in bytes; the message in RequireUsableKey doubles both limits into 16 and 112
// hexadecimal digits.
constexpr qsizetype kShortestKey = 8;
constexpr qsizetype kLongestKey = 56;

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f');
}

struct KeySetting
{
    const char16_t* name;
    const char* defaultHex;
};

// In the order of ArchiveKey.
constexpr KeySetting kKeySettings[] = {
    {u"Project", "e93b6f0c2d58a71e4b3c9f06d2e5a18b7c4f93e0a6d1b85c2f7e3a94d06b1c58"},
    {u"RationLib", "3b9e17c45a0d82f6e1b4739c05ad2e8f64c1b7093da5e2f8"},
    {u"FeeRate", "c82f5b1e9047d3a6b5e80c2f7914ad3b6ec5f0821d9a47e3"},
    {u"UnitPrice", "5e07a9c3d18b246fe3905bc74a1f8d26c3e95b0a7f12d846"},
    {u"CommonData", "96b3e0d27f4a185cc5e2a97b30d8f16e49a2c75b81d0f3e7"},
    {u"BillsFairy", "a4d21f8e6c3b975052e8b1d47c0f9a36e5b28d174fc06a93"},
    {u"ReportTemplate", "0f8c3e5a9b26d471c8e50b3f2a97d16e84c2b5f90a3d7e61b48f25c9e07a1d36"},
};

QString SettingName(ArchiveKey kind)
{
    // The enum value is the index, so a new ArchiveKey needs its row at the same place in the
    // table.
    return QString::fromUtf16(kKeySettings[static_cast<int>(kind)].name);
}

QString SettingValue(ArchiveKey kind)
{
    return IniFile(TKvConfigInfo::GetIniFileName()).ReadString(u"ArchiveKeys"_s, SettingName(kind));
}

} // namespace

QByteArray GetArchiveKey(ArchiveKey kind)
{
    const QString hex = SettingValue(kind);
    if (hex.isEmpty())
        return DefaultArchiveKey(kind);
    // fromHex skips characters that are not digits instead of failing, so a mistyped setting would
    // otherwise yield a shorter, wrong key.
    const bool isHex = hex.size() % 2 == 0 && std::ranges::all_of(hex, [](QChar c) { return IsHexDigit(c); });
    const QByteArray key = isHex ? QByteArray::fromHex(hex.toLatin1()) : QByteArray();
    // Sixteen digits give 8 bytes and pass; fourteen give 7 and count as unusable.
    return key.size() >= kShortestKey && key.size() <= kLongestKey ? key : QByteArray();
}

void RequireUsableKey(const QByteArray& key, ArchiveKey kind)
{
    if (key.isEmpty())
        throw FileError(u"Kovalt.ini 中 [ArchiveKeys] 的设置 %1 不是可用的密钥：应为 %2 到 %3 位十六进制数字。"
                        u"请改正这一设置，或删去它以使用默认值。"_s.arg(SettingName(kind))
                            .arg(kShortestKey * 2)
                            .arg(kLongestKey * 2));
}

QString ArchiveKeyNote(ArchiveKey kind)
{
    if (SettingValue(kind).isEmpty())
        return {};
    return u"\n文件是按 Kovalt.ini 中 [ArchiveKeys] 的设置 %1 读取的；如果这一设置有误，请改正它。"_s.arg(
        SettingName(kind));
}

QByteArray DefaultArchiveKey(ArchiveKey kind)
{
    return QByteArray::fromHex(kKeySettings[static_cast<int>(kind)].defaultHex);
}

QByteArray BodyKey(const TKvFileHeader& header, const QByteArray& kindKey)
{
    if (header.GetKeyBinding() == KeyBinding::BuiltIn)
        return kindKey;
    if (header.GetKeyBinding() != KeyBinding::Salted || kindKey.isEmpty())
        return {};
    // Encrypt works in place, so it gets a copy and the header keeps its salt.
    QByteArray key = header.Salt();
    Blowfish(kindKey).Encrypt(key);
    return key;
}

} // namespace kovalt
