// Report templates (.zrt), bare XML or packed, read as the reports window reads them: the properties in the header,
// then the template into the engine.

#include "fuzz/fuzz_session.h"

#include "platform/strings.h"
#include "reporting/catalogue/template_file.h"
#include "reporting/engine/print_com.h"

using namespace kovalt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run([&] {
        const QString path = fuzz::WriteInput(data, size, u"报表.zrt"_s);
        const ReportEntry entry(path);
        TPrintCom engine;
        engine.LoadFromStream(ReadReportTemplate(path));
        engine.Reload();
    });
}
