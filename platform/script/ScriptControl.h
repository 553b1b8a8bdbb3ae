#pragma once
// The expression evaluator as an object of the script control's shape. It
// holds one calculation function at a time: AddCode replaces it when the code
// has one of the two shapes the formula evaluation writes and its expression
// parses; ExecuteStatement evaluates it into "Resultate", or records the
// error; Eval reads back the error or the result. Nothing else is accepted.

#include "platform/script/ExpressionEvaluator.h"
#include "platform/script/ScriptControlIdentity.h"

#include "platform/com/objects/ComObject.h"

#include <memory>
#include <string>

namespace rux::script {

class ScriptControl : public ComObject<IScriptControl> {
public:
    explicit ScriptControl(ExpressionEvaluator::Clock clock = {});

    HRESULT get_Language(BSTR* language) override;
    HRESULT put_Language(BSTR language) override;
    HRESULT get_AllowUI(VARIANT_BOOL* allow) override;
    HRESULT put_AllowUI(VARIANT_BOOL allow) override;
    HRESULT get_Timeout(LONG* milliseconds) override;
    HRESULT put_Timeout(LONG milliseconds) override;
    HRESULT get_UseSafeSubset(VARIANT_BOOL* safe) override;
    HRESULT put_UseSafeSubset(VARIANT_BOOL safe) override;
    HRESULT AddCode(BSTR code) override;
    HRESULT ExecuteStatement(BSTR statement) override;
    HRESULT Eval(BSTR expression, VARIANT* result) override;

private:
    std::wstring language_;
    VARIANT_BOOL allowUI_ = 0;
    LONG timeout_ = 10000;
    VARIANT_BOOL useSafeSubset_ = 0;

    ExpressionEvaluator evaluator_;
    bool defined_ = false;                       // a calculation function was added
    std::unique_ptr<ExpressionNode> expression_; // its expression; null for the one giving ""
    ScriptValue result_;                         // "Resultate"
    ScriptError error_;                          // number 0: none
};

} // namespace rux::script
