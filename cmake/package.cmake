# The Debian package of the client: `cmake --build build --target package` makes
# tokoria_<version>_<arch>.deb. The program and the files it finds beside itself go to
# /opt/tokoria (the program reads them from its own folder); the workstation's own settings are
# laid from defaults/ by the package's postinst, so an upgrade keeps them.
set(pkg_dir /opt/tokoria)
install(TARGETS Tokoria RUNTIME DESTINATION ${pkg_dir})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/dbbackup DESTINATION ${pkg_dir})
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/data/ DESTINATION ${pkg_dir}/data
        FILES_MATCHING PATTERN "*.dat" PATTERN "*.json" PATTERN "*.md")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/Skins/ DESTINATION ${pkg_dir}/Skins
        FILES_MATCHING PATTERN "*.qss")
install(FILES ${CMAKE_SOURCE_DIR}/resources/connection.ini ${CMAKE_SOURCE_DIR}/resources/setting.ini
        DESTINATION ${pkg_dir}/defaults)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/Grids/ DESTINATION ${pkg_dir}/defaults/Grids
        FILES_MATCHING PATTERN "*.ini")
install(FILES ${CMAKE_SOURCE_DIR}/resources/package/tokoria.desktop
        DESTINATION /usr/share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/package/tokoria.svg
        DESTINATION /usr/share/icons/hicolor/scalable/apps)
# The region lists' origin and licence go with the lists, and where Debian looks for notices.
install(FILES ${CMAKE_SOURCE_DIR}/data/wilayah/SOURCE.md DESTINATION /usr/share/doc/tokoria
        RENAME wilayah-SOURCE.md)
install(CODE "file(MAKE_DIRECTORY \$ENV{DESTDIR}/usr/bin)
  file(CREATE_LINK ${pkg_dir}/Tokoria \$ENV{DESTDIR}/usr/bin/tokoria SYMBOLIC)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tokoria)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "Tokoria <tokoria@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tokoria, program toko: penjualan, pembelian, stok dan kas")
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the program links (Qt, Connector/C, libxlsxwriter) as dpkg-shlibdeps finds them;
# the tools the backup window runs and the report font by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "mariadb-client, gzip, bash, fonts-dejavu-core, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/resources/package/postinst ${CMAKE_SOURCE_DIR}/resources/package/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
