#pragma once

#include "platform/currency.h"

#include <QString>

#include <vector>

namespace kovalt {

inline constexpr int kNoFeeScale = -1;
/// The one scale that has rules of its own.
inline constexpr QStringView kGansuMinorRoadsScale = u"甘肃三、四级公路-甘交建设[2020]6号";

struct FeeScale
{
    int fileId = kNoFeeScale;
    QString name;

    bool operator==(const FeeScale&) const = default;
};

/// Fees that are charged band by band. A scale (FileID) has bands for each of several fees (Type).
/// While closed it has no scales, and every fee is 0.
class TKvCommonFeesDM
{
public:
    /// Stays closed when the data folder lacks the file; one that cannot be read throws.
    void Open();
    bool IsOpen() const { return m_open; }
    void Close() { *this = {}; }

    std::vector<FeeScale> GetScaleList() const;
    QString GetScaleName(int fileId) const;
    // kNoFeeScale when there is none.
    int FindScaleByName(const QString& name) const;
    int GetDefaultScaleID() const;

    Currency GetMinFee(int fileId, int type) const;
    /// The fee on the amount. With a total (the base of a whole construction project; else 0) it is the amount's share
    /// of the fee on that total.
    Currency CalcProgressiveFee(int fileId, int type, Currency amount, Currency total, Currency factor) const;

private:
    struct Band
    {
        int fileId;
        int type;
        QString name;
        Currency start; // in ten-thousands of yuan
        Currency end;   // 0 or less for the open last band
        Currency percent;
    };
    struct Minimum
    {
        int fileId;
        int type;
        Currency fee;
    };

    std::vector<const Band*> BandsOf(int fileId, int type) const;

    bool m_open = false;
    std::vector<Band> m_bands;
    std::vector<Minimum> m_minimums;
};

TKvCommonFeesDM& GetCommonFeesDM();

} // namespace kovalt
