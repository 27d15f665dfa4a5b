#include "StandardStreams.h"

namespace wg::cli {

// Sockets are handles of their own on Windows, never the C runtime's standard streams.
void OpenStandardStreams() {}

} // namespace wg::cli
