// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "AnswerTaker.h"

#include "DroppedAnswers.h"
#include "ExitStatus.h"
#include "Interrupts.h"
#include "LocalTime.h"
#include "MonitoringCheck.h"
#include "MonitoringReport.h"
#include "Output.h"
#include "Presence.h"
#include "ReplyPrinter.h"
#include "ReportFile.h"
#include "SearchContext.h"
#include "Terminal.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

// Chooses by the options what becomes of a search's answers: printed as they come, followed as a
// watch, judged as a check, or gathered into a report. AnswerTakerFor builds the one taker for the
// run, and Take then receives the answers. The list and the watch share a base class that writes
// through one printer while the search runs, and throws when a line cannot be written. The check
// and the report only gather, and write their result inside Status, so Status belongs after the
// last answer and is called once.
TOutputFormat FormatOf(const TFindOptions& options) {
    // Quiet is tested first, so it wins when Json is set as well.
    if (options.Quiet)
        return TOutputFormat::Nothing;
    return options.Json ? TOutputFormat::Json : TOutputFormat::Text;
}

// What prints: the answers themselves, or a watch's changes.
class TPrintingTaker : public TAnswerTaker {
public:
    // Both streams are kept by reference and must outlive the taker.
    TPrintingTaker(const TFindOptions& options, std::ostream& out, std::ostream& err,
                   std::size_t most)
        : Err(err)
        , Printer(out, FormatOf(options), options.Unique, options.Rtt, most)
        , Count(options.Count)
        , Most(most) {}

    // A loss is told twice: as a sentence on `err` for a person, and through the printer under a
    // fixed name for whoever reads the output. A loss of zero is told nowhere.
    void Dropped(std::uint64_t lost) override {
        if (lost == 0)
            return;
        Err << "wgfind: " << DroppedAnswersText(lost) << ".\n";
        Written(Printer.PrintUnlisted("dropped_answers", lost));
    }

    // Goes to the printer alone, zero included; nothing is said on `err`.
    void Unasked(std::uint64_t count) override {
        Written(Printer.PrintUnlisted("unasked_answers", count));
    }

    void OtherSubnets(std::uint64_t count) override {
        if (count == 0)
            return;
        Err << "wgfind: " << OtherSubnetAnswersText(count) << ".\n";
        Written(Printer.PrintUnlisted("other_subnet_answers", count));
    }

    // A Count of 0 sets no limit. With a Count of 3 this turns true once the printer's own count
    // reaches 3.
    bool Enough() const override { return Count > 0 && Printer.Printed() >= Count; }

    int Status() const override {
        if (AnyFound())
            return Found;
        // A person at a terminal gets a pointer; a script sees only the status, its contract.
        if (StandardErrorIsTerminal())
            Err << "wgfind: no device answered; see wgfind --diagnose, or let UDP from source port "
                << wg::DiscoveryPort << " through the firewall.\n";
        return NoneFound;
    }

    void TellBeyond(std::ostream& err) const override {
        if (const std::size_t beyond = LeftOut(); beyond > 0)
            err << "wgfind: " << beyond << " answers of devices beyond the first " << Most
                << " were not " << LeftOutAs() << ".\n";
    }

protected:
    virtual bool AnyFound() const = 0;
    // Answers of devices beyond the most remembered, and what was not done with them.
    virtual std::size_t LeftOut() const = 0;
    // Completes the sentence "were not ..." in TellBeyond, so it has to be a past participle.
    virtual const char* LeftOutAs() const = 0;

    // A line that could not be written ends the search, unless a signal is ending it anyway.
    static void Written(bool printed) {
        // The message reads errno, so the print has to be the last thing done before this call;
        // passing its result straight in as the argument keeps it so. When a signal has arrived
        // the failure is passed over, and the search ends by the signal instead of by an
        // exception.
        if (!printed && !InterruptSignal())
            throw std::runtime_error(std::string("cannot write the answers: ") +
                                     std::strerror(errno));
    }

    std::ostream& Err;
    TReplyPrinter Printer;

private:
    const std::size_t Count;
    const std::size_t Most;
};

// Prints each answer as it comes.
class TListTaker final : public TPrintingTaker {
public:
    using TPrintingTaker::TPrintingTaker;

    void Take(const TAnswer& answer) override { Written(Printer.Print(answer)); }

private:
    bool AnyFound() const override { return Printer.Printed() > 0; }
    std::size_t LeftOut() const override { return Printer.NotRemembered(); }
    const char* LeftOutAs() const override { return "printed"; }
};

// Follows the devices from search to search and prints what changed, when it changed.
class TWatchTaker final : public TPrintingTaker {
public:
    TWatchTaker(const TFindOptions& options, std::ostream& out, std::ostream& err, std::size_t most)
        : TPrintingTaker(options, out, err, most)
        , Presence(options.GoneAfter, most) {}

    // An answer that changes nothing yields no value here and prints nothing, so a device that
    // keeps answering the same way stays silent.
    void Take(const TAnswer& answer) override {
        if (const std::optional<TChange> change = Presence.Answered(answer))
            Written(Printer.PrintChange(*change, Now(), answer));
    }

    bool SearchesApart() const override { return true; }

    // Closes the search before this one: devices that EndSearch hands back are printed as gone.
    // This has to run before the new search's answers reach Take, or they would be counted towards
    // the old one.
    void SearchStarts() override {
        for (TAnswer& gone : Presence.EndSearch()) {
            // The round trip belongs to an earlier answer; a device that is gone has none to show.
            gone.RoundTrip.reset();
            Written(Printer.PrintChange(TChange::Gone, Now(), gone));
        }
    }

private:
    // Asks the followed devices, not the printer's count as the list does.
    bool AnyFound() const override { return Presence.EverSeen(); }
    std::size_t LeftOut() const override { return Presence.Dropped(); }
    const char* LeftOutAs() const override { return "followed"; }
    static std::string Now() { return LocalTimestamp(std::chrono::system_clock::now()); }

    TPresence Presence;
};

// Judges the answers and prints the verdict in a monitoring plugin's form.
class TCheckTaker final : public TAnswerTaker {
public:
    TCheckTaker(const TFindOptions& options, std::ostream& out, std::size_t most)
        : Out(out)
        , Check(options.Thresholds, most) {}

    void Take(const TAnswer& answer) override { Check.Answered(answer); }
    void Dropped(std::uint64_t lost) override { Check.Dropped(lost); }
    // The verdict is formed only now, from all that Take and Dropped passed on, and each call
    // would tell it again.
    int Status() const override { return TellVerdict(Check.Verdict(), Out); }

private:
    std::ostream& Out;
    TMonitoringCheck Check;
};

// Gathers the devices and, once the search is over, reports them whole in a monitoring
// engine's format.
class TReportTaker final : public TAnswerTaker {
public:
    // Dereferences options.Report, so it must hold a format; AnswerTakerFor makes sure of that
    // before it builds this taker.
    TReportTaker(const TFindOptions& options, std::ostream& out, std::size_t most)
        : Format(*options.Report)
        , Output(options.Output)
        , Out(out)
        , Report(most)
        , Searched(std::chrono::system_clock::now()) {}

    void Take(const TAnswer& answer) override { Report.Answered(answer); }
    void Dropped(std::uint64_t lost) override { Report.Dropped(lost); }

    // The report is written even when no device answered, and NoneFound is returned after it. With
    // an Output name the text goes there and `out` stays untouched; otherwise a failed write,
    // which WriteOutput has already told on standard error, gives Failed whatever was found.
    int Status() const override {
        const std::string text =
            Format == TReportFormat::Prometheus ? Report.Prometheus(Searched) : Report.Zabbix();
        if (!Output.empty())
            WriteWhole(Output, text);
        else if (!wg::cli::WriteOutput("wgfind", "the report", text, Out))
            return Failed;
        return Report.Devices() > 0 ? Found : NoneFound;
    }

private:
    const TReportFormat Format;
    const std::string Output;
    std::ostream& Out;
    TMonitoringReport Report;
    // Taken when the taker is built, before any answer, so the Prometheus report carries the time
    // of the start and not of the writing.
    const std::chrono::system_clock::time_point Searched;
};

} // namespace

// The order of the tests decides when several options are set: a check goes before a report, a
// report before a watch, and the plain list is what remains. The check and the report get no
// `err`, as they tell nothing there themselves.
std::unique_ptr<TAnswerTaker> AnswerTakerFor(const TFindOptions& options, std::ostream& out,
                                             std::ostream& err, std::size_t most) {
    if (options.Check)
        return std::make_unique<TCheckTaker>(options, out, most);
    if (options.Report)
        return std::make_unique<TReportTaker>(options, out, most);
    if (options.Watch)
        return std::make_unique<TWatchTaker>(options, out, err, most);
    return std::make_unique<TListTaker>(options, out, err, most);
}
