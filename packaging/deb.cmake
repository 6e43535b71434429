# The Debian package (cpack -G DEB in the build tree): the programs, their
# manual pages and the CUPS filter with its MIME types and PPD files, in
# Debian's places below /usr, and the font cache /var/cache/dotmatrix.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dotdrv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DVI drivers for dot-matrix printers (Toshiba, Epson, NEC)")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[tshdrv (Toshiba P-1351), epsdrv (Epson 9-pin ESC/P) and necdrv (NEC P-2200
and other 24-pin ESC/P printers) print TeX's DVI files as bit-image
graphics, with fonts found and made through kpathsea and METAFONT and
the pictures of LaTeX documents (EPS figures, TikZ, PSTricks) drawn by
Ghostscript at the printer's own dots.
dotpreview shows a printer stream as the printer would strike it, and
dotfilter prints DVI jobs through CUPS.]=])
set(DRV_DEB_MAINTAINER "dotdrv maintainers <root@localhost>" CACHE STRING
  "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DRV_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION tex)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# The install rules run with the prefix /usr under a staging root, so that
# the font cache lands in /var/cache/dotmatrix as the filter expects it for
# that prefix.
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)

# The shared libraries (kpathsea, libpng, libcups, ...) come from
# dpkg-shlibdeps; what the programs run is named here: mf, mktexpk, gftopk,
# ps2pk and kpsewhich (texlive-binaries) with METAFONT's modes and the
# Computer Modern sources (texlive-base) to make missing fonts, and dvips's
# prologue files (texlive-base) for the pictures. Ghostscript is only
# recommended: the programs run it for the pages that hold pictures, and
# without it those pages print their text with a warning for each picture.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "texlive-binaries, texlive-base")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ghostscript")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")

# postinst gives the font cache to lp, postrm empties it on purge.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_LIST_DIR}/postinst ${CMAKE_CURRENT_LIST_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
