# Which folders each folder may include, read by CheckLayerIncludes.py.
#
# A row is a folder prefix and the folder prefixes its files may include. A file
# takes the row of the longest prefix that holds it, so a new sub-folder
# inherits its parent's row; a folder may always include itself and its
# sub-folders. "Qt" stands for the Qt headers (<Q...>, <QtWidgets/...>).
# A tests/ folder takes its parent's row and may also include the test helpers
# (tests/ folders, platform/testing, .../testhost) of every folder that row
# allows. Every folder with sources needs a row.

QT = "Qt"

# The platform, from the ground up. Each layer may include the layers below it.
BASE = ["platform/base/"]  # ground types and the handle table: includes nothing of ours
FILES = BASE + ["platform/files/"]
REGISTRY = FILES + ["platform/registry/"]
COM = REGISTRY + ["platform/com/"]
OLEAUT = COM + ["platform/oleaut/"]
# Services over the object layers: dispatch helpers, XML and zip.
SERVICES = OLEAUT + ["platform/dispatch/", "platform/xml/", "platform/zip/"]
# Drawing stands below windows: a window paints, erases and shows cursors through it.
GDI = SERVICES + ["platform/gdi/"]
WIN = GDI + ["platform/win/"]
CONTROLS = WIN + ["platform/controls/"]
# The desktop kit: what the main program and its dialogs build their windows from.
KIT = ["platform/menus/", "platform/dialogs/", "platform/frame/", "platform/printdialogs/", "platform/choosers/",
       "platform/help/", "platform/clipboard/", "platform/shell/", "platform/host/", "platform/ink/"]
PLATFORM = ["platform/"]

INTERFACES = ["interfaces/"]
COMMON = ["common/"]
MODEL = ["chart/model/"]
# The small controls the program's dialogs and panes and the tools link in: libraries, not
# modules, so not deliverables. app/ includes them by name (tools/, bench/ and fuzz/ through
# PRODUCT); each stands on the platform (the splitter also on common/) and on no other control.
SHARED_CONTROLS = ["controls/monthcalendar/", "controls/datetimefield/", "controls/maskededit/",
                   "controls/combobox/", "controls/splitter/", "controls/tabstrip/", "controls/picturetip/"]
PRODUCT = PLATFORM + INTERFACES + COMMON + ["chart/", "adapters/", "addins/", "controls/", "app/", "thumbnail/",
                                            "peers/mm5addin/"]
# The stand-in peer programs the product talks to. No product code includes
# them: only the tests that drive them, each by its row, and what builds beside
# the product.
MINDMAP_PROGRAM = ["peers/mindmanager/"]
PROJECT_PROGRAM = ["peers/msproject/"]
PEERS = MINDMAP_PROGRAM + PROJECT_PROGRAM

ROWS = {
    # -- Platform layers ------------------------------------------------------
    "platform/base/": [],
    "platform/files/": BASE,
    "platform/registry/": FILES,
    "platform/com/": REGISTRY,
    # Interfaces and ids need only the ground types; objects are made above activation.
    "platform/com/interfaces/": BASE,
    "platform/com/activation/": REGISTRY + ["platform/com/interfaces/"],
    # Their tests make objects and connect them, as the layers above do.
    "platform/com/activation/tests/": OLEAUT,
    "platform/com/connections/tests/": OLEAUT,
    "platform/oleaut/": COM,
    "platform/oleaut/text/": BASE,
    "platform/oleaut/variant/": BASE + ["platform/oleaut/text/", "platform/com/interfaces/"],
    "platform/dispatch/": OLEAUT,
    "platform/xml/": OLEAUT,
    "platform/zip/": OLEAUT,
    "platform/gdi/": SERVICES + [QT],
    "platform/win/": GDI + [QT],
    "platform/controls/": WIN + [QT],
    "platform/menus/": CONTROLS + [QT],
    "platform/dialogs/": CONTROLS + [QT],
    "platform/frame/": CONTROLS + ["platform/menus/", "platform/choosers/", QT],
    "platform/printdialogs/": CONTROLS + ["platform/dialogs/", QT],
    "platform/choosers/": CONTROLS + [QT],
    "platform/help/": CONTROLS + ["platform/dialogs/", "platform/shell/", QT],
    "platform/clipboard/": CONTROLS + [QT],
    "platform/shell/": CONTROLS + [QT],
    "platform/host/": CONTROLS + [QT],
    "platform/ink/": CONTROLS + ["platform/frame/", "platform/host/", QT],
    "platform/spread/": CONTROLS + KIT + [QT],
    "platform/richedit/": CONTROLS + KIT + [QT],
    # The automation bridge: calls and references between processes over Qt's D-Bus.
    "platform/bridge/": SERVICES + [QT],
    # The expression evaluator behind the script-control object: values, text and dates only.
    "platform/script/": OLEAUT,
    "platform/testing/": BASE,                              # the tests' shared main: fixes the wall clock
    # -- The object model's descriptions and the shared helpers ---------------
    "interfaces/": SERVICES,
    "common/": PLATFORM + INTERFACES,
    # -- The chart library (one module) ---------------------------------------
    "chart/model/": SERVICES + INTERFACES + COMMON,
    "chart/control/": PLATFORM + INTERFACES + COMMON + MODEL + [QT],
    # The control's object and the module's entry stand above the sheets.
    "chart/control/chartcontrol/": PLATFORM + INTERFACES + COMMON + MODEL + ["chart/control/", "chart/sheets/", QT],
    "chart/control/module/": PLATFORM + INTERFACES + COMMON + MODEL + ["chart/control/", "chart/sheets/", QT],
    "chart/sheets/": PLATFORM + INTERFACES + COMMON + MODEL + ["chart/control/"],
    # -- The other deliverables -----------------------------------------------
    "adapters/": PLATFORM + INTERFACES + COMMON,
    # The map adapter works against the map program's object model (interfaces/MindMap);
    # its tests drive the map program's stand-in and host documents of the XML adapter's test host.
    "adapters/mm6/": PLATFORM + INTERFACES + COMMON,
    "adapters/mm6/tests/": PLATFORM + INTERFACES + COMMON + MINDMAP_PROGRAM + ["adapters/mm6/", "adapters/xml/"],
    # The map adapter's synchronisation tests host documents of the XML adapter's test host.
    "adapters/mm6/sync/tests/": PLATFORM + INTERFACES + COMMON + MINDMAP_PROGRAM + ["adapters/mm6/", "adapters/xml/"],
    # Add-ins: each add-in compiles the skeleton in, as it does common/.
    "addins/skeleton/": PLATFORM + INTERFACES + COMMON,
    "addins/": PLATFORM + INTERFACES + COMMON + ["addins/skeleton/"],
    # The map add-in's tests export and import documents of the XML adapter's test host.
    "addins/exchange/mapferry/tests/": PLATFORM + INTERFACES + COMMON + ["addins/", "adapters/xml/"],
    # The version-1 import's tests read files into documents of the XML adapter's test host.
    "addins/exchange/heirloom/tests/": PLATFORM + INTERFACES + COMMON + ["addins/", "adapters/xml/"],
    # The project export's tests drive the project program.
    "addins/exchange/planferry/tests/": PLATFORM + INTERFACES + COMMON + PROJECT_PROGRAM + ["addins/", "adapters/xml/"],
    # The map adapter's map parts are tested on documents of the XML adapter's test host.
    "adapters/mm6/map/tests/": PLATFORM + INTERFACES + COMMON + MINDMAP_PROGRAM + ["adapters/mm6/", "adapters/xml/"],
    # The simple grid, a module of its own; each shared control includes only what it stands on.
    "controls/simplegrid/": PLATFORM + INTERFACES + COMMON + [QT],
    "controls/monthcalendar/": PLATFORM + [QT],
    "controls/datetimefield/": PLATFORM + [QT],
    "controls/maskededit/": PLATFORM + [QT],
    "controls/combobox/": PLATFORM + [QT],
    "controls/splitter/": PLATFORM + COMMON + [QT],          # keeps its split in the application profile
    "controls/tabstrip/": PLATFORM + [QT],
    "controls/picturetip/": PLATFORM + [QT],
    "app/": PLATFORM + INTERFACES + COMMON + SHARED_CONTROLS + [QT],
    "thumbnail/": PLATFORM + INTERFACES + COMMON,
    # -- The stand-in peer programs: programs the product talks to ------------
    # The mind-map program: its map model over the services, its object model
    # from its own description, its window and program over Qt.
    "peers/mindmanager/": SERVICES + ["interfaces/MindMap/"],
    "peers/mindmanager/window/": SERVICES + ["interfaces/MindMap/", "peers/mindmanager/", QT],
    # The programs keep the platform plug-in's notices out of their output as ours do.
    "peers/mindmanager/app/": SERVICES + ["interfaces/MindMap/", "peers/mindmanager/", "platform/win/services/", QT],
    # Version 5 loads add-ins through the add-in connection interface.
    "peers/mindmanager/addins/": SERVICES + ["interfaces/MindMap/", "interfaces/RuxExtensibility/",
                                             "peers/mindmanager/"],
    # The version-5 map add-in, ours, which the map program loads: it compiles the
    # add-in skeleton in, as the add-ins do; its tests drive the map program.
    "peers/mm5addin/": PLATFORM + INTERFACES + COMMON + ["addins/skeleton/"],
    "peers/mm5addin/tests/": PLATFORM + INTERFACES + COMMON + MINDMAP_PROGRAM + ["addins/skeleton/", "peers/mm5addin/"],
    # The project program: its model and object model over the services, its window and program over Qt.
    "peers/msproject/": SERVICES + ["interfaces/ProjectProgram/"],
    "peers/msproject/window/": SERVICES + ["interfaces/ProjectProgram/", "peers/msproject/", QT],
    "peers/msproject/app/": SERVICES + ["interfaces/ProjectProgram/", "peers/msproject/", "platform/win/services/",
                             QT],
    "peers/msproject/tests/": SERVICES + ["interfaces/ProjectProgram/", "peers/msproject/", QT],
    # -- What builds beside the product: anything it works on, peers included --
    "tools/": PRODUCT + PEERS + [QT],
    "bench/": PRODUCT + PEERS + [QT],
    "fuzz/": PRODUCT + PEERS + [QT],
}

# Rules no row may loosen.
# Folders whose code never includes Qt, tests included.
QT_FREE = ["chart/model/", "common/", "adapters/", "addins/skeleton/", "thumbnail/"]
# The deliverables: each meets the others only through interfaces/, common/ and
# platform/. A prefix ending in "*/" makes each of its sub-folders one deliverable.
# Of the controls only the simple grid is one; the shared controls are linked in.
DELIVERABLES = ["chart/", "adapters/*/", "addins/taskscope/", "addins/sheets/", "controls/simplegrid/", "app/",
                "thumbnail/", "peers/mm5addin/"]
# Folders of code built only into tests, beside tests/ folders: no product file
# includes them, and a test may include them where it may include the folder named.
TEST_SUPPORT = {
    "platform/testing/": "platform/base/",                  # the tests' shared main: any test
    "adapters/xml/testhost/": "adapters/xml/",
}
# Folders built beside the product that may use test helpers as tests do.
BESIDE_PRODUCT = ["tools/", "bench/", "fuzz/"]
# The only folders allowed to include each other round in a circle.
CYCLES_ALLOWED_UNDER = ["chart/model/"]

# ===========================================================================
# TODAY'S EXCEPTIONS: includes the table forbids that the tree still has.
# Each is a (folder prefix, included folder prefix or QT) pair. The check warns
# when one is no longer needed; empty this list as the moves land.
# ===========================================================================
EXCEPTIONS = [
    # Kit tests that reach up to the shared helpers for a translator and a profile.
    ("platform/menus/tests/", "common/"),
    ("platform/frame/tests/", "common/"),
    # A save-loop child of the adapter's tests makes its own application object.
    ("adapters/xml/tests/", QT),
    # The map adapter's tests host their Gantt document on the XML adapter's test host.
    ("adapters/mm6/tests/", "adapters/xml/"),
    # The map adapter's synchronisation tests host their documents in the XML adapter's test host.
    ("adapters/mm6/sync/tests/", "adapters/xml/testhost/"),
    # The map adapter's map parts are tested on documents of the XML adapter's test host.
    ("adapters/mm6/map/tests/", "adapters/xml/"),
]
