# Lays the files and folders that live beside the executable. Existing files are kept:
# they hold a workstation's own settings.
file(MAKE_DIRECTORY "${DEST}/Grids" "${DEST}/data" "${DEST}/Skins")
foreach(name connection.ini setting.ini)
  if(NOT EXISTS "${DEST}/${name}")
    file(COPY "${SRC}/resources/${name}" DESTINATION "${DEST}")
  endif()
endforeach()
file(GLOB skins "${SRC}/resources/Skins/*.qss")
foreach(skin ${skins})
  file(COPY "${skin}" DESTINATION "${DEST}/Skins")
endforeach()
