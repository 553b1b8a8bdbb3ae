#!/usr/bin/python3
"""Drives RuxGantt from a script through the automation bridge (see the
README's "The automation bridge"): starts `RuxGantt -Automation`, shows it,
adds a task to its document, reads the task back and quits the program.
Opening and saving a named document are not members of the program's object
model, so the sample leaves the document unsaved (marked unmodified).

    tools/automation-sample.py [path/to/RuxGantt] [task name]

Needs python3-dbus and a session bus (run it under `dbus-run-session` when
there is none); RuxGantt must have been registered (`RuxGantt -RegServer`).
"""

import os
import struct
import subprocess
import sys
import time

import dbus

MARK = struct.pack("<IB", 0x42585552, 1)
CREATE_INSTANCE, INVOKE, RELEASE = 1, 2, 5
METHOD, PROPERTYGET, PROPERTYPUT = 1, 2, 4
DISPID_PROPERTYPUT = -3
VT_EMPTY, VT_I2, VT_I4, VT_R8, VT_BSTR, VT_DISPATCH, VT_ERROR, VT_BOOL, VT_UNKNOWN = 0, 2, 3, 5, 8, 9, 10, 11, 13
APPLICATION = "BBF9DFCA-B48B-4A77-BF43-AC9527D5C25C"
CLASS_NAME = "org.ruxgantt.Bridge1.C" + APPLICATION.replace("-", "")
PATH, INTERFACE = "/org/ruxgantt/Bridge1", "org.ruxgantt.Bridge1"
# Members of the program's interfaces, by DISPID.
APP_VISIBLE, APP_QUIT, APP_DOCUMENT = 3, 5, 7
DOC_TASKTREE, DOC_MODIFIED = 1, 4
TREE_ADDTASK = 12
TASK_ID, TASK_NAME = 3, 12


def guid(text):
    """The 16 bytes of a GUID as the wire has them."""
    parts = text.split("-")
    data4 = bytes.fromhex(parts[3] + parts[4])
    return struct.pack("<IHH", int(parts[0], 16), int(parts[1], 16), int(parts[2], 16)) + data4


class Reader:
    def __init__(self, data):
        self.data, self.at = bytes(data), 0

    def take(self, fmt):
        values = struct.unpack_from(fmt, self.data, self.at)
        self.at += struct.calcsize(fmt)
        return values[0] if len(values) == 1 else values

    def blob(self):
        size = self.take("<I")
        value = self.data[self.at:self.at + size]
        self.at += size
        return value


class RemoteObject:
    """An object of RuxGantt's: its owner's bus name and its id there."""

    def __init__(self, bus, owner, ident):
        self.bus, self.owner, self.id = bus, owner, ident

    def call(self, dispid, flags=METHOD, *arguments):
        """Invokes a member; arguments first to last, as the caller writes them."""
        body = struct.pack("<BQiHII", INVOKE, self.id, dispid, flags, 0, len(arguments))
        body += b"".join(encode(a) for a in reversed(arguments))
        named = [DISPID_PROPERTYPUT] if flags == PROPERTYPUT else []
        body += struct.pack("<I", len(named)) + b"".join(struct.pack("<i", n) for n in named)
        reader = send(self.bus, self.owner, body)
        result = decode(reader, self.bus)
        outs = reader.take("<I")
        for _ in range(outs):
            reader.take("<I")
            decode(reader, self.bus)
        if reader.take("<B"):
            reader.take("<H")
            source, description, _ = text(reader), text(reader), text(reader)
            reader.take("<Ii")
            raise RuntimeError(f"member {dispid} failed: {source}: {description}")
        return result

    def release(self):
        proxy = self.bus.get_object(self.owner, PATH, introspect=False)
        body = MARK + struct.pack("<BQI", RELEASE, self.id, 1)
        proxy.Call(dbus.ByteArray(body), dbus_interface=INTERFACE, byte_arrays=True)


def text(reader):
    kind = reader.take("<B")
    if kind == 0:
        return None
    raw = reader.blob()
    return raw.decode("utf-8") if kind == 1 else raw.decode("utf-32-le", errors="replace")


def encode(value):
    if value is None:
        return struct.pack("<H", VT_EMPTY)
    if isinstance(value, bool):
        return struct.pack("<Hh", VT_BOOL, -1 if value else 0)
    if isinstance(value, int):
        return struct.pack("<Hi", VT_I4, value)
    if isinstance(value, float):
        return struct.pack("<Hd", VT_R8, value)
    raw = value.encode("utf-8")
    return struct.pack("<HBI", VT_BSTR, 1, len(raw)) + raw


def decode(reader, bus):
    vt = reader.take("<H")
    if vt == VT_EMPTY or vt == 1:
        return None
    if vt == VT_I2:
        return reader.take("<h")
    if vt in (VT_I4, VT_ERROR):
        return reader.take("<i")
    if vt == VT_R8 or vt == 7:
        return reader.take("<d")
    if vt == VT_BOOL:
        return reader.take("<h") != 0
    if vt == VT_BSTR:
        return text(reader)
    if vt in (VT_DISPATCH, VT_UNKNOWN):
        return reference(reader, bus)
    raise RuntimeError(f"the sample reads no values of type {vt}")


def reference(reader, bus):
    if reader.take("<B") == 0:
        return None
    owner = reader.blob().decode("ascii")
    return RemoteObject(bus, owner, reader.take("<Q"))


def send(bus, name, body):
    proxy = bus.get_object(name, PATH, introspect=False)
    answer = proxy.Call(dbus.ByteArray(MARK + body), dbus_interface=INTERFACE, byte_arrays=True)
    reader = Reader(answer)
    if reader.take("<IB") != (0x42585552, 1):
        raise RuntimeError("not a bridge reply")
    result = reader.take("<i")
    if result < 0:
        raise RuntimeError(f"the call failed: 0x{result & 0xFFFFFFFF:08X}")
    return reader


def wait_for_class(bus, seconds=30):
    daemon = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if daemon.NameHasOwner(CLASS_NAME, dbus_interface="org.freedesktop.DBus"):
            return
        time.sleep(0.05)
    raise RuntimeError("RuxGantt did not offer its application object")


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build", "bin",
                                                                     "RuxGantt")
    name = sys.argv[2] if len(sys.argv) > 2 else "Written by a script"
    bus = dbus.SessionBus()
    started = subprocess.Popen([program, "-Automation"])
    wait_for_class(bus)
    reader = send(bus, CLASS_NAME, struct.pack("<B", CREATE_INSTANCE) + guid(APPLICATION) +
                  guid("00000000-0000-0000-C000-000000000046"))
    application = reference(reader, bus)
    application.call(APP_VISIBLE, PROPERTYPUT, True)
    document = application.call(APP_DOCUMENT, PROPERTYGET)
    tree = document.call(DOC_TASKTREE, PROPERTYGET)
    task = tree.call(TREE_ADDTASK, METHOD, 0, -1, name)
    print(f"task {task.call(TASK_ID, PROPERTYGET)}: {task.call(TASK_NAME, PROPERTYGET)}")
    # Nobody is there to answer the save prompt.
    document.call(DOC_MODIFIED, PROPERTYPUT, False)
    for item in (task, tree, document):
        item.release()
    # The program ends with Quit; what this script still holds goes with its bus name.
    application.call(APP_QUIT)
    return started.wait(timeout=30)


if __name__ == "__main__":
    sys.exit(main())
