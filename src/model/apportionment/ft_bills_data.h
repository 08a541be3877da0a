#pragma once

#include "data/dataset/record_table.h"
#include "model/apportionment/ft_records.h"

namespace kovalt {

class TKvProject;
class TKvRationRecord;

/// The apportionment bills of a project and the shares that they have given out. Their rations, and the rations that
/// carry the shares, are in the ration module. IDs that name no bill are no error.
class TKvFTBillsData
{
public:
    explicit TKvFTBillsData(TKvProject& project);
    Q_DISABLE_COPY_MOVE(TKvFTBillsData)

    RecordTable<TKvFTBillsRecord>& lmsFTBills() { return m_bills; }
    RecordTable<TKvFTDetailRecord>& lmsFTDetail() { return m_details; }
    RecordView<TKvFTBillsRecord>& lmvFTBills() { return m_billsView; }
    /// The shares of the current apportionment bill.
    RecordView<TKvFTDetailRecord>& lmvFTDetail() { return m_detailsView; }

    bool IsActive() const { return m_billsView.Active(); }
    void SetActive(bool active);
    bool IsModified() const { return m_bills.HasChanges() || m_details.HasChanges(); }
    void Save();
    void ApplyDisplayFormats();

    TKvFTBillsRecord* FindFTBill(int id) const { return m_billsById.FindRecord(id); }
    TKvFTBillsRecord* GetCurrentFTBill() const { return m_billsView.CurrentRecord(); }
    /// -1 when there is none.
    int GetCurrentFTBillID() const;
    /// 0 when there is none.
    int HighestFTBillID() const;
    bool IsAlreadyFT(int id) const;
    void SetFTMode(int id, ApportionBasis basis);

    /// Its total and unit price, from its rations.
    void CalcFTBill(TKvFTBillsRecord& bill);
    void CalcFTBillByID(int id);
    void CalcCurrentFTBill() { CalcFTBillByID(GetCurrentFTBillID()); }
    void CalculateAll();
    /// Of the current apportionment bill.
    void RefreshDetailSums();

    void AddDetailRow(int ftBillId, int receiverId, double amount, double rate, const QString& name,
                      const QString& code);
    void DeleteDetailRows(int ftBillId);
    /// Of a bill that is being deleted. They go to the recycle bin with it.
    void DeleteReceiverRows(int billId);
    /// A receiving bill has come back under another ID. False when the apportionment no longer names it.
    bool ReplaceReceiver(int ftBillId, int oldBillId, int newBillId);

    /// Takes the shares back from the receiving bills.
    void CancelFT(int id);
    void CancelAllFT();

    /// While it is on, the ration views take no row unless there is an apportionment bill.
    void SetRationGuard(bool on) { m_rationGuard = on; }
    /// Warns when the guard refuses.
    bool PassesRationGuard() const;
    TKvRationRecord* AppendRationWithCode(const QString& code) { return AppendRationWithKind(code, 0); }
    /// A fee kind of 0 is none.
    TKvRationRecord* AppendRationWithKind(const QString& code, int feeKind);
    void SetCurrentRationCode(const QString& code);

private:
    bool ReleaseForDeletion(const TKvFTBillsRecord& bill);
    void FollowCurrentBill();
    QString AccepterText(const QString& stored) const;
    void DeleteShares(const RecordRange<TKvRationRecord>& rows);

    TKvProject& m_project;
    RecordTable<TKvFTBillsRecord> m_bills;
    RecordTable<TKvFTDetailRecord> m_details;
    RecordIndex<TKvFTBillsRecord> m_billsById;
    RecordIndex<TKvFTDetailRecord> m_detailsById;
    RecordIndex<TKvFTDetailRecord> m_detailsByOwner;
    RecordIndex<TKvFTDetailRecord> m_detailsByReceiver;
    RecordView<TKvFTBillsRecord> m_billsView;
    RecordView<TKvFTDetailRecord> m_detailsView;
    bool m_rationGuard = false;
};

} // namespace kovalt
