#pragma once

// The table ProjData held a project's summary before there were properties. It is still written, because the
// catalogue and report templates read it.
namespace kovalt {

class SqlDatabase;
class TKvProjProperty;

/// For a file from before the properties.
void ReadProjData(SqlDatabase& database, TKvProjProperty& property);
void WriteProjData(SqlDatabase& database, const TKvProjProperty& property);

} // namespace kovalt
