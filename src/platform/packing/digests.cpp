#include "platform/digests.h"

#include "platform/errors.h"
#include "platform/strings.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <system_error>
#include <thread>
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

// Each block is enciphered on its own, so a large span is shared out among a few threads, with the same result. The
// calling thread takes the last share.
void ShareOut(std::span<char> data, const std::function<void(std::span<char>)>& work)
{
    constexpr std::size_t kSmallestShare = 1 << 20;
    constexpr std::size_t kMostThreads = 4;
    BlocksOf(data); // a length that is not whole blocks is refused before any share changes
    const std::size_t threads = std::clamp<std::size_t>(
        std::min<std::size_t>(data.size() / kSmallestShare, std::thread::hardware_concurrency()), 1, kMostThreads);
    const std::size_t blocks = data.size() / Blowfish::kBlockSize;
    const std::size_t share = (blocks + threads - 1) / threads * Blowfish::kBlockSize;
    std::vector<std::jthread> helpers;
    std::size_t start = 0;
    try {
        for (; start + share < data.size(); start += share)
            helpers.emplace_back(work, data.subspan(start, share));
    } catch (const std::system_error&) {
        // The system gives no further thread: the rest is done here.
    }
    work(data.subspan(start));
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
    ShareOut(data, [this](std::span<char> share) {
        std::uint8_t* blocks = BlocksOf(share);
        blowfish_encrypt(m_context.get(), share.size(), blocks, blocks);
    });
}

void Blowfish::Decrypt(std::span<char> data) const
{
    ShareOut(data, [this](std::span<char> share) {
        std::uint8_t* blocks = BlocksOf(share);
        blowfish_decrypt(m_context.get(), share.size(), blocks, blocks);
    });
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

Md5Stream::Md5Stream()
    : m_hash(std::make_unique<QCryptographicHash>(QCryptographicHash::Md5))
{
}

Md5Stream::~Md5Stream() = default;

void Md5Stream::Add(QByteArrayView piece)
{
    m_hash->addData(piece);
}

QString Md5Stream::Hex() const
{
    return QString::fromLatin1(m_hash->result().toHex());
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
