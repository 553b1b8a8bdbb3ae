// The evaluator object driven as the formula evaluation drives it: the two
// function shapes, the run statement and the three texts read back.

#include "platform/script/ScriptControl.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <gtest/gtest.h>

namespace rux::script {
namespace {

const wchar_t* const kEmptyFunction = L"function CalculateStatement()\r\nCalculateStatement = \"\"\r\nend function";

std::wstring ExpressionFunction(const std::wstring& expression)
{
    return L"function CalculateStatement()\r\non error resume next\r\nCalculateStatement = CStr(" + expression +
           L")\r\nend function";
}

class ScriptControlTest : public ::testing::Test {
protected:
    std::wstring EvalText(const wchar_t* text)
    {
        CComVariant result;
        EXPECT_EQ(control->Eval(CComBSTR(text), &result), S_OK) << text;
        return result.vt == VT_BSTR && result.bstrVal ? result.bstrVal : L"";
    }

    // The calls of one evaluation: the empty function, the expression's, the run, the texts.
    std::wstring Calculate(const std::wstring& expression)
    {
        control->AddCode(CComBSTR(kEmptyFunction));
        control->AddCode(CComBSTR(ExpressionFunction(expression).c_str()));
        EXPECT_EQ(control->ExecuteStatement(CComBSTR(L"Resultate = CalculateStatement")), S_OK);
        if (!EvalText(L"err.description").empty())
            return L"error " + EvalText(L"CStr(err.number)");
        return EvalText(L"CStr(Resultate)");
    }

    CComPtr<ScriptControl> control = MakeComObject<ScriptControl>();
};

TEST_F(ScriptControlTest, EvaluatesThroughTheFixedShapes)
{
    EXPECT_EQ(Calculate(L"5*2"), L"10");
    EXPECT_EQ(Calculate(L"5+\"abc\""), L"error 13");
    // An error of one evaluation is not left over for the next.
    EXPECT_EQ(Calculate(L"\"a\"&\"b\""), L"ab");
    // An expression that does not parse leaves the empty function in force.
    EXPECT_EQ(control->AddCode(CComBSTR(kEmptyFunction)), S_OK);
    EXPECT_EQ(control->AddCode(CComBSTR(ExpressionFunction(L"5+").c_str())), SCRIPT_E_SYNTAX);
    EXPECT_EQ(Calculate(L"5+"), L"");
}

TEST_F(ScriptControlTest, SettingsAreKeptAndChangeNothing)
{
    EXPECT_EQ(control->put_Language(CComBSTR(L"VBScript")), S_OK);
    EXPECT_EQ(control->put_AllowUI(-1), S_OK);
    EXPECT_EQ(control->put_Timeout(100000), S_OK);
    EXPECT_EQ(control->put_UseSafeSubset(0), S_OK);
    CComBSTR language;
    VARIANT_BOOL allow = 0;
    LONG timeout = 0;
    control->get_Language(&language);
    control->get_AllowUI(&allow);
    control->get_Timeout(&timeout);
    EXPECT_EQ(language, L"VBScript");
    EXPECT_EQ(allow, -1);
    EXPECT_EQ(timeout, 100000);
    EXPECT_EQ(Calculate(L"CreateObject(\"x\")"), L"error 13");
}

// Anything but the fixed texts is refused, whatever it holds.
TEST_F(ScriptControlTest, RefusesOtherCode)
{
    const wchar_t* const code[] = {
        L"Set o = CreateObject(\"WScript.Shell\")",
        L"function CalculateStatement()\r\nCalculateStatement = 1\r\nend function",
        L"function CalculateStatement()\r\non error resume next\r\nCalculateStatement = CStr(1)\r\nx = 2\r\nend "
        L"function",
        L"",
    };
    for (const wchar_t* text : code)
        EXPECT_EQ(control->AddCode(CComBSTR(text)), SCRIPT_E_SYNTAX) << text;
    // A second statement smuggled inside the expression does not parse.
    EXPECT_EQ(control->AddCode(CComBSTR(ExpressionFunction(L"1)\r\nCreateObject(\"x\"").c_str())), SCRIPT_E_SYNTAX);

    EXPECT_EQ(control->ExecuteStatement(CComBSTR(L"MsgBox 1")), SCRIPT_E_SYNTAX);
    EXPECT_EQ(control->ExecuteStatement(CComBSTR(L"Resultate = CalculateStatement : MsgBox 1")), SCRIPT_E_SYNTAX);
    CComVariant result;
    EXPECT_EQ(control->Eval(CComBSTR(L"1+1"), &result), SCRIPT_E_SYNTAX);
    EXPECT_EQ(control->Eval(CComBSTR(L"CreateObject(\"x\")"), &result), SCRIPT_E_SYNTAX);
}

} // namespace
} // namespace rux::script
