/*
 * Tests the error object that each thread keeps for its last failure: reporting and reading it,
 * replacing and clearing it, and copying it into an EXCEPINFO when a call through IDispatch fails.
 * Reading takes the object out of the thread's slot, so the order of the GetErrorInfo calls is
 * part of what is tested.
 */
#include "platform/com/tests/TestObjects.h"

#include "platform/dispatch/DispatchArguments.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/Bstr.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Takes over the BSTR and frees it. The length comes from SysStringLen, so embedded nulls are
// kept, and a null BSTR gives empty text.
std::wstring TakeText(BSTR text)
{
    std::wstring copy(text ? text : L"", SysStringLen(text));
    SysFreeString(text);
    return copy;
}

TEST(ErrorInfo, ReportedErrorIsReadOnceByItsThread)
{
    EXPECT_EQ(E_ACCESSDENIED, ReportError(E_ACCESSDENIED, L"RuxXmlAdapter", L"The file is read-only.", IAlpha::iid));

    // The start value differs from the expected S_FALSE, so the check passes only if the thread
    // really stored its result; join makes that result ready to read.
    HRESULT otherThread = E_FAIL;
    std::thread([&] {
        CComPtr<IErrorInfo> none;
        otherThread = GetErrorInfo(0, &none);
    }).join();
    EXPECT_EQ(S_FALSE, otherThread) << "another thread has no error object of its own";

    CComPtr<IErrorInfo> info;
    ASSERT_EQ(S_OK, GetErrorInfo(0, &info));
    ASSERT_TRUE(info);
    BSTR text = nullptr;
    ASSERT_EQ(S_OK, info->GetSource(&text));
    EXPECT_EQ(L"RuxXmlAdapter", TakeText(text));
    ASSERT_EQ(S_OK, info->GetDescription(&text));
    EXPECT_EQ(L"The file is read-only.", TakeText(text));
    GUID guid{};
    EXPECT_EQ(S_OK, info->GetGUID(&guid));
    EXPECT_EQ(IAlpha::iid, guid);

    CComPtr<IErrorInfo> again;
    EXPECT_EQ(S_FALSE, GetErrorInfo(0, &again)) << "reading consumed the error object";
    EXPECT_FALSE(again);
}

TEST(ErrorInfo, SetErrorInfoReplacesAndClears)
{
    CComPtr<ICreateErrorInfo> creator;
    ASSERT_EQ(S_OK, CreateErrorInfo(&creator));
    creator->SetDescription(const_cast<LPOLESTR>(L"first"));
    CComQIPtr<IErrorInfo> first(creator.p);
    ASSERT_TRUE(first);
    EXPECT_EQ(S_OK, SetErrorInfo(0, first));
    // The three references are creator, first and the thread's slot. The next report takes over
    // the slot, which leaves two.
    EXPECT_EQ(3u, ReferenceCount(first)) << "the thread holds the error object";

    ReportError(E_FAIL, L"source", L"second");
    EXPECT_EQ(2u, ReferenceCount(first)) << "replaced objects are released";
    CComPtr<IErrorInfo> current;
    ASSERT_EQ(S_OK, GetErrorInfo(0, &current));
    BSTR text = nullptr;
    current->GetDescription(&text);
    EXPECT_EQ(L"second", TakeText(text));

    // The slot is empty after the read above, so it is filled again to show that passing null
    // clears it.
    SetErrorInfo(0, first);
    SetErrorInfo(0, nullptr);
    CComPtr<IErrorInfo> none;
    EXPECT_EQ(S_FALSE, GetErrorInfo(0, &none));
}

// A member that fails through IDispatch hands its report to the caller in the
// exception and leaves it for the thread, as the same failure called directly would.
TEST(ErrorInfo, AMemberFailingThroughDispatchKeepsItsReportForTheThread)
{
    ReportError(E_FAIL, L"RuxXmlAdapter", L"Failed to load document.", IAlpha::iid);
    EXCEPINFO exception{};
    EXPECT_EQ(DispatchArguments::MemberFailed(E_FAIL, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_FAIL);
    EXPECT_EQ(L"Failed to load document.", TakeText(exception.bstrDescription));
    EXPECT_EQ(L"RuxXmlAdapter", TakeText(exception.bstrSource));
    // The caller owns the strings in the exception; TakeText freed the other two, and
    // SysFreeString accepts null.
    SysFreeString(exception.bstrHelpFile);

    // The report must still be readable after the exception was filled, and its GUID shows that it
    // is the same one.
    CComPtr<IErrorInfo> info;
    ASSERT_EQ(S_OK, GetErrorInfo(0, &info));
    GUID guid{};
    info->GetGUID(&guid);
    EXPECT_EQ(IAlpha::iid, guid);
}

} // namespace
