/*
 * Wraps a paste callback so that an abort or a program error comes back as false instead of
 * travelling up to the caller.
 */
#include "interchange/clipboard/paste_guard.h"

#include "foundation/messages/message_boxes.h"
#include "platform/errors.h"
#include "platform/strings.h"

namespace kovalt {

bool RunPaste(const std::function<bool()>& paste)
{
    try {
        return paste();
    } catch (const Abort&) {
        return false;
    } catch (const Error& error) {
        ShowErrorMessage(u"无法粘贴：%1"_s.arg(error.Message()));
        return false;
    }
}

} // namespace kovalt
