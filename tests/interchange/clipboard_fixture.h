#pragma once

#include "interchange/clipboard/clip_document.h"
#include "model/ration_fixture.h"
#include "platform/text_encoding.h"
#include "support/printers.h"

namespace kovalt {

/// The ration project with bill P (203-2) beside the earthwork. P has two leaves: A (100 m3) with ration 1-1-1-1,
/// whose quantity is "QDL*2" and which has a row in each of the six adjustment tables, a material item bound to
/// cement and a pump as equipment; B (50 m3) with ration 1-1-1-4 and two drawing quantities bound to it. A has a second
/// quantity of 80.
class ClipboardProject : public RationProject
{
protected:
    void SetUp() override;

    TKvBillsItem& P() const { return Bill(m_p); }
    TKvBillsItem& A() const { return Bill(m_a); }
    TKvBillsItem& B() const { return Bill(m_b); }

    /// Adds P and its leaves to the current project.
    void BuildP();
    QByteArray CopyBills(const TKvBillsItem& first, const TKvBillsItem& last) const;
    static ClipDocument Read(const QByteArray& bytes, ClipKind kind = ClipKind::Bills);

    /// The subtree of a bill, row by row, with its rations, lines, adjustments, formulas and drawing quantities, and
    /// every ID replaced by its place, so that a copy reads the same.
    QStringList Describe(const TKvBillsItem& bill) const;
    int CountRows() const;

private:
    int m_p = 0;
    int m_a = 0;
    int m_b = 0;
};

} // namespace kovalt
