/*
 * Swaps a project's attached ration libraries for their VAT editions, where the title is in a
 * fixed list and the edition's file is on disk. The swapped libraries are then opened together
 * with the rest, and their IDs go back to the caller, which uses them to keep the former files for
 * undo.
 */
#include "foundation/messages/progress.h"
#include "model/rations/project_ration_libs.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFileInfo>

namespace kovalt {
namespace {

constexpr int kProgressStep = 5;

// The libraries that were published again with VAT taken out of their prices.
constexpr QStringView kReformedTitles[] = {
    u"部颁公路工程预算定额(2007)",
    u"部颁公路工程概算定额(2007)",
    u"部颁公路工程估算指标(2012)",
    u"广东省预算补充定额路面工程沥青混合料拌和(2011)",
    u"广东省预算补充定额气泡混合轻质土填筑(2011)",
    u"广东省水泥混凝土路面接缝维修补充定额",
    u"浙江四新技术预算定额(2010)",
    u"浙江省预算补充定额汇总(2010~2015)",
    u"浙江省公路工程智能张拉预应力钢绞线等四项补充预算定额(2014)",
    u"浙江省公路工程蓄能自发光交通标识补充预算定额(2015)",
    u"浙江省公路工程部分补充预算定额(2010-2011)",
    u"浙江省公路工程2012年补充预算定额(2013)",
    u"江西公路工程隧道帷幕注浆专项预算定额(2015)",
    u"江西省补充预算定额(2013)",
    u"江西省公路绿化工程估算指标(2014)",
    u"福建公路工程“四新”项目预算补充定额(2013)",
    u"福建省公路隧道工程补充概算定额库(2013)",
    u"福建省公路隧道工程补充预算定额库(2013)",
    u"福建省沥青混凝土路面铣刨及路基冲击碾压补充定额(2010)",
    u"宁夏公路预算补充定额(2011)",
    u"新疆补充概预算定额(2008)",
    u"新疆公路工程冲击碾压及路面沥青碎石同步封层预算定额(2013)",
    u"新疆沙漠概算定额(2008)",
    u"新疆沙漠估算指标(2008)",
    u"新疆沙漠预算定额(2008)",
    u"新疆自发电定额(2008)",
    u"湖南省公路工程预算补充定额(2013)",
    u"湖南省现浇透水水泥混凝土路面预算补充定额(试行)(2009)",
    u"内蒙古补充预算定额(2010)",
    u"湖北省公路工程预算补充定额(2014)",
    u"四川省预算补充定额(2010)",
    u"四川省公路工程绿化估算指标(2013)",
    u"河北补充定额库(2008)",
    u"青海省公路绿化工程估算指标(2015)",
    u"青海省人行道铺砖补充定额(2015)",
    u"青海省塑料网方格防沙障补充定额(2015)",
    u"山西省注浆搅拌桥梁维护与加固预算补充定额(2014)",
    u"安徽省预算补充定额(桥涵工程)(2014)",
    u"杭州湾跨海大桥武船重工定额",
    u"杭州湾跨海大桥专项预算定额",
    u"云南省公路工程预算补充定额(2010)",
    u"云南省公路环境保护工程声屏障补充预算定额(2011)",
    u"云南省公路桥梁维修与加固工程预算定额(2011)",
    u"贵州省KST灌木护坡补充定额(试行)(2010)",
    u"贵州省钢筋混凝土箱形拱桥补充预算定额(2013)",
    u"贵州省高速公路绿化工程分项指标(试行)(2011)",
    u"贵州省公路工程补充预算定额(试行)(2008)",
    u"贵州省公路工程钢桥面铺装预算定额(试行)(2011)",
    u"贵州省公路工程隧道锚施工预算定额(试行)(2011)",
    u"贵州省瓦斯隧道预算定额(2014)",
    u"贵州省现浇钢筋混凝土箱型拱桥转体施工预算补充定额(试行)(2010)",
    u"贵州预算补充定额(换新代号)",
};

} // namespace

// The IDs stay the same through the switch, since ReplaceLibFile is given the attached library's
// own ID. Libraries outside the list are not replaced.
std::vector<int> TKvProjectRationLibs::SwitchToVatReformLibs()
{
    std::vector<int> switched;
    for (const QStringView title : kReformedTitles) {
        const TKvProjectRationLib* lib = LibByName(title.toString());
        // The title is filled in before the application path is put in front, so a percent sign in
        // the path cannot be taken for a placeholder.
        const QString edition = GetAppPath() + u"定额库/%1(营改增).zvr"_s.arg(title);
        // A title that is not attached, or whose edition has no file, is passed over and does not
        // appear in the result.
        if (!lib || !QFileInfo(edition).isFile())
            continue;
        ReplaceLibFile(lib->ID(), edition, {.active = false, .selected = true});
        switched.push_back(lib->ID());
        StepProgress(kProgressStep);
    }
    SetProgressMessage(u"正在打开所有定额库..."_s);
    // Opening waits until all replacements are made, and runs even when nothing was switched.
    OpenAll();
    StepProgress(kProgressStep);
    return switched;
}

} // namespace kovalt
