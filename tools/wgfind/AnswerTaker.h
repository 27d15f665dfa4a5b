// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "Answer.h"
#include "FindOptions.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>

// What takes a search's answers: prints them, follows the devices from search to search, or
// judges them for a monitoring system. It gives the exit status.
class TAnswerTaker {
public:
    virtual ~TAnswerTaker() = default;

    virtual void Take(const TAnswer& answer) = 0;
    // Whether each search of several is told on its own (a watch), or all make one.
    virtual bool SearchesApart() const { return false; }
    // A search of several begins: the one before it is over.
    virtual void SearchStarts() {}
    // The system dropped this many answers since it was last asked.
    virtual void Dropped(std::uint64_t lost) = 0;
    // Answers from addresses that were not asked.
    virtual void Unasked(std::uint64_t) {}
    // Answers that devices gave to another subnet's request than their own, left out since it
    // was last told.
    virtual void OtherSubnets(std::uint64_t) {}
    // Whether no more answers are wanted.
    virtual bool Enough() const { return false; }
    // Tells, on standard error, of answers left out to keep memory bounded.
    virtual void TellBeyond(std::ostream&) const {}
    virtual int Status() const = 0;
};

// The taker the options ask for, writing to `out`, telling on `err`; at most `most` devices
// are remembered.
std::unique_ptr<TAnswerTaker> AnswerTakerFor(const TFindOptions& options, std::ostream& out,
                                             std::ostream& err, std::size_t most);
