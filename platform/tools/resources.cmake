# w16_add_resources(TARGET LIST)
# Builds the resources named in LIST into TARGET: a generated source holds
# their bytes and defines ProgramResources(). LIST has one resource a line,
#   <type> <name> <file>
# type: CURSOR, BITMAP, ICON, RCDATA, an integer, or a name such as snd;
# name: an integer id or a name; file: relative to the list. '#' starts a
# comment.
function(w16_add_resources target list)
  get_filename_component(list_abs ${list} ABSOLUTE)
  get_filename_component(base ${list_abs} DIRECTORY)
  file(STRINGS ${list_abs} lines)
  set(files)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    separate_arguments(fields UNIX_COMMAND "${line}")
    list(GET fields 2 file)
    list(APPEND files ${base}/${file})
  endforeach()
  set(tools ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_abs} -DOUT=${out} -P ${tools}/generate_resources.cmake
    DEPENDS ${list_abs} ${files} ${tools}/generate_resources.cmake
    COMMENT "Resources of ${target}")
  target_sources(${target} PRIVATE ${out})
endfunction()
