/*
 * Turns the XML of a bills block or a ration list into plain nested records without building an
 * XML tree. The parser reports each start and end tag to a ClipReader, which keeps a stack of
 * frames saying where in the document it stands and which bill, ration and line are open. From the
 * frame above and the element name it decides whether to fill a record, open a new level or ignore
 * the element with its contents. ReadClipDocument does this for bytes held whole; ClipDocumentFeed
 * does it for pieces, with any number of Add calls followed by one Finish.
 */
#include "interchange/clipboard/clip_document.h"

#include "foundation/settings/version.h"
#include "model/project/fixed_bill.h"
#include "platform/strings.h"
#include "platform/xml.h"

#include <QHash>

namespace kovalt {

namespace Names = ClipboardNames;

namespace {

/// A block of all the bills of the largest project we know holds 5,000; each bill read costs about a kilobyte, so
/// twenty times as many is a document made to fill the memory. A block of all the bills of a section that many holds
/// the fixed bills above them too.
constexpr int kMostSectionBills = 100'000;
constexpr int kMostBills = kMostSectionBills + FixedBill::HighestID;
/// A block gives each resource line the detail of its resource, so that the detail of one resource comes once for each
/// of its lines. Read once and shared, as far as a section has resources: a document of nothing but different details
/// gains nothing by sharing beyond that, and pays for no more than this many.
constexpr qsizetype kMostSharedDetails = 20'000;

} // namespace

// Starts with one span for each attribute of the spec, all marked absent by a start of -1. Only
// the address of the spec is kept, so the spec must outlive the record.
ClipRecord::ClipRecord(const ElementSpec& spec)
    : m_spec(&spec)
    , m_spans(spec.Count())
{
}

std::optional<QStringView> ClipRecord::Find(int index) const
{
    // A negative index is a name that the spec does not know. An attribute present with an empty
    // value has a start of 0 or more and a length of 0, so it is found and differs from an absent
    // one.
    if (index < 0 || m_spans[index].start < 0)
        return std::nullopt;
    // The view points into m_text, so it must not be used after the next Set or after the record
    // is gone.
    return QStringView(m_text).sliced(m_spans[index].start, m_spans[index].length);
}

// Appends the value to the common text and notes where it lies. Setting "A12" and then "m3" gives
// the text "A12m3" with the spans (0, 3) and (3, 2). Setting an index again moves its span to the
// new value; the old characters stay in the text, unreferenced.
void ClipRecord::Set(int index, QStringView value)
{
    if (index < 0)
        return;
    m_spans[index] = {static_cast<qint32>(m_text.size()), static_cast<qint32>(value.size())};
    m_text += value;
}

bool ClipDocument::HasClipboardVersion() const
{
    return headInfo && CompareVersionText(XmlVersion(), kOldestClipboardVersion) >= 0;
}

bool ClipDocument::IsOldBlock() const
{
    return blockInfo && !blockInfo->Has(u"版本号");
}

QString ClipDocument::XmlVersion() const
{
    return headInfo ? headInfo->Text(u"XMLVer") : QString();
}

int ClipDocument::BillItemType() const
{
    const auto text = billList ? billList->Find(u"BillItemType") : std::nullopt;
    // Only an absent attribute gives 1; text that is not a number gives 0.
    return text ? text->toInt() : 1;
}

namespace {

/// Where the reader stands.
enum class Place {
    // Inside an element that is not understood. Everything below it stays here too, so an unknown
    // element is skipped with its contents, even if they bear known names.
    Other,
    Root,
    LibraryList,
    BillList,
    Bill,
    RationList,
    ItemList,
    Ration,
    Lines,
    Line,
    Group,
    Drawings,
};

enum class Group { Parameters, Proportions, Coefficients, MinorRations, MinorLines };

// What the reader knows at one open element. A child begins with a copy of its parent's frame, so
// the bill, ration and line stay within reach further down.
struct Frame
{
    Place place = Place::Other;
    // This pointer and the two below point into vectors of the document. They hold because a
    // vector grows only when a sibling starts, and by then the frame of the earlier sibling has
    // been popped.
    ClipBill* bill = nullptr;
    ClipRation* ration = nullptr;
    ClipLine* line = nullptr;
    Group group = Group::Parameters;
    bool items = false; // a ration list of count-price items
};

// A state machine over the element nesting: Open and OpenInRation work out the frame of a new
// element from its parent's frame, and fill the document on the way.
class ClipReader : public XmlEventHandler
{
public:
    ClipReader(ClipDocument& document)
        : m_document(document)
    {
    }

    void StartElement(const QString& name, std::span<const XmlAttribute> attributes) override
    {
        // Record and SharedDetail read the attributes from here, so they have to run within this
        // call; the span belongs to the parser.
        m_attributes = attributes;
        m_frames.push_back(Open(m_frames.empty() ? Frame{} : m_frames.back(), name));
    }

    // StartElement pushes a frame for ignored elements too, so that each end tag has one to pop.
    void EndElement() override { m_frames.pop_back(); }

private:
    Frame Open(const Frame& parent, const QString& name);
    Frame OpenInRation(const Frame& parent, const QString& name);
    ClipRecord Record(const ElementSpec& spec);
    ClipRecord SharedDetail();
    const ElementSpec& RationSpec(bool items) const;
    const ElementSpec& GroupSpec(Group group) const;

    ClipDocument& m_document;
    std::span<const XmlAttribute> m_attributes;
    std::vector<Frame> m_frames;
    // By the parser's shared name and the element's vocabulary.
    QHash<std::pair<const ElementSpec*, const QChar*>, int> m_indexes;
    // Resource details by their attributes, as read.
    QHash<QString, ClipRecord> m_details;
};

ClipRecord ClipReader::Record(const ElementSpec& spec)
{
    ClipRecord record(spec);
    qsizetype characters = 0;
    for (const XmlAttribute& attribute : m_attributes)
        characters += attribute.value.size();
    record.Reserve(characters);
    for (const XmlAttribute& attribute : m_attributes) {
        // The name is compared by address, which spares a text search for each attribute. This
        // needs the parser to hand out the same string data for the same name for as long as the
        // reader lives. An unknown name is remembered as well, with its negative index, and Set
        // then drops the value.
        const auto key = std::pair(&spec, attribute.name.constData());
        auto found = m_indexes.constFind(key);
        if (found == m_indexes.cend())
            found = m_indexes.insert(key, spec.IndexOf(attribute.name));
        record.Set(*found, attribute.value);
    }
    return record;
}

// Gives lines with identical details one common text. The key joins the attributes in document
// order, so the same attributes in another order make a separate entry.
ClipRecord ClipReader::SharedDetail()
{
    QString key;
    // XML 1.0 allows neither separator in a document, so a value cannot run into the next name and
    // make two different lists look alike.
    for (const XmlAttribute& attribute : m_attributes)
        key += attribute.name + QChar(u'\x1f') + attribute.value + QChar(u'\x1e');
    if (const auto found = m_details.constFind(key); found != m_details.cend())
        return *found;
    ClipRecord record = Record(kResourceDetail);
    // Once the table is full, new details are still read in full, but each line then has its own
    // copy; details already in the table go on being shared.
    if (m_details.size() < kMostSharedDetails)
        m_details.insert(key, record);
    return record;
}

// The items flag matters only in a bills block, where rations and count-price items stand in
// separate lists with separate vocabularies.
const ElementSpec& ClipReader::RationSpec(bool items) const
{
    switch (m_document.kind) {
    case ClipKind::Bills:
        return items ? kBillItem : kBillRation;
    case ClipKind::Rations:
        return kListRation;
    case ClipKind::MaterialRations:
        break;
    }
    return kMaterialRation;
}

const ElementSpec& ClipReader::GroupSpec(Group group) const
{
    const bool material = m_document.kind == ClipKind::MaterialRations;
    switch (group) {
    case Group::Parameters:
        return material ? kMaterialMinorRation : kFZParameter;
    case Group::Proportions:
        return kPBParameter;
    case Group::Coefficients:
        return material ? kMaterialCoefficient : kXSParameter;
    case Group::MinorRations:
        return kMinorRationParameter;
    case Group::MinorLines:
        break;
    }
    return kMinorGLJParameter;
}

Frame ClipReader::Open(const Frame& parent, const QString& name)
{
    Frame frame = parent;
    // The default for an element that no branch below takes, and for one that is read into a
    // record but has nothing of interest inside.
    frame.place = Place::Other;
    switch (parent.place) {
    case Place::Other:
        // An empty stack means the document element itself. With any other name there, the whole
        // document is ignored and hasRoot stays false.
        if (m_frames.empty() && name == Names::Root) {
            m_document.hasRoot = true;
            frame.place = Place::Root;
        }
        break;
    case Place::Root:
        if (name == kBlockInfo.name && !m_document.blockInfo)
            m_document.blockInfo = Record(kBlockInfo);
        else if (name == kHeadInfo.name && !m_document.headInfo)
            m_document.headInfo = Record(kHeadInfo);
        else if (name == Names::LibraryList)
            frame.place = Place::LibraryList;
        else if (name == Names::BillList && !m_document.billList) {
            // The first list counts; a second one falls through to Other, and its bills are
            // skipped.
            m_document.billList = Record(kBillListSpec);
            frame.place = Place::BillList;
        } else if (name == Names::Rations && m_document.kind != ClipKind::Bills)
            frame = {.place = Place::RationList};
        break;
    case Place::LibraryList:
        if (name == kLibrary.name)
            m_document.libraries.push_back(Record(kLibrary));
        break;
    case Place::BillList:
    case Place::Bill:
        if (name == kBill.name) {
            // A child bill stands directly inside its parent bill, beside the parent's ration
            // lists, with no list element of its own.
            auto& bills = parent.place == Place::BillList ? m_document.bills : parent.bill->children;
            // Counts bills of all levels together, before the record is made, so that the one over
            // the limit costs nothing.
            if (++m_document.billCount > kMostBills)
                throw XmlTooLarge(u"文档中有%1条以上清单，远多于一个项目所能有的。"_s.arg(kMostSectionBills));
            frame = {.place = Place::Bill, .bill = &bills.emplace_back(ClipBill{.bill = Record(kBill)})};
        } else if (parent.place == Place::Bill && name == Names::Rations) {
            frame.place = Place::RationList;
            frame.items = false;
        } else if (parent.place == Place::Bill && name == Names::Items) {
            frame.place = Place::ItemList;
            frame.items = true;
        } else if (parent.place == Place::Bill && name == Names::Drawings) {
            frame.place = Place::Drawings;
        }
        break;
    case Place::RationList:
    case Place::ItemList:
        if (name == RationSpec(parent.items).name) {
            // A list directly under the root has a frame without a bill, and its rations go to the
            // document itself.
            auto& list = !parent.bill ? m_document.rations : parent.items ? parent.bill->items : parent.bill->rations;
            frame.place = Place::Ration;
            frame.ration = &list.emplace_back(ClipRation{.ration = Record(RationSpec(parent.items))});
        }
        break;
    case Place::Ration:
        return OpenInRation(parent, name);
    case Place::Lines:
        if (name == kLine.name || name == kMaterialLine.name) {
            // The vocabulary follows the kind of document and not the name of the element, though
            // either name is accepted.
            const ElementSpec& spec = m_document.kind == ClipKind::MaterialRations ? kMaterialLine : kLine;
            frame.place = Place::Line;
            frame.line = &parent.ration->lines.emplace_back(ClipLine{.line = Record(spec)});
        }
        break;
    case Place::Line:
        if (name == Names::Resource && !parent.line->resource)
            parent.line->resource = SharedDetail();
        else if (name == Names::LibraryResource && !parent.line->libraryResource)
            parent.line->libraryResource = SharedDetail();
        break;
    case Place::Group: {
        const ElementSpec& spec = GroupSpec(parent.group);
        if (name != spec.name)
            break;
        ClipRation& ration = *parent.ration;
        std::vector<ClipRecord>* list = nullptr;
        switch (parent.group) {
        case Group::Parameters:
            list = &ration.parameters;
            break;
        case Group::Proportions:
            list = &ration.proportions;
            break;
        case Group::Coefficients:
            list = &ration.coefficients;
            break;
        case Group::MinorRations:
            list = &ration.minorRations;
            break;
        case Group::MinorLines:
            list = &ration.minorLines;
            break;
        }
        list->push_back(Record(spec));
        break;
    }
    case Place::Drawings:
        if (name == kDrawing.name)
            parent.bill->drawings.push_back(Record(kDrawing));
        break;
    }
    return frame;
}

Frame ClipReader::OpenInRation(const Frame& parent, const QString& name)
{
    Frame frame = parent;
    frame.place = Place::Other;
    ClipRation& ration = *parent.ration;
    if (name == Names::Lines) {
        frame.place = Place::Lines;
    } else if (name == Names::Resource) {
        if (!ration.resource)
            ration.resource = Record(kResourceDetail);
    } else if (name == Names::YSRate) {
        if (!ration.asphaltRate)
            ration.asphaltRate = Record(kYSRateSpec);
    } else {
        // These wrap their records in a group element. If a ration holds the same group twice, the
        // records of both end up in one list.
        constexpr std::pair<QStringView, Group> kGroups[] = {
            {Names::FZAdjust, Group::Parameters},   {Names::PBAdjust, Group::Proportions},
            {Names::XSAdjust, Group::Coefficients}, {Names::MinorRations, Group::MinorRations},
            {Names::MinorGLJ, Group::MinorLines},
        };
        for (const auto& [groupName, group] : kGroups) {
            if (name == groupName) {
                frame.place = Place::Group;
                frame.group = group;
            }
        }
    }
    return frame;
}

} // namespace

ClipDocument ReadClipDocument(QByteArrayView bytes, ClipKind kind)
{
    ClipDocument document{.kind = kind};
    ClipReader reader(document);
    ReadXmlEvents(bytes, reader);
    return document;
}

// The order of the members matters: the reader refers to the document and the feed to the reader,
// so each must be built after, and destroyed before, what it refers to. The state stays at one
// address behind the pointer for the same reason.
struct ClipDocumentFeed::State
{
    explicit State(ClipKind kind)
        : document{.kind = kind}
    {
    }

    ClipDocument document;
    ClipReader reader{document};
    XmlEventFeed feed{reader};
};

ClipDocumentFeed::ClipDocumentFeed(ClipKind kind)
    : m_state(std::make_unique<State>(kind))
{
}

// Defined here because State is incomplete in the header, where unique_ptr could not delete it.
ClipDocumentFeed::~ClipDocumentFeed() = default;

void ClipDocumentFeed::Add(QByteArrayView piece)
{
    m_state->feed.Add(piece);
}

ClipDocument ClipDocumentFeed::Finish()
{
    // Has to come before the document is taken, since the end of the input may still add to it or
    // show a fault. The document is then moved out, so a feed can be finished once.
    m_state->feed.Finish();
    return std::move(m_state->document);
}

} // namespace kovalt
