#pragma once

#include "model/project/project_type.h"
#include "platform/errors.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: libFuzzer's entry, and a process in which the readers find the user's folder, the
// temporary folder and the file they are given inside one scratch folder, with a user who agrees to everything and
// types nothing.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace kovalt {

class TKvProject;
class Workspace;

namespace fuzz {

// Writes the input as a file of that name in the scratch folder and gives its path.
QString WriteInput(const std::uint8_t* data, std::size_t size, const QString& fileName);

// A folder in the scratch folder that no earlier input has seen.
QString FreshFolder();

// A workspace over a user's folder as the shipped data leaves it, made anew for each input and closed after it.
Workspace& FreshWorkspace();

// A new section of that type in a construction project of its own, in FreshWorkspace.
TKvProject& FreshSection(ProjectType type = ProjectType::Bills);

// A bills section made once for the whole run, for readers that change a project only in undo steps: the steps that an
// input leaves are taken back when it ends. Far quicker than a fresh section, which takes most of an input's time.
TKvProject& SharedSection();

// Closes the workspace of the input, if it has one, takes back what it did to the shared section, and stops the run
// when anything but the user's folder, the temporary folder and the inputs lies in the scratch folder.
void EndInput();

// Runs the reader over one input. What a damaged file may cause is an Error for the user; anything else, or a file
// left outside the scratch folder, stops the run.
template <typename Read>
int Run(Read&& read)
{
    try {
        read();
    } catch (const Error&) {
    }
    EndInput();
    return 0;
}

} // namespace fuzz
} // namespace kovalt
