#include "libraries/prices/mt_org_price_file.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/text/text_helpers.h"

namespace kovalt {

TMtOrgPriceFileDM::TMtOrgPriceFileDM()
    : PriceTableFile(std::make_unique<RecordTable<SupplyPriceRecord>>(u"MtOrgPrice"_s))
{
    View().OnGetText = [](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&, TextPurpose) {
        if (value.GetFieldIndex() == SupplyPriceRecord::Col::Unit)
            text = FormatUnitText(text);
    };
    View().OnSetText = [this](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&) {
        if (value.GetFieldIndex() != SupplyPriceRecord::Col::Code)
            return true;
        text = Trim(text);
        if (text.isEmpty() || text == value.GetAsString() || !Table().Locate(u"Code", text))
            return true;
        ShowHintMessage(u"材料[%1]已存在，请重新输入材料编号。"_s.arg(text));
        return false;
    };
}

std::optional<TMtOrgPriceFileDM::SupplyPrice> TMtOrgPriceFileDM::FindOrgPrice(QStringView key) const
{
    const SupplyPriceRecord* material = FindByResourceKey(Table(), key);
    if (!material)
        return {};
    return SupplyPrice{material->OrgPrice(), material->ProvidePlace()};
}

} // namespace kovalt
