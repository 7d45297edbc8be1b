# Lays the files and folders that live beside the executable. Existing files are kept:
# they hold a workstation's own settings.
file(MAKE_DIRECTORY "${DEST}/Grids" "${DEST}/data" "${DEST}/Skins")
foreach(name connection.ini setting.ini)
  if(NOT EXISTS "${DEST}/${name}")
    file(COPY "${SRC}/resources/${name}" DESTINATION "${DEST}")
  endif()
endforeach()
# The lists' layouts as shipped; a layout the shop saved with "Setting" stays as it is.
file(GLOB layouts "${SRC}/resources/Grids/*.ini")
foreach(layout ${layouts})
  get_filename_component(name "${layout}" NAME)
  if(NOT EXISTS "${DEST}/Grids/${name}")
    file(COPY "${layout}" DESTINATION "${DEST}/Grids")
  endif()
endforeach()
file(GLOB skins "${SRC}/resources/Skins/*.qss")
foreach(skin ${skins})
  file(COPY "${skin}" DESTINATION "${DEST}/Skins")
endforeach()
# The backup tool the "Restore Database" window runs (program code: always the current one).
file(COPY "${SRC}/scripts/dbbackup" DESTINATION "${DEST}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
