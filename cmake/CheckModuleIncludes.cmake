# Build-time half of ModuleBorders.cmake: every quoted include of FILES must
# belong to a module in ALLOWED (or to no module). OWNERS maps folders to
# modules ("engine/core=engine_core;..."); the longest folder that prefixes
# an include names its owner.
cmake_minimum_required(VERSION 3.25)
set(violations "")
foreach(file IN LISTS FILES)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    get_filename_component(folder ${included} DIRECTORY)
    set(owner "")
    set(ownerLength 0)
    foreach(pair IN LISTS OWNERS)
      string(REPLACE "=" ";" pair "${pair}")
      list(GET pair 0 ownedFolder)
      list(GET pair 1 module)
      string(LENGTH "${ownedFolder}" length)
      if((folder STREQUAL ownedFolder OR folder MATCHES "^${ownedFolder}/")
         AND length GREATER ownerLength)
        set(owner ${module})
        set(ownerLength ${length})
      endif()
    endforeach()
    if(owner AND NOT owner IN_LIST ALLOWED)
      file(RELATIVE_PATH shown ${SOURCE_ROOT} ${file})
      string(APPEND violations "\n  ${shown} includes \"${included}\" (${owner}), "
                               "but ${MODULE} does not link ${owner}")
    endif()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "Module border crossed:${violations}\n"
                      "Link the module if the layers allow it (docs/ARCHITECTURE.md), "
                      "or move the code.")
endif()
file(WRITE ${STAMP} "")
