# The version-1 import step of map_bench: RunRuxgImport in HeirloomBench.cpp.
target_link_libraries(map_bench PRIVATE ruxheirloom ruxxmladapter_testhost)
