#pragma once
// Serves the requests other processes send: each names an object this
// process exported to the sender (anything else is refused), or a published
// class.

#include "platform/bridge/BridgeMessage.h"

namespace bridge {

class BridgeEndpoint;
class PublishedClasses;

void ServeRequest(BridgeEndpoint& endpoint, PublishedClasses& classes, const std::string& sender, Request& request,
                  Reply& reply);

} // namespace bridge
