# What the Debian package holds, checked without building the .deb (cpack takes most of a minute
# on two cores): the package's install rules are run into a scratch folder and the files a
# workstation needs are looked for there. Run as
#   cmake -DBUILD=<build dir> -P packagefiles.cmake
cmake_minimum_required(VERSION 3.25)
set(root ${BUILD}/package-check)
file(REMOVE_RECURSE ${root})
set(ENV{DESTDIR} ${root})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix /
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "the package's install rules failed")
endif()
set(missing "")
foreach(f opt/tokoria/Tokoria opt/tokoria/dbbackup opt/tokoria/Skins/Klasik.qss
          opt/tokoria/data/desa.dat opt/tokoria/data/provinsi.json opt/tokoria/data/wilayah-SOURCE.md
          opt/tokoria/defaults/connection.ini opt/tokoria/defaults/setting.ini
          opt/tokoria/defaults/Grids/FORMBARANG.ini usr/bin/tokoria
          usr/share/applications/tokoria.desktop usr/share/icons/hicolor/scalable/apps/tokoria.svg
          usr/share/doc/tokoria/wilayah-SOURCE.md)
  if(NOT EXISTS ${root}/${f} AND NOT IS_SYMLINK ${root}/${f})
    list(APPEND missing ${f})
  endif()
endforeach()
file(READ ${root}/usr/share/applications/tokoria.desktop desktop)
if(NOT desktop MATCHES "Exec=/opt/tokoria/Tokoria")
  list(APPEND missing "the desktop entry's Exec")
endif()
file(REMOVE_RECURSE ${root})
if(missing)
  message(FATAL_ERROR "the package lacks: ${missing}")
endif()
