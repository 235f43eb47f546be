# rw_add_library(NAME [DEPS lib...] [PRIVATE_DEPS lib...] [SOURCES file...])
# One static library per source folder: every .cpp under the folder's src/ (tests
# and benches live elsewhere), public headers under include/. A folder that
# builds several libraries (the platform layer) names each one's SOURCES.
function(rw_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(NOT sources)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                     PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# rw_add_tests(NAME LIBS lib... [SOURCES ...])
# One GoogleTest executable per test folder; every case becomes one CTest test
# named Suite.Case. Tests run with the folder as working directory so that golden
# files beside them are found by relative path.
function(rw_add_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "RW_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

# rw_forbid_link(TARGET lib...)
# Fails the configuration when TARGET would link any of the given libraries,
# directly or through its dependencies: the layers stay linked by need.
function(rw_forbid_link target)
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen)
  while(pending)
    list(POP_FRONT pending item)
    # A static library's private dependencies reach its users as $<LINK_ONLY:x>.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(item IN_LIST ARGN)
      message(FATAL_ERROR "${target} links ${item}, which it must not need")
    endif()
    if(TARGET ${item})
      get_target_property(more ${item} INTERFACE_LINK_LIBRARIES)
      if(more)
        list(APPEND pending ${more})
      endif()
    endif()
  endwhile()
endfunction()
