/*
 * Defines the tables of the user's GLJ library, which UpgradeUserGLJLib brings up to date on every
 * call, without comparing file versions. That function leaves out the table named "Properties", so
 * a change to its definition here does not reach existing databases through the upgrade.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/shared_tables.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& UserGLJLibSchema()
{
    // Con_GLJ and ConGLJList have no key, so repeated rows are allowed. None of these tables asks
    // for a key rebuild, so the upgrade adds or converts columns but keeps the stored keys.
    static const DatabaseSchema definition{u"UserGLJLib"_s, QString(), {
        Table(u"Con_GLJ", {
            {kInteger, u"ConcreteID"},
            {Text(255), u"GLJCode GLJName GLJSpecs GLJUnit"},
            {kDouble, u"AMount"},
            {kBit, u"New"},
        }),
        Table(u"GLJList", {
            {kInteger, u"ID", Key},
            {Text(255), u"Code Name Specs Unit"},
            {kCurrency, u"BasePrice BudgetPrice"},
            {kBit, u"New"},
            {kInteger, u"Type DetailType"},
            {Text(255), u"ShortName Name2 Unit2"},
            {kInteger, u"SortParam TypeSort CalculateType"},
            {kBit, u"NotLocal"},
            {kDateTime, u"CreateDateTime ModifyDateTime"},
        }),
        Table(u"MachinePrice", {
            {kInteger, u"ID", Key},
            {kCurrency, u"ZJ DXL JCXL AZFZ RG DLRL ZY QY CY Mei Dian Shui MC MeiQ YHQ TRQ YLCC BasePrice BBFee"},
            {kCurrency, u"KBFee"},
            {kInteger, u"RGType"},
            {kBit, u"New"},
        }),
        Table(u"MaterialDatas", {
            {kInteger, u"ID", Key},
            {kDouble, u"MZRate"},
            {kCurrency, u"SHRate ZXRate BGRate"},
            {kDouble, u"SRate"},
        }),
        Table(u"ConGLJList", {
            {Text(255), u"Code Name Specs Unit"},
        }),
        PropertyTable(u"Properties"),
    }};
    return definition;
}

} // namespace kovalt
