# The mind-map stand-in's steps of map_bench.
target_link_libraries(map_bench PRIVATE ruxmindmapmodel)
