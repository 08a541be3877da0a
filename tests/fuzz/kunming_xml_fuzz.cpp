// Kunming data-exchange files, read into a new section.

#include "fuzz/fuzz_session.h"

#include "interchange/ebid/build_project_xml.h"
#include "platform/strings.h"

using namespace kovalt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run([&] {
        const QString path = fuzz::WriteInput(data, size, u"昆明.xml"_s);
        ImportKunmingFile(fuzz::FreshWorkspace(), path);
    });
}
