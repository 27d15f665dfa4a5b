// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tools' help, laid out the same whatever CLI11 the build has: the usage line first, two
// columns, texts as written, a long name's text on the lines below it.
TEST(HelpLayout, IsTheToolsOwnWhateverTheLibraryLaysOut) {
    CLI::App app("Finds things.\nOn two lines.", "tool");
    wg::cli::Describe(app, "Exit status: 0.");
    int count = 0;
    bool quiet = false;
    app.add_option("-c,--count", count, "how many,\nup to ten")->type_name("N");
    app.add_flag("-q,--quiet", quiet, "print nothing");
    app.add_option("--a-very-long-option-name", count, "beyond the column")->type_name("VALUE");
    std::vector<std::string> targets;
    app.add_option("TARGET", targets, "what to find");
    EXPECT_EQ(app.help(), "Usage: tool [OPTIONS] [TARGET...]\n"
                          "\n"
                          "Finds things.\n"
                          "On two lines.\n"
                          "\n"
                          "Options:\n"
                          "  -h,--help                   Print this help message and exit\n"
                          "  -V,--version                Display program version information "
                          "and exit\n"
                          "  -c,--count N                how many,\n"
                          "                              up to ten\n"
                          "  -q,--quiet                  print nothing\n"
                          "  --a-very-long-option-name VALUE\n"
                          "                              beyond the column\n"
                          "\n"
                          "Exit status: 0.\n");
}

} // namespace
