# karvel_library(NAME DIR [DEPS ...]): a static library of every .cpp under DIR
# (not recursing into sub-folders), so new source files need no CMake edit.
function(karvel_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    # An area with headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# karvel_test(NAME DIR DEPS ...): one GoogleTest executable from every *.cpp
# under DIR, with its tests registered in CTest.
function(karvel_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main karvel_testsupport)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KARVEL_BIN_DIR=${PROJECT_BINARY_DIR}/app;KARVEL_TOOLS_DIR=${PROJECT_BINARY_DIR}/tools")
endfunction()
