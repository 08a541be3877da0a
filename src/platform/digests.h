#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <span>

class QCryptographicHash;
struct blowfish_ctx;

namespace kovalt {

// Blowfish in ECB mode and standard byte order, with a key of 8 to 56 bytes.
class Blowfish
{
public:
    static constexpr int kBlockSize = 8;

    explicit Blowfish(QByteArrayView key);
    ~Blowfish();

    // In place. A length that is not a multiple of the block size throws Error.
    void Encrypt(std::span<char> data) const;
    void Decrypt(std::span<char> data) const;

private:
    std::unique_ptr<blowfish_ctx> m_context;
};

// PBKDF2 with HMAC-SHA-256.
QByteArray Pbkdf2(QByteArrayView password, QByteArrayView salt, int iterations, int length);
// Takes the same time wherever the two differ.
bool SameDigest(QByteArrayView a, QByteArrayView b);

// 32 lower-case hexadecimal digits.
QString Md5Hex(QByteArrayView data);
// The same for content that comes in pieces.
class Md5Stream
{
public:
    Md5Stream();
    ~Md5Stream();
    Q_DISABLE_COPY_MOVE(Md5Stream)

    void Add(QByteArrayView piece);
    QString Hex() const;

private:
    std::unique_ptr<QCryptographicHash> m_hash;
};

// From the system's generator: fit for salts and unguessable names.
QByteArray RandomBytes(int count);
// "{0F8C3E5A-9B26-4471-88E5-0B3F2A97D16E}"
QString NewGuidText();

} // namespace kovalt
