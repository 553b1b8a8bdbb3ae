#pragma once
// The class of the test server library: a counter reached by ProgID
// "RuxTest.Counter" (current version "RuxTest.Counter.1").

#include "platform/com/interfaces/Unknown.h"

struct ITestCounter : IUnknown {
    static constexpr IID iid = MakeGuid("5319E698-5016-48E4-B28F-A98DDF147C05");
    virtual HRESULT Increment(LONG* value) = 0;
};

inline constexpr CLSID CLSID_TestCounter = MakeGuid("0049A9D5-30AB-48F1-939C-6618E3F862C1");
inline constexpr const wchar_t* TestCounterProgId = L"RuxTest.Counter.1";
inline constexpr const wchar_t* TestCounterVersionIndependentProgId = L"RuxTest.Counter";
inline constexpr const char* TestCounterLibrary = "libruxtestcounter.so";
