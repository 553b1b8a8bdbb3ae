"""Writes the generated files of a library, each only when its text changed."""

import os
import tempfile

from . import model
from .dispatch_writer import DispatchWriter
from .header_writer import HeaderWriter
from .implementation_writer import ImplementationWriter
from .proxy_writer import ProxyWriter


class Layout:
    """Where generated files are found from code: interfaces/<folder>/<Library>.h,
    <folder> being the description's folder (the name importlib uses)."""

    def header_include(self, library):
        return f"interfaces/{library.folder}/{library.name}.h"

    def dispatch_include(self, library):
        return f"interfaces/{library.folder}/{library.name}Dispatch.h"


def write_if_changed(path, text):
    """Replaces the file only when the text differs, through a temporary file
    beside it, so an unchanged library rebuilds nothing and a failed write
    leaves the old file whole."""
    try:
        with open(path, encoding="utf-8") as stream:
            if stream.read() == text:
                return False
    except OSError:
        pass
    folder = os.path.dirname(path) or "."
    handle, temporary = tempfile.mkstemp(prefix=".typelibgen-", dir=folder)
    try:
        with os.fdopen(handle, "w", encoding="utf-8") as stream:
            stream.write(text)
        os.chmod(temporary, 0o666 & ~_umask())
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise
    return True


def _umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


def generate_all(library, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    layout = Layout()
    dispatch = DispatchWriter(library, layout)
    proxies = ProxyWriter(library, layout)
    files = {
        f"{library.name}.h": HeaderWriter(library, layout).write(),
        f"{library.name}Dispatch.h": dispatch.write_header(),
        f"{library.name}Dispatch.cpp": dispatch.write_source(),
        f"{library.name}Proxies.h": proxies.write_header(),
        f"{library.name}Proxies.cpp": proxies.write_source(),
    }
    for name, text in files.items():
        write_if_changed(os.path.join(out_dir, name), text)
    return list(files)


def generate_implementation(library, interface_name, members_path, forwarders_path=None, class_name=None,
                            include=None):
    """Writes the member declarations of one interface for a class that implements it
    and, when forwarders_path is given, the bodies of the members that forward."""
    interface = next((i for i in library.interfaces if i.name == interface_name), None)
    if interface is None or interface.kind == model.DISPINTERFACE:
        raise LookupError(f"{library.name} defines no interface {interface_name} with virtual members")
    writer = ImplementationWriter(library, interface)
    files = {members_path: writer.write_members()}
    if forwarders_path:
        files[forwarders_path] = writer.write_forwarders(class_name, include)
    for path, text in files.items():
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        write_if_changed(path, text)
    return list(files)
