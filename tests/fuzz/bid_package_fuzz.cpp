// Provincial e-bid packages, as the stamp tool reads and rewrites them.

#include "fuzz/fuzz_session.h"

#include "bidseal/stamp.h"
#include "platform/strings.h"

using namespace kovalt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run([&] { StampBidFile(fuzz::WriteInput(data, size, u"投标文件.tbjtgcl"_s)); });
}
