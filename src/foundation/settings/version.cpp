#include "foundation/settings/version.h"

#include "foundation/messages/message_boxes.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "version_number.h"

#include <QStringList>

namespace kovalt {
namespace {

constexpr int kPartCount = std::tuple_size_v<VersionParts>;

QStringView OrZero(QStringView version)
{
    return version.isEmpty() ? QStringView(u"0.0.0.0") : version;
}

} // namespace

QString GetAppVersion(int parts)
{
    if (parts > kPartCount)
        return {};
    QStringList texts;
    for (int i = 0; i < parts; ++i)
        texts += QString::number(kAppVersion[i]);
    return texts.join(u'.');
}

std::optional<VersionParts> ParseVersionText(QStringView text)
{
    const QList<QStringView> texts = text.split(u'.');
    VersionParts parts{};
    for (int i = 0; i < kPartCount; ++i) {
        parts[i] = StrToIntDef(texts.value(i), -1);
        if (parts[i] < 0)
            return std::nullopt;
    }
    return parts;
}

int CompareVersionText(QStringView a, QStringView b, int count)
{
    if (SameText(OrZero(a), OrZero(b)))
        return 0;
    const auto first = ParseVersionText(OrZero(a));
    const auto second = ParseVersionText(OrZero(b));
    if (!first || !second) {
        ShowWarningMessage(u"无法比较文件版本！"_s);
        return kVersionsNotComparable;
    }
    for (int i = 0; i < std::min(count, kPartCount); ++i) {
        if ((*first)[i] != (*second)[i])
            return (*first)[i] > (*second)[i] ? i + 1 : -(i + 1);
    }
    return 0;
}

} // namespace kovalt
