// Block libraries (.BLB), imported as a new library of the user's.

#include "fuzz/fuzz_session.h"

#include "interchange/blocks/block_library.h"
#include "platform/strings.h"

using namespace kovalt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run([&] {
        const QString path = fuzz::WriteInput(data, size, u"模板库.BLB"_s);
        const QString folder = fuzz::FreshFolder();
        TBlockLibs libraries(folder + u"块模板库"_s, folder + u"快速克隆"_s);
        libraries.ImportLib(path, u"导入的库"_s);
    });
}
