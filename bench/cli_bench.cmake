# The command-line tool's benchmarks: its reports over the largest inputs it takes.
if(TARGET rivlo_cli)
    rivlo_add_benchmark(rivlo_cli_bench SOURCES cli_report_bench.cpp LIBS rivlo_cli)
endif()
