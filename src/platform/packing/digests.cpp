#include "platform/digests.h"

#include "platform/errors.h"
#include "platform/strings.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>
#include <vector>

#include <nettle/blowfish.h>
#include <nettle/memops.h>
#include <nettle/pbkdf2.h>

namespace kovalt {
namespace {

const std::uint8_t* BytesOf(QByteArrayView data)
{
    return reinterpret_cast<const std::uint8_t*>(data.isEmpty() ? "" : data.data());
}

std::uint8_t* BlocksOf(std::span<char> data)
{
    if (data.size() % Blowfish::kBlockSize != 0)
        throw Error(u"加密数据的长度不正确。"_s);
    return reinterpret_cast<std::uint8_t*>(data.data());
}

} // namespace

Blowfish::Blowfish(QByteArrayView key)
    : m_context(std::make_unique<blowfish_ctx>())
{
    if (key.size() < BLOWFISH_MIN_KEY_SIZE || key.size() > BLOWFISH_MAX_KEY_SIZE)
        throw Error(u"密钥的长度不正确。"_s);
    // A key that Nettle calls weak still works, and a file may have been written with it.
    blowfish_set_key(m_context.get(), key.size(), BytesOf(key));
}

Blowfish::~Blowfish() = default;

void Blowfish::Encrypt(std::span<char> data) const
{
    std::uint8_t* blocks = BlocksOf(data);
    blowfish_encrypt(m_context.get(), data.size(), blocks, blocks);
}

void Blowfish::Decrypt(std::span<char> data) const
{
    std::uint8_t* blocks = BlocksOf(data);
    blowfish_decrypt(m_context.get(), data.size(), blocks, blocks);
}

QByteArray Pbkdf2(QByteArrayView password, QByteArrayView salt, int iterations, int length)
{
    QByteArray key(length, Qt::Uninitialized);
    pbkdf2_hmac_sha256(password.size(), BytesOf(password), std::max(iterations, 1), salt.size(), BytesOf(salt),
                       key.size(), reinterpret_cast<std::uint8_t*>(key.data()));
    return key;
}

bool SameDigest(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && memeql_sec(BytesOf(a), BytesOf(b), a.size()) != 0;
}

QString Md5Hex(QByteArrayView data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

QByteArray RandomBytes(int count)
{
    std::vector<quint32> words(count / sizeof(quint32) + 1);
    QRandomGenerator::system()->fillRange(words.data(), std::ssize(words));
    return {reinterpret_cast<const char*>(words.data()), count};
}

QString NewGuidText()
{
    return QUuid::createUuid().toString().toUpper();
}

} // namespace kovalt
