/*
 * Swaps libxml2's generic error handler for one that drops its messages, and puts the saved
 * handler and context back when the object is destroyed.
 */
#include "platform/xml/GenericErrorSilence.h"

#include <libxml/xmlerror.h>

namespace rux::xml {

namespace {

void IgnoreGenericError(void*, const char*, ...) {}

} // namespace

GenericErrorSilence::GenericErrorSilence() : previousHandler_(xmlGenericError), previousContext_(xmlGenericErrorContext)
{
    xmlSetGenericErrorFunc(nullptr, &IgnoreGenericError);
}

GenericErrorSilence::~GenericErrorSilence()
{
    xmlSetGenericErrorFunc(previousContext_, previousHandler_);
}

} // namespace rux::xml
