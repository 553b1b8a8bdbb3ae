#pragma once
// The document the adapter's fuzz targets read into: the project model's own
// task tree and resources without a chart control or a window, a name and
// description, and the host answers a reader needs. Sheets, pools and
// attachment events are absent, as a host without them would have them.

#include "adapters/xml/AttachmentStore.h"
#include "chart/model/resources/resource/RuxResources.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

class FuzzDocument;

// Everything one fuzz target keeps between inputs: the model, the document over it and a scratch folder.
struct FuzzSetting {
    FuzzSetting();
    ~FuzzSetting();

    // Writes the bytes to a file of that name in the scratch folder and opens it.
    HRESULT OpenBytes(std::span<const std::uint8_t> bytes, const char* fileName);
    // Empties the model and the attachments folder for the next input.
    void Clear();
    IDocumentData* Document() const;

    std::filesystem::path folder;
    CComPtr<FuzzDocument> document;
    rux::xmladapter::AttachmentStore attachments;
};
