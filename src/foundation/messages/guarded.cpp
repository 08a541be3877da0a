/*
 * Turns the outcome of a piece of work into true or false, so that its exceptions stop here.
 */
#include "foundation/messages/guarded.h"

#include "foundation/messages/cut_texts.h"
#include "foundation/messages/message_boxes.h"
#include "platform/errors.h"
#include "platform/log.h"

namespace kovalt {
namespace {

void (*failureReporter)(const QString&) = nullptr;

} // namespace

void SetFailureReporter(void (*reporter)(const QString& message))
{
    failureReporter = reporter;
}

bool RunGuarded(const std::function<void()>& work)
{
    CutTextsNotice cuts;
    try {
        work();
        // Inside the try, so a failure while telling is handled like one of the work. After a
        // failed work the cuts stay untold.
        cuts.Tell();
        return true;
    } catch (const Abort&) {
        return false;
    } catch (const std::exception& error) {
        LogError(MessageOf(error));
        if (failureReporter)
            failureReporter(MessageOf(error));
        ShowErrorMessage(MessageOf(error));
        return false;
    }
}

} // namespace kovalt
