#pragma once

#include <QByteArray>
#include <QString>

namespace kovalt {

enum class DataFileKind { None = -1, Project = 1, RationLib = 2, FeeRate = 3, UnitPrice = 4, FixedBills = 8 };

enum class ProjectSubKind {
    None = -1,
    Bills = 0,
    Budget = 1,
    FeasibilityEstimate = 2,
    ProposalEstimate = 3,
    BillsBudget = 4,
};

enum class KeyBinding { BuiltIn = 0, Salted = 1 };
enum class ProjectVariant { Unmarked = 0, Ordinary = 1, BillsBudget = 2 };

// The fixed header of a data file, kept as its bytes so that reserved ones survive. docs/file-formats.md has the
// layout. In a legacy header the fields from KeyBinding on read as empty or 0 and cannot be set.
class TKvFileHeader
{
public:
    static constexpr int kSize = 3413;
    static constexpr int kLegacySize = 2115;
    static constexpr int kSaltSize = 16;

    // Whether a file of that size goes on at least to the end of its kind.
    static bool StatesKind(qint64 fileSize);

    // An empty header of the current layout.
    TKvFileHeader();
    // From the beginning of a file; bytes that it lacks read as zero.
    explicit TKvFileHeader(QByteArrayView bytes);

    // As many as the layout has.
    const QByteArray& Bytes() const { return m_bytes; }
    bool IsLegacy() const { return m_bytes.size() == kLegacySize; }
    // Layouts before 8.7 have no title.
    bool HasTitleField() const;
    // Raises the layout to 8.7.
    void StampTitle(const QString& title);
    // Clears the fields that the file's version did not have yet, and gives it a title if it could have none.
    void CorrectOldFields(const QString& fallbackTitle);
    // What every save writes: the program's marks, the filling, and a digest in place of a clear password.
    void StampForSave();

    QString Magic() const { return Text(kMagic); }
    QString LayoutVersion() const { return Text(kLayoutVersion); }
    DataFileKind FileKind() const { return static_cast<DataFileKind>(Int32(kFileKind)); }
    void SetFileKind(DataFileKind kind) { SetInt32(kFileKind, static_cast<int>(kind)); }
    QString FileVersion() const { return Text(kFileVersion); }
    void SetFileVersion(const QString& version) { SetText(kFileVersion, version); }
    ProjectSubKind SubKind() const { return static_cast<ProjectSubKind>(Int32(kSubKind)); }
    void SetSubKind(ProjectSubKind kind) { SetInt32(kSubKind, static_cast<int>(kind)); }
    int NewFileFlag() const { return Byte(kNewFileFlag); }
    void SetNewFileFlag(int flag) { SetByte(kNewFileFlag, flag); }
    QByteArray MachineID() const { return Raw(kMachineID); }
    void SetMachineID(QByteArrayView id) { SetRaw(kMachineID, id); }

    bool HasPassword() const;
    bool PasswordMatches(const QString& password) const;
    // An empty one removes it.
    void SetPassword(const QString& password);

    KeyBinding GetKeyBinding() const { return static_cast<KeyBinding>(Byte(kKeyBinding)); }
    void SetKeyBinding(KeyBinding binding) { SetByte(kKeyBinding, static_cast<int>(binding)); }
    QByteArray Salt() const { return Raw(kSalt); }
    void SetSalt(QByteArrayView salt) { SetRaw(kSalt, salt); }
    int Revision() const { return Int32(kRevision); }
    void SetRevision(int revision) { SetInt32(kRevision, revision); }
    QString Title() const { return Text(kTitle); }
    void SetTitle(const QString& title) { SetText(kTitle, title); }
    QString ProgramVersion() const { return Text(kProgramVersion); }
    QString CompatVersion() const { return Text(kCompatVersion); }
    QString Region() const { return Text(kRegion); }
    QString OriginVersion() const { return Text(kOriginVersion); }
    void SetOriginVersion(const QString& version) { SetText(kOriginVersion, version); }
    // "0.0.0.0" when there is none.
    QString DataVersion() const;
    void SetDataVersion(const QString& version) { SetText(kDataVersion, version); }
    ProjectVariant GetProjectVariant() const { return static_cast<ProjectVariant>(Byte(kProjectVariant)); }
    void SetProjectVariant(ProjectVariant variant) { SetByte(kProjectVariant, static_cast<int>(variant)); }

    // Compatibility notes, separated by "|". Files before version 10.0.4.950 keep them in the old area.
    QString Notes() const { return Text(kNotes); }
    void SetNotes(const QString& notes);
    QString OldNotes() const;

    // Where a section came from, for the exchange of fixed bills.
    QString BuildProjectName() const { return Text(kBuildProjectName); }
    void SetBuildProjectName(const QString& name) { SetText(kBuildProjectName, name); }
    QString SectionName() const { return Text(kSectionName); }
    void SetSectionName(const QString& name) { SetText(kSectionName, name); }
    QString FixedBillsID() const { return Text(kFixedBillsID); }
    void SetFixedBillsID(const QString& id) { SetText(kFixedBillsID, id); }
    bool FixedBillsExported() const { return Int32(kExportedMark) == 1; }
    void SetFixedBillsExported(bool exported) { SetInt32(kExportedMark, exported ? 1 : 0); }

private:
    struct Field
    {
        int offset;
        int width;
    };
    static constexpr Field kMagic{0, 21};
    static constexpr Field kLayoutVersion{21, 21};
    static constexpr Field kFileKind{42, 4};
    static constexpr Field kFileVersion{46, 21};
    static constexpr Field kSubKind{67, 4};
    static constexpr Field kNewFileFlag{72, 1};
    static constexpr Field kHasPassword{73, 1};
    static constexpr Field kPassword{74, 33};
    static constexpr Field kMachineID{107, 16};
    static constexpr Field kKeyBinding{379, 1};
    static constexpr Field kRevision{413, 4};
    static constexpr Field kTitle{417, 256};
    static constexpr Field kReservedText{673, 256};
    static constexpr Field kProgramVersion{929, 21};
    static constexpr Field kCompatVersion{950, 21};
    static constexpr Field kBuildProjectName{971, 256};
    static constexpr Field kSectionName{1227, 256};
    static constexpr Field kFixedBillsID{1483, 256};
    static constexpr Field kExportedMark{1739, 4};
    static constexpr Field kSalt{1759, kSaltSize};
    static constexpr Field kRegion{1791, 21};
    static constexpr Field kNotesFlag{1812, 1};
    static constexpr Field kNotes{1813, 256};
    static constexpr Field kProjectVariant{2069, 1};
    static constexpr Field kOriginVersion{2070, 21};
    static constexpr Field kDataVersion{2091, 21};
    static constexpr Field kOldNotes{2112, 1206};

    bool Has(Field field) const { return !IsLegacy() || field.offset < kKeyBinding.offset; }
    QByteArray Raw(Field field) const;
    // Cut or filled with zeros to the field's width.
    void SetRaw(Field field, QByteArrayView bytes);
    QString Text(Field field) const;
    void SetText(Field field, const QString& text);
    int Int32(Field field) const;
    void SetInt32(Field field, int value);
    int Byte(Field field) const;
    void SetByte(Field field, int value);
    QByteArray PasswordVerifier() const;

    QByteArray m_bytes;
};

// The title as a header keeps it: in GBK, cut to the field. Where it differs, the header lost something.
QString HeaderFormOfTitle(const QString& title);

// Random bytes of 0 to 254, as the header's salt and filling hold them.
QByteArray RandomHeaderBytes(int count);

} // namespace kovalt
