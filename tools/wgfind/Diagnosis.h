#pragma once

#include <ostream>

// Describes how the discovery broadcast would leave this machine. Sends nothing.
void Diagnose(std::ostream& out);
