#include "foundation/messages/cut_texts.h"

#include "foundation/messages/message_boxes.h"
#include "platform/strings.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace kovalt {
namespace {

// Enough of a text for the user to find it again.
constexpr qsizetype kShownCharacters = 20;
// A workbook of long names is told of by its first few.
constexpr qsizetype kMostListed = 10;

CutTextsNotice* newestNotice = nullptr;

QString Beginning(const QString& text)
{
    return text.size() > kShownCharacters ? text.left(kShownCharacters) + u"……"_s : text;
}

} // namespace

CutTextsNotice::CutTextsNotice()
    : m_previous(std::exchange(newestNotice, this))
{
}

CutTextsNotice::~CutTextsNotice()
{
    newestNotice = m_previous;
}

void CutTextsNotice::Tell()
{
    const std::vector<Cut> cuts = std::exchange(m_cuts, {});
    if (cuts.empty())
        return;
    QStringList lines;
    for (const Cut& cut : cuts) {
        if (lines.size() == kMostListed) {
            lines << u"……共%1处"_s.arg(cuts.size());
            break;
        }
        lines << u"“%1”（%2字，保存了前%3字）"_s.arg(Beginning(cut.whole)).arg(cut.whole.size()).arg(cut.kept);
    }
    ShowWarningMessage(u"以下文字超出了所能保存的长度，超出的部分没有保存：\n"_s + lines.join(u'\n'));
}

void NoteCutText(const QString& whole, qsizetype kept)
{
    if (!newestNotice)
        return;
    std::vector<CutTextsNotice::Cut>& cuts = newestNotice->m_cuts;
    // A text that is written twice, into two fields or twice into one, is told of once.
    if (std::ranges::find(cuts, whole, &CutTextsNotice::Cut::whole) == cuts.end())
        cuts.push_back({whole, kept});
}

} // namespace kovalt
