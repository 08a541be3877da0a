/*
 * Asks for texts and passwords through AskText of the current prompts. A new password takes the
 * longest way: AskNewFilePassword calls AskGoodPassword twice, which puts each entry through
 * PasswordFault, and the result is given only when both entries agree.
 */
#include "foundation/messages/input_dialogs.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/text/text_helpers.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

namespace kovalt {
namespace {

constexpr int kShortestPassword = 6;
constexpr int kLongestPassword = 12;

/// Empty for a good password.
QString PasswordFault(const QString& password)
{
    const auto length = GbkLength(password);
    if (password.isEmpty())
        return u"请不要输入空密码。"_s;
    // InputQueryDialog has already trimmed the entry, so this concerns spaces inside it.
    if (password.contains(u' '))
        return u"请不要在密码中输入空格。"_s;
    if (length < kShortestPassword || length > kLongestPassword)
        return u"您输入的密码长度不合规范，请重新输入！。"_s;
    // GBK takes two bytes for a Chinese character: "密码1234" has 6 characters but a GBK length of
    // 8, so it passes the range above and is refused here.
    if (length != password.size())
        return u"请不要在密码中输入汉字。"_s;
    return {};
}

std::optional<QString> AskGoodPassword(const QString& caption, const QString& prompt)
{
    const auto password = InputQueryDialog(caption, prompt, {}, InputKind::Password);
    if (!password)
        return {};
    if (const QString fault = PasswordFault(*password); !fault.isEmpty()) {
        ShowHintMessage(fault);
        return {};
    }
    return password;
}

} // namespace

std::optional<QString> InputQueryDialog(const QString& caption, const QString& prompt, const QString& value,
                                        InputKind kind)
{
    const auto text = CurrentPrompts().AskText({caption, prompt, Trim(value), kind});
    return text ? std::optional(Trim(*text)) : std::nullopt;
}

std::optional<QString> AskFilePassword()
{
    return InputQueryDialog(u"验证密码"_s, u"请输入当前文件的密码"_s, {}, InputKind::Password);
}

std::optional<QString> AskNewFilePassword()
{
    const auto first = AskGoodPassword(u"设置密码"_s, u"请输入新密码\r\n(密码长度为6-12个字符，区分大小写)"_s);
    if (!first)
        return {};
    const auto second = AskGoodPassword(u"确认密码"_s, u"请再输入一遍新密码"_s);
    if (!second)
        return {};
    // Both hold a value by now, so this compares the texts themselves, upper and lower case
    // included.
    if (first != second) {
        ShowHintMessage(u"两次输入的密码不同，无法设置密码。"_s);
        return {};
    }
    return first;
}

// Calls AskText directly, since InputQueryDialog would trim the name.
std::optional<QString> InputNewName(const QString& name, NamePurpose purpose)
{
    if (purpose == NamePurpose::NewCategory)
        return CurrentPrompts().AskText({u"新建分类"_s, u"请输入分类名称："_s, name, InputKind::Required});
    return CurrentPrompts().AskText({u"重命名"_s, u"请输入新名称："_s, name, InputKind::Required});
}

} // namespace kovalt
