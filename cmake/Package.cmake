# cpack: the Debian package torvane_VERSION_ARCH.deb of what cmake --install lays out,
# under /usr. Its dependencies come from the libraries the programs link (dpkg-shlibdeps;
# the browser engine's library brings its helper process, libqt6webenginecore6-bin).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvane)
set(CPACK_PACKAGE_VENDOR "Torvane developers")
set(CPACK_PACKAGE_CONTACT "Torvane developers <dev@torvane.cn>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chinese-English dictionary of mechanical and electromechanical engineering")
set(CPACK_PACKAGE_DESCRIPTION "A desktop dictionary of engineering vocabulary for engineers who read
Chinese: type an English or Chinese word and every entry holding it is listed,
shortest first. Works offline. The default dictionary holds the Torvane
engineering glossary and CC-CEDICT (CC BY-SA 4.0).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TORVANE_SITE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/packaging/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
