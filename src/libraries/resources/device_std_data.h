#pragma once

#include <optional>
#include <vector>

namespace kovalt {

/// The freight and miscellaneous rates of equipment by transport distance, from Data/DeviceData.dat. Read once; a
/// missing file leaves the table empty, and one that cannot be read is tried again when the table is next asked for.
class TKvDeviceStdData
{
public:
    /// A distance band in km, both ends included. An open band runs from its lower end upwards and adds its rate for
    /// each full step.
    struct Band
    {
        int minLength = 0;
        int maxLength = 0;
        int step = 0;
        double rate = 0;

        bool IsOpen() const { return maxLength == kOpenEnd; }
    };
    static constexpr int kOpenEnd = -1;

    /// Throws when the file is there but cannot be read.
    void LoadTable();
    bool IsLoaded() const { return m_loaded; }
    void SetBands(std::vector<Band> bands)
    {
        m_bands = std::move(bands);
        m_loaded = true;
    }
    const std::vector<Band>& Bands() const { return m_bands; }

    /// In percent. Nothing for a distance that no band covers: one below every open band, one between two bands, or
    /// any but 0 when the table is empty or the open band has no step.
    std::optional<double> FreightRateByDistance(double distance) const;

private:
    std::vector<Band> m_bands; // in the order of the table
    bool m_loaded = false;
};

TKvDeviceStdData& GetDeviceStdData();

} // namespace kovalt
