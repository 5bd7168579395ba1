#pragma once

#include "moxly/ZSingleton.h"

namespace moxly {

// Ties the UI manager and the event bus to one scene object; nothing reaches it.
class ZMgrInput : public ZSingleton<ZMgrInput> {};

}  // namespace moxly
