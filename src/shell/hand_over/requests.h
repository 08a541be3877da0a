#pragma once

namespace kovalt {

class HandOver;
class TKvMainForm;

/// Has the window carry out what other processes ask, each request once the user's own command has ended.
void ServeRequests(HandOver& handOver, TKvMainForm& window);

} // namespace kovalt
