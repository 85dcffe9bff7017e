# Precompiled headers for the libraries. Most of a file's compile time here goes into Qt's and
# QCoro's headers, parsed again for every file (generated QML cache and registration files
# included), so each library parses them once.
set(TAVREL_PCH_CORE_HEADERS
    <QtCore/QDateTime> <QtCore/QHash> <QtCore/QList> <QtCore/QObject> <QtCore/QSet> <QtCore/QString>
    <QtCore/QVariant> <functional> <memory> <optional>)
set(TAVREL_PCH_ASYNC_HEADERS ${TAVREL_PCH_CORE_HEADERS} <QCoroTask>)
set(TAVREL_PCH_QML_HEADERS ${TAVREL_PCH_ASYNC_HEADERS}
    <QtQml/qqml.h> <QtQml/qqmlprivate.h> <QtQml/QQmlEngine> <QtQml/QJSValue>)

# tavrel_precompile_headers(CORE|ASYNC|QML target...)
function(tavrel_precompile_headers kind)
    foreach(target ${ARGN})
        target_precompile_headers(${target} PRIVATE ${TAVREL_PCH_${kind}_HEADERS})
    endforeach()
endfunction()
