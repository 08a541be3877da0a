#pragma once

#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class QTemporaryDir;

// The construction-project package (.zbp): the section files of a construction project, its fee-rate, unit-price
// and ration-library files, extra data files and the construction project's own settings, in one file that travels
// between installations. docs/file-formats.md has the layout.

namespace kovalt {

class TKvBuildProjectSaver
{
public:
    // The kinds that AddFile takes.
    static constexpr int kPlainFile = -1;
    static constexpr int kExtraDataFile = 14;
    static constexpr int kMaxSectionFlags = 255;
    static constexpr int kPropertyCount = 29;

    TKvBuildProjectSaver();
    ~TKvBuildProjectSaver();
    Q_DISABLE_COPY_MOVE(TKvBuildProjectSaver)

    // The index in its list, or -1 for a file that is missing, listed already, of another kind, or a standard library
    // (its name holds "部颁" or "系统") that every installation has.
    int AddFile(const QString& fileName, int kind);

    void SetGatherOtherFeeMode(int mode) { m_gatherOtherFeeMode = mode; }
    void SetProgressiveName(const QString& name) { m_progressiveName = name; }
    void SetGatherCoe(double coefficient) { m_gatherCoe = coefficient; }
    void SetSiteConstructType(int type) { m_siteConstructType = type; }
    // One byte per section, 0 or 1; at most kMaxSectionFlags are kept.
    void SetSectionFlags(std::span<const std::uint8_t> flags);
    void SetAuthor(const QString& text) { m_author = text; }
    void SetAuditor(const QString& text) { m_auditor = text; }
    void SetPrincipal(const QString& text) { m_principal = text; }
    // The 29 keyed properties, in the order of BuildProjectPropertyMap().
    QStringList& KeyedProperties() { return m_properties; }

    // Writes the package through a sibling, so that a failure leaves no package and an old one as it was. Returns the
    // captions of the settings that were too long to travel: keyed properties are written empty in their places, the
    // people's names cut. The package names them for the receiving user as well.
    QStringList SaveToFile(int buildProjectID, const QString& name, const QString& fileName);

    // Reads the version marks and the trailer's settings. False when the package comes from another major version
    // or another region; the two texts then tell which.
    bool CheckPackage(const QString& fileName, QString& fileRegion, QString& programRegion);
    // Remembers the package and the name it suggests for the construction project.
    bool Open(const QString& fileName);
    // Unpacks into a private folder, which lives as long as the saver. A damaged record stops it with a message to
    // the user, and then the list of files is empty and the result false. With `progressUpTo`, the progress window
    // moves from where it is to that position, and the user may stop it, which also gives false.
    bool Extract(const QString& subFolder, int progressUpTo = 0);

    const QStringList& Files() const { return m_files; }
    const QStringList& ExtraFiles() const { return m_extraFiles; }
    const QString& UnpackFolder() const { return m_unpackFolder; }
    const QString& BuildProjectName() const { return m_buildProjectName; }
    int BuildProjectID() const { return m_buildProjectID; }

    const QString& Author() const { return m_author; }
    const QString& Auditor() const { return m_auditor; }
    const QString& Principal() const { return m_principal; }
    int GatherOtherFeeMode() const { return m_gatherOtherFeeMode; }
    const QString& ProgressiveName() const { return m_progressiveName; }
    double GatherCoe() const { return m_gatherCoe; }
    int SiteConstructType() const { return m_siteConstructType; }
    bool HasSectionFlags() const { return m_hasSectionFlags; }
    int SectionFlagCount() const { return m_sectionFlagCount; }
    // The flag at the cursor, then the cursor moves on; 0 past the last.
    int NextSectionFlag();
    bool HasKeyedProperties() const { return m_hasProperties; }
    // The captions of the settings that the writer could not carry whole, as Extract read them.
    QStringList LeftBehind() const;

private:
    void ReadTrailerSettings(QByteArrayView trailer);
    void ReadKeyedProperties(QByteArrayView trailer);
    QString PrivateFolder();

    QStringList m_files;
    QStringList m_extraFiles;
    std::unique_ptr<QTemporaryDir> m_privateFolder;
    QString m_packageFileName;
    QString m_unpackFolder;
    QString m_buildProjectName;
    int m_buildProjectID = 0;

    QString m_author;
    QString m_auditor;
    QString m_principal;
    int m_gatherOtherFeeMode = 0;
    QString m_progressiveName;
    double m_gatherCoe = 0;
    int m_siteConstructType = 0;
    int m_sectionFlagCount = 0;
    std::array<std::uint8_t, 256> m_sectionFlags{};
    int m_sectionFlagCursor = 0;
    bool m_hasSectionFlags = false;
    QStringList m_properties;
    bool m_hasProperties = false;
    QStringList m_leftBehind;
};

} // namespace kovalt
