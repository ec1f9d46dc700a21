// A readable line for the debug requests, so that tests can check what the IDE sent.
#pragma once

#include <string>

#include "fake_wire.h"

namespace fake {

// "op 51 dir=... tty=... args=[a|b] env=[X=1]" and the like; empty for other operations.
std::string describe_request(const Bytes &payload);

}  // namespace fake
