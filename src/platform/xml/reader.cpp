#include "platform/xml.h"

#include "platform/files.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>
#include <exception>
#include <limits>
#include <unordered_map>
#include <utility>

#include <libxml/parserInternals.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlschemas.h>

namespace kovalt {
namespace {

// Deeper than any real document, and shallow enough for the code that walks a tree recursively.
constexpr int kMaxDepth = 1000;

template <auto Free>
struct Deleter
{
    void operator()(auto* object) const { Free(object); }
};

void FreeParser(xmlParserCtxt* parser)
{
    xmlFreeDoc(parser->myDoc);
    xmlFreeParserCtxt(parser);
}

QString TextOf(const xmlChar* utf8)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(utf8));
}

QString Describe(const xmlError& error)
{
    return u"第 %1 行：%2"_s.arg(QString::number(error.line), QString::fromUtf8(error.message).trimmed());
}

// Collects the first of the errors that libxml2 would otherwise print.
class ErrorCollector
{
public:
    ErrorCollector() { xmlSetStructuredErrorFunc(this, Collect); }
    ~ErrorCollector() { xmlSetStructuredErrorFunc(nullptr, nullptr); }
    Q_DISABLE_COPY_MOVE(ErrorCollector)

    const QString& First() const { return m_first; }

private:
    static void Collect(void* context, xmlError* error)
    {
        QString& first = static_cast<ErrorCollector*>(context)->m_first;
        if (first.isEmpty() && error->level >= XML_ERR_ERROR)
            first = Describe(*error);
    }

    QString m_first;
};

struct DecodedDocument
{
    QString text;
    XmlEncoding encoding = XmlEncoding::Utf8;
};

QString EncodingLabel(QByteArrayView bytes)
{
    constexpr qsizetype kDeclarationLength = 200;
    static const QRegularExpression declaration(uR"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+))"_s);
    const QString head = QString::fromLatin1(bytes.first(std::min(bytes.size(), kDeclarationLength)));
    return declaration.match(head).captured(1).toLower();
}

XmlEncoding DeclaredEncoding(QByteArrayView bytes)
{
    return EncodingLabel(bytes).startsWith(u"gb") ? XmlEncoding::Gbk : XmlEncoding::Utf8;
}

// We decode, not libxml2: documents labelled gb2312 really hold GBK.
DecodedDocument Decode(QByteArrayView bytes)
{
    const QString label = EncodingLabel(bytes);
    if (label.startsWith(u"gb"))
        return {FromGbk(bytes), DeclaredEncoding(bytes)};
    if (!label.isEmpty() && !label.startsWith(u"utf")) {
        if (QStringDecoder decoder(label.toLatin1().constData()); decoder.isValid())
            return {decoder.decode(bytes)};
    }
    if (bytes.startsWith(QByteArrayView("<\0", 2)))
        return {QStringDecoder(QStringDecoder::Utf16LE).decode(bytes)};
    return {DecodeText(bytes)};
}

constexpr int kValidationOptions = XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_BIG_LINES;

// A document that declares UTF-8, or nothing, and holds it: the parser takes it as it stands. It is checked a piece at
// a time, so that a large one is not copied whole to find out.
bool IsUtf8Document(QByteArrayView bytes)
{
    constexpr qsizetype kPiece = 1 << 20;
    const QString label = EncodingLabel(bytes);
    if ((!label.isEmpty() && label != u"utf-8" && label != u"utf8") || QStringConverter::encodingForData(bytes) ||
        bytes.startsWith(QByteArrayView("<\0", 2)))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    for (qsizetype at = 0; at < bytes.size() && !utf8.hasError(); at += kPiece) {
        // The decoding is done only when its result is taken.
        const QString piece = utf8.decode(bytes.sliced(at, std::min(kPiece, bytes.size() - at)));
    }
    return !utf8.hasError();
}

QString ViolationText(const ErrorCollector& errors)
{
    return errors.First().isEmpty() ? u"XML 文档不符合数据标准。"_s : errors.First();
}

// UTF-8 without what the clipboard and careless writers put around a document.
QByteArray ParserInput(QStringView text)
{
    while (text.endsWith(QChar::Null))
        text.chop(1);
    if (text.startsWith(QChar::ByteOrderMark))
        text = text.sliced(1);
    QByteArray utf8 = text.trimmed().toUtf8();
    if (utf8.isEmpty() || utf8.size() > std::numeric_limits<int>::max())
        throw XmlError(u"XML 文档为空或过大。"_s);
    return utf8;
}

// A document labelled GBK or gb2312, which is turned into UTF-8 a piece at a time.
bool IsGbkLabelled(QByteArrayView bytes)
{
    constexpr qsizetype kDeclarationLength = 200;
    static const QRegularExpression declaration(uR"(^\s*<\?xml[^>]*encoding\s*=\s*["']gb)"_s,
                                                QRegularExpression::CaseInsensitiveOption);
    return declaration.match(QString::fromLatin1(bytes.first(std::min(bytes.size(), kDeclarationLength)))).hasMatch();
}

// Valid UTF-8 that starts with the document itself and declares no other encoding.
bool IsPlainUtf8(QByteArrayView bytes)
{
    static const QRegularExpression otherEncoding(uR"(^<\?xml[^>]*encoding\s*=\s*["'](?!utf-8["']))"_s,
                                                  QRegularExpression::CaseInsensitiveOption);
    constexpr qsizetype kDeclarationLength = 200;
    return bytes.startsWith('<') && QUtf8StringView(bytes).isValidUtf8() &&
           !otherEncoding.match(QString::fromLatin1(bytes.first(std::min(bytes.size(), kDeclarationLength))))
                .hasMatch();
}

// Longer than any name, code or remark of a real document, with room for a picture kept as text: a longer value is
// one made to fill memory.
constexpr qsizetype kLongestValue = qsizetype{4} << 20;
// The parser holds a start tag whole before it hands it on, and looks through all it holds again with every piece.
constexpr qsizetype kPiece = qsizetype{1} << 20;
constexpr qsizetype kLongestPending = kLongestValue + kPiece;

// Refuses a start tag, comment or the like that the parser would hold past any value's length.
void RequireShortPending(const xmlParserCtxt& parser)
{
    if (parser.input && parser.input->end - parser.input->cur > kLongestPending)
        throw XmlError(u"XML 格式不正确。第 %1 行：标记过长（超过%2个字节）。"_s.arg(
            QString::number(parser.input->line), QString::number(kLongestPending)));
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

std::unique_ptr<xmlParserCtxt, Deleter<FreeParser>> PushParser(xmlSAXHandler sax, void* self)
{
    std::unique_ptr<xmlParserCtxt, Deleter<FreeParser>> parser(
        xmlCreatePushParserCtxt(&sax, self, nullptr, 0, nullptr));
    if (!parser)
        throw std::bad_alloc();
    xmlCtxtUseOptions(parser.get(), XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_HUGE | XML_PARSE_IGNORE_ENC);
    return parser;
}

// Without what careless writers put around a document. An entry of nothing but blanks is no document either.
QByteArrayView WithoutBlanksAround(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && IsBlank(bytes.back()))
        bytes.chop(1);
    while (!bytes.isEmpty() && IsBlank(bytes.front()))
        bytes = bytes.sliced(1);
    if (bytes.isEmpty())
        throw XmlError(u"XML 文档为空或过大。"_s);
    return bytes;
}

// Hands the document to the parser piece by piece, so that it is held as UTF-8 only a piece at a time, and never a
// second time when it is UTF-8 already. Stops early once the reader is no longer going.
template <typename Going>
void FeedDocument(xmlParserCtxt& parser, QByteArrayView bytes, Going going)
{
    const auto feedUtf8 = [&](QByteArrayView utf8) {
        for (qsizetype start = 0; start < utf8.size() && going(); start += kPiece) {
            const QByteArrayView piece = utf8.sliced(start, std::min(kPiece, utf8.size() - start));
            xmlParseChunk(&parser, piece.constData(), static_cast<int>(piece.size()), 0);
            RequireShortPending(parser);
        }
    };
    // Other encodings, UTF-16 among them, are decoded whole.
    const QByteArrayView document = WithoutBlanksAround(bytes);
    if (IsGbkLabelled(document)) {
        QStringDecoder decoder("GB18030");
        for (qsizetype start = 0; start < document.size() && going(); start += kPiece)
            feedUtf8(
                QString(decoder.decode(document.sliced(start, std::min(kPiece, document.size() - start)))).toUtf8());
    } else if (IsPlainUtf8(document)) {
        feedUtf8(document);
    } else {
        feedUtf8(ParserInput(Decode(bytes).text));
    }
    if (going())
        xmlParseChunk(&parser, nullptr, 0, 1);
}

// The refusal of the first attribute whose value is longer than the parse may hold; empty when there is none.
QString LongAttribute(const xmlChar** pairs)
{
    for (std::size_t i = 0; pairs && pairs[2 * i]; ++i) {
        if (xmlStrlen(pairs[2 * i + 1]) > kLongestValue)
            return u"属性“%1”过长（超过%2个字符）。"_s.arg(TextOf(pairs[2 * i]), QString::number(kLongestValue));
    }
    return {};
}

QString LongText(const QString& element)
{
    return u"元素“%1”的内容过长（超过%2个字符）。"_s.arg(element, QString::number(kLongestValue));
}

// The short values that a document repeats by the thousand ("0", "m3", "RGF"), held once for the whole tree: each
// attribute's own text costs more than the attribute itself.
class SharedValues
{
public:
    QString Text(const xmlChar* utf8)
    {
        const QByteArrayView bytes(reinterpret_cast<const char*>(utf8));
        if (bytes.size() > kLongestShared)
            return QString::fromUtf8(bytes);
        const auto found = m_texts.constFind(bytes.toByteArray());
        if (found != m_texts.cend())
            return *found;
        QString text = QString::fromUtf8(bytes);
        if (m_texts.size() < kMostShared)
            m_texts.insert(bytes.toByteArray(), text);
        return text;
    }

private:
    static constexpr qsizetype kLongestShared = 16;
    // Enough for the codes, units and figures that repeat; a document of unique values fills it and no more.
    static constexpr qsizetype kMostShared = 4096;
    QHash<QByteArray, QString> m_texts;
};

} // namespace

// Builds elements straight from the parser's events. It never resolves an entity or a document type.
class XmlTreeBuilder
{
public:
    XmlTreeBuilder(XmlElement& root, qsizetype largestTree, std::span<const QStringView> leftOut)
        : m_root(root)
        , m_treeBytesLeft(largestTree)
        , m_leftOut(leftOut)
    {
    }

    void Read(QByteArrayView bytes)
    {
        const ErrorCollector errors;
        m_parser = PushParser(Handlers(), this);
        FeedDocument(*m_parser, bytes,
                     [this] { return m_refusal.isEmpty() && !m_tooLarge && m_parser->wellFormed != 0; });
        if (m_tooLarge)
            throw XmlTooLarge(u"XML 文档展开后占用的内存过多。"_s);
        if (!m_refusal.isEmpty() || m_parser->wellFormed == 0)
            throw XmlError(u"XML 格式不正确。"_s + (m_refusal.isEmpty() ? errors.First() : m_refusal));
    }

private:
    static XmlTreeBuilder& Self(void* context) { return *static_cast<XmlTreeBuilder*>(context); }

    static xmlSAXHandler Handlers()
    {
        // The events without namespaces give names as written, and "xmlns" in its place among the attributes.
        xmlSAXHandler sax{};
        sax.initialized = 1;
        sax.startElement = [](void* self, const xmlChar* name, const xmlChar** pairs) { Self(self).Open(name, pairs); };
        sax.endElement = [](void* self, const xmlChar*) { Self(self).Close(); };
        sax.characters = [](void* self, const xmlChar* text, int size) { Self(self).AddText(text, size); };
        sax.ignorableWhitespace = sax.characters;
        sax.cdataBlock = sax.characters;
        sax.entityDecl = [](void* self, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
            Self(self).Refuse(u"不支持实体声明。"_s);
        };
        return sax;
    }

    void Open(const xmlChar* name, const xmlChar** pairs)
    {
        if (!m_refusal.isEmpty())
            return;
        if (++m_depth > kMaxDepth)
            return Refuse(u"元素的层次过多。"_s);
        if (const QString refusal = LongAttribute(pairs); !refusal.isEmpty())
            return Refuse(refusal);
        if (m_leftOutDepth > 0 || (m_current && IsLeftOut(name))) {
            ++m_leftOutDepth;
            return;
        }
        m_current = m_current ? &m_current->AddChild({}) : &m_root;
        m_current->m_name = SharedName(name);

        std::size_t count = 0;
        while (pairs && pairs[2 * count])
            ++count;
        m_current->m_attributes.reserve(count);
        qsizetype bytes = kElementBytes + static_cast<qsizetype>(count * sizeof(XmlAttribute));
        for (std::size_t i = 0; i < count; ++i) {
            QString value = m_values.Text(pairs[2 * i + 1]);
            bytes += OwnBytes(value);
            m_current->m_attributes.push_back({SharedName(pairs[2 * i]), std::move(value)});
        }
        Spend(bytes);
    }

    // What an element holds beside its attributes: itself, its place among its parent's children and the heap's share.
    static constexpr qsizetype kElementBytes = sizeof(XmlElement) + sizeof(std::unique_ptr<XmlElement>) + 16;
    // A text's own block beside its characters.
    static constexpr qsizetype kTextBlockBytes = 32;

    static qsizetype OwnBytes(const QString& text) { return text.isDetached() ? kTextBlockBytes + 2 * text.size() : 0; }

    void Spend(qsizetype bytes)
    {
        m_treeBytesLeft -= bytes;
        if (m_treeBytesLeft < 0) {
            m_tooLarge = true;
            xmlStopParser(m_parser.get());
        }
    }

    bool IsLeftOut(const xmlChar* name)
    {
        const QString& shared = SharedName(name);
        return std::ranges::find(m_leftOut, QStringView(shared)) != m_leftOut.end();
    }

    void Close()
    {
        if (!m_current || !m_refusal.isEmpty())
            return;
        if (m_leftOutDepth > 0) {
            --m_leftOutDepth;
            --m_depth;
            return;
        }
        if (m_current->ChildCount() > 0 && QStringView(m_current->m_text).trimmed().isEmpty())
            m_current->m_text = QString();
        m_current = m_current->m_parent;
        --m_depth;
    }

    void AddText(const xmlChar* text, int size)
    {
        if (!m_current || !m_refusal.isEmpty() || m_leftOutDepth > 0)
            return;
        if (m_current->m_text.size() + size > kLongestValue)
            return Refuse(LongText(m_current->m_name));
        m_current->m_text += QString::fromUtf8(reinterpret_cast<const char*>(text), size);
        Spend(2 * static_cast<qsizetype>(size));
    }

    void Refuse(const QString& reason)
    {
        m_refusal = reason;
        xmlStopParser(m_parser.get());
    }

    // The parser keeps one copy of each name, so its address identifies it.
    const QString& SharedName(const xmlChar* name)
    {
        QString& shared = m_names[name];
        if (shared.isNull())
            shared = TextOf(name);
        return shared;
    }

    XmlElement& m_root;
    SharedValues m_values;
    qsizetype m_treeBytesLeft;
    std::span<const QStringView> m_leftOut;
    // How deep the reader is inside an element left out.
    int m_leftOutDepth = 0;
    bool m_tooLarge = false;
    XmlElement* m_current = nullptr;
    int m_depth = 0;
    QString m_refusal;
    std::unordered_map<const xmlChar*, QString> m_names;
    std::unique_ptr<xmlParserCtxt, Deleter<FreeParser>> m_parser;
};

namespace {

// Hands the parser's events on, with the same limits as the tree builder.
class XmlEventReader
{
public:
    explicit XmlEventReader(XmlEventHandler& handler)
        : m_handler(handler)
    {
    }

    void Read(QByteArrayView bytes)
    {
        const ErrorCollector errors;
        xmlSAXHandler sax{};
        sax.initialized = 1;
        sax.startElement = [](void* self, const xmlChar* name, const xmlChar** pairs) { Self(self).Open(name, pairs); };
        sax.endElement = [](void* self, const xmlChar*) { Self(self).Close(); };
        sax.characters = [](void* self, const xmlChar* text, int size) { Self(self).AddText(text, size); };
        sax.cdataBlock = sax.characters;
        sax.entityDecl = [](void* self, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
            Self(self).Refuse(u"不支持实体声明。"_s);
        };
        m_parser = PushParser(sax, this);
        FeedDocument(*m_parser, bytes, [this] { return Going(); });
        if (m_failure)
            std::rethrow_exception(m_failure);
        if (!m_refusal.isEmpty() || m_parser->wellFormed == 0 || !m_sawRoot)
            throw XmlError(u"XML 格式不正确。"_s + (m_refusal.isEmpty() ? errors.First() : m_refusal));
    }

private:
    bool Going() const { return m_refusal.isEmpty() && !m_failure && m_parser->wellFormed != 0; }

    void AddText(const xmlChar* text, int size)
    {
        if (!m_refusal.isEmpty() || m_failure)
            return;
        m_textSize += size;
        if (m_textSize > kLongestValue)
            return Refuse(LongText(m_textOf ? *m_textOf : QString()));
        const QString piece = QString::fromUtf8(reinterpret_cast<const char*>(text), size);
        Forward([&] { m_handler.Characters(piece); });
    }

    static XmlEventReader& Self(void* context) { return *static_cast<XmlEventReader*>(context); }

    void Open(const xmlChar* name, const xmlChar** pairs)
    {
        if (!m_refusal.isEmpty() || m_failure)
            return;
        if (++m_depth > kMaxDepth)
            return Refuse(u"元素的层次过多。"_s);
        if (const QString refusal = LongAttribute(pairs); !refusal.isEmpty())
            return Refuse(refusal);
        m_sawRoot = true;
        m_attributes.clear();
        for (std::size_t i = 0; pairs && pairs[2 * i]; ++i)
            m_attributes.push_back({SharedName(pairs[2 * i]), TextOf(pairs[2 * i + 1])});
        m_textOf = &SharedName(name);
        m_textSize = 0;
        Forward([&] { m_handler.StartElement(SharedName(name), m_attributes); });
    }

    void Close()
    {
        if (!m_refusal.isEmpty() || m_failure)
            return;
        --m_depth;
        m_textSize = 0;
        Forward([&] { m_handler.EndElement(); });
    }

    // An exception must not pass through the parser, which is C.
    template <typename Call>
    void Forward(Call call)
    {
        try {
            call();
        } catch (...) {
            m_failure = std::current_exception();
            xmlStopParser(m_parser.get());
        }
    }

    void Refuse(const QString& reason)
    {
        m_refusal = reason;
        xmlStopParser(m_parser.get());
    }

    const QString& SharedName(const xmlChar* name)
    {
        QString& shared = m_names[name];
        if (shared.isNull())
            shared = TextOf(name);
        return shared;
    }

    XmlEventHandler& m_handler;
    std::vector<XmlAttribute> m_attributes;
    int m_depth = 0;
    bool m_sawRoot = false;
    // The text read since the last start or end of an element, which is where the handler gathers it.
    const QString* m_textOf = nullptr;
    qsizetype m_textSize = 0;
    QString m_refusal;
    std::exception_ptr m_failure;
    std::unordered_map<const xmlChar*, QString> m_names;
    std::unique_ptr<xmlParserCtxt, Deleter<FreeParser>> m_parser;
};

} // namespace

void ReadXmlEvents(QByteArrayView bytes, XmlEventHandler& handler)
{
    XmlEventReader(handler).Read(bytes);
}

XmlDocument::XmlDocument(QString rootName, XmlEncoding encoding)
    : m_root(std::make_unique<XmlElement>(std::move(rootName)))
    , m_format{.encoding = encoding}
{
}

XmlDocument XmlDocument::Parse(QByteArrayView bytes)
{
    return Parse(bytes, std::numeric_limits<qsizetype>::max());
}

XmlDocument XmlDocument::Parse(QByteArrayView bytes, qsizetype largestTree, std::span<const QStringView> leftOut)
{
    XmlDocument document{QString()};
    XmlTreeBuilder(document.Root(), largestTree, leftOut).Read(bytes);
    document.m_format.encoding = DeclaredEncoding(bytes);
    return document;
}

XmlDocument XmlDocument::ParseText(QStringView text)
{
    XmlDocument document{QString()};
    XmlTreeBuilder(document.Root(), std::numeric_limits<qsizetype>::max(), {}).Read(ParserInput(text));
    return document;
}

XmlDocument XmlDocument::Load(const QString& path)
{
    return Parse(ReadFile(path));
}

std::optional<QString> FindSchemaViolation(QByteArrayView document, QByteArrayView schema)
{
    // A schema could otherwise include other files, or fetch them. The loader is the whole process's, so the one in
    // force before comes back however validation ends.
    const xmlExternalEntityLoader previousLoader = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader([](const char*, const char*, xmlParserCtxt*) -> xmlParserInput* { return nullptr; });
    const auto restoreLoader = qScopeGuard([previousLoader] { xmlSetExternalEntityLoader(previousLoader); });
    const ErrorCollector errors;

    const QByteArray schemaText = Decode(schema).text.toUtf8();
    const std::unique_ptr<xmlDoc, Deleter<xmlFreeDoc>> schemaTree(xmlReadMemory(
        schemaText.constData(), static_cast<int>(schemaText.size()), nullptr, "UTF-8", kValidationOptions));
    const std::unique_ptr<xmlSchemaParserCtxt, Deleter<xmlSchemaFreeParserCtxt>> parser(
        xmlSchemaNewDocParserCtxt(schemaTree.get()));
    const std::unique_ptr<xmlSchema, Deleter<xmlSchemaFree>> rules(xmlSchemaParse(parser.get()));
    if (!rules)
        return u"数据标准文件不正确。"_s + errors.First();

    // The document is validated as it is read, never held as a tree, which would take ten times its size.
    const QByteArray decoded = IsUtf8Document(document) ? QByteArray() : Decode(document).text.toUtf8();
    const QByteArrayView input = decoded.isNull() ? document : QByteArrayView(decoded);
    // The reader takes at most 2 GiB from memory, 2.5 times the bid document of a section of 100,000 bills (863 MB).
    if (input.size() > std::numeric_limits<int>::max())
        return u"XML 文档过大。"_s;
    const std::unique_ptr<xmlSchemaValidCtxt, Deleter<xmlSchemaFreeValidCtxt>> validator(
        xmlSchemaNewValidCtxt(rules.get()));
    const std::unique_ptr<xmlTextReader, Deleter<xmlFreeTextReader>> reader(
        xmlReaderForMemory(input.constData(), static_cast<int>(input.size()), nullptr, "UTF-8", kValidationOptions));
    if (!reader || xmlTextReaderSchemaValidateCtxt(reader.get(), validator.get(), 0) != 0)
        return ViolationText(errors);
    int read = 0;
    while ((read = xmlTextReaderRead(reader.get())) == 1) {
    }
    if (read != 0 || xmlTextReaderIsValid(reader.get()) != 1)
        return ViolationText(errors);
    return std::nullopt;
}

} // namespace kovalt
