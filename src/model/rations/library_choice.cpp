/*
 * Decides which attached library a ration code belongs to, by the code's length, by a prefix or by
 * asking the libraries themselves. ChooseLibForCode judges by form alone, while LibHoldingCode
 * checks that an open library has the code. ResolveCodePrefix turns a prefix into a national
 * library through GetDefaultLibID, which may attach and open one.
 */
#include "model/adjustments/ration_expert.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <algorithm>

// In which library a code is looked up.

namespace kovalt {
namespace {

// The length must fit the stage in the same library's name: an 8-character code matches a 2018
// national library named 预算, but not one named 概算.
bool IsNationalLibFor(const TKvProjectRationLib& lib, qsizetype codeLength)
{
    constexpr std::pair<int, QStringView> kStageOfLength[] = {{5, u"估算"}, {7, u"概算"}, {8, u"预算"}};
    const QString& name = lib.GetLibName();
    return name.contains(u"部颁") && name.contains(u"2018") &&
           std::ranges::any_of(kStageOfLength, [&](const auto& stage) {
               return stage.first == codeLength && name.contains(stage.second);
           });
}

bool CanBeRationCode(const QString& code)
{
    const auto isWide = [](QChar character) { return character.unicode() > 0x7F; };
    return !code.isEmpty() && code.front() >= u'1' && code.front() <= u'9' && std::ranges::none_of(code, isWide);
}

} // namespace

int TKvRationData::ChooseLibForCode(const QString& code) const
{
    const TKvProjectRationLibs& attached = m_project.RationLibs();
    const auto fitsLength = [&](const TKvProjectRationLib* lib) { return lib && lib->CodeLength() == code.size(); };
    // A code with a hyphen stays with the active library whatever its length.
    if (code.contains(u'-') || fitsLength(attached.ActiveLib()))
        return attached.ActiveLibID();

    const std::vector<TKvProjectRationLib*> libs = attached.Libs();
    // A national library wins over an earlier one in the list that merely has the right code
    // length.
    auto chosen = std::ranges::find_if(libs, [&](const auto* lib) { return IsNationalLibFor(*lib, code.size()); });
    if (chosen == libs.end())
        chosen = std::ranges::find_if(libs, fitsLength);
    return chosen != libs.end() ? (*chosen)->ID() : attached.ActiveLibID();
}

int TKvRationData::GetDefaultLibID(DefaultLibKind kind)
{
    const QString title = kind == DefaultLibKind::Budget ? u"部颁公路工程预算定额"_s : u"部颁公路工程概算定额"_s;
    TKvProjectRationLibs& libs = m_project.RationLibs();
    if (const TKvProjectRationLib* current = libs.LibByName(title + u"(2018)"_s))
        return current->ID();

    const std::optional<QString> older = libs.ResolveFileName(GetAppPath() + u"定额库/%1(2007).zvr"_s.arg(title));
    // A negative result means that no library is available; callers test for it before using the
    // ID.
    if (!older)
        return -1;
    const int id = libs.AddLib(*older);
    if (!libs.LibByID(id)->IsOpened())
        libs.OpenLib(id);
    return libs.LibByID(id)->IsOpened() ? id : -1;
}

int TKvRationData::LibHoldingCode(int libId, const QString& code) const
{
    // Libraries that are not open are passed over, not opened.
    const auto holds = [&](const TKvProjectRationLib* lib) {
        return lib && lib->IsOpened() && m_expert->CheckRationCode(code, lib->ID()) == RationCodeCheck::Found;
    };
    const TKvProjectRationLibs& attached = m_project.RationLibs();
    if (holds(attached.LibByID(libId)))
        return libId;
    if (holds(attached.ActiveLib()))
        return attached.ActiveLibID();
    const std::vector<TKvProjectRationLib*> libs = attached.Libs();
    const auto found = std::ranges::find_if(libs, holds);
    // Falling back to libId means that the result alone does not prove that the code exists.
    return found != libs.end() ? (*found)->ID() : libId;
}

LibraryCode TKvRationData::ResolveCodePrefix(int libId, const QString& code)
{
    constexpr std::pair<QStringView, DefaultLibKind> kPrefixes[] = {{u"[08预]", DefaultLibKind::Budget},
                                                                    {u"借[08概]", DefaultLibKind::Estimate}};
    for (const auto& [prefix, kind] : kPrefixes) {
        if (code.startsWith(prefix)) {
            const int national = GetDefaultLibID(kind);
            // With a national library 12, "[08预]10101001" gives {12, "10101001"}. Without one, the
            // prefix is still removed and libId is kept.
            return {national >= 0 ? national : libId, code.mid(prefix.size())};
        }
    }
    // An empty code tells the caller that the text cannot be a ration code, as with "0101" or one
    // containing Chinese characters.
    return {libId, CanBeRationCode(code) ? code : QString()};
}

} // namespace kovalt
