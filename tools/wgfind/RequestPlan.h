// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "FindOptions.h"
#include "discovery/BroadcastPlan.h"

// Where one search's requests go: the machine's search plan, or with --interface that adapter's
// subnets alone. Throws a message for the user when the named interface cannot carry it.
wg::TBroadcastPlan RequestPlan(const TFindOptions& options);
