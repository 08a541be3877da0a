#include "foundation/messages/guarded.h"

#include "foundation/messages/message_boxes.h"
#include "platform/errors.h"
#include "platform/log.h"

namespace kovalt {

bool RunGuarded(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const Abort&) {
        return false;
    } catch (const std::exception& error) {
        LogError(MessageOf(error));
        ShowErrorMessage(MessageOf(error));
        return false;
    }
}

} // namespace kovalt
