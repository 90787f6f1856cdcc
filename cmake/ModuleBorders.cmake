# Module borders the build enforces. Every module is a target that names the
# folders it owns; it links the modules it may use. Two checks keep the
# borders:
#   - at configure time, the link graph among the modules has no cycle;
#   - at build time, before a module compiles, every quoted #include in its
#     folders is checked: a file may include its own module and the modules
#     its target reaches through its links, nothing else. Adding an include
#     across a border (and so any new include cycle) fails the build, with
#     the file, the include and the missing link named.
# Folders owned by no module (tests, tools) are not checked.

set_property(GLOBAL PROPERTY BRIGHTPATH_MODULES "")

# brightpath_module(<target> FOLDERS <folder>... [TOP]): <target> (already
# made) owns the folders (relative to the source root); its headers and
# sources are checked. TOP marks the top layer (the executables' entry
# points): it may include every module, and no module may include it.
function(brightpath_module target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "TOP" "" "FOLDERS")
  set_property(GLOBAL APPEND PROPERTY BRIGHTPATH_MODULES ${target})
  set_property(TARGET ${target} PROPERTY BRIGHTPATH_FOLDERS ${arg_FOLDERS})
  set_property(TARGET ${target} PROPERTY BRIGHTPATH_TOP ${arg_TOP})
endfunction()

# The modules `target` links directly, looking through the links of
# targets that are not modules (interface groups such as `engine`).
function(_brightpath_module_links target out)
  get_property(modules GLOBAL PROPERTY BRIGHTPATH_MODULES)
  set(result "")
  set(seen "")
  get_target_property(type ${target} TYPE)
  set(queue "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    list(APPEND queue ${direct})
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  list(APPEND queue ${interface})
  while(queue)
    list(POP_FRONT queue link)
    if(link IN_LIST seen OR link STREQUAL target OR NOT TARGET ${link})
      continue()
    endif()
    list(APPEND seen ${link})
    if(link IN_LIST modules)
      list(APPEND result ${link})
    else()
      get_target_property(more ${link} INTERFACE_LINK_LIBRARIES)
      if(more)
        list(APPEND queue ${more})
      endif()
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Depth-first walk: fails on a cycle, else returns every module reachable.
function(_brightpath_module_reach target path out)
  if(target IN_LIST path)
    list(APPEND path ${target})
    list(JOIN path " -> " cycle)
    message(FATAL_ERROR "Module cycle: ${cycle}. A module may not use, directly or "
                        "through others, a module that uses it; see docs/ARCHITECTURE.md.")
  endif()
  list(APPEND path ${target})
  _brightpath_module_links(${target} links)
  set(reach ${links})
  foreach(link IN LISTS links)
    _brightpath_module_reach(${link} "${path}" below)
    list(APPEND reach ${below})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

# Called once, after every module is made.
function(brightpath_check_module_borders)
  get_property(modules GLOBAL PROPERTY BRIGHTPATH_MODULES)
  set(owners "")
  foreach(module IN LISTS modules)
    get_target_property(folders ${module} BRIGHTPATH_FOLDERS)
    foreach(folder IN LISTS folders)
      list(APPEND owners "${folder}=${module}")
    endforeach()
  endforeach()
  foreach(module IN LISTS modules)
    _brightpath_module_reach(${module} "" reach)
    get_target_property(top ${module} BRIGHTPATH_TOP)
    if(top)
      set(reach ${modules})
    endif()
    get_target_property(folders ${module} BRIGHTPATH_FOLDERS)
    set(files "")
    foreach(folder IN LISTS folders)
      file(GLOB found CONFIGURE_DEPENDS
           ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
      list(APPEND files ${found})
    endforeach()
    set(stamp ${CMAKE_BINARY_DIR}/module_borders/${module}.checked)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} "-DMODULE=${module}" "-DSOURCE_ROOT=${CMAKE_SOURCE_DIR}"
              "-DFILES=${files}" "-DOWNERS=${owners}" "-DALLOWED=${module};${reach}"
              "-DSTAMP=${stamp}" -P ${CMAKE_SOURCE_DIR}/cmake/CheckModuleIncludes.cmake
      DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/CheckModuleIncludes.cmake
      COMMENT "Checking the includes of ${module}"
      VERBATIM)
    add_custom_target(${module}_borders DEPENDS ${stamp})
    add_dependencies(${module} ${module}_borders)
  endforeach()
endfunction()
