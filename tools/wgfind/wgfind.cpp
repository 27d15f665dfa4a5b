// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// Finds the devices on the command line: the same request and the same rule for answers as the
// window, for scripts and machines without a desktop.

#include "Diagnosis.h"
#include "ExitStatus.h"
#include "FindOptions.h"
#include "Interrupts.h"
#include "MonitoringCheck.h"
#include "Output.h"
#include "Search.h"
#include "StandardStreams.h"
#include "TimestampedLines.h"

#include <exception>
#include <iostream>
#include <optional>
#include <sstream>

int main(int argc, char** argv) {
    wg::cli::OpenStandardStreams();
    TFindOptions options;
    if (const std::optional<int> status = ParseFindOptions(argc, argv, options))
        return *status;
    CatchInterrupts();
    try {
        if (options.Diagnose) {
            std::ostringstream diagnosis;
            const bool wayOut = Diagnose(diagnosis);
            if (!wg::cli::WriteOutput("wgfind", "the diagnosis", diagnosis.str()))
                return Failed;
            return wayOut ? Found : NoneFound;
        }
        // A watch's messages carry the time of their lines on standard output.
        TTimestampedLines stamped(std::cerr);
        std::ostream watchErr(&stamped);
        return TSearch(options, {std::cout, options.Watch ? watchErr : std::cerr}).Run();
    } catch (const std::exception& error) {
        if (options.Check)
            return TellVerdict(TMonitoringCheck::Unknown(wg::cli::OneLine(error.what())),
                               std::cout);
        std::cerr << "wgfind: " << wg::cli::OneLine(error.what()) << "\n";
        return Failed;
    }
}
