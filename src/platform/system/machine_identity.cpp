#include "platform/machine_identity.h"

#include "platform/strings.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <algorithm>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace kovalt {
namespace {

constexpr auto kNoAddress = "mac not found";

std::function<MachineIdentity()>& Reader()
{
    static std::function<MachineIdentity()> reader;
    return reader;
}

QString ReadFirstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine()).trimmed();
}

QString ProcessorId()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
#if defined(__x86_64__) || defined(__i386__)
    __get_cpuid(1, &eax, &ebx, &ecx, &edx);
#endif
    const auto hex = [](unsigned value) { return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper(); };
    return hex(edx) + hex(eax);
}

// Disks first, in name order: no loop, RAM, optical or mapped devices.
QStringList PhysicalDisks()
{
    static const QStringList kVirtual{u"loop"_s, u"ram"_s, u"zram"_s, u"dm-"_s, u"sr"_s, u"md"_s, u"fd"_s};
    QStringList disks;
    for (const QString& name : QDir(u"/sys/block"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (std::none_of(kVirtual.begin(), kVirtual.end(), [&name](const QString& p) { return name.startsWith(p); }))
            disks << name;
    }
    return disks;
}

// The serial the udev database keeps for the disk, from its device number.
QString UdevSerial(const QString& disk)
{
    struct stat info
    {};
    if (::stat(QFile::encodeName(u"/dev/"_s + disk).constData(), &info) != 0 || !S_ISBLK(info.st_mode))
        return {};
    QFile file(QStringLiteral("/run/udev/data/b%1:%2").arg(major(info.st_rdev)).arg(minor(info.st_rdev)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("E:ID_SERIAL_SHORT="))
            return QString::fromUtf8(line.mid(18)).trimmed();
    }
    return {};
}

QString DiskSerial()
{
    const QStringList disks = PhysicalDisks();
    if (disks.isEmpty())
        return {};
    const QString& first = disks.front();
    QString serial = ReadFirstLine(u"/sys/block/"_s + first + u"/device/serial"_s);
    if (serial.isEmpty())
        serial = UdevSerial(first);
    return serial;
}

QString MacAddress()
{
    const QString net = u"/sys/class/net/"_s;
    for (const QString& name : QDir(net).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        if (name == u"lo")
            continue;
        const QString address = ReadFirstLine(net + name + u"/address"_s);
        if (address.size() == 17 && address != u"00:00:00:00:00:00")
            return address.toUpper().replace(u':', u'-');
    }
    return QString::fromLatin1(kNoAddress);
}

MachineIdentity ReadThisMachine()
{
    MachineIdentity identity{.processorId = ProcessorId(),
                             .diskSerial = DiskSerial(),
                             .macAddress = MacAddress(),
                             .computerName = QSysInfo::machineHostName()};
    if (identity.diskSerial.isEmpty())
        identity.diskSerial = identity.processorId;
    return identity;
}

} // namespace

MachineIdentity CurrentMachineIdentity()
{
    return Reader() ? Reader()() : ReadThisMachine();
}

MachineIdentityOverride::MachineIdentityOverride(std::function<MachineIdentity()> reader)
    : m_previous(std::exchange(Reader(), std::move(reader)))
{
}

MachineIdentityOverride::~MachineIdentityOverride()
{
    Reader() = std::move(m_previous);
}

} // namespace kovalt
