#pragma once

namespace kovalt {

class TdsGatherTree;
class TErrorList;
class TTempGclTree;

/// Finds codes that the sections use in conflicting forms: section items of one code that differ in name, unit or
/// whether they hold bills, and bills of one code that map to different template bills. Leaf bills that no section
/// item holds are listed too, since the metering system cannot place them.
class TGatherDataChecker
{
public:
    TGatherDataChecker(TdsGatherTree& gatherTree, TTempGclTree& tempTree);

    void Check(TErrorList& errors);

private:
    TdsGatherTree& m_gatherTree;
    TTempGclTree& m_tempTree;
};

} // namespace kovalt
