# tavrel_add_test(NAME name SOURCES ... LIBS ... [LABELS ...])
# Builds one Qt Test executable and registers it with CTest, headless and with a pinned time zone
# and locale so results do not depend on the machine. The update check points at a closed
# loopback port, so no test reaches the network.
function(tavrel_add_test)
    cmake_parse_arguments(T "" "NAME;TZ" "SOURCES;LIBS;LABELS;RUN_WITH;ARGS" ${ARGN})
    if(NOT T_TZ)
        set(T_TZ "Europe/Berlin")
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    # Shared test helpers: waiting for a task, the fixed clock, a loopback HTTP server.
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # RUN_WITH: a command the test runs under (a private session bus, say); ARGS: the test's own.
    add_test(NAME ${T_NAME} COMMAND ${T_RUN_WITH} $<TARGET_FILE:${T_NAME}> ${T_ARGS})
    set_tests_properties(${T_NAME} PROPERTIES
        LABELS "${T_LABELS}"
        ENVIRONMENT "TZ=${T_TZ};LC_ALL=C.UTF-8;LANGUAGE=;QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;QT_SCALE_FACTOR=1;TAVREL_UPDATE_URL=http://127.0.0.1:9/desktop_version.json")
endfunction()

# tavrel_test_translations(target)
# Compiles the committed German and English translations into a test as :/i18n/tavrel_<code>.qm,
# where LanguageSwitcher finds them, so the test reads its texts as the app shows them.
function(tavrel_test_translations target)
    qt_add_lrelease(${target}
        TS_FILES ${PROJECT_SOURCE_DIR}/src/l10n/tavrel_de.ts ${PROJECT_SOURCE_DIR}/src/l10n/tavrel_en.ts
        QM_FILES_OUTPUT_VARIABLE qm_files)
    qt_add_resources(${target} "${target}_translations" PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR}
        FILES ${qm_files})
endfunction()
