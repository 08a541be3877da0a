// Files of quantity-takeoff programs: imported in place of the bills, then compared with them.

#include "fuzz/fuzz_session.h"

#include "interchange/takeoff/takeoff_port.h"
#include "platform/strings.h"

using namespace kovalt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run([&] {
        const QString path = fuzz::WriteInput(data, size, u"算量.XML"_s);
        // Both passes use this one section, so the comparison meets the bills as the import has
        // left them.
        TKvProject& section = fuzz::SharedSection();
        TtzslXMLPort import;
        import.SetProject(section);
        import.SetFileName(path);
        import.Import();
        // A second port, so that nothing the first one holds from its import carries over into the
        // comparison.
        TtzslXMLPort comparison;
        comparison.SetProject(section);
        comparison.SetFileName(path);
        std::vector<TakeoffDifference> rows;
        comparison.CompareWithFile(rows);
    });
}
