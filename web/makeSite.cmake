# cmake -DSOURCE_DIR=web -DICONS_DIR=icons -DBUILT_DIR=<game.js, game.wasm>
#       -DSINGLE_GLUE=<the single file's game.js> -DSITE_DIR=site -P makeSite.cmake
#
# Lays out the whole site afresh: the page's own files and the game under
# names that carry their content's hash (so that a host may cache them for a
# year), the icons and the manifest, the page in both its forms, and the
# service worker that keeps exactly these files for playing offline, in a
# cache named by all of them together.

# The game's fingerprint: a saved game is replayed only into the game that
# made it, and the compiled game is the whole of its rules.
file(SHA256 ${BUILT_DIR}/game.wasm wasmHash)
string(SUBSTRING "${wasmHash}" 0 16 GAME_FINGERPRINT)

file(REMOVE_RECURSE ${SITE_DIR})
file(MAKE_DIRECTORY ${SITE_DIR}/icons)

# name.<hash>.ext in the site; its name is left in <variable>.
function(placeHashed source variable)
  file(SHA256 ${source} hash)
  string(SUBSTRING "${hash}" 0 12 hash)
  get_filename_component(stem ${source} NAME_WLE)
  get_filename_component(extension ${source} LAST_EXT)
  set(name "${stem}.${hash}${extension}")
  configure_file(${source} ${SITE_DIR}/${name} COPYONLY)
  set(${variable} ${name} PARENT_SCOPE)
endfunction()

placeHashed(${SOURCE_DIR}/grimdelve.css STYLE_NAME)
placeHashed(${BUILT_DIR}/game.wasm WASM_NAME)

# Each form of the page runs one script, the game's glue and then the page's
# module: one request and one task fewer before the game can start. It is a
# classic script, so that it can run before the end of the document's
# parsing (see makePage.cmake); the module's code runs inside a function of
# its own, strict as a module is, and finds the glue's factory on the global
# object. The first line asks V8 to compile every function while the script
# streams in, on another thread, rather than each on the main thread when it
# is first called, many of them while the game starts; the code cache that a
# second visit uses then holds them all.
function(joinScript glueFile output)
  file(READ ${glueFile} glue)
  file(READ ${SOURCE_DIR}/grimdelve.js module)
  file(WRITE ${output} "//# allFunctionsCalledOnLoad\n${glue}\n(() => {\n'use strict';\n${module}\n})();\n")
endfunction()
joinScript(${BUILT_DIR}/game.js ${BUILT_DIR}/page/grimdelve.js)
joinScript(${SINGLE_GLUE} ${BUILT_DIR}/single-page/grimdelve.js)
placeHashed(${BUILT_DIR}/page/grimdelve.js MODULE_NAME)

set(ICON_FILES grimdelve.svg grimdelve-192.png grimdelve-512.png grimdelve-maskable-512.png
  apple-touch-icon.png)
foreach(icon ${ICON_FILES})
  configure_file(${ICONS_DIR}/${icon} ${SITE_DIR}/icons/${icon} COPYONLY)
endforeach()
configure_file(${SOURCE_DIR}/grimdelve.webmanifest ${SITE_DIR}/grimdelve.webmanifest COPYONLY)

execute_process(COMMAND ${CMAKE_COMMAND}
    -DTEMPLATE=${SOURCE_DIR}/page.html.in -DMAP_LAYOUT=${SOURCE_DIR}/mapLayout.json -DOUTPUT=${SITE_DIR}/index.html -DFORM=served
    -DGAME_FINGERPRINT=${GAME_FINGERPRINT} -DSTYLE_NAME=${STYLE_NAME} -DMODULE_NAME=${MODULE_NAME}
    -DWASM_NAME=${WASM_NAME}
    -P ${SOURCE_DIR}/makePage.cmake
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND}
    -DTEMPLATE=${SOURCE_DIR}/page.html.in -DMAP_LAYOUT=${SOURCE_DIR}/mapLayout.json -DOUTPUT=${SITE_DIR}/grimdelve.html -DFORM=single
    -DGAME_FINGERPRINT=${GAME_FINGERPRINT} -DSTYLE=${SOURCE_DIR}/grimdelve.css
    -DSCRIPT=${BUILT_DIR}/single-page/grimdelve.js -DICON=${ICONS_DIR}/grimdelve.svg
    -P ${SOURCE_DIR}/makePage.cmake
  COMMAND_ERROR_IS_FATAL ANY)

# The service worker keeps what a visit loads; the offline copy is a download
# of its own and stays out.
set(PRECACHED index.html ${STYLE_NAME} ${MODULE_NAME} ${WASM_NAME}
  grimdelve.webmanifest)
foreach(icon ${ICON_FILES})
  list(APPEND PRECACHED icons/${icon})
endforeach()
set(contents "")
foreach(file ${PRECACHED})
  file(SHA256 ${SITE_DIR}/${file} hash)
  string(APPEND contents "${file} ${hash}\n")
endforeach()
string(SHA256 siteHash "${contents}")
string(SUBSTRING "${siteHash}" 0 12 siteHash)
set(CACHE_NAME "grimdelve-${siteHash}")
list(TRANSFORM PRECACHED PREPEND "'")
list(TRANSFORM PRECACHED APPEND "'")
list(JOIN PRECACHED ", " PRECACHE)
set(PRECACHE "[${PRECACHE}]")
configure_file(${SOURCE_DIR}/sw.js.in ${SITE_DIR}/sw.js @ONLY)
