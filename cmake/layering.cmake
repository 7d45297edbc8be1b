# The layering rule over the sources: a file of src/<folder> includes only its own folder and the
# kit folders below it; a feature folder never includes another feature folder, and the kit never
# includes a feature. Run as
#   cmake -DSRC=<source dir> [-DKIT="db;common;..."] [-DFEATURES="start;..."] -P layering.cmake
# It names every wrong include and fails when there is one.
cmake_minimum_required(VERSION 3.25)
if(NOT SRC)
  message(FATAL_ERROR "layering.cmake: SRC (the source directory) is not set")
endif()
if(NOT KIT)
  set(KIT db common ui dataservices tickets)
endif()
if(NOT FEATURES)
  set(FEATURES start mainwindow trade cashcredit stock masterdata reports access)
endif()
set(all ${KIT} ${FEATURES})

set(wrong "")
set(scanned 0)
foreach(folder ${all})
  # What a file of this folder may include: itself and the kit below it (the whole kit for a
  # feature).
  list(FIND KIT ${folder} level)
  if(level EQUAL -1)
    set(allowed ${KIT})
  else()
    list(SUBLIST KIT 0 ${level} allowed)
  endif()
  list(APPEND allowed ${folder})
  file(GLOB_RECURSE files ${SRC}/src/${folder}/*.h ${SRC}/src/${folder}/*.cpp)
  foreach(file ${files})
    math(EXPR scanned "${scanned} + 1")
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][A-Za-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([A-Za-z_]+)/.*" "\\1" target "${line}")
      if(target IN_LIST all AND NOT target IN_LIST allowed)
        file(RELATIVE_PATH rel ${SRC} ${file})
        string(STRIP "${line}" line)
        list(APPEND wrong "${rel}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(scanned EQUAL 0)
  message(FATAL_ERROR "layering.cmake: no source files under ${SRC}/src")
endif()
if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "includes against the layering (db <- common <- ui <- dataservices <- "
                      "tickets <- feature folders):\n  ${text}")
endif()
message(STATUS "layering: ${scanned} files, no wrong-way include")
