#pragma once

#include <QString>

#include <functional>

namespace kovalt {

// What bid files record of the computer they were made on. Each piece is read without failing: a source that
// cannot be read gives a fixed text or an empty one.
struct MachineIdentity
{
    // The processor's signature and feature flags: 16 upper-case hexadecimal digits.
    QString processorId;
    // The first disk's serial number; the processor ID when the disk tells none.
    QString diskSerial;
    // The first network adapter's address, "00-1A-2B-3C-4D-5E", or "mac not found".
    QString macAddress;
    QString computerName;
};

// This machine's identity, or what a test has put in its place.
MachineIdentity CurrentMachineIdentity();

// While it lives, CurrentMachineIdentity gives what the reader gives.
class MachineIdentityOverride
{
public:
    explicit MachineIdentityOverride(std::function<MachineIdentity()> reader);
    ~MachineIdentityOverride();
    MachineIdentityOverride(const MachineIdentityOverride&) = delete;
    MachineIdentityOverride& operator=(const MachineIdentityOverride&) = delete;

private:
    std::function<MachineIdentity()> m_previous;
};

} // namespace kovalt
