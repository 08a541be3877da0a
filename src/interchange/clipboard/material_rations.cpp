/*
 * Writes the rations behind a material's price as a clipboard document and pastes such a document
 * onto the current row of one of the two price tables. Writing is driven by element
 * specifications, which name the record field and the form of each attribute; attributes without a
 * field are supplied by a callback. Pasting first matches the document's libraries to the
 * project's, then adds each ration with its lines and parameters under a new ID, and recalculates
 * the row and its material at the end. Resources travel as key texts and are looked up again in
 * the receiving project.
 */
#include "interchange/clipboard/material_rations.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/text/text_helpers.h"
#include "interchange/clipboard/clip_document.h"
#include "interchange/clipboard/clip_writer.h"
#include "interchange/clipboard/library_numbers.h"
#include "interchange/clipboard/paste_guard.h"
#include "interchange/clipboard/record_reading.h"
#include "interchange/clipboard/vocabulary.h"
#include "model/materials/material_data.h"
#include "model/materials/material_views.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/xml.h"

#include <QBuffer>

namespace kovalt {
namespace {

namespace Names = ClipboardNames;

// Writes the attributes in the order of the specification. One with an empty field name is passed
// by its name to the callback, which may return nothing to leave it out.
void WriteFields(XmlStreamWriter& xml, const ElementSpec& spec, const TlmDataRecord& record,
                 const std::function<std::optional<QString>(QStringView name)>& computed)
{
    for (const AttributeSpec& attribute : spec.attributes) {
        if (attribute.field.isEmpty()) {
            if (const auto text = computed(attribute.name))
                xml.Attribute(attribute.name.toString(), *text);
            continue;
        }
        const TlmValue value = record.ValueByName(attribute.field);
        // Only the Variant form leaves out a null; the other forms write whatever their conversion
        // makes of it.
        if (!value || (attribute.form == ValueForm::Variant && value.GetIsNull()))
            continue;
        switch (attribute.form) {
        case ValueForm::Int:
            xml.Attribute(attribute.name.toString(), QString::number(value.GetAsInteger()));
            break;
        case ValueForm::Float:
        case ValueForm::Variant:
            xml.Attribute(attribute.name.toString(), FloatToStr(value.GetAsFloat()));
            break;
        case ValueForm::Bool:
            xml.Attribute(attribute.name.toString(), BoolText(value.GetAsBoolean()));
            break;
        default:
            xml.Attribute(attribute.name.toString(), value.GetAsString());
            break;
        }
    }
}

// Opens the group at the first record, so an empty range leaves no group element behind. The
// callback may be omitted; the inner lambda tests for that, because calling an empty std::function
// throws.
template <typename Range>
void WriteGroup(XmlStreamWriter& xml, QStringView groupName, const ElementSpec& spec, const Range& records,
                const std::function<std::optional<QString>(QStringView, const TlmDataRecord&)>& computed = {})
{
    bool open = false;
    for (const auto& record : records) {
        if (!open) {
            xml.StartElement(groupName.toString());
            open = true;
        }
        xml.StartElement(spec.name.toString());
        WriteFields(xml, spec, record,
                    [&](QStringView name) { return computed ? computed(name, record) : std::optional<QString>(); });
        xml.EndElement();
    }
    if (open)
        xml.EndElement();
}

} // namespace

QByteArray MaterialRationListBytes(TKvProject& project, std::span<const TKvMaterialRationsRecord* const> rations)
{
    const MaterialTables& tables = project.ProjectGLJ().MaterialData().Tables();
    const LibraryNumbers numbers(project);
    const TProjectGLJ& resources = project.ProjectGLJ();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XmlStreamWriter xml(buffer, {.encoding = XmlEncoding::Gbk});
    xml.StartElement(Names::Root.toString());
    WriteHeadInfo(xml);
    xml.StartElement(Names::LibraryList.toString());
    std::vector<int> libIds;
    for (const TKvMaterialRationsRecord* ration : rations) {
        // Each library is listed once, at its first use. One that the project does not have is
        // left out of the list, though its rations are still written with the negative of its ID
        // as the number.
        if (std::ranges::find(libIds, ration->LibID()) != libIds.end())
            continue;
        libIds.push_back(ration->LibID());
        if (const TKvProjectRationLib* lib = project.RationLibs().LibByRawID(ration->LibID())) {
            xml.StartElement(kLibrary.name.toString());
            xml.Attribute(u"ID"_s, QString::number(numbers.NumberOf(ration->LibID())));
            xml.Attribute(u"文件名"_s, lib->GetFileName());
            xml.Attribute(u"名称"_s, lib->GetLibName());
            xml.EndElement();
        }
    }
    xml.EndElement();
    xml.StartElement(Names::Rations.toString());
    for (const TKvMaterialRationsRecord* ration : rations) {
        xml.StartElement(kMaterialRation.name.toString());
        // Answers every attribute without a field with the library number, whatever its name; a
        // second computed attribute in this specification would need a test of the name, as for
        // the lines below.
        WriteFields(xml, kMaterialRation, *ration,
                    [&](QStringView) { return QString::number(numbers.NumberOf(ration->LibID())); });
        WriteGroup(xml, Names::Lines, kMaterialLine, tables.LinesOfRation(ration->ID()),
                   [&](QStringView name, const TlmDataRecord& record) -> std::optional<QString> {
                       // The cast needs the records of this group to be material lines. Of the
                       // computed names, anything but LibID and GLJKeys gets the key of RGLJID.
                       const auto& line = static_cast<const TKvMaterialGLJListRecord&>(record);
                       if (name == u"LibID")
                           return QString::number(numbers.NumberOf(line.LibID()));
                       return resources.GetKeyText(name == u"GLJKeys" ? line.GLJID() : line.RGLJID());
                   });
        std::vector<const TKvMaterialMinorRationRecord*> params;
        std::vector<const TKvMaterialXSAdjustRecord*> coefs;
        for (const auto& param : project.ProjectGLJ().MaterialData().lmsMtMinorRation().Records())
            if (param.RationID() == ration->ID())
                params.push_back(&param);
        WriteGroup(xml, Names::FZAdjust, kMaterialMinorRation,
                   params | std::views::transform([](auto* p) -> auto& { return *p; }));
        // Coefficients are written for the transport side alone; pasting reads them under the same
        // condition.
        if (ration->PriceSide() == MaterialSide::Transport) {
            for (const auto& coef : project.ProjectGLJ().MaterialData().lmsMtXSAdjust().Records())
                if (coef.RationID() == ration->ID())
                    coefs.push_back(&coef);
            WriteGroup(xml, Names::XSAdjust, kMaterialCoefficient,
                       coefs | std::views::transform([](auto* c) -> auto& { return *c; }));
        }
        xml.EndElement();
    }
    // The ration list and the root element are still open here and are left to Finish, which must
    // come before the bytes are taken.
    xml.Finish();
    return buffer.buffer();
}

// Returns the number of rations added, which may be less than the document holds. It is also 0
// when no price row is current, when the row's owner is not a known resource, or when a listed
// library cannot be opened.
int PasteMaterialRations(TKvProject& project, const ClipDocument& document, MaterialSide side)
{
    TMaterialData& materials = project.ProjectGLJ().MaterialData();
    const bool transport = side == MaterialSide::Transport;
    const TlmDataRecord* row = transport ? static_cast<TlmDataRecord*>(materials.lmvMtTransPrice().CurrentRecord())
                                         : static_cast<TlmDataRecord*>(materials.lmvMtOrgPrice().CurrentRecord());
    if (!row)
        return 0;
    const int rowId = row->ValueByName(u"ID").GetAsInteger();
    const int ownerId = row->ValueByName(u"OwnerID").GetAsInteger();
    const TKvProjectGLJRecord* material = project.ProjectGLJ().FindByID(ownerId);
    if (!material)
        return 0;
    int count = 0;
    const bool pasted = RunPaste([&] {
        // Declared before the step, the guard is destroyed after it: a failed paste first ends its
        // undo step and then loses its libraries.
        LibraryAttachments attachments(project);
        UndoStep step(project.OpManager(), u"粘贴"_s);
        LibraryNumbers libraries(project);
        if (!libraries.ReadLibraryListOrExplain(document)) {
            step.Cancel();
            return false;
        }
        MaterialTables& tables = materials.Tables();
        for (const ClipRation& element : document.rations) {
            // A material must not be a part of itself. Keys are compared without regard to case,
            // and only with the direct lines; a match skips the whole ration, while the others are
            // still pasted.
            const bool usesItself = std::ranges::any_of(element.lines, [&](const ClipLine& line) {
                return line.line.Text(u"GLJKeys").compare(material->Key(), Qt::CaseInsensitive) == 0;
            });
            if (usesItself) {
                ShowWarningMessage(u"定额[%1]中包含工料机[%2]%3，与当前工料机编号相同，添加定额失败！"_s.arg(
                    element.ration.Text(u"Code"), material->Code(), material->Name()));
                continue;
            }
            // With a list that pairs 3 with library 8, number 3 gives 8; -12 without a pair gives
            // 12.
            const int libId = libraries.MapLibraryID(IntOf(element.ration, u"LibID"));
            const int id = tables.NewRationID();
            const int serialNo = materials.NextRationSerialNo(rowId, side);
            materials.lmsMtRations().AddRecord([&](TKvMaterialRationsRecord& ration) {
                // The document's fields come first, so that the new ID and the links to this row
                // override whatever they brought.
                ReadFields(element.ration, ration);
                ration.SetID(id);
                ration.SetSerialNo(serialNo);
                ration.SetLibID(libId);
                ration.SetBillsID(rowId);
                ration.SetType(static_cast<int>(side));
                ration.SetOwnerID(ownerId);
            });
            for (const ClipLine& line : element.lines) {
                const int resourceId =
                    project.ProjectGLJ().AddGLJGetID(0, line.line.Text(u"GLJKeys"), ResourceSearch::Everywhere);
                const TKvProjectGLJRecord* resource = project.ProjectGLJ().FindByID(resourceId);
                // A line whose key yields no resource is dropped, but its ration stays.
                if (!resource)
                    continue;
                materials.lmsMtGLJList().AddRecord([&](TKvMaterialGLJListRecord& added) {
                    ReadFields(line.line, added);
                    added.SetRationID(id);
                    added.SetBillsID(rowId);
                    added.SetBudgetPrice(resource->BudgetPrice());
                    added.SetLibID(0);
                    added.SetOwnerID(ownerId);
                    added.SetGLJID(resourceId);
                    added.SetRGLJID(resourceId);
                });
            }
            for (const ClipRecord& param : element.parameters) {
                materials.lmsMtMinorRation().AddRecord([&](TKvMaterialMinorRationRecord& added) {
                    ReadFields(param, added);
                    added.SetRationID(id);
                });
            }
            if (transport) {
                for (const ClipRecord& coef : element.coefficients) {
                    materials.lmsMtXSAdjust().AddRecord([&](TKvMaterialXSAdjustRecord& added) {
                        ReadFields(coef, added);
                        added.SetRationID(id);
                    });
                }
            }
            ++count;
        }
        project.RationLibs().OpenAll();
        // The row is calculated before the material that owns it, and both only once all records
        // are in place.
        if (transport)
            materials.CalcTransRowByID(rowId);
        else
            materials.CalcOrgRowByID(rowId);
        materials.CalcPriceByID(ownerId);
        step.CancelIfEmpty();
        attachments.Keep();
        return true;
    });
    // The counter may have advanced before a paste broke off, so it counts only on success.
    return pasted ? count : 0;
}

} // namespace kovalt
