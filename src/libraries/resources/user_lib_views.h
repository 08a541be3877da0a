#pragma once

#include "libraries/resources/user_glj_lib.h"

namespace kovalt {

/// The user's library as its editor shows it. Appending to a view and SetCellText are the whole edit.
class UserLibViews
{
public:
    using ResourceView = RecordView<UserResourceRecord>;
    /// Materials, machines and mixes need codes at least this long.
    static constexpr int kShortestCode = 7;
    /// A resource named without a code takes the prefix and the next free number, as long as asked.
    struct NewCodeRule
    {
        QString prefix;
        int length = kShortestCode;
    };

    explicit UserLibViews(TGLJLib& library);
    Q_DISABLE_COPY_MOVE(UserLibViews)

    void OpenViews();
    /// By creation time instead of by key.
    void SetSortByDate(bool byDate);

    ResourceView& All() { return m_all; }
    /// With the columns of MaterialDatas.
    ResourceView& Materials() { return m_materials; }
    ResourceView& Equipment() { return m_equipment; }
    /// With the columns of MachinePrice.
    ResourceView& Machines() { return m_machines; }
    ResourceView& Mixes() { return m_mixes; }
    /// One of those four, or null.
    ResourceView* OfType(ResourceType type);
    /// Those of the current mix.
    RecordView<UserComponentRecord>& Components() { return m_components; }
    RecordView<ResourceKeyRecord>& ComponentChoices() { return m_componentChoices; }

    /// None: a resource named without a code stays without one.
    void SetNewCodeRule(std::optional<NewCodeRule> rule) { m_newCodeRule = std::move(rule); }
    /// Whether a code may be typed for a resource of that type, or for a new one. A hint says why not.
    bool AcceptsTypedCode(ResourceType type, const QString& code, bool isNew) const;
    /// Through the view of its type, where it becomes current. Null, after a hint, for a type that has no view.
    UserResourceRecord* Add(const TGLJRec& resource);
    /// Goes to the first resource from that row on whose name or code holds the text. A row past the end is the first.
    static bool Search(ResourceView& view, const QString& text, int firstRow);

    /// By RGType.
    static const QStringList& OperatorKinds();

private:
    void SetUpTypeView(ResourceType type, QStringView newUnit);
    void SetUpMaterials();
    void SetUpEquipment();
    void SetUpMachines();
    void InitResource(UserResourceRecord& resource, ResourceType type, QStringView unit);
    void AddCompanion(int id, ResourceType type);
    bool CheckCodeIsFree(const QString& code) const;
    void GiveNewCode(UserResourceRecord& resource, ResourceType viewType) const;
    std::optional<QString> NextNewCode() const;
    bool AcceptCode(const UserResourceRecord& resource, const QString& code) const;

    TGLJLib& m_library;
    ResourceView m_all;
    ResourceView m_materials;
    ResourceView m_equipment;
    ResourceView m_machines;
    ResourceView m_mixes;
    RecordView<UserComponentRecord> m_components;
    RecordView<ResourceKeyRecord> m_componentChoices;
    std::optional<NewCodeRule> m_newCodeRule;
};

} // namespace kovalt
