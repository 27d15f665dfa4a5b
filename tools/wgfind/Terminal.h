#pragma once

// Whether a person is likely reading the error output, rather than a script or a log.
bool StandardErrorIsTerminal();
