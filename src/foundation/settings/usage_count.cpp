#include "foundation/settings/usage_count.h"

#include "foundation/settings/config_info.h"
#include "foundation/settings/version.h"
#include "platform/date_time.h"
#include "platform/strings.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace kovalt {
namespace {

constexpr int kTimeoutMs = 10'000;

QString JsonText(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.sliced(1, array.size() - 2));
}

// Written by hand because a JSON object would sort the members.
QString UsageRecord(const QString& eventCode)
{
    return uR"({"product":%1,"version":%2,"countdate":%3,"codekey":%4})"_s.arg(
        JsonText(QCoreApplication::applicationName()), JsonText(GetAppVersion()),
        JsonText(DateTime::Today().ToDateString()), JsonText(eventCode));
}

} // namespace

void SendUsageCount(const QString& eventCode)
{
    const QUrl address(GetConfigInfo().GetUsageCounterURL());
    if (!address.scheme().startsWith(u"http") || !QCoreApplication::instance())
        return;

    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
    request.setTransferTimeout(kTimeoutMs);
    auto* network = new QNetworkAccessManager(QCoreApplication::instance());
    QObject::connect(network, &QNetworkAccessManager::finished, network, &QObject::deleteLater);
    network->post(request, QUrl::toPercentEncoding(UsageRecord(eventCode)));
}

} // namespace kovalt
