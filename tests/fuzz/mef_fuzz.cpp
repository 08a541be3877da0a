// Equipment rate files (.mef), imported into the equipment rows of a section.

#include "fuzz/fuzz_session.h"

#include "model/rations/equipment_rates.h"
#include "platform/strings.h"

using namespace kovalt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run([&] {
        const QString path = fuzz::WriteInput(data, size, u"设备.mef"_s);
        TMEFeeRateData rates(fuzz::SharedSection());
        rates.ImportFile(path);
    });
}
