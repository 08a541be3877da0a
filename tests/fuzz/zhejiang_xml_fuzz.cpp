// Zhejiang bidding documents, read into a new construction project.

#include "fuzz/fuzz_session.h"

#include "interchange/ebid/build_project_xml.h"
#include "platform/strings.h"

using namespace kovalt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run([&] {
        const QString path = fuzz::WriteInput(data, size, u"招标文件.xml"_s);
        TKvXMLToBuildProject(fuzz::FreshWorkspace()).ImportZheJiang(path);
    });
}
