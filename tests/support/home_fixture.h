#pragma once

#include "foundation/settings/settings.h"
#include "support/scripted_prompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kovalt {

// An empty user's folder for its lifetime.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();
    Q_DISABLE_COPY_MOVE(TemporaryHome)

    // The path of something in the folder; of nothing, the folder with its "/".
    QString HomePath(const QString& relativePath = {}) const;
    // Creates the file, and the folders above it. Returns its path.
    QString WriteHomeFile(const QString& relativePath, QByteArrayView content) const;

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
};

// A fresh user's folder, default settings and a scripted user for each test. The settings are read on first use, so a
// test may write an ini file first. Call SeedUserFolder() for the shipped data.
class HomeFixture : public testing::Test, public TemporaryHome, public ScriptedPrompts
{
private:
    Settings m_settings;
};

} // namespace kovalt
