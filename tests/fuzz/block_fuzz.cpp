// Block files (.BLK), packed or plain XML, read and previewed as the block manager shows them.

#include "fuzz/fuzz_session.h"

#include "interchange/clipboard/block_file.h"
#include "platform/strings.h"

using namespace kovalt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run([&] {
        const QString path = fuzz::WriteInput(data, size, u"101 块.BLK"_s);
        PreviewBlock(LoadBlockFile(path), path);
    });
}
