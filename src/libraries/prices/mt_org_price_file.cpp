/*
 * Looks up the supply price and place of a material, and checks codes typed into the table through
 * callbacks on its view. A row is started by its code, and both ways of entering one end in
 * CheckCodeIsNew.
 */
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
        // True accepts the entry, in its trimmed form. An unchanged code must pass before the
        // search, which would find this very row and refuse it.
        return text.isEmpty() || text == value.GetAsString() || CheckCodeIsNew(text);
    };
}

bool TMtOrgPriceFileDM::CheckCodeIsNew(const QString& code) const
{
    if (!Table().Locate(u"Code", code))
        return true;
    ShowHintMessage(u"材料[%1]已存在，请重新输入材料编号。"_s.arg(code));
    return false;
}

bool TMtOrgPriceFileDM::AcceptsNewRow(QStringView fieldName, const QString& text) const
{
    // Other columns are refused until the row has a code, whatever the text is.
    if (fieldName == u"Code")
        return !Trim(text).isEmpty() && CheckCodeIsNew(Trim(text));
    ShowHintMessage(u"请先输入材料编号。"_s);
    return false;
}

std::optional<TMtOrgPriceFileDM::SupplyPrice> TMtOrgPriceFileDM::FindOrgPrice(QStringView key) const
{
    const SupplyPriceRecord* material = FindByResourceKey(Table(), key);
    if (!material)
        return {};
    // The place is returned with the price, so one search serves both.
    return SupplyPrice{material->OrgPrice(), material->ProvidePlace()};
}

} // namespace kovalt
