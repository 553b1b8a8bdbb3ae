#pragma once
// Generated plans of the shape real projects have, for the benchmarks: N leaf
// tasks in groups of 10 sub-groups of 10 leaves (three levels), efforts of 1 to
// 10 working days, a finish-to-start chain through every sub-group plus, with
// probability 0.1 per leaf, a link from a leaf of an earlier sub-group, one
// resource per sub-group assigned at 100 % to its leaves, and the default
// 8-hour Monday to Friday calendar. Seeded: the same N gives the same plan.
//
// Two forms: Scheduled holds the dates the links give; Unscheduled has every
// task on the project start with date correction on, so that opening it must
// compute every date through the links.

#include <filesystem>
#include <string>

namespace rux::xmladapter {
class ControlDocumentHost;
}

namespace rux::bench {

enum class PlanForm { Scheduled, Unscheduled };

// The Monday every plan starts on.
constexpr double kPlanStart = 46076;

// Builds the plan of `leaves` leaf tasks (rounded up to whole sub-groups) into
// the host's document, which the caller has just created or cleared.
void BuildPlan(rux::xmladapter::ControlDocumentHost& host, long leaves, PlanForm form);

// "plan-<N>-scheduled.rux3" and the like.
std::filesystem::path PlanPath(const std::filesystem::path& folder, long leaves, PlanForm form, bool package);

// Writes the plan in both forms, as a package and as plain XML, into the folder
// through the program's own writer; files already there are kept. Ends the
// program with a message when a file cannot be written.
void WritePlans(rux::xmladapter::ControlDocumentHost& host, const std::filesystem::path& folder, long leaves);

} // namespace rux::bench
