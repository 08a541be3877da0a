// Excel workbooks, read by the bills-list import; KOVALT_FUZZ_EXTENSION chooses .xls or .xlsx, as the file's name
// chooses the reader.

#include "fuzz/fuzz_session.h"

#include "interchange/excel/excel_importer.h"
#include "platform/strings.h"

using namespace kovalt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run([&] {
        const QString path = fuzz::WriteInput(data, size, u"清单"_s + QStringLiteral(KOVALT_FUZZ_EXTENSION));
        ImportExcelFile(fuzz::SharedSection(), path, ExcelLayout::BillsList);
    });
}
