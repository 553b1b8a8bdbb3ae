#pragma once
// Whether the resources sheet must be filled again when it is shown: set by
// resource and assignment changes, cleared by the sheet. One per process.

inline bool& ResourcesSheetStale()
{
    static bool stale = true;
    return stale;
}
