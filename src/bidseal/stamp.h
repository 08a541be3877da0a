#pragma once

#include <QString>

class QByteArray;

namespace kovalt {

class XmlDocument;

// What stamping a bid package came to. The stored numbers are the tool's exit codes.
enum class StampOutcome {
    Stamped = 0,
    // Not a zip archive, or both entries of one kind.
    InvalidFile = 1,
    // The package must hold exactly one XML entry and one other.
    WrongEntryCount = 2,
    // The archive or its XML could not be read or written.
    Failed = 3,
};

struct StampResult
{
    StampOutcome outcome = StampOutcome::Failed;
    // For the user; empty after a stamp.
    QString message;
    // What was written into the package, "code@digest".
    QString stamp;

    bool Succeeded() const { return outcome == StampOutcome::Stamped; }
};

// Writes the verification text into a provincial e-bid package: the code of its XML entry, "@", and the MD5 digest
// of its other entry. The package is replaced whole or not at all, and nothing is written anywhere else.
StampResult StampBidFile(const QString& packagePath);

// The element and attribute that carry the stamp, directly under the document element.
void WriteStampAttribute(XmlDocument& document, const QString& value);
void ClearStampAttribute(XmlDocument& document);

// The code of a bid's XML entry, taken with its stamp emptied, so that stamping twice gives the same text.
QString BidCodeText(const QByteArray& emptiedXml);

} // namespace kovalt
