# Helpers that keep each folder's CMakeLists short: a folder's sources are its *.cpp files.

# orvane_library(NAME DIR [DEPS ...]): a static library from DIR/*.cpp with the warning flags.
function(orvane_library name dir)
    file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
    file(GLOB hdrs CONFIGURE_DEPENDS "${dir}/*.h")
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_link_libraries(${name} PRIVATE orvane_warnings PUBLIC ${ARGN})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
endfunction()

# orvane_test(NAME DIR [DEPS ...]): one GoogleTest executable from DIR/*.cpp, registered with CTest.
function(orvane_test name dir)
    file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
    if(NOT srcs)
        return()
    endif()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE orvane_warnings GTest::gtest GTest::gtest_main ${ARGN})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
