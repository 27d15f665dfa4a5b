#pragma once

#include <chrono>
#include <string_view>

struct TFindOptions {
    std::chrono::milliseconds Timeout{2000};
    unsigned long Repeat = 1;
    std::chrono::milliseconds Interval{1000};
    bool Json = false;
    bool Unique = false;
    bool EachInterface = false;
    bool Diagnose = false;
    bool Help = false;
};

extern const std::string_view FindUsage;

// Throws wg::cli::EUsage for a command line it cannot understand.
TFindOptions ParseFindOptions(int argc, char** argv);
