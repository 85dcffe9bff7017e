# tavrel_add_qml_module(<target> URI <uri> [SOURCES ...] [QML_FILES ...] [LIBS ...])
# One layer or screen area as a static library with its QML module under qrc:/qt/qml. LIBS are
# linked publicly; those that are QML modules themselves become the module's dependencies and
# bring their plugins along. Headers are found from src/.
function(tavrel_add_qml_module target)
    cmake_parse_arguments(M "" "URI" "SOURCES;QML_FILES;LIBS" ${ARGN})
    set(dependencies QtQuick)
    set(libraries)
    foreach(library ${M_LIBS})
        list(APPEND libraries ${library})
        if(TARGET ${library})
            get_target_property(uri ${library} QT_QML_MODULE_URI)
            if(uri)
                list(APPEND dependencies ${uri})
                list(APPEND libraries ${library}plugin)
            endif()
        endif()
    endforeach()

    qt_add_library(${target} STATIC)
    qt_add_qml_module(${target}
        URI ${M_URI}
        VERSION 1.0
        RESOURCE_PREFIX /qt/qml
        DEPENDENCIES ${dependencies}
        SOURCES ${M_SOURCES}
        QML_FILES ${M_QML_FILES}
    )
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC
        ${libraries} Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2 QCoro6::Core)

    # qmlcachegen's generated C++ shadows its own parameters; that is not ours to fix.
    foreach(qml_file ${M_QML_FILES})
        get_filename_component(qml_name ${qml_file} NAME_WE)
        set_source_files_properties(
            ${CMAKE_CURRENT_BINARY_DIR}/.rcc/qmlcache/${target}_${qml_name}_qml.cpp
            PROPERTIES COMPILE_OPTIONS -Wno-shadow)
    endforeach()
    tavrel_precompile_headers(QML ${target})

    tavrel_lint_qml(${target} ${M_QML_FILES})
endfunction()

# tavrel_lint_qml(<target> <qml files>)
# Hands a QML module's files (relative to the current source folder) to the qmllint test.
function(tavrel_lint_qml target)
    list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE files)
    set_target_properties(${target} PROPERTIES TAVREL_QML_FILES "${files}")
    set_property(GLOBAL APPEND PROPERTY TAVREL_QML_MODULES ${target})
endfunction()
