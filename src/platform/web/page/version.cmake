# Writes the page and the service worker into the site with the build's version: a digest of
# the program, its glue and the page's sources, so that any change to them is a new version.
# Usage: cmake -DSITE=... -DSOURCE=... -P version.cmake
set(digest "")
foreach(f ${SITE}/breko.js ${SITE}/breko.wasm ${SOURCE}/breko_page.js ${SOURCE}/index.html
          ${SOURCE}/sw.js)
  file(SHA256 ${f} one)
  string(APPEND digest ${one})
endforeach()
string(SHA256 digest "${digest}")
string(SUBSTRING ${digest} 0 16 BREKO_WEB_VERSION)
configure_file(${SOURCE}/index.html ${SITE}/index.html @ONLY)
configure_file(${SOURCE}/sw.js ${SITE}/sw.js @ONLY)
