// How long a window test waits for a state (a window exposed, a layout
// done): a guard against a hang, not a measurement. A loaded machine and a
// sanitized build are slow.
#pragma once

inline constexpr int patience = 300'000;  // milliseconds
