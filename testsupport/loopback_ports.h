#pragma once

namespace tw::testing {

// A port on 127.0.0.1 that nothing listens on: bound for a moment, then let go.
int ClosedLoopbackPort();

}  // namespace tw::testing
