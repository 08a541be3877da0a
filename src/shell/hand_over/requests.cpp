#include "shell/hand_over/requests.h"

#include "foundation/messages/guarded.h"
#include "libraries/rations/ration_lib.h"
#include "shell/hand_over/hand_over.h"
#include "shell/main_window.h"
#include "shell/main_window/idle_work.h"

namespace kovalt {
namespace {

void Serve(TKvMainForm& window, const HandOverRequest& request, const HandOverReply& reply)
{
    using enum HandOverRequest::Kind;
    switch (request.kind) {
    case Activate:
        window.BringToFront();
        break;
    case Open:
        window.Idle().Post([&window, request] { window.OpenArgument(request.text); });
        break;
    case RationLibChanged:
        window.Idle().Post([request] { GetRationLibs().Refresh(request.text); });
        break;
    case FeeRateFileChanged:
    case UnitPriceFileChanged:
        // A project keeps its rates and prices until the user has it read them again.
        break;
    case SaveAndClose:
        reply("received");
        window.Idle().Post([&window, reply] {
            bool closed = false;
            RunGuarded([&] { closed = window.SaveAndCloseAll(); });
            reply(closed ? "closed" : "cancelled");
        });
        break;
    }
}

} // namespace

void ServeRequests(HandOver& handOver, TKvMainForm& window)
{
    QObject::connect(
        &handOver, &HandOver::Requested, &window,
        [&window](const HandOverRequest& request, const HandOverReply& reply) { Serve(window, request, reply); });
    handOver.StartServing();
}

} // namespace kovalt
