# The sheet add-ins' steps of sheet_addins_bench (SheetBench.cpp).
target_link_libraries(sheet_addins_bench PRIVATE ruxfolioset ruxsnapshots ruxtallyup)
add_dependencies(sheet_addins_bench RuxGanttChartControl ruxspread ruxscript)
