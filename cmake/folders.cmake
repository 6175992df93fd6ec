# The C++ files of a folder and its subfolders, less the entry points of programs.
function(folder_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(FILTER sources EXCLUDE REGEX "[/_]main\\.cpp$")
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Makes the current folder a library that links the given libraries.
function(add_folder_library name)
    folder_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARGN})
    target_precompile_headers(${name} PRIVATE ${COMMON_HEADERS})
endfunction()

# What nearly every file includes, compiled once a target.
set(COMMON_HEADERS
    <algorithm> <chrono> <functional> <map> <memory> <optional> <vector>
    <QColor> <QDateTime> <QImage> <QJsonArray> <QJsonDocument> <QJsonObject> <QObject> <QRectF> <QStringList> <QUrl>)
