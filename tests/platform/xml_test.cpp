/*
 * Exercises the XML layer from both sides: documents built as a tree or streamed and compared byte
 * for byte, and documents read as a tree, as events or in pieces. The event tests share handlers
 * defined here; RecordingEvents flattens what it hears into one string, so that two ways of
 * reading can be compared with a single equality. The refusal tests fix the limits on size, depth
 * and entities along with the messages users see. Schema validation comes last, including its
 * effect on libxml2's process-wide entity loader.
 */
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "platform/xml.h"
#include "support/printers.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <libxml/parserInternals.h>

namespace kovalt {
namespace {

TEST(Xml, WritesGbkInOrderAndReadsItBack)
{
    XmlDocument document(u"工程"_s, XmlEncoding::Gbk);
    // Setting z a second time replaces its value but keeps its place before xmlns:a, as the
    // expected text shows.
    document.Root()
        .SetAttribute(u"z"_s, u"1"_s)
        .SetAttribute(u"xmlns:a"_s, u"urn:a"_s)
        .SetAttribute(u"z"_s, u"㎡³𠀀"_s);
    // AddChild returns the new child, so each later call in the chain works one level deeper: 注
    // ends up inside a:清单, not beside it.
    document.Root()
        .AddChild(u"a:清单"_s)
        .SetAttribute(u"名（称）"_s, u"<\"&\r\n\x01"_s)
        .AddChild(u"注"_s)
        .SetText(u" "_s);

    const QByteArray bytes = document.ToBytes();
    // Characters that GBK lacks are written as references, ³ as 179 and 𠀀 as 131072, where ToGbk
    // alone would put 3 and a question mark. Line breaks in an attribute are written as references
    // too, since a parser would otherwise turn them into spaces. The control character 1 has no
    // legal form in XML 1.0 and is dropped.
    EXPECT_EQ(FromGbk(bytes), u"<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n"
                              "<工程 z=\"㎡&#179;&#131072;\" xmlns:a=\"urn:a\">\r\n"
                              "  <a:清单 名（称）=\"&lt;&quot;&amp;&#13;&#10;\">\r\n"
                              "    <注> </注>\r\n"
                              "  </a:清单>\r\n"
                              "</工程>\r\n"_s);

    // A NUL after the end of the document must not stop it from being read.
    const XmlDocument read = XmlDocument::Parse(bytes + '\0');
    EXPECT_EQ(read.Root().Attribute(u"z"), u"㎡³𠀀"_s);
    EXPECT_EQ(read.Root().Child(0).Attribute(u"名（称）"), u"<\"&\r\n"_s);
    EXPECT_EQ(read.ToBytes(), bytes);
    // What a document labelled gb2312 holds is GBK, and it says so when it is written again.
    const QByteArray labelled = ToGbk(u"<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<a b=\"kW·h\"/>\r\n"_s);
    // The label is replaced in a copy, because QByteArray::replace changes the array it is called
    // on.
    EXPECT_EQ(XmlDocument::Parse(labelled).ToBytes(), QByteArray(labelled).replace("gb2312", "GBK"));

    // A name with a space is accepted into the tree and refused on writing, so the error has to be
    // expected from ToBytes and not from AddChild.
    document.Root().AddChild(u"a b"_s);
    EXPECT_THROW(document.ToBytes(), XmlError);
}

TEST(Xml, ADocumentInBlocksHoldsTheSameBytesAsWhole)
{
    // Enough elements for several blocks of a few megabytes, of two-byte and four-byte characters.
    constexpr int kElements = 200'000;
    for (const XmlEncoding encoding : {XmlEncoding::Gbk, XmlEncoding::Utf8}) {
        XmlDocument document(u"工程"_s, encoding);
        // The byte order mark is asked for in the UTF-8 round alone; joined blocks must then hold
        // it once, at the front, to equal ToBytes.
        document.Format().byteOrderMark = encoding == XmlEncoding::Utf8;
        for (int index = 0; index < kElements; ++index) {
            document.Root()
                .AddChild(u"清单"_s)
                .SetAttribute(u"名称"_s, u"路基挖方𠀀 %1"_s.arg(index))
                .AddChild(u"注"_s)
                .SetText(u"土方 & 石方"_s);
        }
        const std::vector<QByteArray> blocks = document.ToBlocks();
        // Without this check the comparison below would also pass for a single block, and no
        // boundary between blocks would be tested.
        EXPECT_GT(blocks.size(), 2U);
        QByteArray joined;
        for (const QByteArray& block : blocks)
            joined += block;
        EXPECT_EQ(joined, document.ToBytes());
    }
}

TEST(Xml, AStreamTakesInAFragmentWrittenApart)
{
    QBuffer part;
    part.open(QIODevice::WriteOnly);
    // Depth 2 indents the fragment's outer element by four spaces, the place it takes inside Root
    // and Items. Without a declaration its bytes can be put into the middle of another document.
    XmlStreamWriter fragment(part, {.declaration = false, .depth = 2});
    fragment.StartElement(u"Item"_s);
    fragment.Attribute(u"No"_s, u"1"_s);
    fragment.StartElement(u"Cost"_s);
    // Finish closes what is still open, here Cost and then Item, so the fragment is balanced
    // before it is handed over.
    fragment.Finish();

    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    XmlStreamWriter writer(whole);
    writer.StartElement(u"Root"_s);
    writer.StartElement(u"Items"_s);
    writer.Attribute(u"Kind"_s, u"1"_s);
    // The start tag of Items is still open for attributes at this point, and the expected text has
    // it closed before the fragment's first line.
    writer.Fragment(part.data());
    writer.EndElement();
    writer.StartElement(u"Indexs"_s);
    writer.Finish();
    EXPECT_EQ(whole.data(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                            "<Root>\r\n"
                            "  <Items Kind=\"1\">\r\n"
                            "    <Item No=\"1\">\r\n"
                            "      <Cost/>\r\n"
                            "    </Item>\r\n"
                            "  </Items>\r\n"
                            "  <Indexs/>\r\n"
                            "</Root>\r\n");
}

TEST(Xml, ReadsTextInAnyForm)
{
    const QString text = u"<a><!-- c --><b>路&amp;<![CDATA[<基>]]></b></a>"_s;
    const QString declared = u"\uFEFF<?xml version='1.0' encoding='UTF-16'?>"_s + text;
    // These are the string's own UTF-16 units in the byte order of the machine, two bytes each.
    // The mark at the front tells the reader which order that is.
    const QByteArray utf16(reinterpret_cast<const char*>(declared.utf16()), declared.size() * 2);
    // The first two forms carry neither mark nor declaration, so the reader has to tell UTF-8 from
    // GBK by the bytes. The comment is skipped, and plain text, entity and CDATA section come back
    // as one string.
    for (const QByteArray& bytes : {text.toUtf8(), ToGbk(text), utf16})
        EXPECT_EQ(XmlDocument::Parse(bytes).Root().ChildText(u"b"), u"路&<基>"_s);
}

TEST(Xml, RefusesBrokenAndHostileDocuments)
{
    // The internal entity is refused although it would expand to a single letter, and the last
    // document although its 100,000 nested elements are balanced: declared entities and extreme
    // depth are errors in themselves.
    const QByteArray documents[] = {
        "",
        "<a><b></a>",
        "<a/><b/>",
        "<a>&unknown;</a>",
        "<!DOCTYPE a [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><a>&x;</a>",
        "<!DOCTYPE a [<!ENTITY x 'y'>]><a b='&x;'/>",
        QByteArray("<a>").repeated(100'000) + QByteArray("</a>").repeated(100'000),
    };
    for (const QByteArray& bytes : documents)
        EXPECT_THROW(XmlDocument::Parse(bytes), XmlError) << bytes.left(70).toStdString();
}

// Takes no notice of what is read, so that in the test below an error can come from the reader
// alone. Characters is not overridden; the base class's own version serves.
class IgnoringEvents : public XmlEventHandler
{
public:
    void StartElement(const QString&, std::span<const XmlAttribute>) override {}
    void EndElement() override {}
};

TEST(Xml, RefusesValuesTooLongForAnyDocumentAndDocumentsOfBlanks)
{
    // One character over the bound: 4 << 20 is 4194304, the number the messages quote. Two values
    // of 3 << 20 each pass that bound but add up to 6291456, more than the 5242880 bytes allowed
    // for a tag.
    const QByteArray longValue((4 << 20) + 1, 'x');
    const QByteArray shortValue(3 << 20, 'x');
    const std::pair<QByteArray, QString> documents[] = {
        {"<Root CprjName='" + longValue + "'/>", u"属性“CprjName”过长（超过4194304个字符）。"_s},
        {"<Root><Name>" + longValue + "</Name></Root>", u"元素“Name”的内容过长（超过4194304个字符）。"_s},
        // Values each within the bound that together make one tag the parser would hold whole.
        {"<Root A='" + shortValue + "' B='" + shortValue + "'/>", u"第 1 行：标记过长（超过5242880个字节）。"_s},
        {QByteArray(1 << 20, ' '), u"XML 文档为空或过大。"_s},
    };
    for (const auto& [bytes, message] : documents) {
        // Each document goes through the tree and the event reader, which must refuse it with the
        // same message.
        for (const auto& read : std::initializer_list<std::function<void()>>{[&] { XmlDocument::Parse(bytes); },
                                                                             [&] {
                                                                                 IgnoringEvents events;
                                                                                 ReadXmlEvents(bytes, events);
                                                                             }}) {
            try {
                read();
                // Reached when the read returns normally, which would otherwise let the test pass
                // without a refusal.
                ADD_FAILURE() << message.toStdString();
            } catch (const XmlError& error) {
                // Just the end is compared, since the message may begin with words of its own
                // before the reason.
                EXPECT_TRUE(error.Message().endsWith(message)) << error.Message().toStdString();
            }
        }
    }
}

// Writes down every event, and fails on the element of the given number.
class RecordingEvents : public XmlEventHandler
{
public:
    // A type of its own, unrelated to XmlError, which stands for an exception thrown by the
    // handler rather than by the reader.
    struct Failure
    {};
    // Elements are counted from 0, so the default of -1 matches none and the handler records to
    // the end.
    explicit RecordingEvents(int failingElement = -1)
        : m_failingElement(failingElement)
    {
    }

    void StartElement(const QString& name, std::span<const XmlAttribute> attributes) override
    {
        // The count goes up before the throw, so Elements() includes the element that failed: 101
        // after a failure on number 100.
        if (m_elements++ == m_failingElement)
            throw Failure();
        // No separator marks where one call ends, so text delivered in several parts records the
        // same as text delivered at once. An element a with b="1" and the text t becomes <a b=1t>.
        m_events += u'<' + name;
        for (const XmlAttribute& attribute : attributes)
            m_events += u' ' + attribute.name + u'=' + attribute.value;
    }
    void EndElement() override { m_events += u'>'; }
    void Characters(QStringView text) override { m_events += text; }

    const QString& Events() const { return m_events; }
    int Elements() const { return m_elements; }

private:
    int m_failingElement;
    int m_elements = 0;
    QString m_events;
};

// Feeds the bytes in pieces of pieceSize, the last one shorter if need be, and returns the record.
// pieceSize must be above zero, or the loop would not advance. Finish has to follow the last
// piece: a document that is not read as it comes is read there.
QString FedEvents(QByteArrayView bytes, qsizetype pieceSize)
{
    RecordingEvents events;
    XmlEventFeed feed(events);
    for (qsizetype start = 0; start < bytes.size(); start += pieceSize)
        feed.Add(bytes.sliced(start, std::min(pieceSize, bytes.size() - start)));
    feed.Finish();
    return events.Events();
}

// A document in pieces, cut inside its characters and between the blanks around it, is read as it is read whole: one
// labelled GBK as it comes, one of another encoding once it has ended.
TEST(Xml, ADocumentInPiecesIsReadAsAWhole)
{
    QString body;
    for (int bill = 0; bill < 2000; ++bill)
        body += u"<清单 编号=\"203-%1\" 名称=\"挖土方㎡\">路基</清单>"_s.arg(bill);
    const QString text = u"<块>"_s + body + u"</块>"_s;
    const QByteArray gbk = " \r\n" + ToGbk(u"<?xml version=\"1.0\" encoding=\"GBK\"?>"_s + text) + "\r\n \0\0";
    const QByteArray utf8 = (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s + text).toUtf8();
    for (const QByteArray& bytes : {gbk, utf8, ToGbk(u"<?xml version=\"1.0\" encoding=\"GBK\"?><a/>"_s)}) {
        RecordingEvents whole;
        ReadXmlEvents(bytes, whole);
        // Pieces of 1 and 7 bytes cut through two-byte characters and tags, 4096 gives a run of
        // ordinary blocks, and 1 << 20 takes the whole document in one Add.
        for (const qsizetype pieceSize : {1, 7, 4096, 1 << 20})
            EXPECT_EQ(FedEvents(bytes, pieceSize), whole.Events()) << pieceSize;
    }

    try {
        FedEvents(QByteArray(1000, ' '), 7);
        ADD_FAILURE() << "read";
    } catch (const XmlError& error) {
        EXPECT_EQ(error.Message(), u"XML 文档为空或过大。"_s);
    }
}

// What stops the reading comes out of the piece that reached it, and nothing after it is read.
TEST(Xml, ADocumentInPiecesStopsAtItsFirstFault)
{
    QByteArray bills;
    for (int bill = 0; bill < 10'000; ++bill)
        bills += "<b n=\"" + QByteArray::number(bill) + "\"/>";
    const QByteArray head = R"(<?xml version="1.0" encoding="GBK"?><a>)";
    constexpr qsizetype kPiece = 4096;
    // Returns the number, from 0, of the piece whose Add threw, or -1 if nothing did. A throw from
    // Finish gives the count of pieces, one past the last number, so it can't be mistaken for one
    // from the last piece. Every exception is caught, because the handler's Failure counts as well
    // as XmlError.
    const auto piecesFed = [&](const QByteArray& bytes, RecordingEvents& events) {
        XmlEventFeed feed(events);
        qsizetype start = 0;
        try {
            for (; start < bytes.size(); start += kPiece)
                feed.Add(bytes.sliced(start, std::min(kPiece, bytes.size() - start)));
            feed.Finish();
        } catch (...) {
            return start / kPiece;
        }
        return qsizetype{-1};
    };

    RecordingEvents failing(100);
    // The element a is number 0, so number 100 is the bill with n=99. It ends some 1,100 bytes in,
    // well within the first piece of 4096.
    EXPECT_EQ(piecesFed(head + bills + "</a>", failing), 0);
    EXPECT_EQ(failing.Elements(), 101);

    RecordingEvents broken;
    const QByteArray unclosed = head + "<c></d>";
    // The blanks fill the first piece exactly, so the bills start in the second. A count of 2, for
    // a and c, then shows that none of them was read.
    EXPECT_EQ(piecesFed(unclosed + QByteArray(kPiece - unclosed.size(), ' ') + bills + "</a>", broken), 0);
    EXPECT_EQ(broken.Elements(), 2);
}

TEST(Xml, ATreeIsRefusedAsSoonAsItOutgrowsItsBound)
{
    // Ten thousand elements of two attributes take some two megabytes as a tree, whatever the bound on the bytes.
    QByteArray bytes = "<Root>";
    for (int number = 0; number < 10'000; ++number)
        bytes += "<Item Kind='1' Code='" + QByteArray::number(number) + "'/>";
    bytes += "</Root>";
    // The bound is on the memory the tree takes, and passing it has an exception type of its own,
    // so callers can tell size from bad syntax.
    EXPECT_THROW(XmlDocument::Parse(bytes, 100'000), XmlTooLarge);

    const XmlDocument document = XmlDocument::Parse(bytes, qsizetype{64} << 20);
    ASSERT_EQ(document.Root().ChildCount(), 10'000);
    // A value that every element repeats is held once.
    EXPECT_EQ(document.Root().Child(0).Attributes().front().value.constData(),
              document.Root().Child(9'999).Attributes().front().value.constData());
}

TEST(Xml, ATreeLeavesOutTheElementsItIsToldOfWithAllTheyHoldYetChecksThem)
{
    // A Consume sits inside a Consume, so the end of the inner one must not end the skipping. The
    // text after the outer one still belongs to the first Norm.
    const QByteArray bytes = "<Root><Norm Code='1'><Consume><ConsumeItem Code='2'/><Consume/></Consume>text</Norm>"
                             "<Consume/><Norm Code='3'/></Root>";
    constexpr QStringView kLeftOut[] = {u"Consume"};
    const XmlDocument document = XmlDocument::Parse(bytes, qsizetype{1} << 20, kLeftOut);
    const XmlElement& root = document.Root();
    ASSERT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(root.Child(0).ChildCount(), 0);
    EXPECT_EQ(root.Child(0).Text(), u"text"_s);
    EXPECT_EQ(root.Child(1).Attribute(u"Code"), u"3"_s);
    // The root itself is never left out, and what is left out must still be well formed.
    EXPECT_EQ(XmlDocument::Parse("<Consume><A/></Consume>", qsizetype{1} << 20, kLeftOut).Root().ChildCount(), 1);
    EXPECT_THROW(XmlDocument::Parse("<Root><Consume><A></Consume></Root>", qsizetype{1} << 20, kLeftOut), XmlError);
}

TEST(Xml, ValidatesAgainstASchema)
{
    const QByteArray schema = "<s:schema xmlns:s='http://www.w3.org/2001/XMLSchema'>"
                              "<s:element name='金额' type='s:decimal'/></s:schema>";
    // nullopt means valid. The document is GBK while the schema is not, so the two must be decoded
    // separately.
    EXPECT_EQ(FindSchemaViolation(ToGbk(u"<?xml version='1.0' encoding='gb2312'?><金额>1.5</金额>"), schema),
              std::nullopt);
    EXPECT_TRUE(FindSchemaViolation("<金额>多</金额>", schema).value().contains(u"金额"));
    // A document that can't be parsed and a schema that can't be compiled are both reported as
    // violations, not thrown, so a caller has one result to look at.
    EXPECT_TRUE(FindSchemaViolation("<金额>", schema));
    EXPECT_TRUE(FindSchemaViolation("<金额>1</金额>", "no schema"));
}

TEST(Xml, ValidatesADocumentInWhateverEncodingItIsRead)
{
    const QByteArray schema = "<s:schema xmlns:s='http://www.w3.org/2001/XMLSchema'>"
                              "<s:element name='金额' type='s:decimal'/></s:schema>";
    const QString valid = u"<金额>1.5</金额>"_s;
    const QString invalid = u"<金额>多</金额>"_s;
    const auto utf16 = [](const QString& text) {
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    // UTF-8 as it stands, labelled or not; GBK without a label; UTF-16 without a mark.
    const std::function<QByteArray(const QString&)> encodings[] = {
        [](const QString& text) { return text.toUtf8(); },
        [](const QString& text) { return (u"<?xml version='1.0' encoding='UTF-8'?>"_s + text).toUtf8(); },
        [](const QString& text) { return ToGbk(text); },
        utf16,
    };
    for (const auto& encode : encodings) {
        // The bytes are printed in hex because the same text runs in four encodings and would not
        // show which one failed.
        EXPECT_EQ(FindSchemaViolation(encode(valid), schema), std::nullopt) << encode(valid).toHex().constData();
        EXPECT_TRUE(FindSchemaViolation(encode(invalid), schema).value().contains(u"金额"));
    }
    // A document cut short is no valid one, however far it was read.
    EXPECT_TRUE(FindSchemaViolation("<金额>1.5</金", schema));
}

// Has the signature libxml2 expects of an entity loader and answers each request with null,
// meaning not loaded. Its address also serves as a mark to recognise in the test below.
xmlParserInput* RefuseEverything(const char*, const char*, xmlParserCtxt*)
{
    return nullptr;
}

TEST(Xml, ValidationLoadsNothingAndLeavesTheProcessLoaderAsItWas)
{
    // The loader is one setting for the whole process, so it is kept here and put back before the
    // second half. The checks between are EXPECT, not ASSERT, so that a failed one still reaches
    // the line that restores it.
    const xmlExternalEntityLoader original = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(RefuseEverything);
    const QByteArray including = "<s:schema xmlns:s='http://www.w3.org/2001/XMLSchema'>"
                                 "<s:include schemaLocation='file:///etc/hostname'/>"
                                 "<s:element name='a' type='s:string'/></s:schema>";
    const QByteArray entity = "<!DOCTYPE a [<!ENTITY x SYSTEM 'file:///etc/hostname'>]><a>&x;</a>";
    const QByteArray simple = "<s:schema xmlns:s='http://www.w3.org/2001/XMLSchema'>"
                              "<s:element name='a' type='s:string'/></s:schema>";

    EXPECT_TRUE(FindSchemaViolation("<a/>", including));
    EXPECT_EQ(xmlGetExternalEntityLoader(), &RefuseEverything);
    xmlSetExternalEntityLoader(original);
    // The result is left unused: what counts is that the loader is unchanged after a document that
    // names an external entity.
    FindSchemaViolation(entity, simple);
    EXPECT_EQ(xmlGetExternalEntityLoader(), original);
}

} // namespace
} // namespace kovalt
