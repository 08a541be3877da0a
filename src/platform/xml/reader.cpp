#include "platform/xml.h"

#include "platform/files.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>
#include <exception>
#include <limits>
#include <unordered_map>
#include <utility>

#include <libxml/parserInternals.h>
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

// We decode, not libxml2: documents labelled gb2312 really hold GBK.
DecodedDocument Decode(QByteArrayView bytes)
{
    constexpr qsizetype kDeclarationLength = 200;
    static const QRegularExpression declaration(uR"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+))"_s);
    const QString head = QString::fromLatin1(bytes.first(std::min(bytes.size(), kDeclarationLength)));
    const QString label = declaration.match(head).captured(1).toLower();
    if (label.startsWith(u"gb"))
        return {FromGbk(bytes), label == u"gb2312" ? XmlEncoding::Gb2312 : XmlEncoding::Gbk};
    if (!label.isEmpty() && !label.startsWith(u"utf")) {
        if (QStringDecoder decoder(label.toLatin1().constData()); decoder.isValid())
            return {decoder.decode(bytes)};
    }
    if (bytes.startsWith(QByteArrayView("<\0", 2)))
        return {QStringDecoder(QStringDecoder::Utf16LE).decode(bytes)};
    return {DecodeText(bytes)};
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

} // namespace

// Builds elements straight from the parser's events. It never resolves an entity or a document type.
class XmlTreeBuilder
{
public:
    explicit XmlTreeBuilder(XmlElement& root)
        : m_root(root)
    {
    }

    void Read(const QByteArray& utf8)
    {
        const ErrorCollector errors;
        m_parser.reset(xmlCreateMemoryParserCtxt(utf8.constData(), static_cast<int>(utf8.size())));
        if (!m_parser)
            throw std::bad_alloc();
        xmlCtxtUseOptions(m_parser.get(), XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_HUGE | XML_PARSE_IGNORE_ENC);
        *m_parser->sax = Handlers();
        m_parser->userData = this;
        xmlParseDocument(m_parser.get());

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
        if (++m_depth > kMaxDepth)
            return Refuse(u"元素的层次过多。"_s);
        m_current = m_current ? &m_current->AddChild({}) : &m_root;
        m_current->m_name = SharedName(name);

        std::size_t count = 0;
        while (pairs && pairs[2 * count])
            ++count;
        m_current->m_attributes.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            m_current->m_attributes.push_back({SharedName(pairs[2 * i]), TextOf(pairs[2 * i + 1])});
    }

    void Close()
    {
        if (!m_current)
            return;
        if (m_current->ChildCount() > 0 && QStringView(m_current->m_text).trimmed().isEmpty())
            m_current->m_text = QString();
        m_current = m_current->m_parent;
        --m_depth;
    }

    void AddText(const xmlChar* text, int size)
    {
        if (m_current)
            m_current->m_text += QString::fromUtf8(reinterpret_cast<const char*>(text), size);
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
    XmlElement* m_current = nullptr;
    int m_depth = 0;
    QString m_refusal;
    std::unordered_map<const xmlChar*, QString> m_names;
    std::unique_ptr<xmlParserCtxt, Deleter<FreeParser>> m_parser;
};

namespace {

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

// Hands the parser's events on, with the same limits as the tree builder.
class XmlEventReader
{
public:
    explicit XmlEventReader(XmlEventHandler& handler)
        : m_handler(handler)
    {
    }

    // The parser is fed piece by piece, so that a large document is held as UTF-8 only a piece at a time.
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
        m_parser.reset(xmlCreatePushParserCtxt(&sax, this, nullptr, 0, nullptr));
        if (!m_parser)
            throw std::bad_alloc();
        xmlCtxtUseOptions(m_parser.get(), XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_HUGE | XML_PARSE_IGNORE_ENC);

        while (bytes.endsWith('\0'))
            bytes.chop(1);
        constexpr qsizetype kPiece = 1 << 20;
        if (IsGbkLabelled(bytes)) {
            QStringDecoder decoder("GB18030");
            for (qsizetype start = 0; start < bytes.size() && Going(); start += kPiece)
                Feed(QString(decoder.decode(bytes.sliced(start, std::min(kPiece, bytes.size() - start)))).toUtf8());
        } else if (IsPlainUtf8(bytes)) {
            // Fed as it is, so that a large document is never held a second time.
            for (qsizetype start = 0; start < bytes.size() && Going(); start += kPiece)
                Feed(bytes.sliced(start, std::min(kPiece, bytes.size() - start)));
        } else {
            Feed(ParserInput(Decode(bytes).text));
        }
        if (Going())
            xmlParseChunk(m_parser.get(), nullptr, 0, 1);
        if (m_failure)
            std::rethrow_exception(m_failure);
        if (!m_refusal.isEmpty() || m_parser->wellFormed == 0 || !m_sawRoot)
            throw XmlError(u"XML 格式不正确。"_s + (m_refusal.isEmpty() ? errors.First() : m_refusal));
    }

private:
    bool Going() const { return m_refusal.isEmpty() && !m_failure && m_parser->wellFormed != 0; }
    void Feed(QByteArrayView utf8)
    {
        if (utf8.size() > std::numeric_limits<int>::max())
            throw XmlError(u"XML 文档为空或过大。"_s);
        xmlParseChunk(m_parser.get(), utf8.constData(), static_cast<int>(utf8.size()), 0);
    }

    void AddText(const xmlChar* text, int size)
    {
        if (!m_refusal.isEmpty() || m_failure)
            return;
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
        m_sawRoot = true;
        m_attributes.clear();
        for (std::size_t i = 0; pairs && pairs[2 * i]; ++i)
            m_attributes.push_back({SharedName(pairs[2 * i]), TextOf(pairs[2 * i + 1])});
        Forward([&] { m_handler.StartElement(SharedName(name), m_attributes); });
    }

    void Close()
    {
        if (!m_refusal.isEmpty() || m_failure)
            return;
        --m_depth;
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
    const DecodedDocument decoded = Decode(bytes);
    XmlDocument document = ParseText(decoded.text);
    document.m_format.encoding = decoded.encoding;
    return document;
}

XmlDocument XmlDocument::ParseText(QStringView text)
{
    XmlDocument document{QString()};
    XmlTreeBuilder(document.Root()).Read(ParserInput(text));
    return document;
}

XmlDocument XmlDocument::Load(const QString& path)
{
    return Parse(ReadFile(path));
}

std::optional<QString> FindSchemaViolation(QByteArrayView document, QByteArrayView schema)
{
    const auto read = [](QByteArrayView bytes) {
        const QByteArray utf8 = Decode(bytes).text.toUtf8();
        return std::unique_ptr<xmlDoc, Deleter<xmlFreeDoc>>(
            xmlReadMemory(utf8.constData(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                          XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_BIG_LINES));
    };
    // A schema could otherwise include other files, or fetch them. The loader is the whole process's, so the one in
    // force before comes back however validation ends.
    const xmlExternalEntityLoader previousLoader = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader([](const char*, const char*, xmlParserCtxt*) -> xmlParserInput* { return nullptr; });
    const auto restoreLoader = qScopeGuard([previousLoader] { xmlSetExternalEntityLoader(previousLoader); });
    const ErrorCollector errors;

    const auto schemaTree = read(schema);
    const std::unique_ptr<xmlSchemaParserCtxt, Deleter<xmlSchemaFreeParserCtxt>> parser(
        xmlSchemaNewDocParserCtxt(schemaTree.get()));
    const std::unique_ptr<xmlSchema, Deleter<xmlSchemaFree>> rules(xmlSchemaParse(parser.get()));
    if (!rules)
        return u"数据标准文件不正确。"_s + errors.First();

    const auto tree = read(document);
    const std::unique_ptr<xmlSchemaValidCtxt, Deleter<xmlSchemaFreeValidCtxt>> validator(
        xmlSchemaNewValidCtxt(rules.get()));
    if (!tree || xmlSchemaValidateDoc(validator.get(), tree.get()) != 0)
        return errors.First();
    return std::nullopt;
}

} // namespace kovalt
