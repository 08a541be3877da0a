#pragma once

#include "interchange/clipboard/vocabulary.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kovalt {

/// The attributes of one element of a clipboard or block document, in the places its spec gives them. Absent ones are
/// null. All of them share one text; copies share it, and the places, until one of them is changed.
class ClipRecord
{
public:
    explicit ClipRecord(const ElementSpec& spec);

    const ElementSpec& Spec() const { return *m_spec; }
    /// Null when absent; an attribute that the element's vocabulary does not know is never there.
    std::optional<QStringView> Find(QStringView name) const { return Find(m_spec->IndexOf(name)); }
    std::optional<QStringView> Find(int index) const;
    bool Has(QStringView name) const { return Find(name).has_value(); }
    /// Empty when absent.
    QString Text(QStringView name) const { return Find(name).value_or(QStringView()).toString(); }
    void Set(int index, QStringView value);
    /// Room for that many characters of values, so that a large document holds no slack.
    void Reserve(qsizetype characters) { m_text.reserve(characters); }

private:
    struct Span
    {
        qint32 start = -1;
        qint32 length = 0;
    };
    const ElementSpec* m_spec;
    QString m_text;
    QList<Span> m_spans;
};

/// A resource line of a ration, with the resource and, where it differs, the library's resource.
struct ClipLine
{
    ClipRecord line;
    std::optional<ClipRecord> resource;
    std::optional<ClipRecord> libraryResource;
};

/// A ration or an item, with what hangs under it.
struct ClipRation
{
    ClipRecord ration;
    std::optional<ClipRecord> resource; // of an item
    std::vector<ClipLine> lines;
    std::vector<ClipRecord> parameters;    // 辅助定额调整
    std::vector<ClipRecord> proportions;   // 配合比
    std::vector<ClipRecord> coefficients;  // 工料机乘系数调整
    std::optional<ClipRecord> asphaltRate; // 油石比调整
    std::vector<ClipRecord> minorRations;  // 辅助定额
    std::vector<ClipRecord> minorLines;    // 辅助工料机
};

/// A bill with its rows, drawing quantities and children, in document order.
struct ClipBill
{
    ClipRecord bill;
    std::vector<ClipRation> rations; // 定额计算类
    std::vector<ClipRation> items;   // 数量单价类
    std::vector<ClipRecord> drawings;
    std::vector<ClipBill> children;
};

enum class ClipKind { Bills, Rations, MaterialRations };

/// A bills block, a ration list or a material ration list, read into plain records.
struct ClipDocument
{
    ClipKind kind = ClipKind::Bills;
    bool hasRoot = false;
    std::optional<ClipRecord> blockInfo;
    std::optional<ClipRecord> headInfo;
    std::vector<ClipRecord> libraries;
    std::optional<ClipRecord> billList;
    std::vector<ClipBill> bills;
    std::vector<ClipRation> rations;
    int billCount = 0;

    /// Rule of the clipboard: a `HeadInfo` whose `XMLVer` is 10.0.0.1 or later.
    bool HasClipboardVersion() const;
    /// A `块信息` without `版本号` marks a block too old to read; a document without one passes.
    bool IsOldBlock() const;
    /// Of `HeadInfo`; empty when there is none.
    QString XmlVersion() const;
    /// `BillItemType` of `清单列表`, 1 when absent.
    int BillItemType() const;
};

/// Reads a document, holding no tree of it. Throws XmlError when it is not well formed or nests too deep, and
/// XmlTooLarge when it holds more bills than any project.
ClipDocument ReadClipDocument(QByteArrayView bytes, ClipKind kind);

/// The same for a document that arrives in pieces, such as a block inflated as it is read: one in GBK, as the program
/// writes them, is never held whole. Add and Finish throw as ReadClipDocument does, once the fault is reached.
class ClipDocumentFeed
{
public:
    explicit ClipDocumentFeed(ClipKind kind);
    ~ClipDocumentFeed();
    Q_DISABLE_COPY_MOVE(ClipDocumentFeed)

    void Add(QByteArrayView piece);
    ClipDocument Finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace kovalt
