# SPDX-License-Identifier: Apache-2.0
# The Debian package: cpack -G DEB in the build directory (scripts/package.sh
# makes a release build and runs it) writes veltrane_<version>_<arch>.deb.
set(VELTRANE_PACKAGE_MAINTAINER "Veltrane developers <veltrane@example.org>"
    CACHE STRING "The maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME veltrane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The Debian revision: the package is Debian's packaging of the release, so its
# changelog is changelog.Debian.
set(VELTRANE_DEBIAN_REVISION 1)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VELTRANE_DEBIAN_REVISION})
set(CPACK_PACKAGE_VENDOR "Veltrane developers")
set(CPACK_PACKAGE_CONTACT ${VELTRANE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw the link map of a web site kept on local disk")
# The long description below the summary, in lines short enough for the package tools.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Veltrane reads a web site from the files that hold it, from its home page"
  "on, follows the links of its pages and shows the tree of links, each link"
  "marked missing, circular or offsite. The window program veltrane shows each"
  "map in a window of its own, prints it and saves it as a text file. The"
  "command veltrane-map makes the same maps for scripts and builds, also as"
  "JSON, CSV or a Graphviz graph, and lists the missing links, the files no"
  "link reaches and the links broken since an earlier map.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELTRANE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELTRANE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The offsite check loads libcurl when it starts (the programs are not linked with it,
# so the libraries found by shlibdeps leave it out); 7.85.0 is the first with
# CURLOPT_PROTOCOLS_STR. shlibdeps adds its own list to this one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.85.0)")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS graphviz)
# Opening a map's line in the desktop's program for it needs xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
