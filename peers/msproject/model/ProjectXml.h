#pragma once
// The project in the XML interchange format of project programs (namespace
// "http://schemas.microsoft.com/project"): the project's name and start, its
// tasks with their outline, dates, durations and links, the resources named on
// them and one assignment per task and resource. Durations and work are
// written as "PT<h>H<m>M<s>S" from the task's minutes; link lags in tenths of
// a minute. Characters XML cannot hold become U+FFFD.

#include "peers/msproject/model/ProjectModel.h"

#include <filesystem>
#include <string>

namespace rux::msproject {

std::string ProjectXmlText(const ProjectModel& project);

// Writes the text to the file through a temporary beside it, so a failure
// leaves an old file whole; false with the reason.
bool SaveProjectXml(const ProjectModel& project, const std::filesystem::path& file, std::string& error);

// "2007-03-05T08:00:00" for an OLE date (to the second).
std::string InterchangeDate(double oleDate);
// "PT36H0M0S" for 2160 minutes.
std::string InterchangeDuration(double minutes);

} // namespace rux::msproject
