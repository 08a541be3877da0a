// Report templates (.zrt), bare XML or packed, laid out over a section as the reports window shows them: their queries
// run on the section under the user's bounds on rows and memory.

#include "fuzz/fuzz_session.h"

#include "platform/strings.h"
#include "reporting/sources/project_report.h"

using namespace kovalt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run([&] { ProjectReport(fuzz::SharedSection(), fuzz::WriteInput(data, size, u"报表.zrt"_s)); });
}
