#pragma once
// What an add-in module exports, for a module holding one add-in class: its
// class object by the identity's class id, and its registration as a class
// and under the main program's Addins key. A module file defines the four
// entry points by calling these with its class and identity.

#include "addins/skeleton/AddinRegistration.h"
#include "platform/com/activation/ClassRegistration.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

namespace rux::addin {

template <class Addin>
ClassObjectTable& AddinClassObjects(const AddinModuleIdentity& identity)
{
    return SingleClassObjects<Addin>(
        {identity.clsid, identity.classDescription, identity.progId, identity.versionIndependentProgId});
}

template <class Addin>
HRESULT GetAddinClassObject(const AddinModuleIdentity& identity, REFCLSID clsid, REFIID riid, void** object)
{
    return AddinClassObjects<Addin>(identity).GetClassObject(clsid, riid, object);
}

// Registers the module that holds this code: its path is found from the table's address.
template <class Addin>
HRESULT RegisterAddinClass(const AddinModuleIdentity& identity)
{
    return RegisterAddinModule(identity,
                               ModulePathContaining(reinterpret_cast<const void*>(&AddinClassObjects<Addin>)));
}

} // namespace rux::addin
