#pragma once

#include "model/materials/material_records.h"

#include <QStringList>

namespace kovalt {

class TKvProject;

// clang-format off
#define KOVALT_ROUTE_COLUMNS(COLUMN, TWINS) \
    COLUMN(FileName, WideString, .size = 255) COLUMN(Locations, WideString, .size = 255) \
    COLUMN(ConveyanceCode, Integer) COLUMN(ConveyanceName, WideString, .size = 20) \
    COLUMN(UnitPrice, Currency) COLUMN(Length, Currency) COLUMN(ZXPrice, Currency) COLUMN(ZXCount, Integer) \
    COLUMN(OtherPrice, Currency) COLUMN(AddRate, Currency) COLUMN(CalculateType, Integer) COLUMN(MaterialType, Integer)
// clang-format on

/// FileName is the name of the construction project that it belongs to.
class RouteRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_ROUTE_COLUMNS)

    /// Everything but the row's weight. It opens no edit.
    void CopyTo(TKvMaterialTransPriceRecord& row) const;
};

/// The haul routes that the user has saved, in one file for all projects.
class TransportRoutes
{
public:
    explicit TransportRoutes(const TKvProject& project);

    void SetActive(bool active);
    /// The routes of every construction project.
    RecordTable<RouteRecord>& lmsRoutes() { return m_routes; }

    static QString UserFileName();
    /// A missing file changes nothing; nor does a damaged one, which throws.
    void LoadRouteFile(const QString& fileName);
    void WriteRouteFile(const QString& fileName) const;
    /// Drops what was not written. A damaged file reads as empty, and is kept as a copy when it is next replaced.
    void LoadUserFile();
    void WriteUserFile();

    // Among those of the project's construction project.
    RouteRecord* FindRoute(const QString& name) const;
    /// Reads the file again.
    QStringList ListRouteNames();
    /// Into the table only. A row without a name is passed over.
    void SaveRowAsRoute(const TKvMaterialTransPriceRecord& row, const QString& conveyanceName);

    // Both ask for the file. An import changes the table only, as the maintenance dialog shows it, which writes the
    // user's file when it is saved; an export writes the table as it stands.
    void ImportRoutes();
    void ExportRoutes() const;

private:
    const TKvProject& m_project;
    RecordTable<RouteRecord> m_routes{u"TransportRoutes"_s};
    bool m_userFileIsDamaged = false;
};

} // namespace kovalt
