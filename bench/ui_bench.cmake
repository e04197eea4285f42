# The window's benchmarks: start-up beside a minimal Qt form (a probe program run as a fresh
# process, so that start-up time and resident memory are those a user meets) and opening a
# complete team file through the window.
if(TARGET rivlo_ui)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)

    add_executable(rivlo_ui_startup_probe ui_startup_probe.cpp ui_minimal_form.h ui_plain_form.h)
    target_link_libraries(rivlo_ui_startup_probe PRIVATE rivlo_ui rivlo_options)

    rivlo_add_benchmark(rivlo_ui_bench
        SOURCES
            ui_bench_main.cpp
            ui_startup_bench.cpp
            ui_minimal_form.h
            ui_plain_form.h
            ui_open_bench.cpp
            core_players.cpp
        LIBS rivlo_ui)
    add_dependencies(rivlo_ui_bench rivlo_ui_startup_probe)
    if(TEST rivlo_ui_bench)
        set_tests_properties(rivlo_ui_bench PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
endif()
