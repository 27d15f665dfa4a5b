#pragma once

#include <ostream>

// Describes how the discovery broadcast would leave this machine. Sends nothing. False when it
// has no way out.
bool Diagnose(std::ostream& out);
