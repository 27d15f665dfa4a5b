#pragma once

#include "FindOptions.h"

#include <vector>

// The interfaces a request goes through, each once: 0 sends the limited broadcast where it
// reaches this machine's links. Throws a message for the user when the options name an interface
// that cannot carry it.
std::vector<unsigned> RequestInterfaces(const TFindOptions& options);
