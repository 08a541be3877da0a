#include "platform/machine_identity.h"
#include "platform/strings.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kovalt {
namespace {

TEST(MachineIdentity, ThisMachineGivesTheFormsThatBidFilesCarry)
{
    const MachineIdentity identity = CurrentMachineIdentity();
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{16}$"_s).match(identity.processorId).hasMatch())
        << identity.processorId.toStdString();
    EXPECT_FALSE(identity.diskSerial.isEmpty()) << "the processor stands in for a disk without a serial";
    EXPECT_TRUE(identity.macAddress == u"mac not found" ||
                QRegularExpression(u"^([0-9A-F]{2}-){5}[0-9A-F]{2}$"_s).match(identity.macAddress).hasMatch())
        << identity.macAddress.toStdString();
}

TEST(MachineIdentity, AnOverrideStandsInWhileItLives)
{
    {
        const MachineIdentityOverride fake([] { return MachineIdentity{.processorId = u"P"_s, .macAddress = u"M"_s}; });
        EXPECT_EQ(CurrentMachineIdentity().processorId, u"P");
        EXPECT_EQ(CurrentMachineIdentity().macAddress, u"M");
    }
    EXPECT_NE(CurrentMachineIdentity().processorId, u"P");
}

} // namespace
} // namespace kovalt
